/*
 * Builds the audio styles window and keeps its own copy of the styles, styles_, in step with the
 * controls. Build shows every style's name and the selected style's colour. Notify then routes
 * each change back into styles_: a tab becoming selected switches the selected style and reloads
 * the sliders, a slider change writes one component of the selected style, and a name edit losing
 * focus writes that style's name. OK or close ends the window with kResultOk or 0, and the opener
 * reads the result through Styles().
 */
#include "ui/windows/music_wnd.h"

#include <array>
#include <string>

#include "platform/log.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "ui/skin/skin_window.h"
#include "ui/windows/child_window_messages.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kTabPrefix = "audio_select_tab";
constexpr std::string_view kNamePrefix = "audio_edit_name";
// Red, green, blue.
constexpr std::array<std::string_view, 3> kSliders = {"audio_r_slider", "audio_g_slider", "audio_b_slider"};

// The style of a numbered control ("audio_select_tab3" is style 2).
std::optional<int> styleOf(std::string_view name, std::string_view prefix) {
    // The name must be the prefix followed by exactly one character, so "audio_select_tab12" or a
    // bare "audio_select_tab" is rejected here by its length.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) return std::nullopt;
    // The last character is read as a digit; any character that does not give a value from 1 to
    // kAudioStyleCount is turned away by the next check.
    const int number = name.back() - '0';
    if (number < 1 || number > kAudioStyleCount) return std::nullopt;
    // Controls are numbered from 1 and styles from 0, so "audio_edit_name1" is style 0.
    return number - 1;
}

// The inverse of styleOf: style 0 with kTabPrefix gives "audio_select_tab1".
std::string numbered(std::string_view prefix, int style) { return std::string(prefix) + std::to_string(style + 1); }

// Index 0 is red, 1 is green and any other value is blue. It returns a reference, so callers can
// read or write the component in place.
int& component(AudioStyle& style, int which) {
    if (which == 0) return style.red;
    if (which == 1) return style.green;
    return style.blue;
}

}  // namespace

bool CMusicWnd::Build(toolkit::CWindowWnd* owner) {
    // The styles are shown only once the layout is built, because they are written into controls
    // that must already exist.
    if (!BuildSkinWindow(*this, kLayout, owner, std::string(kClassName), *this)) return false;
    ShowStyles();
    return true;
}

void CMusicWnd::ShowStyles() {
    // Each slider gets its 0 to kAudioStyleComponentMax range here, before ShowSelectedColour
    // gives it the selected style's value.
    for (int which = 0; which < 3; ++which) {
        if (toolkit::CSliderUI* slider = Slider(which)) {
            slider->SetMinValue(0);
            slider->SetMaxValue(kAudioStyleComponentMax);
        }
    }
    // Marks the tab of the stored selection. A tab control that is missing or is not an option is
    // skipped.
    if (auto* tab = dynamic_cast<toolkit::COptionUI*>(m_pm.FindControl(numbered(kTabPrefix, styles_.selected))))
        tab->Selected(true, false);
    for (int style = 0; style < kAudioStyleCount; ++style)
        if (auto* edit = m_pm.FindControl(numbered(kNamePrefix, style))) edit->SetText(styles_.styles[style].name);
    ShowSelectedColour();
}

void CMusicWnd::ShowSelectedColour() {
    // styles_.selected indexes the array directly. Notify only changes it to a value that styleOf
    // accepted.
    AudioStyle& style = styles_.styles[static_cast<size_t>(styles_.selected)];
    for (int which = 0; which < 3; ++which) {
        toolkit::CSliderUI* slider = Slider(which);
        // The first missing slider is logged and ends the loop. Sliders before it already show
        // their new value.
        if (!slider) {
            log::line("GetAudioLightInfo control is NULL");
            return;
        }
        slider->SetValue(component(style, which), false);
    }
}

// The sender is matched to one of the three sliders by address. A slider that is not among them
// changes nothing.
void CMusicWnd::TakeSlider(const toolkit::CSliderUI& slider) {
    for (int which = 0; which < 3; ++which)
        if (Slider(which) == &slider)
            component(styles_.styles[static_cast<size_t>(styles_.selected)], which) = slider.GetValue();
}

// which must be 0, 1 or 2 because it indexes kSliders unchecked.
toolkit::CSliderUI* CMusicWnd::Slider(int which) const {
    return dynamic_cast<toolkit::CSliderUI*>(m_pm.FindControl(kSliders[static_cast<size_t>(which)]));
}

void CMusicWnd::Notify(toolkit::TNotifyUI& msg) {
    // A notification without a sender is ignored; the name is read from the sender.
    if (!msg.pSender) return;
    const std::string& name = msg.pSender->GetName();
    if (msg.sType == toolkit::notify::kSelectChanged) {
        const auto style = styleOf(name, kTabPrefix);
        // A selection change also arrives for a tab that is being deselected. Only a recognised
        // tab that is now selected switches the style.
        if (!style || !static_cast<toolkit::COptionUI*>(msg.pSender)->IsSelected()) return;
        styles_.selected = *style;
        ShowSelectedColour();
    } else if (msg.sType == toolkit::notify::kValueChanged) {
        // Every slider in the window is passed on; TakeSlider ignores any that is not one of the
        // colour sliders.
        if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(msg.pSender)) TakeSlider(*slider);
    } else if (msg.sType == toolkit::notify::kKillFocus) {
        // A name is stored when its edit loses focus, not on each keystroke.
        if (const auto style = styleOf(name, kNamePrefix))
            styles_.styles[static_cast<size_t>(*style)].name = msg.pSender->GetText();
    } else if (msg.sType == toolkit::notify::kClick) {
        // The result given to Close is what the opener tests against kResultOk.
        if (name == "okbtn") Close(kResultOk);
        else if (name == "closebtn") Close(0);
    }
}

std::intptr_t CMusicWnd::HandleMessage(toolkit::Message& msg) {
    // Messages meant for child windows are answered here and return 0; all others go on to the
    // base window.
    if (answerChildWindowMessage(*this, msg)) return 0;
    return CWindowWnd::HandleMessage(msg);
}

}  // namespace viremo::ui
