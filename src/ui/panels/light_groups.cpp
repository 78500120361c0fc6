/*
 * Works out which lighting-panel groups a mode leaves usable. It finds the device kind whose model
 * id equals the panel type and asks that kind's mode descriptor which parts of the lighting record
 * the mode takes. Those parts become enabled groups, and the all-devices option is offered when
 * the mode has a sync effect. Keyboard panels then get per-mode extras. An unknown panel type
 * yields default groups.
 */
#include "ui/panels/light_groups.h"

#include <algorithm>

#include "devices/device_tables.h"
#include "devices/lighting/mode_descriptor.h"

namespace viremo::ui {
namespace {

// The panel type is the model id of the device's kind.
const devices::ModeDescriptor* modesOfPanel(int panelType) {
    const auto& kinds = devices::kDeviceKindTable;
    const auto kind =
        std::ranges::find_if(kinds, [panelType](const devices::DeviceKind& k) { return k.modelId == panelType; });
    // The descriptor is picked by the kind's position in the table, not by its model id. For
    // example, model id 3 found at index 2 gives descriptor 2. No match returns null.
    return kind != kinds.end() ? devices::modeDescriptorOf(int(kind - kinds.begin())) : nullptr;
}

// What the keyboard's panel shows beyond the parts a mode takes.
void addKeyboardExtras(LightGroups& groups, int mode) {
    // Modes not listed keep the defaults: colour area enabled, speed shown, right/left captions.
    switch (mode) {
    case 3: case 24: groups.captions = DirectionCaptions::Clockwise; break;
    case 4: case 11: case 26: case 30: groups.colourArea = false; break;
    case 12: groups.captions = DirectionCaptions::DownUp; break;
    case 17: groups.speedShown = false, groups.specialMode = true, groups.colourArea = false; break;
    case 18: groups.colourArea = false, groups.captions = DirectionCaptions::OutsideInside; break;
    case 20: groups.customGroup = true, groups.speedShown = false; break;
    case 21: groups.captions = DirectionCaptions::UpDown; break;
    case 29: groups.speedShown = false, groups.audioMode = true, groups.colourPage = 1; break;
    default: break;
    }
}

}  // namespace

LightGroups LightGroupsFor(int panelType, int mode) {
    const devices::ModeDescriptor* modes = modesOfPanel(panelType);
    if (!modes) return {};
    const devices::ModeTakes takes = modes->takesOf(mode);
    LightGroups groups;
    groups.multiColour = takes.multiColour;
    groups.colour = takes.colour;
    // The palette follows the colour part, so a mode that takes a colour offers both.
    groups.palette = takes.colour;
    groups.brightness = takes.brightness;
    groups.speed = takes.speed;
    groups.direction = takes.direction;
    // The modes the other devices can follow.
    groups.allDevices = modes->syncEffectOf(mode).has_value();
    // This runs after the takes are copied.
    if (panelType == kPanelKeyboard) addKeyboardExtras(groups, mode);
    return groups;
}

}  // namespace viremo::ui
