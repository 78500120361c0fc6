/*
 * Drives one device's software lighting. Pass looks up the mode's step in a per-device table of
 * member-function pointers and runs it only once passCount_ reaches speedPeriod(speed); a null
 * entry plays the custom effect on every pass instead. On the pad and headset, the per-light list
 * effects then run over the result. Every public method takes mutex_, and the private helpers
 * assume it is held. QuietPasses and CountQuietPasses let a caller skip passes that would only
 * raise passCount_ and add them in bulk later.
 */
#include "devices/lighting/lighting_engine.h"

#include <algorithm>
#include <array>

#include "devices/lighting/effect_steps.h"
#include "devices/lighting/effect_tables.h"
#include "devices/lighting/flash_fade.h"
#include "devices/lighting/ripple_steps.h"
#include "devices/lighting/wave_steps.h"

namespace viremo::devices {
namespace {

using E = LightingEngine;

}  // namespace

LightingEngine::LightingEngine(LitDevice device, const Clock& clock, RandomSource& random)
    : device_(device), clock_(clock), random_(random) {
    colours_.SetCount(layoutOf(device).lightCount);
    state_.RestartRipple();
    // Starting from construction time means the mouse's first pass counts only once the clock has
    // moved more than 1 ms past it.
    lastTick_ = clock_.now();
}

void LightingEngine::ApplyLightingState(const profiles::LightRecord& lighting,
                                        std::vector<profiles::LightRecord> lightList,
                                        std::vector<profiles::LightEffectStep> customSteps) {
    std::lock_guard lock(mutex_);
    // Runs before lightList_ is replaced; setLightingLocked compares with the old mode, so the
    // ripples restart only on a real mode change.
    setLightingLocked(lighting);
    lightList_ = std::move(lightList);
    // With reset set, the list effects restart and run once; the mouse gets only this run, since
    // Pass skips the list for it.
    listEffects_.Apply(lightList_, colours_, clock_.now(), true);
    customEffect_.SetSteps(std::move(customSteps));
}

void LightingEngine::SetLighting(const profiles::LightRecord& lighting) {
    std::lock_guard lock(mutex_);
    setLightingLocked(lighting);
}

void LightingEngine::setLightingLocked(const profiles::LightRecord& lighting) {
    // Must compare before lighting_ is overwritten: a change of colour, speed or brightness alone
    // keeps the ripple where it is.
    if (lighting.mode != lighting_.mode) state_.RestartRipple();
    lighting_ = lighting;
}

profiles::LightRecord LightingEngine::Lighting() const {
    std::lock_guard lock(mutex_);
    return lighting_;
}

LitDeviceState LightingEngine::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void LightingEngine::StartFlash() {
    std::lock_guard lock(mutex_);
    startFlash(state_, lighting_, colours_.Count(), random_);
}

bool LightingEngine::countPass() {
    if (device_ == LitDevice::Mouse) {
        const auto now = clock_.now();
        // Passes 15 ms apart always count; two passes within the same millisecond, or exactly 1 ms
        // apart, do not, and passCount_ stays put.
        if (now - lastTick_ <= std::chrono::milliseconds(1)) return false;
        lastTick_ = now;
    }
    ++passCount_;
    return true;
}

// An unknown or out-of-range mode yields null, which Pass treats as the custom effect: mouse mode
// 10, pad mode 5 (a null entry) and pad mode 9 (past the table) all play it.
LightingEngine::ModeStep LightingEngine::stepOfMode(uint8_t mode) const {
    // Null: the custom effect, on every pass.
    static constexpr std::array<ModeStep, 10> kMouseModes{
        &E::columnWave,   &E::spectrum,     &E::breathing,           &E::staticColour,    &E::blink,
        &E::columnRipple, &E::flashFade,    &E::fourColourBreathing, &E::fourColourBlink, &E::off,
    };
    static constexpr std::array<ModeStep, 9> kPadAndHeadsetModes{
        &E::lightWave, &E::spectrum,    &E::breathing,    &E::staticColour, &E::blink,
        nullptr,       &E::lightRipple, &E::columnRipple, &E::off,
    };
    if (device_ == LitDevice::Mouse) return mode < kMouseModes.size() ? kMouseModes[mode] : nullptr;
    return mode < kPadAndHeadsetModes.size() ? kPadAndHeadsetModes[mode] : nullptr;
}

bool LightingEngine::IsStill() const {
    std::lock_guard lock(mutex_);
    const ModeStep step = stepOfMode(lighting_.mode);
    if (step != &E::staticColour && step != &E::off) return false;
    // The mouse never runs the list in Pass, so its list cannot move the colours.
    return device_ == LitDevice::Mouse || !listEffectsMove(lightList_);
}

int LightingEngine::QuietPasses() const {
    std::lock_guard lock(mutex_);
    // The custom effect plays on every pass, so no pass is quiet.
    if (!stepOfMode(lighting_.mode)) return 0;
    if (device_ != LitDevice::Mouse && listEffectsMove(lightList_)) return 0;
    // Example: period 5 and passCount_ 1 give 3; those passes raise the count to 2, 3 and 4, and
    // the fourth pass reaches 5 and steps. The max keeps an overshot count from going negative.
    return std::max(0, speedPeriod(lighting_.speed) - 1 - passCount_);
}

void LightingEngine::CountQuietPasses(int passes) {
    std::lock_guard lock(mutex_);
    // Added without the mouse's clock check; a count at or past the period just makes the next
    // counted pass step, as runStep tests with <.
    passCount_ += passes;
}

void LightingEngine::Pass() {
    std::lock_guard lock(mutex_);
    const ModeStep step = stepOfMode(lighting_.mode);
    if (step) runStep(step);
    else customEffect_.Play(lighting_.speed, colours_, clock_.now());
    // Runs after the mode step so the per-light effects overlay the mode's colours.
    if (device_ != LitDevice::Mouse) listEffects_.Apply(lightList_, colours_, clock_.now(), false);
}

void LightingEngine::runStep(ModeStep step) {
    // countPass is evaluated first, so a pass it rejects does not raise passCount_; the count
    // returns to zero before the step runs.
    if (!countPass() || passCount_ < speedPeriod(lighting_.speed)) return;
    passCount_ = 0;
    (this->*step)();
}

void LightingEngine::columnWave() { stepColumnWave(state_, lighting_, colours_); }
void LightingEngine::lightWave() { stepLightWave(device_, state_, lighting_, colours_); }
void LightingEngine::columnRipple() { stepColumnRipple(device_, state_, lighting_, colours_); }
void LightingEngine::lightRipple() { stepLightRipple(device_, state_, lighting_, colours_); }
void LightingEngine::flashFade() { stepFlashFade(state_, lighting_, colours_); }
void LightingEngine::breathing() { stepBreathing(state_.base, lighting_, colours_); }
void LightingEngine::fourColourBreathing() { stepFourColourBreathing(state_.base, lighting_, colours_); }
void LightingEngine::staticColour() { stepStatic(lighting_, colours_); }
void LightingEngine::spectrum() { stepSpectrum(state_.base, lighting_, colours_); }
void LightingEngine::blink() { stepBlink(state_.base, lighting_, colours_, clock_.now()); }
void LightingEngine::fourColourBlink() { stepFourColourBlink(state_.base, lighting_, colours_, clock_.now()); }
void LightingEngine::off() { stepOff(colours_); }

}  // namespace viremo::devices
