// Each kind's lighting modes against the mode lists of the lighting panel,
// the synchronised effects and the keyboard's own rendering.
#include "devices/lighting/mode_descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "devices/device_tables.h"

namespace viremo::devices {
namespace {

// One string per mode index from 0: multicolour, colour, brightness, speed,
// direction ('1' takes it); modes past the list take nothing.
struct KindModes {
    int kind;
    // The pad's highest mode is 30, but only modes 0-4 are listed, so modes 5-30 take nothing.
    int highestMode;
    std::vector<std::string> takes;
    // The position is the effect index and the value the mode: keyboard mode 23 sits at position
    // 2, so it is blink.
    std::array<int, kSyncEffectCount> syncModes;  // breathing, static, blink, spectrum, off
    // Modes for which rendersItself must be true; every other mode must give false.
    std::vector<int> selfRendered;
};

// Pad and headset share one table; the headset entry copies the pad's fields.
const KindModes kPadModes{kKindMousePad, 30,
                          {"11111", "00110", "11110", "01100", "11110"},
                          {2, 3, 4, 1, 8},
                          {}};

const KindModes kKinds[] = {
    {kKindKeyboard,
     30,
     {"00000", "11111", "11111", "11111", "00110", "11110", "11100", "11110",  // 0-7
      "11110", "11110", "11110", "00110", "00111", "11110", "11110", "11110",  // 8-15
      "11100", "00110", "00101", "00000", "01100", "11111", "11110", "11110",  // 16-23
      "11111", "11110", "00110", "00110", "00000", "11101", "00100"},          // 24-30
     {5, 6, 23, 4, 28},
     {7, 8, 9, 16, 17, 18, 20}},
    {kKindMouse,
     9,
     {"11111", "00110", "11110", "01100", "11110", "11111", "11110", "00110", "00110", "00000"},
     {2, 3, 4, 1, 9},
     {}},
    kPadModes,
    {kKindHeadset, kPadModes.highestMode, kPadModes.takes, kPadModes.syncModes, {}},
};

ModeTakes takesOf(const std::string& flags) {
    return {flags[0] == '1', flags[1] == '1', flags[2] == '1', flags[3] == '1', flags[4] == '1'};
}

TEST(ModeDescriptor, EachKindsModesAsItsDevicesAndPanelsKnowThem) {
    for (const KindModes& expected : kKinds) {
        SCOPED_TRACE("kind " + std::to_string(expected.kind));
        const ModeDescriptor* modes = modeDescriptorOf(expected.kind);
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->highestMode, expected.highestMode);
        // The loop runs from -1 to kModeCount, so both ends fall outside every list and must give
        // no takes, no effect and no self-rendering.
        for (int mode = -1; mode <= kModeCount; ++mode) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            const bool listed = mode >= 0 && size_t(mode) < expected.takes.size();
            // For example, keyboard mode 4, "00110", takes only brightness and speed.
            EXPECT_EQ(modes->takesOf(mode), listed ? takesOf(expected.takes[size_t(mode)]) : ModeTakes{});

            const auto sync = std::ranges::find(expected.syncModes, mode);
            const std::optional<uint8_t> effect =
                sync != expected.syncModes.end() ? std::optional(uint8_t(sync - expected.syncModes.begin()))
                                                 : std::nullopt;
            EXPECT_EQ(modes->syncEffectOf(mode), effect);
            EXPECT_EQ(modes->rendersItself(mode), std::ranges::count(expected.selfRendered, mode) == 1);
        }
        for (int effect = 0; effect < kSyncEffectCount; ++effect)
            EXPECT_EQ(modes->modeOfSyncEffect(effect), expected.syncModes[size_t(effect)]);
        // Effect indexes -1 and kSyncEffectCount are out of range and map to no mode.
        EXPECT_EQ(modes->modeOfSyncEffect(kSyncEffectCount), std::nullopt);
        EXPECT_EQ(modes->modeOfSyncEffect(-1), std::nullopt);
    }
    // Kind codes -1 and kKindCount have no descriptor.
    EXPECT_EQ(modeDescriptorOf(-1), nullptr);
    EXPECT_EQ(modeDescriptorOf(kKindCount), nullptr);
}

}  // namespace
}  // namespace viremo::devices
