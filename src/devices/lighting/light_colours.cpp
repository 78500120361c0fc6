/*
 * Keeps each light colour packed in one atomic word and counts changes in version_, so a reader
 * can tell from Version() whether anything was redrawn.
 */
#include "devices/lighting/light_colours.h"

#include <algorithm>

namespace viremo::devices {

// A count of 200 keeps 170 lights; a negative count keeps none.
void LightColours::SetCount(int count) { count_ = std::clamp(count, 0, kMaxLights); }

void LightColours::Set(int light, LightColour colour) {
    if (light < 0 || light >= count_) return;
    const uint32_t word = pack(colour);
    // Writing the colour a light already has leaves the version as it is.
    if (words_[light].exchange(word, std::memory_order_relaxed) != word)
        version_.fetch_add(1, std::memory_order_relaxed);
}

LightColour LightColours::Get(int light) const {
    if (light < 0 || light >= count_) return {};
    return unpack(words_[light].load(std::memory_order_relaxed));
}

void LightColours::SetAll(LightColour colour) {
    // Reads the count once, so a SetCount during the loop does not change the bound.
    const int count = count_;
    for (int light = 0; light < count; ++light) Set(light, colour);
}

uint32_t LightColours::pack(LightColour colour) {
    // Red is the low byte and level the high byte: (1, 2, 3, 4) packs to 0x04030201.
    return uint32_t(colour.red) | uint32_t(colour.green) << 8 | uint32_t(colour.blue) << 16 |
           uint32_t(colour.level) << 24;
}

LightColour LightColours::unpack(uint32_t word) {
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(word >> 24)};
}

}  // namespace viremo::devices
