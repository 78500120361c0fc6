/*
 * Runs the shared software effects from a lighting record: each step function moves the
 * EffectState phase with byteStep in the record's direction and writes one colour to every light.
 * Breathing kinds change colour only when advanceBreath reports a finished breath. Blink kinds
 * move their phase only when blinkToggled flips the light, and they show every light off during
 * the off half. phase and colourStep are shared by all kinds using one state, so a step may find
 * them left at another kind's value.
 */
#include "devices/lighting/effect_steps.h"

#include <chrono>

#include "devices/lighting/effect_tables.h"

namespace viremo::devices {
namespace {

constexpr uint8_t kBreathingStepsPerColour = 16;  // breathing: spectrum entries per breath
constexpr uint8_t kBlinkSpectrumStep = 16;
constexpr uint8_t kBaseColourCount = static_cast<uint8_t>(kBaseColours.size());
// Blink periods are speedPeriod steps of 200 ms: speed 2 toggles every 18 x 200 = 3600 ms.
constexpr auto kBlinkUnit = std::chrono::milliseconds(200);

LightColour colourAt(Rgb rgb, uint8_t level) { return {rgb.red, rgb.green, rgb.blue, level}; }

Rgb stateColour(const profiles::LightRecord& lighting) { return {lighting.red, lighting.green, lighting.blue}; }

Rgb spectrumOrStateColour(const profiles::LightRecord& lighting, uint8_t spectrumIndex) {
    return lighting.multiColor ? colourTable()[spectrumIndex] : stateColour(lighting);
}

// Advances the breathing phase; true when it wrapped round (a breath ended).
bool advanceBreath(EffectState& state, const profiles::LightRecord& lighting) {
    const uint8_t before = state.phase;
    state.phase = byteStep(lighting.direction, kBreathingLength, state.phase, 1);
    // Going forward, a wrap shows as 127 turning to 0; going backward, byteStep turns 0 into 127,
    // so the new phase is the larger one.
    return lighting.direction ? state.phase < before : state.phase > before;
}

uint8_t breathingLevel(const EffectState& state, const profiles::LightRecord& lighting) {
    return scaleByLevel(breathingCurve()[state.phase % kBreathingLength], brightnessLevel(lighting.brightness));
}

// Toggles the blink when its period has passed; true when it did.
bool blinkToggled(EffectState& state, const profiles::LightRecord& lighting, Clock::Monotonic now) {
    if (now - state.lastToggle < speedPeriod(lighting.speed) * kBlinkUnit) return false;
    state.blinkOn = !state.blinkOn;
    state.lastToggle = now;
    return true;
}

}  // namespace

void stepBreathing(EffectState& state, const profiles::LightRecord& lighting, LightColours& lights) {
    if (advanceBreath(state, lighting)) {
        const int next = state.colourStep + kBreathingStepsPerColour;
        // The colour moves 16 entries per breath and drops to 0 only past 192. 176 + 16 = 192 is
        // kept, the entry that closes the circle; then 208 gives 0, so 13 colours take turns.
        state.colourStep = next > kSpectrumLength ? 0 : static_cast<uint8_t>(next);
    }
    lights.SetAll(colourAt(spectrumOrStateColour(lighting, state.colourStep), breathingLevel(state, lighting)));
}

void stepFourColourBreathing(EffectState& state, const profiles::LightRecord& lighting, LightColours& lights) {
    // colourStep can hold a spectrum index left by stepBreathing, and beyond 3 it would index past
    // the four base colours.
    if (state.colourStep >= kBaseColourCount) state.colourStep = 0;
    if (advanceBreath(state, lighting)) state.colourStep = (state.colourStep + 1) % kBaseColourCount;
    lights.SetAll(colourAt(kBaseColours[state.colourStep], breathingLevel(state, lighting)));
}

void stepStatic(const profiles::LightRecord& lighting, LightColours& lights) {
    lights.SetAll(colourAt(stateColour(lighting), brightnessLevel(lighting.brightness)));
}

void stepSpectrum(EffectState& state, const profiles::LightRecord& lighting, LightColours& lights) {
    state.phase = byteStep(lighting.direction, kSpectrumLength, state.phase, 1);
    lights.SetAll(colourAt(colourTable()[state.phase], brightnessLevel(lighting.brightness)));
}

void stepBlink(EffectState& state, const profiles::LightRecord& lighting, LightColours& lights, Clock::Monotonic now) {
    // At each toggle, on and off alike, the phase moves 16 spectrum entries in the record's
    // direction.
    if (blinkToggled(state, lighting, now))
        state.phase = byteStep(lighting.direction, kSpectrumLength, state.phase, kBlinkSpectrumStep);
    if (!state.blinkOn) return stepOff(lights);
    lights.SetAll(colourAt(spectrumOrStateColour(lighting, state.phase), brightnessLevel(lighting.brightness)));
}

void stepFourColourBlink(EffectState& state, const profiles::LightRecord& lighting, LightColours& lights,
                         Clock::Monotonic now) {
    if (blinkToggled(state, lighting, now))
        state.phase = byteStep(lighting.direction, kBaseColourCount, state.phase, 1);
    if (!state.blinkOn) return stepOff(lights);
    // Until the first toggle the phase may still hold another kind's larger value, which the
    // modulo keeps within the four colours.
    lights.SetAll(colourAt(kBaseColours[state.phase % kBaseColourCount], brightnessLevel(lighting.brightness)));
}

void stepOff(LightColours& lights) { lights.SetAll({}); }

}  // namespace viremo::devices
