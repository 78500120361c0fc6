/*
 * Lets the profile's per-light list override the lights one by one. Entry i drives light i, for as
 * many lights as the list, the light count and the per-light state all cover. Apply draws
 * breathing, static, colour-cycle, blink and off entries in that order; each entry starts from its
 * light's current colour and writes the result back. Breathing and colour-cycle entries act only
 * when present is set; otherwise their lights keep what is already drawn. listEffectsMove tells
 * whether any entry changes from pass to pass.
 */
#include "devices/lighting/light_list_effects.h"

#include <algorithm>
#include <chrono>

#include "devices/lighting/effect_tables.h"

namespace viremo::devices {
namespace {

enum ListKind : uint8_t { Breathing = 0, Static = 1, Blink = 2, ColourCycle = 3, Off = 4 };

constexpr uint8_t kBlinkColourStep = 14;
// A breath moves speed + 4 curve entries per pass: at speed 0 a breath takes 32 passes, at speed 4
// it takes 16.
constexpr int kBreathingSpeedOffset = 4;
constexpr auto kBlinkUnit = std::chrono::milliseconds(200);

// Moves a spectrum index on, back to 0 once it leaves the spectrum.
uint8_t nextSpectrumIndex(uint8_t index, int step) {
    const int next = index + step;
    return next >= kSpectrumLength ? 0 : uint8_t(next);
}

// A breath's colour moves on by one up to the entry that closes the circle
// (192) and is held back to 191 past it, so that after one round it
// alternates between the circle's last two entries.
uint8_t nextBreathColour(uint8_t index) {
    const int next = index + 1;
    // Starting from 191 the colour goes to 192; the next move, 193, is held to 191, and the one
    // after gives 192 again.
    return next > kSpectrumLength ? uint8_t(kSpectrumLength - 1) : uint8_t(next);
}

Rgb ownColour(const profiles::LightRecord& element) { return {element.red, element.green, element.blue}; }

LightColour at(Rgb rgb, uint8_t level) { return {rgb.red, rgb.green, rgb.blue, level}; }

}  // namespace

void LightListEffects::breathe(const profiles::LightRecord& element, PerLight& light, LightColour& colour) const {
    light.phase = uint8_t(light.phase + element.speed + kBreathingSpeedOffset);
    // The overshoot is dropped. At speed 1 the phase goes from 125 to 130 and restarts at 0, and
    // only then does the colour move.
    if (light.phase >= kBreathingLength) {
        light.phase = 0;
        light.colourIndex = nextBreathColour(light.colourIndex);
    }
    const Rgb rgb = element.multiColor ? colourTable()[light.colourIndex] : ownColour(element);
    colour = at(rgb, scaleByLevel(breathingCurve()[light.phase], brightnessLevel(element.brightness)));
}

void LightListEffects::cycle(const profiles::LightRecord& element, PerLight& light, LightColour& colour) const {
    // One spectrum entry every speedPeriod passes, which is 18 at speed 2; the index returns to 0
    // at 192.
    if (++light.count >= speedPeriod(element.speed)) {
        light.count = 0;
        light.colourIndex = nextSpectrumIndex(light.colourIndex, 1);
    }
    colour = at(colourTable()[light.colourIndex], brightnessLevel(element.brightness));
}

void LightListEffects::blink(const profiles::LightRecord& element, PerLight& light, LightColour& colour,
                             Clock::Monotonic now) const {
    if (now - light.lastToggle >= speedPeriod(element.speed) * kBlinkUnit) {
        light.on = !light.on;
        light.lastToggle = now;
        // Each toggle moves the colour 14 entries; from 182, 196 leaves the spectrum and the
        // colour restarts at 0.
        light.colourIndex = nextSpectrumIndex(light.colourIndex, kBlinkColourStep);
    }
    if (!light.on) {
        colour = {};
        return;
    }
    const Rgb rgb = element.multiColor ? colourTable()[light.colourIndex] : ownColour(element);
    colour = at(rgb, brightnessLevel(element.brightness));
}

bool listEffectsMove(const std::vector<profiles::LightRecord>& list) {
    return std::any_of(list.begin(), list.end(), [](const profiles::LightRecord& element) {
        // Static and off entries, and breathing or colour-cycle entries without present, never
        // change from pass to pass, so they do not count.
        return element.mode == Blink || ((element.mode == Breathing || element.mode == ColourCycle) && element.present);
    });
}

void LightListEffects::Apply(const std::vector<profiles::LightRecord>& list, LightColours& lights, Clock::Monotonic now,
                             bool reset) {
    // A negative light count covers no lights; a list longer than the lights or the state is cut
    // to the shorter.
    const size_t count = std::min({list.size(), size_t(std::max(lights.Count(), 0)), lights_.size()});
    if (reset)
        for (size_t i = 0; i < count; ++i) lights_[i] = {};

    for (const ListKind kind : {Breathing, Static, ColourCycle, Blink, Off}) {
        // A reset clears the per-light state and skips static and off entries, so those lights
        // keep their colour on that pass.
        if (reset && (kind == Static || kind == Off)) continue;
        for (size_t i = 0; i < count; ++i) {
            const profiles::LightRecord& element = list[i];
            if (element.mode != kind) continue;
            LightColour colour = lights.Get(int(i));
            switch (kind) {
            case Breathing:
                // This continue goes on to the next light and skips the Set below, so the light
                // keeps its current colour.
                if (!element.present) continue;
                breathe(element, lights_[i], colour);
                break;
            case Static: colour = at(ownColour(element), brightnessLevel(element.brightness)); break;
            case ColourCycle:
                if (!element.present) continue;
                cycle(element, lights_[i], colour);
                break;
            case Blink: blink(element, lights_[i], colour, now); break;
            case Off: colour = {}; break;
            }
            lights.Set(int(i), colour);
        }
    }
}

}  // namespace viremo::devices
