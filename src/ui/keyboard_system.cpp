/*
 * Shows the keyboard's system settings on the system tab and turns the tab's notifications back
 * into settings. Three lock switches go through the shared setting-control tables, and the report
 * rate through a family of option buttons numbered 0 to 3.
 */
#include "ui/keyboard_system.h"

#include <array>

#include "ui/control_family.h"
#include "ui/setting_controls.h"

namespace viremo::ui {
namespace {

using devices::keyboard::SystemSettings;

constexpr std::array<SettingControl<SystemSettings>, 3> kLockSwitches{{
    {"winlockflag_option", &SystemSettings::winFlag},
    {"wflag_option", &SystemSettings::wFlag},
    {"6flag_option", &SystemSettings::key6Flag},
}};
const SettingControls<SystemSettings> kControls{kLockSwitches, {}};

// 125, 250, 500 and 1000 Hz.
constexpr std::string_view kRateOption = "polling_rate_option_";
constexpr int kRates = 4;

}  // namespace

void ShowKeyboardSystem(toolkit::CContainerUI& page, const SystemSettings& system) {
    ShowSettings(page, kControls, system);
    // A stored rate of 4 or more shows as option 0.
    const int rate = system.pollingRate < kRates ? system.pollingRate : 0;
    if (auto* option = dynamic_cast<toolkit::COptionUI*>(page.FindSubControl(familyName(kRateOption, rate))))
        option->Selected(true, false);
}

std::optional<SystemSettings> KeyboardSystemChange(const toolkit::TNotifyUI& msg, SystemSettings current) {
    if (auto changed = SettingsChange(msg, kControls, current)) return changed;
    const auto* option = dynamic_cast<const toolkit::COptionUI*>(msg.pSender);
    // Only an option becoming selected counts, so deselecting the old rate option changes nothing.
    if (msg.sType != "selectchanged" || !option || !option->IsSelected()) return std::nullopt;
    const int rate = familyNumber(option->GetName(), kRateOption).value_or(-1);
    // A family number outside 0 to 3, or equal to the rate already set, yields no change.
    if (rate < 0 || rate >= kRates || rate == current.pollingRate) return std::nullopt;
    current.pollingRate = uint16_t(rate);
    return current;
}

}  // namespace viremo::ui
