/*
 * Converts between a profile's values and the mouse's settings block. buildSettingsBlock fills the
 * 66 bytes written to a slot from a SettingsSource, holding each value to what the mouse accepts.
 * lightingOfBlock takes the lighting fields back out of the 71 bytes read. Both go through the
 * mode list to turn the program's mode index into the mouse's mode code and back.
 */
#include "devices/mouse/mouse_settings.h"

#include <algorithm>

namespace viremo::devices::mouse {
namespace {

// Little-endian: low byte at `at`, high byte at `at + 1`.
void putWord(SettingsBlock& block, size_t at, uint16_t value) {
    block[at] = uint8_t(value);
    block[at + 1] = uint8_t(value >> 8);
}

// Out-of-range values become 0 rather than being clamped: report rate 7 gives 0, not 4.
uint8_t inRangeOrZero(int value, int highest) { return value >= 0 && value <= highest ? uint8_t(value) : 0; }

profiles::DpiStage heldToSensor(profiles::DpiStage stage, uint16_t highestLevel) {
    // A highest level of 0 means the sensor is unknown, so the stage goes unchanged; otherwise
    // dpiX 20000 with highest 16000 becomes 16000.
    if (highestLevel == 0) return stage;
    stage.dpiX = std::min(stage.dpiX, highestLevel);
    stage.dpiY = std::min(stage.dpiY, highestLevel);
    return stage;
}

// The first correction entry that is selected, or none.
const profiles::CorrectEntry* selectedCorrection(const std::vector<profiles::CorrectEntry>& entries) {
    // When no entry is selected, bytes 64 and 65 stay 0 from the zero-initialised block.
    const auto found = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.select != 0; });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

ScreenSize screenSizeOf(std::span<const uint8_t, kScreenSizeLength> bytes) {
    // Bytes 80 07 38 04 give width 0x0780 = 1920 and height 0x0438 = 1080.
    return {uint16_t(bytes[0] | bytes[1] << 8), uint16_t(bytes[2] | bytes[3] << 8)};
}

SettingsBlock buildSettingsBlock(const SettingsSource& source, const devices::ModeList& modes) {
    using namespace block_at;
    const profiles::LightRecord& lighting = source.lighting;
    // Zero-initialised, so the spare bytes and any stage the source does not fill stay 0.
    SettingsBlock block{};
    block[kFirstArgument] = source.first;
    block[kMode] = modes.codeOf(lighting.mode >= kFirstCustomMode ? 0 : lighting.mode);
    block[kBrightness] = std::min(lighting.brightness, kHighestStep);
    // Speed goes out inverted after clamping: speed 1 is written as 3, and speed 9 is clamped to 4
    // and written as 0.
    block[kSpeed] = uint8_t(kHighestStep - std::min(lighting.speed, kHighestStep));
    block[kDirection] = lighting.direction;
    block[kMultiColour] = lighting.multiColor;
    block[kRed] = lighting.red;
    block[kGreen] = lighting.green;
    block[kBlue] = lighting.blue;
    block[kReportRate] = inRangeOrZero(source.reportRate, kHighestReportRate);
    block[kActiveStage] = inRangeOrZero(source.activeStage, kDpiStageCount - 1);
    // At most five stages are copied; extra stages in the source are ignored.
    for (size_t i = 0; i < source.stages.size() && i < size_t(kDpiStageCount); ++i) {
        const auto bytes = heldToSensor(source.stages[i], source.highestLevel).toBytes();
        std::copy(bytes.begin(), bytes.end(),
                  block.begin() + std::ptrdiff_t(kFirstStage + profiles::DpiStage::kSize * i));
    }
    block[kThirdArgument] = source.third;
    putWord(block, kScreenWidth, source.screen.width);
    putWord(block, kScreenHeight, source.screen.height);
    if (const profiles::CorrectEntry* correction = selectedCorrection(source.corrections)) {
        block[kCorrectMinSq] = correction->minSq;
        block[kCorrectPixThresh] = correction->pixThresh;
    }
    return block;
}

profiles::LightRecord lightingOfBlock(std::span<const uint8_t, kBlockReadLength> block, const devices::ModeList& modes,
                                      const profiles::LightRecord& before) {
    using namespace block_at;
    profiles::LightRecord lighting = before;
    lighting.mode = modes.indexOf(block[kMode]);
    lighting.brightness = std::min(block[kBrightness], kHighestStep);
    // Undoes the write's inversion: byte 3 gives speed 1, and a byte above 4 is clamped to 4 and
    // gives speed 0.
    lighting.speed = uint8_t(kHighestStep - std::min(block[kSpeed], kHighestStep));
    lighting.multiColor = block[kMultiColour];
    lighting.red = block[kRed];
    lighting.green = block[kGreen];
    lighting.blue = block[kBlue];
    return lighting;
}

}  // namespace viremo::devices::mouse
