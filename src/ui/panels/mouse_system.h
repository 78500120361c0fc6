#pragma once
// The mouse's system tab ("MouseSystem.xml"): the controls of the pointer
// settings the profile keeps.
#include "devices/mouse/pointer_settings.h"
#include "ui/panels/setting_controls.h"

namespace viremo::ui {

extern const SettingControls<devices::mouse::PointerSettings> kMouseSystemControls;

}  // namespace viremo::ui
