/*
 * Builds the fixtures the SDK tests share. hex turns the byte tables written in tests into bytes.
 * Two controllers serve as known devices, and RecordingHost starts with the pad under key 11 and
 * the keyboard under key 22, the keys the server tests expect in what reaches the host.
 */
#include "sdk_test_support.h"

#include "sdk/sdk_protocol.h"

namespace viremo::sdk::testing {

// Collects digits two at a time, skipping spaces and line breaks, and reads each pair as one
// base-16 byte; a last lone digit is left out.
std::vector<uint8_t> hex(std::string_view text) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == '\n') continue;
        digits.push_back(c);
        if (digits.size() == 2) {
            bytes.push_back(uint8_t(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

Controller padController() {
    Controller pad;
    pad.type = device_type::kMousemat;
    pad.name = "Pad";
    pad.vendor = "V";
    pad.modes = {
        {"Direct", 256, mode_flag::kHasPerLedColour, 0, 0, 0, 0, 0, 0, 0, 0, 0, colour_mode::kPerLed, {}},
        {"Static", 3, mode_flag::kHasBrightness | mode_flag::kHasModeSpecificColour, 0, 0, 0, 4, 1, 1, 0, 4, 0,
         colour_mode::kModeSpecific, {{255, 0, 0}}},
    };
    pad.activeMode = 1;
    pad.zones = {{"Edge", zone_type::kLinear, 3, std::nullopt}};
    pad.leds = {{"Light 1", 0}, {"Light 2", 1}, {"Light 3", 2}};
    pad.colours = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    return pad;
}

Controller keyboardController() {
    Controller keyboard;
    keyboard.type = device_type::kKeyboard;
    keyboard.name = "Keyboard";
    keyboard.modes = {{"Direct", 256, mode_flag::kHasPerLedColour, 0, 0, 0, 0, 0, 0, 0, 0, 0, colour_mode::kPerLed, {}}};
    keyboard.zones = {{"Left", zone_type::kMatrix, 2, MatrixMap{1, 2, {0, 1}}},
                      {"Right", zone_type::kMatrix, 2, MatrixMap{1, 3, {0, kNoLed, 1}}}};
    keyboard.leds = {{"Q", 16}, {"W", 17}, {"O", 24}, {"P", 25}};
    // One default colour for each of the four LEDs, so the colour list matches the LED list.
    keyboard.colours.resize(4);
    return keyboard;
}

RecordingHost::RecordingHost() : entries{{11, padController()}, {22, keyboardController()}} {}

}  // namespace viremo::sdk::testing
