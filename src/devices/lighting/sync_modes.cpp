/*
 * Translates between a kind's lighting mode and the common synchronised effect, in both
 * directions, through the kind's mode descriptor. An unknown kind index gives nothing.
 */
#include "devices/lighting/sync_modes.h"

namespace viremo::devices {

std::optional<uint8_t> syncEffectOfMode(int kindIndex, uint8_t mode) {
    const ModeDescriptor* modes = modeDescriptorOf(kindIndex);
    return modes ? modes->syncEffectOf(mode) : std::nullopt;
}

std::optional<uint8_t> modeOfSyncEffect(int kindIndex, uint8_t effect) {
    const ModeDescriptor* modes = modeDescriptorOf(kindIndex);
    return modes ? modes->modeOfSyncEffect(effect) : std::nullopt;
}

}  // namespace viremo::devices
