/*
 * Pairs each pointer setting with the control that shows it: two on/off switches and three
 * sliders, joined into the one table the header exports.
 */
#include "ui/panels/mouse_system.h"

#include <array>

namespace viremo::ui {
namespace {

using devices::mouse::PointerSettings;

// Each entry ties a control name to the PointerSettings member it reads and writes.
constexpr std::array<SettingControl<PointerSettings>, 2> kSwitches{{
    {"pointer_precision_check", &PointerSettings::pointerPrecision},
    {"scrolls_page_check", &PointerSettings::scrollByPage},
}};
constexpr std::array<SettingControl<PointerSettings>, 3> kSliders{{
    {"pointer_speed_slider", &PointerSettings::pointerSpeed},
    {"scroll_speed_slider", &PointerSettings::wheelLines},
    {"double_click_slider", &PointerSettings::doubleClickTime},
}};

}  // namespace

const SettingControls<PointerSettings> kMouseSystemControls{kSwitches, kSliders};

}  // namespace viremo::ui
