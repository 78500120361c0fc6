/*
 * Steps the synchronised lighting effect chosen in SyncSettings, carrying its counters in
 * SyncEffectState between calls. Each call yields one colour and brightness, or nothing for an
 * unknown effect. The blink effect alone depends on the time passed in.
 */
#include "devices/lighting/sync_effect.h"

#include <chrono>

#include "devices/lighting/sync_modes.h"

namespace viremo::devices {
namespace {

// The breathing level runs over 128 entries of the breathing curve.
constexpr uint8_t kBreathLimit = 128;
constexpr uint8_t kFlashAdvance = 14;
constexpr auto kFlashPeriodUnit = std::chrono::milliseconds(200);

Rgb fixedColour(const SyncSettings& settings) { return {settings.red, settings.green, settings.blue}; }

bool cycling(const SyncSettings& settings) { return settings.cycling != 0; }

// The level moves one entry per step in the settings' direction. In cycling mode, the colour
// advances 16 spectrum entries whenever the level is 0 or 1.
SyncLight breathe(SyncEffectState& state, const SyncSettings& settings) {
    state.breathingLevel = byteStep(settings.direction, kBreathLimit, state.breathingLevel, 1);
    Rgb colour = fixedColour(settings);
    if (cycling(settings)) {
        if (state.breathingLevel < 2) state.colourIndex = byteStep(1, kSpectrumLength, state.colourIndex, 16);
        colour = colourTable()[state.colourIndex];
    }
    // The curve entry scales the brightness out of 256. For example, a brightness of 200 with a
    // curve value of 128 gives 100.
    const int level = brightnessLevel(settings.brightness) * breathingCurve()[state.breathingLevel] / 256;
    return {colour, static_cast<uint8_t>(level)};
}

SyncLight flash(SyncEffectState& state, const SyncSettings& settings, Clock::Monotonic now) {
    // The toggle interval is the speed's period multiples of 200 ms; a period of 3 toggles every
    // 600 ms.
    if (now - state.lastFlashToggle >= speedPeriod(settings.speed) * kFlashPeriodUnit) {
        state.flashOn = !state.flashOn;
        state.lastFlashToggle = now;
        // Steps of 14 never land on the end of the wheel itself: any
        // position past the last entry starts it again.
        const int next = state.flashPosition + kFlashAdvance;
        // The position advances on both the on and the off toggle, so shown flashes step 28
        // entries apart.
        state.flashPosition = next >= kSpectrumLength ? 0 : static_cast<uint8_t>(next);
    }
    // While off, the step returns a default SyncLight, which is black at brightness 0.
    if (!state.flashOn) return {};
    const Rgb colour = cycling(settings) ? colourTable()[state.flashPosition] : fixedColour(settings);
    return {colour, brightnessLevel(settings.brightness)};
}

SyncLight cycleColours(SyncEffectState& state, const SyncSettings& settings) {
    // Advances one spectrum entry per step, always in the forward direction.
    state.colourIndex = byteStep(1, kSpectrumLength, state.colourIndex, 1);
    return {colourTable()[state.colourIndex], brightnessLevel(settings.brightness)};
}

}  // namespace

std::optional<SyncLight> stepSyncEffect(SyncEffectState& state, const SyncSettings& settings, Clock::Monotonic now) {
    switch (settings.effect) {
    case kSyncBreathing: return breathe(state, settings);
    case kSyncStatic: return SyncLight{fixedColour(settings), brightnessLevel(settings.brightness)};
    case kSyncBlink: return flash(state, settings, now);
    case kSyncSpectrum: return cycleColours(state, settings);
    case kSyncOff: return SyncLight{};
    // Effect values above kSyncOff are possible, since the settings bytes are written freely by
    // the UI thread.
    default: return std::nullopt;
    }
}

}  // namespace viremo::devices
