#pragma once
// The keyboard's system tab ("KeyboardSystem.xml"): the Windows-key, W-key
// and six-key switches and the report rate of the keyboard's system
// settings, which the keyboard's settings record carries, and the key
// repeat (rate 0-31, delay option 0-3), which the record has no place for:
// it is kept with the profile only.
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

// Whether the keyboard's settings record carries a difference between the
// two (the key repeat is the profile's alone).
bool ReachesTheKeyboard(const devices::keyboard::SystemSettings& before,
                        const devices::keyboard::SystemSettings& after);

}  // namespace viremo::ui
