#pragma once
// What the program's small windows answer alike: the close message closes
// them as their close button does, and the main window's language change
// lays their texts out again.
#include "toolkit/window.h"

namespace viremo::ui {

// True when `msg` was one of those and has been answered.
bool answerChildWindowMessage(toolkit::CWindowWnd& window, const toolkit::Message& msg);

}  // namespace viremo::ui
