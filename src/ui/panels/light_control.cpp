/*
 * Implements the lighting panel: it looks its named controls up once in Init and shows records on
 * them. It reads the current selections back and enables or shows control groups by the panel type
 * and mode. The lighting state comes from profiles::LightRecord; the audio lighting is kept in
 * m_audio, which ShowAudioLightInfo sets and ReadAudioLightInfo updates from the controls. Missing
 * controls are tolerated throughout as null pointers. Group rules are reapplied after every change
 * of panel type, multi-device state or shown lighting.
 */
#include "ui/panels/light_control.h"

#include <array>

#include "devices/lighting/effect_tables.h"
#include "toolkit/check_box.h"
#include "toolkit/color_palette.h"
#include "toolkit/combo.h"
#include "toolkit/slider.h"
#include "toolkit/tab_layout.h"
#include "platform/log.h"
#include "ui/controls/audio_record.h"
#include "ui/controls/chart_view.h"
#include "ui/panels/combo_items.h"

namespace viremo::ui {
namespace {

// The controls of a colour: red, green and blue edits, palette, button.
struct ColourNames {
    std::array<std::string_view, 3> edits;
    std::string_view palette, button;
};
constexpr ColourNames kColourNames{{"deng_edit_R", "deng_edit_G", "deng_edit_B"}, "deng_Color_Pallet", "deng_colordp_btn"};
constexpr ColourNames kAudioColourNames{
    {"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"}, "deng_audioColor_Pallet", "deng_audiocolordp_btn"};
// The keyboard's audio effects, by their number in the audio lighting.
constexpr std::array<std::string_view, 7> kAudioModeTexts = {
    "light_audio_mode_0", "light_audio_mode_1", "light_audio_mode_2", "light_audio_mode_3",
    "light_audio_mode_4", "light_audio_mode_5", "light_audio_mode_6"};
// Audio effect 3 draws its rings in colours of its own.
constexpr uint8_t kAudioModeOwnColours = 3;
// The audio part besides its colours: usable only while a companion
// measures the sound.
constexpr std::array<std::string_view, 2> kAudioParts = {"light_audio_mode_layout", "music_setting_btn"};

// The texts of the two direction checks: first for m_directionFirst, second for m_directionSecond.
struct CaptionPair {
    std::string_view first, second;
};

// DownUp and UpDown use the same two texts in swapped order. RightLeft, and any value not listed,
// gets the right-to-left pair.
CaptionPair captionsOf(DirectionCaptions captions) {
    switch (captions) {
    case DirectionCaptions::Clockwise: return {"light_set_clockwise_text", "light_set_anticlockwise_text"};
    case DirectionCaptions::DownUp: return {"light_set_down_to_up_text", "light_set_up_to_down_text"};
    case DirectionCaptions::UpDown: return {"light_set_up_to_down_text", "light_set_down_to_up_text"};
    case DirectionCaptions::OutsideInside:
        return {"light_set_outside_to_inside_text", "light_set_inside_to_outside_text"};
    case DirectionCaptions::RightLeft: break;
    }
    return {"light_set_right_to_left_text", "light_set_left_to_right_text"};
}

// Packs the channels as 0xAARRGGBB with full alpha: opaque(0x12, 0x34, 0x56) is 0xFF123456.
toolkit::Color opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// Shift 16 gives red, 8 green and 0 blue: channel(0xFF123456, 8) is 0x34.
uint8_t channel(toolkit::Color colour, int shift) { return uint8_t(colour >> shift & 0xFF); }

// Controls not found stay null, and the palette is also null when the found control is not a
// CColorPaletteUI; callers use Complete() where they need all five.
ColourControls findColourControls(const toolkit::CContainerUI& panel, const ColourNames& names) {
    auto find = [&panel](std::string_view name) { return panel.FindSubControl(name); };
    return {{find(names.edits[0]), find(names.edits[1]), find(names.edits[2])},
            dynamic_cast<toolkit::CColorPaletteUI*>(find(names.palette)),
            find(names.button)};
}

// The background colour of swatch prefix + n; 0 when there is none.
toolkit::Color swatchColour(const toolkit::CContainerUI& panel, std::string_view prefix, int n) {
    const toolkit::CControlUI* swatch = panel.FindSubControl(std::string(prefix) + std::to_string(n));
    return swatch ? swatch->GetBkColor() : 0;
}

void fillCombo(toolkit::CComboUI* combo, const std::vector<std::string>& names, const std::vector<bool>& visible,
               ComboTexts texts = ComboTexts::Literal) {
    if (combo) FillCombo(*combo, names, visible, texts);
}

// An index at or past the item count leaves the combo as it is.
void selectQuietly(toolkit::CComboUI* combo, int index) {
    if (combo && index < combo->GetCount()) combo->SelectItem(index, false, false);
}

}  // namespace

// The controls must be found before the audio modes are filled and the groups applied, since both
// work through the stored pointers.
void CLightControlUI::Init() {
    CSkinPanelUI::Init();
    FindControls();
    FillAudioModes();
    ApplyGroups();
}

// Each pointer is null when the layout lacks the name or the control has another type; every later
// use checks for that.
void CLightControlUI::FindControls() {
    auto find = [this](std::string_view name) { return FindSubControl(name); };
    m_modes = dynamic_cast<toolkit::CComboUI*>(find("light_combo_modeSelect"));
    m_specialModes = dynamic_cast<toolkit::CComboUI*>(find("light_combo_ZZCCmodeSelect"));
    m_customGroups = dynamic_cast<toolkit::CComboUI*>(find("light_combo_custommodeSelect"));
    m_brightness = dynamic_cast<toolkit::CSliderUI*>(find("deng_light_slider"));
    m_speed = dynamic_cast<toolkit::CSliderUI*>(find("deng_speed_slider"));
    m_multiColour = dynamic_cast<toolkit::CCheckBoxUI*>(find("deng_7color_check"));
    m_directionFirst = dynamic_cast<toolkit::CCheckBoxUI*>(find("deng_FXL_check"));
    m_directionSecond = dynamic_cast<toolkit::CCheckBoxUI*>(find("deng_FXR_check"));
    m_allDevices = dynamic_cast<toolkit::COptionUI*>(find("deng_same_mode"));
    m_colourPages = dynamic_cast<toolkit::CTabLayoutUI*>(find("light_color_tablayout"));
    m_colour = findColourControls(*this, kColourNames);
    m_audioModes = dynamic_cast<toolkit::CComboUI*>(find("light_combo_audiomodeSelect"));
    m_audioBackground = dynamic_cast<toolkit::CCheckBoxUI*>(find("audio_BkColor_check"));
    m_audioForeground = dynamic_cast<toolkit::CCheckBoxUI*>(find("audio_FgColor_check"));
    m_audioMultiColour = dynamic_cast<toolkit::CCheckBoxUI*>(find("deng_7audiocolor_check"));
    m_audioColour = findColourControls(*this, kAudioColourNames);
    m_trace = dynamic_cast<CAudioRecordUI*>(find("audio_record"));
    m_chart = dynamic_cast<CChartViewUI*>(find("audio_chart"));
}

// The audio effects are named by the skin's texts, in the language shown.
void CLightControlUI::FillAudioModes() {
    if (!m_audioModes) return;
    FillCombo(*m_audioModes, std::vector<std::string>(kAudioModeTexts.begin(), kAudioModeTexts.end()));
    for (int i = 0; i < m_audioModes->GetCount(); ++i) {
        if (toolkit::CControlUI* item = m_audioModes->GetItemAt(i)) {
            item->SetTextId(true);
            item->SetToolTip({});
        }
    }
}

// Reapplies the groups at once so the new model's rules show without waiting for another lighting
// update.
void CLightControlUI::SetPanelType(int panelType) {
    m_panelType = panelType;
    ApplyGroups();
}

void CLightControlUI::SetMultiDevice(bool multiDevice) {
    m_multiDevice = multiDevice;
    ApplyGroups();
}

void CLightControlUI::SetModeList(const std::vector<std::string>& names, const std::vector<bool>& visible,
                                  int maxBrightness, int maxSpeed) {
    // The factory's effect names are identifiers of the language files.
    fillCombo(m_modes, names, visible, ComboTexts::TextIds);
    if (m_brightness) m_brightness->SetMaxValue(maxBrightness);
    if (m_speed) m_speed->SetMaxValue(maxSpeed);
}

void CLightControlUI::ShowModeList(const devices::ModeList& modes) {
    std::vector<std::string> names;
    std::vector<bool> visible;
    for (const auto& mode : modes.modes) {
        names.push_back(mode.name);
        visible.push_back(mode.visible);
    }
    // Every mode of every kind has the steps of the shared brightness and
    // speed tables.
    SetModeList(names, visible, int(devices::kBrightnessLevels.size()) - 1, int(devices::kSpeedPeriods.size()) - 1);
    fillCombo(m_specialModes, modes.areaNames, {}, ComboTexts::TextIds);
}

void CLightControlUI::ShowLightingPresets(const std::vector<std::string>& names) {
    fillCombo(m_customGroups, names, {});
}

// Controls are updated without the lighting record being kept; later reads come from the controls
// themselves.
void CLightControlUI::ShowLightingState(const profiles::LightRecord& lighting) {
    selectQuietly(m_modes, lighting.mode);
    if (m_brightness) m_brightness->SetValue(lighting.brightness, false);
    if (m_speed) m_speed->SetValue(lighting.speed, false);
    const toolkit::Color colour = opaque(lighting.red, lighting.green, lighting.blue);
    // ShowColour clears the multi-colour check, so the record's own flag must be applied after it.
    ShowColour(colour);
    if (m_multiColour) m_multiColour->SetCheck(lighting.multiColor != 0);
    selectQuietly(m_specialModes, lighting.zzccLedMode);
    // A direction of 1 checks the first box; any other value checks the second.
    if (m_directionFirst) m_directionFirst->SetCheck(lighting.direction == 1);
    if (m_directionSecond) m_directionSecond->SetCheck(lighting.direction != 1);
    // Last, because the groups depend on the mode just selected.
    ApplyGroups();
}

void CLightControlUI::ShowCustomGroup(int group) { selectQuietly(m_customGroups, group); }

int CLightControlUI::CurrentCustomGroup() const { return m_customGroups ? m_customGroups->GetCurSel() : -1; }

int CLightControlUI::GetMode() const { return m_modes ? m_modes->GetCurSel() : -1; }
int CLightControlUI::GetBrightness() const { return m_brightness ? m_brightness->GetValue() : 0; }
int CLightControlUI::GetSpeed() const { return m_speed ? m_speed->GetValue() : 0; }
// Without a combo the special mode reads as 0, while GetMode and CurrentCustomGroup read as -1.
int CLightControlUI::GetSpecialMode() const { return m_specialModes ? m_specialModes->GetCurSel() : 0; }

toolkit::Color CLightControlUI::GetPaletteColour() const { return m_colour.PaletteColour(); }

toolkit::Color CLightControlUI::GetSwatchColour(int n) const { return swatchColour(*this, "color_option_", n); }

toolkit::Color CLightControlUI::GetAudioPaletteColour() const { return m_audioColour.PaletteColour(); }

toolkit::Color CLightControlUI::GetAudioSwatchColour(int n) const {
    return swatchColour(*this, "audiocolor_option_", n);
}

// The edit is rewritten with the value taken, so it shows exactly what the caller will use.
int CLightControlUI::TakeColourEdit(toolkit::CControlUI& edit) {
    const int value = EditValue(edit.GetText(), kColourLow, kColourHigh);
    edit.SetText(std::to_string(value));
    return value;
}

// A single colour being shown means multi-colour is turned off.
void CLightControlUI::ShowColour(toolkit::Color colour) {
    m_colour.Show(colour);
    if (m_multiColour) m_multiColour->SetCheck(false);
}

void CLightControlUI::ShowAudioColour(toolkit::Color colour) { m_audioColour.Show(colour); }

void CLightControlUI::ShowSynchronised(bool synchronised) {
    if (m_allDevices) m_allDevices->Selected(synchronised, false);
}

// Every audio control is required; if any is missing nothing is shown and m_audio keeps its
// earlier record.
void CLightControlUI::ShowAudioLightInfo(const profiles::AudioLightRecord& record) {
    if (!m_audioModes || !m_audioBackground || !m_audioForeground || !m_audioMultiColour || !m_audioColour.Complete()) {
        log::line(" SetAudioLightInfo control is NULL");
        return;
    }
    m_audio = record;
    selectQuietly(m_audioModes, record.mode);
    // A nonzero colorType means the foreground is edited. Only that path sets the multi-colour
    // check; the background path leaves it as it was.
    const bool foreground = record.colorType != 0;
    if (foreground) {
        ShowAudioColour(opaque(record.foreRed, record.foreGreen, record.foreBlue));
        m_audioMultiColour->SetCheck(record.sevenColors != 0);
        m_audioForeground->SetCheck(true);
    } else {
        ShowAudioColour(opaque(record.backRed, record.backGreen, record.backBlue));
        m_audioBackground->SetCheck(true);
    }
    // Follows the store into m_audio, because the colour groups depend on the stored mode.
    ApplyAudioGroups();
}

// Starts from m_audio, so values the panel does not show, such as the colour not being edited,
// carry over from the last record. The stored record is updated in place.
profiles::AudioLightRecord CLightControlUI::ReadAudioLightInfo(bool takeColour) {
    if (!m_audioModes || !m_audioBackground || !m_audioMultiColour || !m_audioColour.Complete()) {
        log::line("GetAudioLightInfo control is NULL");
        return m_audio;
    }
    // With no selection (-1) the stored mode is kept.
    if (m_audioModes->GetCurSel() >= 0) m_audio.mode = uint8_t(m_audioModes->GetCurSel());
    m_audio.sevenColors = m_audioMultiColour->GetCheck() ? 1 : 0;
    // Only the background check decides: unchecked means foreground, so the foreground check need
    // not exist here.
    m_audio.colorType = m_audioBackground->GetCheck() ? 0 : 1;
    if (takeColour) {
        // The button's background is the colour last shown by ShowAudioColour. With the background
        // selected, 0xFF123456 gives backRed 0x12, backGreen 0x34 and backBlue 0x56.
        const toolkit::Color colour = m_audioColour.button->GetBkColor();
        const bool foreground = m_audio.colorType != 0;
        (foreground ? m_audio.foreRed : m_audio.backRed) = channel(colour, 16);
        (foreground ? m_audio.foreGreen : m_audio.backGreen) = channel(colour, 8);
        (foreground ? m_audio.foreBlue : m_audio.backBlue) = channel(colour, 0);
    }
    return m_audio;
}

// The label is visible only while audio is unavailable; the reason defaults to empty.
void CLightControlUI::ShowAudioAvailable(bool available, std::string_view reasonTextId) {
    m_audioAvailable = available;
    if (toolkit::CControlUI* state = FindSubControl("audio_state_label")) {
        state->SetTextId(true);
        state->SetText(std::string(reasonTextId));
        state->SetVisible(!available);
    }
    ApplyAudioGroups();
}

void CLightControlUI::ShowSound(std::span<const int32_t> samples, std::span<const int32_t> bands) {
    if (m_trace) m_trace->SetSamples(samples);
    if (m_chart) m_chart->SetValues(bands);
}

// Audio effect 3 leaves the colours alone; nothing is usable without a
// companion.
void CLightControlUI::ApplyAudioGroups() {
    for (std::string_view part : kAudioParts) SetGroupEnabled(part, m_audioAvailable);
    // Uses the stored record's mode, not the combo's selection: with a companion and mode 3, the
    // colour layouts are disabled while the effect parts stay enabled.
    const bool colours = m_audioAvailable && m_audio.mode != kAudioModeOwnColours;
    SetGroupEnabled("light_audiocolor_layout", colours);
    SetGroupEnabled("audiocolorpallet_layout", colours);
}

bool ColourControls::Complete() const {
    return edits[0] && edits[1] && edits[2] && palette && button;
}

// Alpha is forced to 0xFF whatever the input carries. 0x00123456 puts "18", "52" and "86" in the
// edits and paints the palette and button 0xFF123456.
void ColourControls::Show(toolkit::Color colour) const {
    colour |= 0xFF000000u;
    const std::array<int, 3> channels = {channel(colour, 16), channel(colour, 8), channel(colour, 0)};
    for (size_t i = 0; i < edits.size(); ++i)
        if (edits[i]) edits[i]->SetText(std::to_string(channels[i]));
    if (palette) palette->SetSelectColor(colour);
    if (button) button->SetBkColor(colour);
}

toolkit::Color ColourControls::PaletteColour() const {
    // Without a palette the result is opaque black.
    return palette ? (palette->GetSelectColor() | 0xFF000000u) : 0xFF000000u;
}

toolkit::Color ColourControls::FromEdits() const {
    std::array<uint8_t, 3> channels{};
    // A missing edit contributes 0 to its channel.
    for (size_t i = 0; i < edits.size(); ++i)
        if (edits[i]) channels[i] = uint8_t(EditValue(edits[i]->GetText(), kColourLow, kColourHigh));
    return opaque(channels[0], channels[1], channels[2]);
}

void CLightControlUI::ApplyGroups() {
    // GetMode is -1 when there is no combo or no selection; LightGroupsFor receives that value as
    // it is.
    m_groups = LightGroupsFor(m_panelType, GetMode());
    SetGroupEnabled("lighteffect_layout", true);
    if (m_multiColour) m_multiColour->SetEnabled(m_groups.multiColour);
    SetGroupEnabled("deng_color_layout", m_groups.colour);
    SetGroupEnabled("colorpallet_layout", m_groups.palette);
    SetGroupEnabled("deng_light_layout", m_groups.brightness);
    SetGroupEnabled("deng_speed_layout", m_groups.speed);
    SetGroupVisible("deng_speed_layout", m_groups.speedShown);
    SetGroupEnabled("deng_fx_layout", m_groups.direction);
    SetGroupEnabled("light_color_layout", m_groups.colourArea);
    SetGroupVisible("light_combo_ZZCCmodeSelectLayout", m_groups.specialMode);
    SetGroupVisible("lightcustom_layout", m_groups.customGroup);
    SetGroupVisible("light_combo_AudiomodeSelectLayout", m_groups.audioMode);
    // The all-devices offer is visible only when both the page shows several devices and the
    // mode's groups allow it.
    if (m_allDevices) m_allDevices->SetVisible(m_multiDevice && m_groups.allDevices);
    if (m_colourPages) m_colourPages->SelectItem(m_groups.colourPage, false);
    ShowDirectionCaptions(m_groups.captions);
}

// A name the layout lacks is skipped silently, so the layouts may omit any group.
void CLightControlUI::SetGroupEnabled(std::string_view name, bool enabled) {
    if (toolkit::CControlUI* group = FindSubControl(name)) group->SetEnabled(enabled);
}

void CLightControlUI::SetGroupVisible(std::string_view name, bool visible) {
    if (toolkit::CControlUI* group = FindSubControl(name)) group->SetVisible(visible);
}

void CLightControlUI::ShowDirectionCaptions(DirectionCaptions captions) {
    const CaptionPair pair = captionsOf(captions);
    if (m_directionFirst) m_directionFirst->SetText(std::string(pair.first));
    if (m_directionSecond) m_directionSecond->SetText(std::string(pair.second));
}

}  // namespace viremo::ui
