#pragma once
// An assignment's text as the user reads it, in the language in use.
#include <string>

#include "devices/mouse/mouse_key_information.h"

namespace viremo::ui {

// Its language keys translated and joined with "+", or its literal text.
std::string DisplayText(const devices::mouse::AssignmentText& text);

}  // namespace viremo::ui
