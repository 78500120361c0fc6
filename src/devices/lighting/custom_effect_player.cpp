/*
 * Plays a user's own effect steps one pass at a time. Play copies the current step under
 * stepsMutex_, counts the pass, hands the step to the renderer for its mode and then checks
 * whether the step's time has run out. The renderers share counter_, phase_ and the colour
 * indexes, which carry over from one step and kind to the next. Each renderer zeroes counter_ once
 * it reaches the step's period, so the period is the number of passes between phase moves. Only
 * the step list and its index are locked, so SetSteps may run on another thread.
 */
#include "devices/lighting/custom_effect_player.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "devices/lighting/effect_tables.h"
#include "devices/lighting/wave_table.h"

namespace viremo::devices {
namespace {

// Mode 3, and any value above 5, reaches the default branch in Play and leaves the lights
// unchanged.
enum StepKind : uint8_t { Breathing = 0, Static = 1, Blink = 2, Wave = 4, ColourCycle = 5 };

// The colour cycle is paced by a table of its own, from speed 0 to 4.
constexpr std::array<uint8_t, 5> kCyclePeriods{5, 4, 3, 2, 1};
// glow only counts its phase through 0-8; the colour it shows never depends on it.
constexpr uint8_t kStaticPhases = 9;
constexpr uint8_t kBreathColourSpacing = 16;
constexpr uint8_t kBlinkColourOffset = 14;
constexpr uint8_t kWaveSpacing = 12;
// Blink toggles every speedPeriod(stateSpeed) units: speed 0 gives 28 x 200 = 5600 ms, speed 4
// gives 7 x 200 = 1400 ms.
constexpr auto kBlinkUnit = std::chrono::milliseconds(200);

uint8_t periodOf(const profiles::LightEffectStep& step) {
    // A colour cycle at speed 2 moves one spectrum entry every 3 passes, while any other kind at
    // speed 2 takes speedPeriod's 18; speeds above 4 take the last entry.
    if (step.mode == ColourCycle) return kCyclePeriods[std::min<size_t>(step.speed, kCyclePeriods.size() - 1)];
    return speedPeriod(step.speed);
}

Rgb stepColour(const profiles::LightEffectStep& step) { return {step.red, step.green, step.blue}; }

LightColour at(Rgb rgb, uint8_t level) { return {rgb.red, rgb.green, rgb.blue, level}; }

// 0 once `value` reaches `limit`.
uint8_t below(int value, int limit) { return value >= limit ? 0 : uint8_t(value); }

}  // namespace

void CustomEffectPlayer::SetSteps(std::vector<profiles::LightEffectStep> steps) {
    std::lock_guard lock(stepsMutex_);
    steps_ = std::move(steps);
    // stepStart_ is left as it is, so the new first step's time counts from when the previous step
    // started.
    stepIndex_ = 0;
}

std::optional<profiles::LightEffectStep> CustomEffectPlayer::currentStep() {
    std::lock_guard lock(stepsMutex_);
    // Brings the index back to 0 when a shorter list has replaced the steps; the step is returned
    // as a copy so the renderers run without the lock.
    if (stepIndex_ >= steps_.size()) stepIndex_ = 0;
    if (steps_.empty()) return std::nullopt;
    return steps_[stepIndex_];
}

void CustomEffectPlayer::Play(uint8_t stateSpeed, LightColours& lights, Clock::Monotonic now) {
    const auto step = currentStep();
    // Returns before stepStart_ is set or the counter moves, so playing resumes from the same
    // counters once steps arrive.
    if (!step) return lights.SetAll({});
    if (!stepStart_) stepStart_ = now;

    ++counter_;
    const uint8_t period = periodOf(*step);
    switch (step->mode) {
    case Breathing: breathe(*step, period, lights); break;
    case Static: glow(*step, period, lights); break;
    case Blink: blink(*step, period, stateSpeed, lights, now); break;
    case Wave: wave(*step, period, lights); break;
    case ColourCycle: cycle(*step, period, lights); break;
    default: break;
    }
    // Every renderer zeroes the counter at its period (at most 28), so only an unknown mode lets
    // it climb this far; there it wraps back to 0.
    if (counter_ == 255) counter_ = 0;
    advanceStepWhenDone(now, step->time);
}

void CustomEffectPlayer::advanceStepWhenDone(Clock::Monotonic now, int32_t duration) {
    // Moves on only once strictly more than the step's Time has passed, which with Time 1000 is
    // the first pass after 1000 ms; the next step starts at this pass, not at the old start plus
    // Time.
    if (now - *stepStart_ <= std::chrono::milliseconds(duration)) return;
    {
        std::lock_guard lock(stepsMutex_);
        // SetSteps may have emptied the list since currentStep, and the modulo needs a non-zero
        // size, hence the check.
        if (!steps_.empty()) stepIndex_ = (stepIndex_ + 1) % steps_.size();
    }
    stepStart_ = now;
}

void CustomEffectPlayer::breathe(const profiles::LightEffectStep& step, uint8_t period, LightColours& lights) {
    if (phase_ >= kBreathingLength) phase_ = 0;  // left beyond the curve by another kind
    if (counter_ >= period) {
        counter_ = 0;
        // One curve entry every `period` passes: at speed 0 a breath takes 128 x 28 = 3584 passes.
        phase_ = below(phase_ + 1, kBreathingLength);
        // The colour moves 16 entries after each breath and falls back to 0 at 192 (176 + 16), so
        // it cycles through 12 colours.
        if (phase_ == 0) breathColour_ = below(breathColour_ + kBreathColourSpacing, kSpectrumLength);
    }
    const Rgb rgb = step.multiColor ? colourTable()[breathColour_] : stepColour(step);
    lights.SetAll(at(rgb, scaleByLevel(breathingCurve()[phase_], brightnessLevel(step.brightness))));
}

void CustomEffectPlayer::glow(const profiles::LightEffectStep& step, uint8_t period, LightColours& lights) {
    if (counter_ >= period) {
        counter_ = 0;
        phase_ = below(phase_ + 1, kStaticPhases);
    }
    lights.SetAll(at(stepColour(step), brightnessLevel(step.brightness)));
}

void CustomEffectPlayer::blink(const profiles::LightEffectStep& step, uint8_t period, uint8_t stateSpeed,
                               LightColours& lights, Clock::Monotonic now) {
    // The blink moves its phase on every pass, not once per period, round 0-127; the colour picked
    // at a toggle is phase + 14, so it stays within 14-141.
    phase_ = below(phase_ + 1, kBreathingLength);
    if (counter_ >= period) counter_ = 0;
    if (now - lastToggle_ >= speedPeriod(stateSpeed) * kBlinkUnit) {
        blinkOn_ = !blinkOn_;
        lastToggle_ = now;
        blinkColour_ = below(phase_ + kBlinkColourOffset, kSpectrumLength);
    }
    if (!blinkOn_) return lights.SetAll({});
    const Rgb rgb = step.multiColor ? colourTable()[blinkColour_] : stepColour(step);
    lights.SetAll(at(rgb, brightnessLevel(step.brightness)));
}

void CustomEffectPlayer::wave(const profiles::LightEffectStep& step, uint8_t period, LightColours& lights) {
    if (counter_ >= period) {
        counter_ = 0;
        phase_ = below(phase_ + 1, kSpectrumLength);
    }
    // The starting entry is phase + 1 with direction 0 (0 at 192); otherwise it is 192 - phase,
    // held at 191 when phase is 0. With direction 0 at phase 10 the start is 11, and multicolour
    // lights then get 11, 23, 35 and so on.
    int c = step.direction == 0 ? below(phase_ + 1, kSpectrumLength)
                                : std::min(kSpectrumLength - phase_, kSpectrumLength - 1);
    const uint8_t brightness = brightnessLevel(step.brightness);
    const int count = lights.Count();
    for (int light = 0; light < count; ++light) {
        if (step.multiColor) {
            lights.Set(light, at(colourTable()[size_t(c)], brightness));
            c = (c + kWaveSpacing) % kSpectrumLength;
        } else {
            // A single-colour wave steps 12 before each light, so light 0 already reads wave entry
            // c + 12, and each light's level is the brightness level scaled by that wave value.
            c = (c + kWaveSpacing) % kWaveLength;
            lights.Set(light, at(stepColour(step), scaleByLevel(brightness, waveTable()[size_t(c)])));
        }
    }
}

void CustomEffectPlayer::cycle(const profiles::LightEffectStep& step, uint8_t period, LightColours& lights) {
    if (counter_ >= period) {
        counter_ = 0;
        // One spectrum entry for the whole device every 1-5 passes; at speed 0 a round of 192
        // entries takes 960 passes.
        phase_ = below(phase_ + 1, kSpectrumLength);
    }
    lights.SetAll(at(colourTable()[phase_], brightnessLevel(step.brightness)));
}

}  // namespace viremo::devices
