/*
 * Converts between the program's lighting state and system settings and the keyboard's 25-byte
 * settings record, and packs the system settings into three 32-bit words. `buildSettingsRecord`
 * holds profile values to what the record takes and `buildSettingsBlock` puts the value for
 * address 25p in front of it. `lightingOfRecord` and `systemOfRecord` lay a record read back over
 * a current state, changing only the fields the record carries.
 */
#include "devices/keyboard/keyboard_settings.h"

#include <algorithm>

namespace viremo::devices::keyboard {
namespace {

constexpr uint8_t kLastStep = kStepCount - 1;

// Clamps to the highest step: 7 becomes 4, 3 stays 3.
uint8_t step(uint8_t value) { return std::min(value, kLastStep); }

}  // namespace

SystemSettings SystemSettings::fromWords(const std::array<uint32_t, 3>& words) {
    // Low half first: words[0] = 0x00C80021 gives repeat 33 and repeatDelay 200.
    return {uint16_t(words[0]),       uint16_t(words[0] >> 16), uint16_t(words[1]),
            uint16_t(words[1] >> 16), uint16_t(words[2]),       uint16_t(words[2] >> 16)};
}

std::array<uint32_t, 3> SystemSettings::toWords() const {
    // The inverse of fromWords, so fromWords(s.toWords()) == s.
    return {uint32_t(repeat) | uint32_t(repeatDelay) << 16, uint32_t(key6Flag) | uint32_t(pollingRate) << 16,
            uint32_t(wFlag) | uint32_t(winFlag) << 16};
}

SettingsRecord buildSettingsRecord(const profiles::LightRecord& lighting, const SystemSettings& system,
                                   const ModeList& modes) {
    // Value-initialised, so bytes 8-16 and 22-23 go out as 0.
    SettingsRecord record{};
    record[record_at::kMode] = modes.codeOf(lighting.mode);
    // Values from a profile file are held to what the keyboard takes.
    record[record_at::kBrightness] = step(lighting.brightness);
    // The record holds speed reversed: speed 1 is sent as 3, and a speed of 9 is clamped to 4 and
    // sent as 0.
    record[record_at::kSpeed] = uint8_t(kLastStep - step(lighting.speed));
    // Flags: any value above 1 is sent as 1.
    record[record_at::kDirection] = std::min<uint8_t>(lighting.direction, 1);
    record[record_at::kMultiColour] = std::min<uint8_t>(lighting.multiColor, 1);
    record[record_at::kRed] = lighting.red;
    record[record_at::kGreen] = lighting.green;
    record[record_at::kBlue] = lighting.blue;
    record[record_at::kSpecialMode] = lighting.zzccLedMode;
    // The record keeps only the low byte of each 16-bit setting: a polling rate of 0x0103 is sent
    // as 0x03.
    record[record_at::kWFlag] = uint8_t(system.wFlag);
    record[record_at::kKey6Flag] = uint8_t(system.key6Flag);
    record[record_at::kWinFlag] = uint8_t(system.winFlag);
    record[record_at::kPollingRate] = uint8_t(system.pollingRate);
    record[record_at::kCustomGroup] = lighting.customGroup;
    return record;
}

SettingsBlock buildSettingsBlock(uint8_t value, const profiles::LightRecord& lighting, const SystemSettings& system,
                                 const ModeList& modes) {
    SettingsBlock block{};
    block[0] = value;
    const SettingsRecord record = buildSettingsRecord(lighting, system, modes);
    // The record starts at kRecordInBlock, after the value byte.
    std::copy(record.begin(), record.end(), block.begin() + 1);
    return block;
}

profiles::LightRecord lightingOfRecord(const SettingsRecord& record, const ModeList& modes,
                                       profiles::LightRecord current) {
    profiles::LightRecord lighting = current;
    // The record holds the mode's device code; the state holds its index in the mode list.
    lighting.mode = modes.indexOf(record[record_at::kMode]);
    lighting.brightness = step(record[record_at::kBrightness]);
    // Reversed again: a record speed of 9 clamps to 4 and gives speed 0.
    lighting.speed = uint8_t(kLastStep - step(record[record_at::kSpeed]));
    // Direction and multi-colour are taken as read, without the clamp to 1 used when building.
    lighting.direction = record[record_at::kDirection];
    lighting.multiColor = record[record_at::kMultiColour];
    lighting.red = record[record_at::kRed];
    lighting.green = record[record_at::kGreen];
    lighting.blue = record[record_at::kBlue];
    lighting.zzccLedMode = record[record_at::kSpecialMode];
    return lighting;
}

SystemSettings systemOfRecord(const SettingsRecord& record, const SystemSettings& current) {
    SystemSettings system = current;
    // The polling rate byte is not taken back; `current` keeps its own.
    system.key6Flag = record[record_at::kKey6Flag];
    system.wFlag = record[record_at::kWFlag];
    system.winFlag = record[record_at::kWinFlag];
    return system;
}

}  // namespace viremo::devices::keyboard
