#pragma once
// What the lighting modes of each kind of device are. The program numbers
// every kind's modes by mode index (the lighting record's mode); a kind is
// given indices up to its highest mode. Per mode the descriptor says which
// parts of the lighting record it takes, which common effect of synchronised
// lighting it shows, and whether the device renders it itself (then no light
// frames are streamed for it). The modes' names and device codes come from
// the kind's mode list ("default_light.json", mode_list.h).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace viremo::devices {

inline constexpr int kModeCount = 31;

// The common effects of synchronised lighting, in the order of their numbers.
inline constexpr uint8_t kSyncBreathing = 0;
inline constexpr uint8_t kSyncStatic = 1;
inline constexpr uint8_t kSyncBlink = 2;
inline constexpr uint8_t kSyncSpectrum = 3;
inline constexpr uint8_t kSyncOff = 4;
inline constexpr int kSyncEffectCount = 5;

// The parts of the lighting record a mode takes.
struct ModeTakes {
    bool multiColour = false;
    bool colour = false;
    bool brightness = false;
    bool speed = false;
    bool direction = false;

    bool operator==(const ModeTakes&) const = default;
};

// Modes that take the same parts.
struct ModeRow {
    std::initializer_list<int> modes;
    ModeTakes takes;
};

struct ModeDescriptor {
    int highestMode;
    std::span<const ModeRow> rows;  // a mode in no row takes nothing
    // By common effect: the mode with which the kind shows it.
    std::array<uint8_t, kSyncEffectCount> syncModes;
    std::initializer_list<int> selfRendered;

    ModeTakes takesOf(int mode) const;
    // The common effect the mode stands for; nothing when the mode has no
    // part in synchronised lighting.
    std::optional<uint8_t> syncEffectOf(int mode) const;
    std::optional<uint8_t> modeOfSyncEffect(int effect) const;
    bool rendersItself(int mode) const;
};

// The descriptor of a kind (kKindMouse ... kKindHeadset); nullptr for an
// index that names no kind.
const ModeDescriptor* modeDescriptorOf(int kindIndex);

}  // namespace viremo::devices
