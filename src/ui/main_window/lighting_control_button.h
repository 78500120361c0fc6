#pragma once
// The title bar's lighting-control button shows whether this program sets
// the devices' lights: while it does, the button looks pressed (raised
// background, accent ring and text); while other programs may, it is flat
// and dim. Its tool tip says what a click does.
namespace viremo::toolkit {
class CButtonUI;
}

namespace viremo::ui {

void ShowLightingControlState(toolkit::CButtonUI& button, bool controlled);

}  // namespace viremo::ui
