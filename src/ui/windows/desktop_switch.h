#pragma once
// A switch of how the program lives on the desktop, as the settings window
// shows it: its state, read each time the window opens, and the change,
// which answers the state it left (a change that could not be made leaves
// the switch showing the state as it is). A switch without them is not
// shown.
#include <functional>
#include <string>

namespace viremo::ui {

struct DesktopSwitch {
    std::function<bool()> isOn;
    std::function<bool(bool on)> turn;
    std::string note;  // shown beside the switch
};

}  // namespace viremo::ui
