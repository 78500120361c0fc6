#include "devices/lighting/effect_tables.h"

#include <algorithm>

namespace viremo::devices {
namespace {

// The colour wheel: six segments of 32 entries. In each segment one channel
// holds 255, one holds 0 and the third rises along kUp or falls along
// kDown, so that the wheel runs red, yellow, green, cyan, blue, magenta and
// back to red.
constexpr std::array<uint8_t, 32> kUp{1,  3,  5,  7,  10, 14, 18, 22, 26, 32, 38, 44, 50, 57, 65, 73,
                                      81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr std::array<uint8_t, 32> kDown{248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
                                        69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};
constexpr int kSegmentLength = 32;

Rgb wheelColour(int index) {
    const uint8_t up = kUp[size_t(index % kSegmentLength)];
    const uint8_t down = kDown[size_t(index % kSegmentLength)];
    switch (index / kSegmentLength) {
    case 0: return {255, up, 0};
    case 1: return {down, 255, 0};
    case 2: return {0, 255, up};
    case 3: return {0, down, 255};
    case 4: return {up, 0, 255};
    default: return {255, 0, down};
    }
}

// Past the wheel the table goes round once more from red: entry 192 closes
// the circle at (255, 1, 0), entries 193-255 rise to yellow at 223 and fall
// to green at 255.
std::array<Rgb, 256> buildColourTable() {
    std::array<Rgb, 256> table{};
    for (int i = 0; i < int(table.size()); ++i) table[size_t(i)] = wheelColour(i % kSpectrumLength);
    return table;
}

// The rising half of a breath; the falling half is the same in reverse.
constexpr std::array<uint8_t, kBreathingLength / 2> kBreathRise{
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,  22,  24,  27,  30,  33,  36,
    39,  42,  45,  49,  53,  57,  61,  65,  69,  73,  77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129,
    134, 140, 146, 152, 158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

std::array<uint8_t, kBreathingLength> buildBreathingCurve() {
    std::array<uint8_t, kBreathingLength> curve{};
    for (size_t i = 0; i < kBreathRise.size(); ++i) {
        curve[i] = kBreathRise[i];
        curve[curve.size() - 1 - i] = kBreathRise[i];
    }
    return curve;
}

}  // namespace

const std::array<Rgb, 256>& colourTable() {
    static const std::array<Rgb, 256> table = buildColourTable();
    return table;
}

const std::array<uint8_t, kBreathingLength>& breathingCurve() {
    static const std::array<uint8_t, kBreathingLength> curve = buildBreathingCurve();
    return curve;
}

uint8_t brightnessLevel(uint8_t step) {
    return kBrightnessLevels[std::min<size_t>(step, kBrightnessLevels.size() - 1)];
}

uint8_t speedPeriod(uint8_t step) { return kSpeedPeriods[std::min<size_t>(step, kSpeedPeriods.size() - 1)]; }

uint8_t byteStep(uint8_t direction, uint8_t limit, uint8_t value, uint8_t increment) {
    if (direction != 0) {
        const int next = value + increment;
        return next >= limit ? 0 : static_cast<uint8_t>(next);
    }
    const uint8_t next = static_cast<uint8_t>(value - increment);
    return next >= limit ? static_cast<uint8_t>(limit - increment) : next;
}

}  // namespace viremo::devices
