/*
 * Translates devices into the SDK protocol's controller description and turns an SDK mode back
 * into a lighting record. describeForSdk builds a controller from several sources. Identity comes
 * from the kind table and from the channel's active interface. A Direct mode comes first, then one
 * mode per visible or current lighting mode, flagged from LightGroupsFor. The zone and LEDs come
 * from sdkLightsOf, and the colours are scaled by level. lightingOfSdkMode starts from the
 * device's current lighting and changes only the fields the mode's groups allow. Both directions
 * share directionPair and kLevelMax, so directions and levels round-trip.
 */
#include "ui/links/sdk_controllers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "devices/device_tables.h"
#include "devices/keyboard/key_names.h"
#include "devices/keyboard/keyboard_effect_tables.h"
#include "devices/keyboard/keyboard_layout.h"
#include "devices/lighting/effect_tables.h"
#include "sdk/sdk_protocol.h"
#include "ui/panels/light_groups.h"

namespace viremo::ui {
namespace {

// Levels are clamped to this both when reported and when taken back.
constexpr uint32_t kLevelMax = 4;  // brightness and speed steps 0-4

struct KindFacts {
    int32_t type;
    int panel;
    const char* name;
    const char* zone;
};

// By kind index: mouse, keyboard, mouse pad, headset.
constexpr KindFacts kKinds[] = {
    {sdk::device_type::kMouse, kPanelMouse, "Mouse", "Mouse"},
    {sdk::device_type::kKeyboard, kPanelKeyboard, "Keyboard", "Keyboard"},
    {sdk::device_type::kMousemat, kPanelPad, "Mouse pad", "Edge"},
    {sdk::device_type::kHeadset, kPanelHeadset, "Headset", "Headset"},
};

// kKinds is indexed only for a kind inside 0..kKindCount-1; otherwise null, and the callers return
// an empty controller or nullopt.
const KindFacts* factsOf(const devices::CVendrakeUSBDevice& device) {
    const int kind = device.GetKindIndex();
    return kind >= 0 && kind < devices::kKindCount ? &kKinds[kind] : nullptr;
}

// The lighting panel's direction pair as the protocol's directions: the
// record's direction 1 is the pair's first caption.
struct DirectionPair {
    uint32_t flag, first, second;
};

// With UpDown, record direction 1 maps to kDown and 0 to kUp. OutsideInside and RightLeft use the
// left/right pair with 1 meaning left.
DirectionPair directionPair(DirectionCaptions captions) {
    using namespace sdk;
    switch (captions) {
    case DirectionCaptions::DownUp: return {mode_flag::kHasDirectionUD, direction::kUp, direction::kDown};
    case DirectionCaptions::UpDown: return {mode_flag::kHasDirectionUD, direction::kDown, direction::kUp};
    case DirectionCaptions::Clockwise: return {mode_flag::kHasDirectionLR, direction::kRight, direction::kLeft};
    case DirectionCaptions::OutsideInside:
    case DirectionCaptions::RightLeft: break;
    }
    return {mode_flag::kHasDirectionLR, direction::kLeft, direction::kRight};
}

// describeForSdk puts this first, so activeMode stays 0 (Direct) when the current lighting mode is
// not in the list.
sdk::Mode directMode() {
    sdk::Mode mode;
    mode.name = "Direct";
    mode.value = kDirectModeValue;
    mode.flags = sdk::mode_flag::kHasPerLedColour;
    mode.colourMode = sdk::colour_mode::kPerLed;
    return mode;
}

// Speed is offered only when both speed and speedShown hold, so keyboard mode 17 has no speed
// control. Levels above 4 are reported as 4. Colour and random colour also need colourArea, and
// kRandom replaces kModeSpecific only when the record's multiColor is set.
sdk::Mode lightingMode(const KindFacts& facts, const std::string& name, int index,
                       const profiles::LightRecord& lighting) {
    using namespace sdk;
    const LightGroups groups = LightGroupsFor(facts.panel, index);
    Mode mode;
    mode.name = name;
    mode.value = index;
    mode.flags = mode_flag::kAutomaticSave;
    if (groups.speed && groups.speedShown) {
        mode.flags |= mode_flag::kHasSpeed;
        mode.speedMax = kLevelMax;
        mode.speed = std::min<uint32_t>(lighting.speed, kLevelMax);
    }
    if (groups.brightness) {
        mode.flags |= mode_flag::kHasBrightness;
        mode.brightnessMax = kLevelMax;
        mode.brightness = std::min<uint32_t>(lighting.brightness, kLevelMax);
    }
    if (groups.direction) {
        const DirectionPair pair = directionPair(groups.captions);
        mode.flags |= pair.flag;
        // Any nonzero record direction maps to the pair's first direction.
        mode.direction = lighting.direction ? pair.first : pair.second;
    }
    const bool colour = groups.colour && groups.colourArea;
    if (colour) {
        mode.flags |= mode_flag::kHasModeSpecificColour;
        mode.coloursMin = mode.coloursMax = 1;
        mode.colours = {{lighting.red, lighting.green, lighting.blue}};
        mode.colourMode = colour_mode::kModeSpecific;
    }
    if (groups.multiColour && groups.colourArea) {
        mode.flags |= mode_flag::kHasRandomColour;
        if (lighting.multiColor) mode.colourMode = colour_mode::kRandom;
    }
    return mode;
}

// The keyboard's lit keys, each on its cells of the key grid.
sdk::Zone keyboardZone(const std::vector<int>& lights) {
    // Cells are filled row by row, each holding the position in `lights` of the key at that grid
    // cell (that is, its LED index), or kNoLed when the cell has no lit key.
    sdk::MatrixMap matrix{devices::keyboard::kGridRows, devices::keyboard::kGridColumns, {}};
    for (int row = 0; row < devices::keyboard::kGridRows; ++row)
        for (int column = 0; column < devices::keyboard::kGridColumns; ++column) {
            const auto at = std::find(lights.begin(), lights.end(), devices::keyboard::gridLight(column, row));
            matrix.cells.push_back(at == lights.end() ? sdk::kNoLed : uint32_t(at - lights.begin()));
        }
    return {"Keyboard", sdk::zone_type::kMatrix, uint32_t(lights.size()), std::move(matrix)};
}

}  // namespace

// Keyboards list the key numbers that pass inKeyOrder in ascending order; other kinds list 0 to
// GetLightCount()-1. A light's position in this vector is its LED index.
std::vector<int> sdkLightsOf(const devices::CVendrakeUSBDevice& device) {
    std::vector<int> lights;
    if (device.GetKindIndex() == devices::kKindKeyboard) {
        for (int key = 0; key < devices::keyboard::kKeyNumbers; ++key)
            if (devices::keyboard::inKeyOrder(key)) lights.push_back(key);
        return lights;
    }
    for (int light = 0; light < device.GetLightCount(); ++light) lights.push_back(light);
    return lights;
}

sdk::Controller describeForSdk(devices::CVendrakeUSBDevice& device, const devices::ModeList& modes) {
    sdk::Controller controller;
    const KindFacts* facts = factsOf(device);
    if (!facts) return controller;
    const profiles::LightRecord lighting = device.GetLightingState();
    controller.type = facts->type;
    controller.name = std::string("VIREMO ") + facts->name;
    controller.vendor = "Vendrake";
    controller.description = "Driven by viremo";
    devices::CommandChannel& channel = device.Channel();
    // Version and location come from the receiver interface when the device is reached through
    // one, otherwise from the cable interface.
    hid::HidDevice& way = channel.IsViaReceiver() ? channel.ReceiverInterface() : channel.CableInterface();
    char version[16];
    // A version number of 0x0102 gives "V0102"; a 32-bit value needs at most 10 bytes, including
    // the terminator.
    std::snprintf(version, sizeof version, "V%04X", unsigned(way.VersionNumber()));
    controller.version = version;
    controller.location = way.DevicePath();

    controller.modes.push_back(directMode());
    controller.activeMode = 0;
    for (size_t index = 0; index < modes.modes.size(); ++index) {
        // A hidden mode is still listed when it is the current one, so activeMode can point at it.
        const bool current = index == lighting.mode;
        if (!modes.modes[index].visible && !current) continue;
        if (current) controller.activeMode = int32_t(controller.modes.size());
        controller.modes.push_back(lightingMode(*facts, modes.modes[index].name, int(index), lighting));
    }

    const std::vector<int> lights = sdkLightsOf(device);
    if (device.GetKindIndex() == devices::kKindKeyboard) {
        controller.zones.push_back(keyboardZone(lights));
        for (int key : lights) controller.leds.push_back({devices::keyboard::factoryKeyName(key), uint32_t(key)});
    } else {
        controller.zones.push_back({facts->zone, sdk::zone_type::kLinear, uint32_t(lights.size()), std::nullopt});
        // Names count from 1, so light 0 is "Light 1".
        for (int light : lights) controller.leds.push_back({"Light " + std::to_string(light + 1), uint32_t(light)});
    }
    // Colours follow the same order as the LEDs.
    for (int light : lights) {
        const devices::LightColour colour = device.GetLightColour(light);
        controller.colours.push_back({devices::scaleByLevel(colour.red, colour.level),
                                      devices::scaleByLevel(colour.green, colour.level),
                                      devices::scaleByLevel(colour.blue, colour.level)});
    }
    return controller;
}

std::optional<profiles::LightRecord> lightingOfSdkMode(const devices::CVendrakeUSBDevice& device,
                                                       const devices::ModeList& modes, const sdk::Mode& mode) {
    const KindFacts* facts = factsOf(device);
    if (!facts || mode.value < 0 || size_t(mode.value) >= modes.modes.size()) return std::nullopt;
    profiles::LightRecord lighting = device.GetLightingState();
    const LightGroups groups = LightGroupsFor(facts->panel, mode.value);
    lighting.mode = uint8_t(mode.value);
    // Speed is taken whenever the table's speed flag is set, whatever speedShown says.
    if (groups.speed) lighting.speed = uint8_t(std::min(mode.speed, kLevelMax));
    if (groups.brightness) lighting.brightness = uint8_t(std::min(mode.brightness, kLevelMax));
    if (groups.direction) {
        const DirectionPair pair = directionPair(groups.captions);
        // A direction matching neither value of the pair leaves the record's direction unchanged.
        if (mode.direction == pair.first) lighting.direction = 1;
        else if (mode.direction == pair.second) lighting.direction = 0;
    }
    // Only the first colour is used; an empty list keeps the current colour.
    if (groups.colour && !mode.colours.empty()) {
        lighting.red = mode.colours[0].red;
        lighting.green = mode.colours[0].green;
        lighting.blue = mode.colours[0].blue;
    }
    // kRandom sets multiColor only where the mode allows multicolour, kModeSpecific always clears
    // it, and any other colour mode leaves it unchanged.
    if (groups.multiColour && mode.colourMode == sdk::colour_mode::kRandom) lighting.multiColor = 1;
    else if (mode.colourMode == sdk::colour_mode::kModeSpecific) lighting.multiColor = 0;
    return lighting;
}

}  // namespace viremo::ui
