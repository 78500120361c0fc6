#pragma once
// A controller as a lighting SDK client sees it: one device with its modes,
// zones and LEDs. The program fills it from a device; the packets carry it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace viremo::sdk {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

struct Mode {
    std::string name;
    int32_t value = 0;  // the program's own number of the mode
    uint32_t flags = 0;
    uint32_t speedMin = 0;
    uint32_t speedMax = 0;
    uint32_t brightnessMin = 0;
    uint32_t brightnessMax = 0;
    uint32_t coloursMin = 0;
    uint32_t coloursMax = 0;
    uint32_t speed = 0;
    uint32_t brightness = 0;
    uint32_t direction = 0;
    uint32_t colourMode = 0;
    std::vector<Colour> colours;
    bool operator==(const Mode&) const = default;
};

struct MatrixMap {
    uint32_t height = 0;
    uint32_t width = 0;
    std::vector<uint32_t> cells;  // row by row: the LED's index in its zone, or kNoLed
};

struct Zone {
    std::string name;
    int32_t type = 0;
    uint32_t ledCount = 0;  // fixed: the minimum and maximum are the same
    std::optional<MatrixMap> matrix;
};

struct Led {
    std::string name;
    uint32_t value = 0;  // the device's own number of the light
};

struct Controller {
    int32_t type = 0;
    std::string name;
    std::string vendor;
    std::string description;
    std::string version;
    std::string serial;
    std::string location;
    std::vector<Mode> modes;
    int32_t activeMode = 0;
    std::vector<Zone> zones;  // their LEDs follow each other in `leds`
    std::vector<Led> leds;
    std::vector<Colour> colours;  // one per LED
};

}  // namespace viremo::sdk
