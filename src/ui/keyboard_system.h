#pragma once
// The keyboard's system tab ("KeyboardSystem.xml"): the Windows-key, W-key
// and six-key switches and the report rate of the keyboard's system
// settings.
#include <optional>

#include "devices/keyboard/keyboard_settings.h"
#include "toolkit/container.h"
#include "toolkit/notify.h"

namespace viremo::ui {

void ShowKeyboardSystem(toolkit::CContainerUI& page, const devices::keyboard::SystemSettings& system);

// `current` with the change a notification makes; nothing when it is no
// change of the system tab.
std::optional<devices::keyboard::SystemSettings> KeyboardSystemChange(const toolkit::TNotifyUI& msg,
                                                                      devices::keyboard::SystemSettings current);

}  // namespace viremo::ui
