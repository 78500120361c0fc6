/*
 * Drives a per-light flash. startFlash arms every light at level 255, rising, with a random
 * spectrum colour. Each stepFlashFade pass then moves every light's level along its rise state and
 * draws the light at the device brightness scaled by that level.
 */
#include "devices/lighting/flash_fade.h"

#include <algorithm>

#include "devices/lighting/effect_tables.h"

namespace viremo::devices {
namespace {

// A light armed at 255 turns to falling on its first step, then loses 15 per step, reaching 0
// after 17 more steps and staying there.
constexpr int kFlashStep = 15;

// One step of a light's flash: up to full level, then down to 0.
void advanceFlash(uint8_t& rise, uint8_t& level) {
    if (rise == kRising) {
        level = uint8_t(std::min(level + kFlashStep, 255));
        if (level == 255) rise = kFalling;
    } else if (rise == kFalling) {
        level = uint8_t(std::max(level - kFlashStep, 0));
    }
}

}  // namespace

void stepFlashFade(LitDeviceState& state, const profiles::LightRecord& lighting, LightColours& lights) {
    const uint8_t brightness = brightnessLevel(lighting.brightness);
    const int count = std::min(lights.Count(), kMaxLights);
    for (int light = 0; light < count; ++light) {
        const size_t i = size_t(light);
        advanceFlash(state.rise[i], state.reaction.levels[i]);
        const Rgb rgb = lighting.multiColor ? colourTable()[state.reaction.colourSteps[i]]
                                            : Rgb{lighting.red, lighting.green, lighting.blue};
        // At brightness step 4 (255) and flash level 120, the light's level is 255 x 120 / 256 =
        // 119.
        lights.Set(light, {rgb.red, rgb.green, rgb.blue, scaleByLevel(brightness, state.reaction.levels[i])});
    }
}

void startFlash(LitDeviceState& state, const profiles::LightRecord& lighting, int lightCount, RandomSource& random) {
    if (lighting.mode != kFlashFadeMode) return;
    const int count = std::clamp(lightCount, 0, kMaxLights);
    for (size_t i = 0; i < size_t(count); ++i) {
        state.rise[i] = kRising;
        state.reaction.levels[i] = 255;
        // Each light gets a random entry from 0-191 of the colour table.
        state.reaction.colourSteps[i] = uint8_t(random.next() % kSpectrumLength);
    }
}

}  // namespace viremo::devices
