#include "ui/keyboard_system.h"

#include <array>
#include <string_view>

#include "toolkit/option.h"
#include "ui/control_family.h"

namespace viremo::ui {
namespace {

using devices::keyboard::SystemSettings;

struct LockSwitch {
    std::string_view name;
    uint16_t SystemSettings::*flag;
};
constexpr std::array<LockSwitch, 3> kLockSwitches{{
    {"winlockflag_option", &SystemSettings::winFlag},
    {"wflag_option", &SystemSettings::wFlag},
    {"6flag_option", &SystemSettings::key6Flag},
}};

// 125, 250, 500 and 1000 Hz.
constexpr std::string_view kRateOption = "polling_rate_option_";
constexpr int kRates = 4;

toolkit::COptionUI* optionOn(toolkit::CContainerUI& page, std::string_view name) {
    return dynamic_cast<toolkit::COptionUI*>(page.FindSubControl(name));
}

}  // namespace

void ShowKeyboardSystem(toolkit::CContainerUI& page, const SystemSettings& system) {
    for (const LockSwitch& lock : kLockSwitches)
        if (toolkit::COptionUI* box = optionOn(page, lock.name)) box->Selected(system.*lock.flag != 0, false);
    const int rate = system.pollingRate < kRates ? system.pollingRate : 0;
    if (toolkit::COptionUI* option = optionOn(page, familyName(kRateOption, rate))) option->Selected(true, false);
}

std::optional<SystemSettings> KeyboardSystemChange(const toolkit::TNotifyUI& msg, SystemSettings current) {
    const auto* option = dynamic_cast<const toolkit::COptionUI*>(msg.pSender);
    if (msg.sType != "selectchanged" || !option) return std::nullopt;
    const std::string_view name = option->GetName();
    for (const LockSwitch& lock : kLockSwitches) {
        if (name != lock.name) continue;
        current.*lock.flag = option->IsSelected() ? 1 : 0;
        return current;
    }
    const auto rate = familyNumber(name, kRateOption);
    if (!rate || !option->IsSelected() || *rate >= kRates || *rate == current.pollingRate) return std::nullopt;
    current.pollingRate = uint16_t(*rate);
    return current;
}

}  // namespace viremo::ui
