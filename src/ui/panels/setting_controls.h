#pragma once
// Controls of a panel that each show one member of a settings record: a
// switch (option or check box) shows a flag, a slider a number. Showing sets
// them without notifications; a change of one of them gives the record with
// that member taken from the control.
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/container.h"
#include "toolkit/notify.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"

namespace viremo::ui {

template <typename Settings>
struct SettingControl {
    std::string_view name;
    uint16_t Settings::*member;
};

template <typename Settings>
struct SettingControls {
    std::span<const SettingControl<Settings>> switches;
    std::span<const SettingControl<Settings>> sliders;
};

template <typename Settings>
void ShowSettings(toolkit::CContainerUI& page, const SettingControls<Settings>& controls, const Settings& settings) {
    for (const auto& control : controls.switches)
        if (auto* box = dynamic_cast<toolkit::COptionUI*>(page.FindSubControl(control.name)))
            box->Selected(settings.*control.member != 0, false);
    for (const auto& control : controls.sliders)
        if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(page.FindSubControl(control.name)))
            slider->SetValue(settings.*control.member, false);
}

template <typename Settings>
std::optional<Settings> SettingsChange(const toolkit::TNotifyUI& msg, const SettingControls<Settings>& controls,
                                       Settings current) {
    if (!msg.pSender) return std::nullopt;
    const std::string_view name = msg.pSender->GetName();
    if (const auto* box = dynamic_cast<const toolkit::COptionUI*>(msg.pSender); box && msg.sType == "selectchanged") {
        for (const auto& control : controls.switches) {
            if (name != control.name) continue;
            current.*control.member = box->IsSelected() ? 1 : 0;
            return current;
        }
    }
    if (const auto* slider = dynamic_cast<const toolkit::CSliderUI*>(msg.pSender); slider && msg.sType == "valuechanged") {
        for (const auto& control : controls.sliders) {
            if (name != control.name) continue;
            current.*control.member = uint16_t(slider->GetValue());
            return current;
        }
    }
    return std::nullopt;
}

}  // namespace viremo::ui
