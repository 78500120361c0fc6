/*
 * Maps a panel type and a lighting mode number to the LightGroups flags that say which lighting
 * controls a mode offers. Each panel kind has a table of rows, and each row lists the mode numbers
 * that share one set of seven flags. lookUp scans the rows in order and copies the first matching
 * row into a LightGroups. Keyboards then get per-mode extras on top of the table result: direction
 * captions, a hidden colour area or speed, and special, custom and audio markers. Pads and
 * headsets share one table, and unknown panel types or unlisted modes give a default-constructed
 * LightGroups.
 */
#include "ui/light_groups.h"

#include <initializer_list>
#include <span>

namespace viremo::ui {
namespace {

// The six usable flags and the all-devices offer of a row of modes.
struct Row {
    std::initializer_list<int> modes;
    bool multi, colour, palette, brightness, speed, direction, allDevices;
};

// Only the row's seven flags are set; every other field keeps the value a default-constructed
// LightGroups gives it.
LightGroups fromRow(const Row& row) {
    LightGroups groups;
    groups.multiColour = row.multi;
    groups.colour = row.colour;
    groups.palette = row.palette;
    groups.brightness = row.brightness;
    groups.speed = row.speed;
    groups.direction = row.direction;
    groups.allDevices = row.allDevices;
    return groups;
}

// The first row listing `mode` wins, so a mode listed in two rows takes the earlier one. A mode
// listed nowhere, such as keyboard mode 0 or 19, returns the same empty result as an unknown panel
// type.
LightGroups lookUp(std::span<const Row> rows, int mode) {
    for (const Row& row : rows)
        for (int m : row.modes)
            if (m == mode) return fromRow(row);
    return {};
}

// Keyboard, before the extras of single modes.
constexpr bool Y = true, N = false;
// Columns follow Row's field order: multi, colour, palette, brightness, speed, direction,
// allDevices. For example, mode 4 offers only brightness, speed and allDevices.
const Row kKeyboardRows[] = {
    {{1, 2, 3, 21, 24}, Y, Y, Y, Y, Y, Y, N},
    {{4}, N, N, N, Y, Y, N, Y},
    {{5, 23}, Y, Y, Y, Y, Y, N, Y},
    {{6}, Y, Y, Y, Y, N, N, Y},
    {{7, 8, 9, 10, 13, 14, 15, 22, 25}, Y, Y, Y, Y, Y, N, N},
    {{16}, Y, Y, Y, Y, N, N, N},
    {{11, 26, 27}, N, N, N, Y, Y, N, N},
    {{12}, N, N, N, Y, Y, Y, N},
    {{17}, N, N, N, Y, Y, N, N},
    {{18}, N, N, N, Y, N, Y, N},
    {{20}, N, Y, Y, Y, N, N, N},
    {{28}, N, N, N, N, N, N, Y},
    {{29}, Y, Y, Y, Y, N, Y, N},
    {{30}, N, N, N, Y, N, N, N},
};

const Row kMouseRows[] = {
    {{0, 5}, Y, Y, Y, Y, Y, Y, N},
    {{1}, N, N, N, Y, Y, N, Y},
    {{2, 4}, Y, Y, Y, Y, Y, N, Y},
    {{3}, N, Y, Y, Y, N, N, Y},
    // No other kind has a counterpart of mode 6: nothing to offer.
    {{6}, Y, Y, Y, Y, Y, N, N},
    {{7, 8}, N, N, N, Y, Y, N, N},
    {{9}, N, N, N, N, N, N, Y},
};

const Row kPadRows[] = {
    {{0}, Y, Y, Y, Y, Y, Y, N},
    {{1}, N, N, N, Y, Y, N, Y},
    {{2, 4}, Y, Y, Y, Y, Y, N, Y},
    {{3}, N, Y, Y, Y, N, N, Y},
    {{8}, N, N, N, N, N, N, Y},
};

// The switch only adds to the table result. Mode 17 keeps its table speed flag, but speedShown
// false hides it. Mode 29 keeps multi, colour, palette, brightness and direction, and gains
// audioMode and colourPage 1.
LightGroups keyboardGroups(int mode) {
    LightGroups groups = lookUp(kKeyboardRows, mode);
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
    return groups;
}

}  // namespace

// The headset deliberately falls through to the pad table; any other panel type gets an empty
// LightGroups.
LightGroups LightGroupsFor(int panelType, int mode) {
    switch (panelType) {
    case kPanelKeyboard: return keyboardGroups(mode);
    case kPanelMouse: return lookUp(kMouseRows, mode);
    case kPanelPad:
    case kPanelHeadset: return lookUp(kPadRows, mode);
    default: return {};
    }
}

}  // namespace viremo::ui
