/*
 * Holds one constant mode descriptor for each kind of device and the lookups on it. Each
 * descriptor lists its modes in rows by what they take, maps the five synchronised effects to
 * modes and back, and names the modes the device renders itself. The pad and the headset share one
 * descriptor.
 */
#include "devices/lighting/mode_descriptor.h"

#include <algorithm>

#include "devices/device_tables.h"

namespace viremo::devices {
namespace {

// Takes: multicolour, colour, brightness, speed, direction.
constexpr ModeTakes kAll{true, true, true, true, true};
// Breathing-like modes that run in no direction: multicolour, colour, brightness and speed.
constexpr ModeTakes kAllButDirection{true, true, true, true, false};
constexpr ModeTakes kColoursAndBrightness{true, true, true, false, false};
constexpr ModeTakes kOneColourAndBrightness{false, true, true, false, false};
constexpr ModeTakes kBrightnessAndSpeed{false, false, true, true, false};

// A mode should appear in at most one row, since takesOf stops at the first row that holds it.
constexpr ModeRow kKeyboardRows[] = {
    {{1, 2, 3, 21, 24}, kAll},
    {{5, 7, 8, 9, 10, 13, 14, 15, 22, 23, 25}, kAllButDirection},
    {{6, 16}, kColoursAndBrightness},
    {{20}, kOneColourAndBrightness},
    {{4, 11, 17, 26, 27}, kBrightnessAndSpeed},
    {{12}, {false, false, true, true, true}},
    {{18}, {false, false, true, false, true}},
    {{29}, {true, true, true, false, true}},
    {{30}, {false, false, true, false, false}},
};

// Modes 0 to 8. With highestMode 9, mode 9 is reachable only as the mouse's off effect.
constexpr ModeRow kMouseRows[] = {
    {{0, 5}, kAll},
    {{2, 4, 6}, kAllButDirection},
    {{3}, kOneColourAndBrightness},
    {{1, 7, 8}, kBrightnessAndSpeed},
};

// The mouse pad and the headset.
constexpr ModeRow kLightSettingsRows[] = {
    {{0}, kAll},
    {{2, 4}, kAllButDirection},
    {{3}, kOneColourAndBrightness},
    {{1}, kBrightnessAndSpeed},
};

// Modes 10 and above of the mouse are its custom effects, which it is not
// given by number.
constexpr ModeDescriptor kMouse{9, kMouseRows, {2, 3, 4, 1, 9}, {}};
// Keyboard sync modes by effect: breathing 5, static 6, blink 23, spectrum 4, off 28. Modes 7, 8,
// 9, 16, 17, 18 and 20 are rendered on the keyboard, so no frames are streamed for them.
constexpr ModeDescriptor kKeyboard{30, kKeyboardRows, {5, 6, 23, 4, 28}, {7, 8, 9, 16, 17, 18, 20}};
// Same table for the pad and the headset. The off effect is mode 8, which appears in no row and
// therefore takes nothing.
constexpr ModeDescriptor kLightSettings{30, kLightSettingsRows, {2, 3, 4, 1, 8}, {}};

// By kind index.
constexpr std::array<const ModeDescriptor*, kKindCount> kDescriptors = {&kMouse, &kKeyboard, &kLightSettings,
                                                                         &kLightSettings};

// Linear search, which is enough for lists of at most eleven modes.
bool contains(std::initializer_list<int> modes, int mode) { return std::ranges::find(modes, mode) != modes.end(); }

}  // namespace

// Returns the takes of the first row holding the mode; a mode in no row gets all false. For
// example, keyboard mode 19 takes nothing, and keyboard mode 12 takes brightness, speed and
// direction.
ModeTakes ModeDescriptor::takesOf(int mode) const {
    const auto row = std::ranges::find_if(rows, [mode](const ModeRow& r) { return contains(r.modes, mode); });
    return row != rows.end() ? row->takes : ModeTakes{};
}

// The effect number is the mode's position in syncModes. On the keyboard, mode 23 sits at position
// 2, so it gives kSyncBlink.
std::optional<uint8_t> ModeDescriptor::syncEffectOf(int mode) const {
    const auto found = std::ranges::find(syncModes, mode);
    if (found == syncModes.end()) return std::nullopt;
    return uint8_t(found - syncModes.begin());
}

// Effects outside 0 to 4 give nothing rather than indexing past the array. For example, effect 4
// on the mouse gives mode 9.
std::optional<uint8_t> ModeDescriptor::modeOfSyncEffect(int effect) const {
    if (effect < 0 || effect >= kSyncEffectCount) return std::nullopt;
    return syncModes[size_t(effect)];
}

// Any mode missing from selfRendered is streamed as frames, including every mode of the mouse, pad
// and headset.
bool ModeDescriptor::rendersItself(int mode) const { return contains(selfRendered, mode); }

// A negative or too-large kind index returns nullptr, which callers such as sync_modes.cpp check
// before use.
const ModeDescriptor* modeDescriptorOf(int kindIndex) {
    if (kindIndex < 0 || kindIndex >= kKindCount) return nullptr;
    return kDescriptors[size_t(kindIndex)];
}

}  // namespace viremo::devices
