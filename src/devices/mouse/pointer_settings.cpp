/*
 * Converts between the five pointer settings and the profile's three packed words, low half first
 * in each word; intoWords keeps the high half of word 2 from its argument.
 */
#include "devices/mouse/pointer_settings.h"

namespace viremo::devices::mouse {
namespace {

uint16_t low(uint32_t word) { return uint16_t(word); }
uint16_t high(uint32_t word) { return uint16_t(word >> 16); }
// E.g. doubleClickTime 500 and pointerSpeed 10 pack into word 0 as 0x000A01F4.
uint32_t pack(uint16_t lowHalf, uint16_t highHalf) { return uint32_t(highHalf) << 16 | lowHalf; }

}  // namespace

PointerSettings PointerSettings::fromWords(const std::array<uint32_t, 3>& words) {
    return {low(words[0]), high(words[0]), low(words[1]), high(words[1]), low(words[2])};
}

std::array<uint32_t, 3> PointerSettings::intoWords(std::array<uint32_t, 3> words) const {
    return {pack(doubleClickTime, pointerSpeed), pack(pointerPrecision, scrollByPage), pack(wheelLines, high(words[2]))};
}

}  // namespace viremo::devices::mouse
