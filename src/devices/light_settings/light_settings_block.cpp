/*
 * Translates the 21-byte light settings block between its wire form and its in-memory form.
 * `settingsFromDevice` turns the mode's device code into a mode index, marking codes no mode has,
 * clamps brightness and reverses speed; `settingsToDevice` undoes the code and speed changes.
 * `Lighting` and `withLighting` move values between the block and a lighting state, and the bytes
 * kept as read pass through untouched.
 */
#include "devices/light_settings/light_settings_block.h"

#include <algorithm>

namespace viremo::devices {
namespace {

using namespace light_settings_at;

constexpr uint8_t kHighestStep = 4;

// Clamps to step 4: 6 becomes 4.
uint8_t step(uint8_t value) { return std::min(value, kHighestStep); }

// Checked before `indexOf` so that an unmatched code can be left as the raw byte.
bool hasModeCode(const devices::ModeList& modes, uint8_t code) {
    return std::any_of(modes.modes.begin(), modes.modes.end(),
                       [code](const devices::LightingMode& mode) { return mode.code == code; });
}

}  // namespace

profiles::LightRecord LightSettings::Lighting(profiles::LightRecord base) const {
    // Byte 1 is taken as it stands, whatever unknownModeCode says.
    base.mode = bytes[kMode];
    base.brightness = step(bytes[kBrightness]);
    base.speed = step(bytes[kSpeed]);
    base.multiColor = bytes[kMultiColour];
    base.red = bytes[kRed];
    base.green = bytes[kGreen];
    base.blue = bytes[kBlue];
    return base;
}

LightSettings withLighting(LightSettings settings, const profiles::LightRecord& lighting) {
    settings.bytes[kMode] = lighting.mode;
    settings.bytes[kBrightness] = lighting.brightness;
    settings.bytes[kSpeed] = lighting.speed;
    settings.bytes[kMultiColour] = lighting.multiColor;
    settings.bytes[kRed] = lighting.red;
    settings.bytes[kGreen] = lighting.green;
    settings.bytes[kBlue] = lighting.blue;
    // Byte 1 now holds a mode index from the lighting state, so `settingsToDevice` will map it
    // back to a device code.
    settings.unknownModeCode = false;
    return settings;
}

LightSettings settingsFromDevice(std::span<const uint8_t, kLightSettingsSize> wire, const devices::ModeList& modes) {
    LightSettings settings;
    // Bytes 0, 4 and 9-20 stay as the device sent them.
    std::copy(wire.begin(), wire.end(), settings.bytes.begin());
    settings.unknownModeCode = !hasModeCode(modes, wire[kMode]);
    if (!settings.unknownModeCode) settings.bytes[kMode] = modes.indexOf(wire[kMode]);
    settings.bytes[kBrightness] = step(wire[kBrightness]);
    // Wire speed 1 gives step 3; wire 7 clamps to 4 and gives step 0.
    settings.bytes[kSpeed] = uint8_t(kHighestStep - step(wire[kSpeed]));
    return settings;
}

LightSettingsBytes settingsToDevice(const LightSettings& settings, const devices::ModeList& modes) {
    LightSettingsBytes wire = settings.bytes;
    // A code that matched no mode goes back exactly as it was read.
    if (!settings.unknownModeCode) wire[kMode] = modes.codeOf(settings.bytes[kMode]);
    // Only speed is reversed; brightness is sent as stored.
    wire[kSpeed] = uint8_t(kHighestStep - step(settings.bytes[kSpeed]));
    return wire;
}

}  // namespace viremo::devices
