/*
 * Maps the keyboard's system tab controls to and from a devices::keyboard::SystemSettings value.
 * Switches and the repeat slider go through the shared SettingControls tables. The report-rate and
 * repeat-delay option families are handled here by name prefix and number. KeyboardSystemChange
 * returns a changed copy, or nothing. ReachesTheKeyboard tells whether that copy differs in more
 * than the key repeat.
 */
#include "ui/panels/keyboard_system.h"

#include <array>

#include "ui/panels/control_family.h"
#include "ui/panels/setting_controls.h"

namespace viremo::ui {
namespace {

using devices::keyboard::SystemSettings;

// Each entry pairs a control name with the member it shows and sets; ShowSettings and
// SettingsChange both walk these tables.
constexpr std::array<SettingControl<SystemSettings>, 3> kLockSwitches{{
    {"winlockflag_option", &SystemSettings::winFlag},
    {"wflag_option", &SystemSettings::wFlag},
    {"6flag_option", &SystemSettings::key6Flag},
}};
constexpr std::array<SettingControl<SystemSettings>, 1> kSliders{{
    {"repeat_rate_slider", &SystemSettings::repeat},
}};
const SettingControls<SystemSettings> kControls{kLockSwitches, kSliders};

// Options of one member, numbered from 0: the report rate (125, 250, 500
// and 1000 Hz) and the repeat delay (250, 500, 750 and 1000 ms).
struct OptionFamily {
    std::string_view prefix;
    uint16_t SystemSettings::*member;
    int count;
};
constexpr std::array<OptionFamily, 2> kOptionFamilies{{
    {"polling_rate_option_", &SystemSettings::pollingRate, 4},
    {"repeat_delay_check_", &SystemSettings::repeatDelay, 4},
}};

}  // namespace

void ShowKeyboardSystem(toolkit::CContainerUI& page, const SystemSettings& system) {
    ShowSettings(page, kControls, system);
    for (const OptionFamily& family : kOptionFamilies) {
        // An out-of-range stored value falls back to option 0, so a pollingRate of 7 with count 4
        // selects the family's option 0.
        const int value = system.*family.member < family.count ? system.*family.member : 0;
        if (auto* option = dynamic_cast<toolkit::COptionUI*>(page.FindSubControl(familyName(family.prefix, value))))
            option->Selected(true, false);
    }
}

std::optional<SystemSettings> KeyboardSystemChange(const toolkit::TNotifyUI& msg, SystemSettings current) {
    // Switch and slider changes are tried first; only when they yield nothing is the sender
    // checked as a family option.
    if (auto changed = SettingsChange(msg, kControls, current)) return changed;
    const auto* option = dynamic_cast<const toolkit::COptionUI*>(msg.pSender);
    if (msg.sType != "selectchanged" || !option || !option->IsSelected()) return std::nullopt;
    for (const OptionFamily& family : kOptionFamilies) {
        const int value = familyNumber(option->GetName(), family.prefix).value_or(-1);
        // Skips names outside this family, numbers outside 0..count-1, and re-selecting the option
        // already in `current`, which therefore returns nothing.
        if (value < 0 || value >= family.count || value == current.*family.member) continue;
        current.*family.member = uint16_t(value);
        return current;
    }
    return std::nullopt;
}

// Overlays `after`'s repeat rate and delay on `before`, so the comparison sees only the other
// fields; a change of repeat alone returns false.
bool ReachesTheKeyboard(const SystemSettings& before, const SystemSettings& after) {
    SystemSettings repeatOnly = before;
    repeatOnly.repeat = after.repeat;
    repeatOnly.repeatDelay = after.repeatDelay;
    return repeatOnly != after;
}

}  // namespace viremo::ui
