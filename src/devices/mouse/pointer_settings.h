#pragma once
// The pointer settings a mouse profile keeps ("SystemStages": double-click
// time, pointer speed, pointer precision, scroll by page, wheel lines). They
// live in the profile only: nothing applies them to the system's pointer.
// The profile packs them with the report rate into three 32-bit words: word
// 0 = double-click time (low half) and pointer speed (high), word 1 =
// precision (low) and scroll by page (high), word 2 = wheel lines (low) and
// the report rate (high), which is not one of these.
#include <array>
#include <cstdint>

namespace viremo::devices::mouse {

struct PointerSettings {
    uint16_t doubleClickTime = 0;  // ms
    uint16_t pointerSpeed = 0;
    uint16_t pointerPrecision = 0;
    uint16_t scrollByPage = 0;
    uint16_t wheelLines = 0;

    static PointerSettings fromWords(const std::array<uint32_t, 3>& words);
    // `words` with these settings in place; the report rate is kept.
    std::array<uint32_t, 3> intoWords(std::array<uint32_t, 3> words) const;
    bool operator==(const PointerSettings&) const = default;
};

}  // namespace viremo::devices::mouse
