#pragma once
// Synchronised lighting runs one common effect on every kind of device; each
// kind shows it in a lighting mode of its own (the kind's mode descriptor).
// These are the two directions of that mapping by kind index.
#include <cstdint>
#include <optional>

#include "devices/lighting/mode_descriptor.h"

namespace viremo::devices {

// The common effect a kind's lighting mode stands for; nothing when the mode
// has no part in synchronised lighting (or the kind index is unknown).
std::optional<uint8_t> syncEffectOfMode(int kindIndex, uint8_t mode);
// The lighting mode with which a kind shows a common effect.
std::optional<uint8_t> modeOfSyncEffect(int kindIndex, uint8_t effect);

}  // namespace viremo::devices
