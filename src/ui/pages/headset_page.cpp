/*
 * Connects the headset's audio and voice-changer panels to the driver's audio. The page registers
 * as the audio's panels in Initialise (only with a skin) and unregisters in the destructor.
 * Control notifications reach TakeAudioChange through Notify, and each becomes one audio
 * operation. The audio then reports back through ShowAudioState, which sets every control from the
 * state and enables each group by what the chip supports. While the page sets controls, showing_
 * is raised so the notifications those changes set off are not taken as user changes.
 */
#include "ui/pages/headset_page.h"

#include <string>

#include "toolkit/combo.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "ui/panels/combo_items.h"
#include "ui/panels/control_family.h"
#include "ui/panels/light_control.h"

namespace viremo::ui {
namespace {

namespace headset = devices::headset;

constexpr std::string_view kPresetOption = "6533_eq_option_";
constexpr std::string_view kBandSlider = "6533_eq_hz_slider_";
constexpr std::string_view kCustomLayout = "custom_eq_option_layout";
constexpr std::string_view kCustomCombo = "custom_eq_name_combo";
constexpr std::string_view kCustomEdit = "custom_eq_name_edit";
constexpr std::string_view kCustomSave = "hs_EQ_btn_save";
constexpr std::string_view kCustomDelete = "hs_EQ_btn_delete";
constexpr std::string_view kMicrophoneOption = "6533_MicIn_option";
constexpr std::string_view kMicrophoneSlider = "6533_MicIn_slider";
constexpr std::string_view kMonitorOption = "6533_MicMoniter_option";
constexpr std::string_view kMonitorSlider = "6533_MicMoniter_slider";
constexpr std::string_view kVoiceOption = "magic_enable_option";
constexpr std::string_view kVoiceLayout = "magic_option_layout";
constexpr std::string_view kVoiceTypeOption = "magic_option_";
constexpr int kVoiceTypes = 4;
constexpr std::string_view kSurroundCheck = "surround_check";

}  // namespace

CHeadsetDevicePage::CHeadsetDevicePage(std::shared_ptr<devices::CVendrakeHS6533Device> headset)
    : CLitDevicePage(headset), headset_(headset.get()) {}

// The driver is shared and can outlive the page, so the audio must stop reporting to it here.
CHeadsetDevicePage::~CHeadsetDevicePage() { headset_->Audio().SetPanels(nullptr); }

std::string_view CHeadsetDevicePage::GetClass() const { return "HeadsetDevicePage"; }

void CHeadsetDevicePage::Initialise() {
    CLitDevicePage::Initialise();
    // Without a skin there are no audio controls, so the audio is given no panels to report to.
    if (!GetDeviceSkin().empty()) headset_->Audio().SetPanels(this);
}

void CHeadsetDevicePage::Notify(toolkit::TNotifyUI& msg) {
    CLitDevicePage::Notify(msg);
    // Messages without a sender, and any that arrive while the page itself is setting controls,
    // are not passed to the audio.
    if (!showing_ && msg.pSender) TakeAudioChange(msg);
}

// The audio panels are shown by the driver's audio, which reports to the
// page as its IHeadsetPanels.
void CHeadsetDevicePage::ShowState() {
    // Raised around the base's ShowState so that controls set while showing the state are not read
    // back as changes.
    showing_ = true;
    CLitDevicePage::ShowState();
    showing_ = false;
}

// The panels' changes, each one operation of the driver's audio, which
// shows the state it keeps afterwards.
void CHeadsetDevicePage::TakeAudioChange(toolkit::TNotifyUI& msg) {
    headset::HeadsetAudio& audio = headset_->Audio();
    const std::string_view name = msg.pSender->GetName();
    // Each cast is null for a sender of another kind; the message type is checked together with
    // the matching cast below.
    const auto* option = dynamic_cast<const toolkit::COptionUI*>(msg.pSender);
    const auto* slider = dynamic_cast<const toolkit::CSliderUI*>(msg.pSender);
    if (msg.sType == "selectchanged" && option) {
        const bool on = option->IsSelected();
        // Only a selected option picks a preset or voice type, so a deselection in the group does
        // nothing; numbers above kLastPreset are not passed to SelectPreset.
        if (auto n = familyNumber(name, kPresetOption); n && on && *n <= headset::kLastPreset) audio.SelectPreset(*n);
        else if (auto n = familyNumber(name, kVoiceTypeOption); n && on) audio.SelectVoiceType(*n);
        else if (name == kMicrophoneOption) audio.SetMicrophoneMuted(!on);
        else if (name == kMonitorOption) audio.SetMonitorMuted(!on);
        else if (name == kVoiceOption) audio.SetVoiceChanger(on);
        else if (name == kSurroundCheck) audio.SetSurround(on);
    } else if (msg.sType == "valuechanged" && slider) {
        // The band number is taken from the slider's name, and its value is passed to the audio as
        // it is.
        if (auto band = familyNumber(name, kBandSlider)) audio.MoveBand(*band, slider->GetValue());
        else if (name == kMicrophoneSlider) audio.SetMicrophoneLevel(slider->GetValue());
        else if (name == kMonitorSlider) audio.SetMonitorLevel(slider->GetValue());
    } else if (msg.sType == "click" && name == kCustomDelete) {
        audio.DeleteCustomEqualiser();
    } else if (msg.sType == "itemselect" && name == kCustomCombo) {
        // A negative current selection means the combo has nothing selected, so nothing is
        // applied.
        if (const auto* combo = dynamic_cast<const toolkit::CComboUI*>(msg.pSender); combo && combo->GetCurSel() >= 0)
            audio.ApplyCustomEqualiser(combo->GetCurSel());
    }
}

int CHeadsetDevicePage::SaveCustomEqualiser() {
    const toolkit::CControlUI* edit = FindSubControl(kCustomEdit);
    // Without the edit control the name is empty, which the audio treats like an empty edit
    // (saving over the selected equaliser).
    return headset_->Audio().SaveCustomEqualiser(edit ? edit->GetText() : std::string());
}

void CHeadsetDevicePage::ShowAudioState(const headset::AudioState& state) {
    showing_ = true;
    const profiles::HeadsetSettings& settings = state.settings;
    for (int preset = headset::kFirstPreset; preset <= headset::kCustomPreset; ++preset)
        SetChecked(familyName(kPresetOption, preset), settings.eqType == preset);
    for (int band = 0; band < headset::kBands; ++band) SetSlider(familyName(kBandSlider, band), state.bands[size_t(band)]);
    // The custom equaliser controls are visible only while the custom preset is the one in use.
    if (toolkit::CControlUI* layout = FindSubControl(kCustomLayout))
        layout->SetVisible(settings.eqType == headset::kCustomPreset);
    if (auto* combo = dynamic_cast<toolkit::CComboUI*>(FindSubControl(kCustomCombo))) {
        FillCombo(*combo, state.customNames);
        // With no custom selection, the combo keeps whatever selection FillCombo left.
        if (state.customSelection != headset::kNoCustomSelection) combo->SelectItem(state.customSelection, false, false);
    }
    // A non-zero setting means on; for example, micInSelect 1 checks the microphone option, which
    // in TakeAudioChange means not muted.
    SetChecked(kMicrophoneOption, settings.micInSelect != 0);
    SetSlider(kMicrophoneSlider, settings.micInValue);
    SetChecked(kMonitorOption, settings.micMonitorSelect != 0);
    SetSlider(kMonitorSlider, settings.micMonitorValue);
    SetChecked(kVoiceOption, settings.magicEnable != 0);
    // Voice types are numbered 1 to kVoiceTypes; a magicType outside that range leaves them all
    // unchecked.
    for (int type = 1; type <= kVoiceTypes; ++type) SetChecked(familyName(kVoiceTypeOption, type), settings.magicType == type);
    SetChecked(kSurroundCheck, state.surround);

    const headset::AudioSupport& support = state.support;
    // A second pass: a group the chip cannot serve is disabled but still shows its values from
    // above.
    for (int preset = headset::kFirstPreset; preset <= headset::kCustomPreset; ++preset)
        Enable(familyName(kPresetOption, preset), support.equaliser);
    for (int band = 0; band < headset::kBands; ++band) Enable(familyName(kBandSlider, band), support.equaliser);
    for (std::string_view name : {kCustomCombo, kCustomEdit, kCustomSave, kCustomDelete}) Enable(name, support.equaliser);
    Enable(kMicrophoneOption, support.microphone);
    Enable(kMicrophoneSlider, support.microphone);
    Enable(kMonitorOption, support.monitor);
    Enable(kMonitorSlider, support.monitor);
    Enable(kVoiceOption, support.voiceChanger);
    // The voice type choices can be used only while the voice changer is both supported and
    // switched on.
    Enable(kVoiceLayout, support.voiceChanger && settings.magicEnable != 0);
    Enable(kSurroundCheck, support.surround);
    showing_ = false;
}

void CHeadsetDevicePage::SetChecked(std::string_view name, bool checked) {
    // A missing control, or one of another kind, is skipped without notice; the same holds for
    // SetSlider and Enable.
    if (auto* option = dynamic_cast<toolkit::COptionUI*>(FindSubControl(name))) option->Selected(checked, false);
}

void CHeadsetDevicePage::SetSlider(std::string_view name, int value) {
    if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(FindSubControl(name))) slider->SetValue(value, false);
}

void CHeadsetDevicePage::Enable(std::string_view name, bool enabled) {
    if (toolkit::CControlUI* control = FindSubControl(name)) control->SetEnabled(enabled);
}

}  // namespace viremo::ui
