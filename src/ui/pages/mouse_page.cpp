/*
 * Connects the mouse page's skin controls to CVendrakeMouseDevice. Notify sends each message first
 * to the shared panels, then to the recoil panel, then to the pointer settings, and last to the
 * DPI stage boxes, the report-rate options and the DPI sliders. Those controls are found by a name
 * prefix followed by a stage or option number. Each DPI, stage or report-rate change edits a copy
 * of the driver's records, hands the copy back and ends in SaveAndSend. ShowState fills the
 * controls from the driver with showing_ set, so the notifications the controls raise are not read
 * as edits.
 */
#include "ui/pages/mouse_page.h"

#include <algorithm>
#include <string>

#include "devices/mouse/mouse_key_information.h"
#include "macros/macro_config.h"
#include "platform/folders.h"
#include "toolkit/check_box.h"
#include "toolkit/language.h"
#include "toolkit/list.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "ui/panels/assignment_display_text.h"
#include "ui/panels/control_family.h"
#include "ui/panels/dpi_stage_colour.h"
#include "ui/panels/edit_value.h"
#include "ui/panels/key_info_list.h"
#include "ui/panels/light_control.h"
#include "ui/panels/mouse_system.h"

namespace viremo::ui {
namespace {

// Each prefix names a family of controls: familyName appends the stage or option number, and
// familyNumber reads it back from a control's name.
constexpr std::string_view kEnableCheck = "DPI_enable_check_";
constexpr std::string_view kSelectCheck = "DPI_select_check_";
constexpr std::string_view kValueEdit = "quelm_DPI_edit_";
constexpr std::string_view kValueSlider = "quelm_DPI_slider_";
constexpr std::string_view kColourBox = "DPI_color_option_";
constexpr std::string_view kReportRateOption = "polling_rate_option_";
constexpr std::string_view kKeyInformationList = "device_setkeyinfo_list";
constexpr std::string_view kShootPanelName = "ShootControlItem";

// Packs the stage's channels as 0xAARRGGBB with alpha always 0xFF. For example, red 0x12, green
// 0x34 and blue 0x56 give 0xFF123456.
toolkit::Color OpaqueColour(const profiles::DpiStage& stage) {
    return 0xFF000000u | toolkit::Color(stage.red) << 16 | toolkit::Color(stage.green) << 8 | stage.blue;
}

}  // namespace

CMouseDevicePage::CMouseDevicePage(std::shared_ptr<devices::CVendrakeMouseDevice> mouse)
    : CKeyPanelPage(mouse), mouse_(mouse.get()) {}

std::string_view CMouseDevicePage::GetClass() const { return "MouseDevicePage"; }

void CMouseDevicePage::Initialise() {
    CKeyPanelPage::Initialise();
    InitialiseShootPanel();
}

// The panel builds its layout once; the gun files missing from the data
// folder are made from the factory ones, and the first bullet of the first
// gun is shown.
void CMouseDevicePage::InitialiseShootPanel() {
    auto* panel = dynamic_cast<CShootControlUI*>(FindSubControl(kShootPanelName));
    // Stops when the skin has no recoil panel, when this panel is already set up (a second
    // Initialise), or when its layout cannot be built. shootPanel_ and recoil_ are set only after
    // a build succeeds.
    if (!panel || panel == shootPanel_ || !panel->BuildLayout(GetManager())) return;
    shootPanel_ = panel;
    // recoil_ is made only here, so Recoil() returns null until a recoil panel has been built.
    recoil_.emplace(*this, *panel);
    // Both folders are set before InitShootFiles, and a gun and bullet are selected only after the
    // files exist.
    panel->SetShootFolder(mouse_->DeviceDataFolder());
    panel->SetFactoryShootFolder(folders::defaultData());
    panel->InitShootFiles();
    panel->SelectGun(0);
    panel->SelectBullet(0);
}

void CMouseDevicePage::Notify(toolkit::TNotifyUI& msg) {
    // While showing_ is set, the message comes from ShowState setting a control, so it is dropped
    // instead of being written back to the mouse.
    if (NotifyPanels(msg) || showing_) return;
    // The recoil panel takes its own messages before the page looks at them.
    if (shootPanel_ && shootPanel_->Notify(msg)) return;
    // The pointer settings are the profile's alone: nothing goes to the mouse.
    if (const auto pointer = SettingsChange(msg, kMouseSystemControls, mouse_->GetPointerSettings())) {
        mouse_->SetPointerSettings(*pointer);
        mouse_->SaveProfile();
        // Returns so that a pointer control is not read again as a DPI control.
        return;
    }
    const std::string_view name = msg.pSender->GetName();
    // option is null for controls that are not options, so only option controls can take the
    // selectchanged branch.
    const auto* option = dynamic_cast<const toolkit::COptionUI*>(msg.pSender);
    if (msg.sType == "selectchanged" && option) {
        // An enable box acts both when ticked and when unticked. The stage and report-rate options
        // act only on the option that becomes selected, so the option that loses its selection
        // changes nothing.
        if (auto n = familyNumber(name, kEnableCheck)) EnableStage(*n, option->IsSelected());
        else if (auto n = familyNumber(name, kSelectCheck); n && option->IsSelected()) SelectStage(*n);
        else if (auto n = familyNumber(name, kReportRateOption); n && option->IsSelected()) TakeReportRate(*n);
    } else if (msg.sType == "valuechanged") {
        // Only a DPI slider's value change sets a stage's level; a valuechanged from any other
        // control is ignored.
        const auto* slider = dynamic_cast<const toolkit::CSliderUI*>(msg.pSender);
        if (auto n = familyNumber(name, kValueSlider); n && slider) TakeDpiLevel(*n, slider->GetValue());
    }
}

// The key information list names the macros the keys play.
void CMouseDevicePage::LoadPanelLists() {
    // Each list may be missing from the skin; a missing light control skips only the mode list.
    if (CLightControlUI* panel = GetLightControl()) panel->ShowModeList(mouse_->Modes());
    ShowMacroNames();
    ShowKeyInformation();
}

void CMouseDevicePage::ShowState() {
    // showing_ stays set until every control below is filled, so the messages these setters raise
    // are ignored by Notify.
    showing_ = true;
    LoadPanelLists();
    ShowProfiles();
    ShowKeyMarks();
    if (CLightControlUI* panel = GetLightControl()) panel->ShowLightingState(mouse_->GetLightingState());
    ShowDpiStages();
    ShowReportRate();
    ShowSettings(*this, kMouseSystemControls, mouse_->GetPointerSettings());
    showing_ = false;
}

bool CMouseDevicePage::UseProfileFile(const std::filesystem::path& file) {
    mouse_->Profile().SetProfilePath(file);
    return true;
}

// The key information list follows the key chosen (on the picture or in
// the list itself).
void CMouseDevicePage::SetSelectedItem(int index) {
    // The list is moved only when the index is one of its rows and differs from its current
    // selection, so a choice made in the list itself is not selected a second time.
    CKeyPanelPage::SetSelectedItem(index);
    if (CKeySetControlUI* panel = KeySetPanel()) panel->SetVisible(true);
    auto* list = dynamic_cast<toolkit::CListUI*>(FindSubControl(kKeyInformationList));
    if (list && index >= 0 && index < list->GetCount() && list->GetCurSel() != index) list->SelectItem(index, false, false);
}

devices::mouse::AssignmentText CMouseDevicePage::KeyName(int key) const {
    // A key outside kKeyLabels gets an empty text. Otherwise key k gets label k as its first part
    // and an empty second part.
    if (key < 0 || size_t(key) >= devices::mouse::kKeyLabels.size()) return {};
    return {{devices::mouse::kKeyLabels[size_t(key)]}, {}};
}

void CMouseDevicePage::RefreshTexts() {
    // The base refreshes first; the rows are then rebuilt so their labels are translated into the
    // current language.
    CKeyPanelPage::RefreshTexts();
    ShowKeyInformation();
}

void CMouseDevicePage::KeyAssignmentChanged(int key) {
    // After the base updates its views, the changed key's row is rebuilt together with all the
    // others.
    CKeyPanelPage::KeyAssignmentChanged(key);
    ShowKeyInformation();
}

// Each key position's name and assignment; a key whose assignment has no
// text keeps its row as it was.
void CMouseDevicePage::ShowKeyInformation() {
    auto* list = dynamic_cast<toolkit::CListUI*>(FindSubControl(kKeyInformationList));
    if (!list) return;
    // Macro names are read from the device's data folder on each call, so that assignmentText can
    // name the macro a key plays.
    const std::vector<std::string> macros = macros::macroNames(mouse_->DeviceDataFolder());
    const std::vector<profiles::KeyListEntry>& keys = mouse_->KeyAssignments();
    // Rows stop at the shorter of the assignments and the labels; extra assignments get no row.
    for (size_t k = 0; k < keys.size() && k < devices::mouse::kKeyLabels.size(); ++k) {
        const profiles::KeyAssignment& current = keys[k].current;
        const auto text = devices::mouse::assignmentText({current.category, current.first, current.second}, macros);
        if (!text) continue;
        // A row is marked as shown only when the key's button exists and is visible itself on the
        // picture.
        const toolkit::CControlUI* button = KeyButton(int(k));
        ui::ShowKeyInformation(*list, int(k), toolkit::Language().Translate(std::string(devices::mouse::kKeyLabels[k])),
                               DisplayText(*text), button && button->IsOwnVisible());
    }
}

// The stages the mouse keeps: switched on or off (the active one always
// on, as the mouse uses it), their level on the slider and its DPI in the
// edit, their colour; the active one selected.
void CMouseDevicePage::ShowDpiStages() {
    const std::vector<profiles::DpiStage>& stages = mouse_->DpiStages();
    for (int n = 0; n < kDpiStageCount && size_t(n) < stages.size(); ++n) {
        const profiles::DpiStage& stage = stages[size_t(n)];
        // An active stage whose record has enabled 0 still shows ticked. For example, if stage 2
        // is active with enabled 0, its box is ticked but its record stays 0.
        const bool on = stage.enabled != 0 || n == mouse_->GetActiveDpiStage();
        if (auto* enable = dynamic_cast<toolkit::CCheckBoxUI*>(FindSubControl(familyName(kEnableCheck, n))))
            enable->SetCheck(on);
        ShowDpiLevel(n, stage.dpiX);
        if (auto* box = FindSubControl(familyName(kColourBox, n))) box->SetBkColor(OpaqueColour(stage));
    }
    // The active index goes straight into the control name; if no control has that name, no option
    // is selected.
    if (auto* select = dynamic_cast<toolkit::COptionUI*>(FindSubControl(familyName(kSelectCheck, mouse_->GetActiveDpiStage()))))
        select->Selected(true, false);
    LockEnableBoxes();
}

// The active stage cannot be switched off, nor the last stage switched on.
void CMouseDevicePage::LockEnableBoxes() {
    const std::vector<profiles::DpiStage>& stages = mouse_->DpiStages();
    // Counts the records whose enabled flag is nonzero. Stages past the end of the records count
    // as off below.
    const auto enabled =
        std::count_if(stages.begin(), stages.end(), [](const profiles::DpiStage& s) { return s.enabled != 0; });
    for (int n = 0; n < kDpiStageCount; ++n) {
        const bool on = size_t(n) < stages.size() && stages[size_t(n)].enabled != 0;
        // Example: stages 0 and 3 enabled and stage 1 active locks only box 1. With only stage 3
        // enabled, boxes 3 and 1 are both locked.
        const bool locked = n == mouse_->GetActiveDpiStage() || (on && enabled == 1);
        if (toolkit::CControlUI* box = FindSubControl(familyName(kEnableCheck, n))) box->SetEnabled(!locked);
    }
}

// An index the mouse does not know shows the first option.
void CMouseDevicePage::ShowReportRate() {
    int index = mouse_->GetReportRate();
    if (index < 0 || index >= int(std::size(devices::mouse::kReportRatesHz))) index = 0;
    if (auto* option = dynamic_cast<toolkit::COptionUI*>(FindSubControl(familyName(kReportRateOption, index))))
        option->Selected(true, false);
}

void CMouseDevicePage::EnableStage(int stage, bool enabled) {
    // Works on a copy: the driver changes only through SetDpiStages, and an out-of-range stage
    // leaves everything untouched.
    std::vector<profiles::DpiStage> stages = mouse_->DpiStages();
    if (stage < 0 || size_t(stage) >= stages.size()) return;
    stages[size_t(stage)].enabled = enabled ? 1 : 0;
    mouse_->SetDpiStages(stages);
    // The boxes are locked again before saving, because the count of enabled stages may have just
    // become 1.
    LockEnableBoxes();
    SaveAndSend();
}

void CMouseDevicePage::SelectStage(int stage) {
    // Selecting the stage that is already active does nothing, so nothing is saved or sent. The
    // range is kDpiStageCount, not the number of records.
    if (stage < 0 || stage >= kDpiStageCount || stage == mouse_->GetActiveDpiStage()) return;
    mouse_->SetActiveDpiStage(stage);
    LockEnableBoxes();
    SaveAndSend();
}

// The slider runs over the sensor's levels, 0 to the highest the mouse
// reports; the edit shows the DPI of the level. A level beyond the highest
// goes to the mouse as the highest, and is shown so.
void CMouseDevicePage::ShowDpiLevel(int stage, int level) {
    const devices::mouse::DpiScale scale = mouse_->Scale();
    // For example, with a highest level of 20, a stored 25 is shown as level 20 and that level's
    // DPI.
    level = std::clamp(level, 0, scale.HighestLevel());
    const auto dpi = scale.DpiOfLevel(level);
    // When the scale has no DPI for the level, neither the edit nor the slider changes.
    if (!dpi) return;
    if (auto* edit = FindSubControl(familyName(kValueEdit, stage))) edit->SetText(std::to_string(*dpi));
    if (auto* slider = dynamic_cast<toolkit::CSliderUI*>(FindSubControl(familyName(kValueSlider, stage)))) {
        // The range comes from the current scale and is set before the value each time the stage
        // is shown.
        slider->SetMinValue(0);
        slider->SetMaxValue(scale.HighestLevel());
        slider->SetValue(level, false);
    }
}

void CMouseDevicePage::ShowDpiOfSlider(int stage) {
    const auto* slider = dynamic_cast<const toolkit::CSliderUI*>(FindSubControl(familyName(kValueSlider, stage)));
    // Without the slider, or without a DPI for its level, the edit keeps its text.
    const auto dpi = slider ? mouse_->Scale().DpiOfLevel(slider->GetValue()) : std::nullopt;
    if (auto* edit = FindSubControl(familyName(kValueEdit, stage)); edit && dpi) edit->SetText(std::to_string(*dpi));
}

void CMouseDevicePage::TakeDpiValue(int stage, int dpi) {
    // The typed DPI is first held to kDpiLow..kDpiHigh and then turned into a sensor level; a DPI
    // the scale cannot map changes nothing.
    if (const auto level = mouse_->Scale().LevelOfDpi(std::clamp(dpi, kDpiLow, kDpiHigh))) TakeDpiLevel(stage, *level);
}

void CMouseDevicePage::TakeDpiLevel(int stage, int level) {
    std::vector<profiles::DpiStage> stages = mouse_->DpiStages();
    const devices::mouse::DpiScale scale = mouse_->Scale();
    // An unknown scale, or a stage without a record, returns before anything is shown or stored.
    if (stage < 0 || size_t(stage) >= stages.size() || !scale.IsKnown()) return;
    level = std::clamp(level, 0, scale.HighestLevel());
    // What the stage shows is what goes to the mouse.
    ShowDpiLevel(stage, level);
    profiles::DpiStage& record = stages[size_t(stage)];
    // dpiX and dpiY hold sensor levels, not DPI values, and both get the same level. When both
    // already equal it, nothing is saved or sent, but the controls were still refreshed above.
    if (record.dpiX == level && record.dpiY == level) return;
    record.dpiX = record.dpiY = uint16_t(level);
    mouse_->SetDpiStages(stages);
    SaveAndSend();
}

void CMouseDevicePage::TakeReportRate(int index) {
    // Indices outside kReportRatesHz, or equal to the current rate, are ignored, so selecting the
    // shown option again sends nothing.
    if (index < 0 || index >= int(std::size(devices::mouse::kReportRatesHz)) || index == mouse_->GetReportRate()) return;
    mouse_->SetReportRate(index);
    SaveAndSend();
}

toolkit::Color CMouseDevicePage::DpiStageColour(int stage) const {
    const std::vector<profiles::DpiStage>& stages = mouse_->DpiStages();
    // Opaque black, with the same alpha that OpaqueColour always sets.
    if (stage < 0 || size_t(stage) >= stages.size()) return 0xFF000000u;
    return OpaqueColour(stages[size_t(stage)]);
}

bool CMouseDevicePage::ChooseDpiStageColour(int stage, toolkit::Color colour) {
    std::vector<profiles::DpiStage> stages = mouse_->DpiStages();
    // A false result leaves the driver's records and the colour box as they were.
    if (!SetDpiStageColour(stages, stage, colour)) return false;
    mouse_->SetDpiStages(stages);
    // The box shows the record as stored after SetDpiStageColour, with its alpha forced to opaque.
    if (auto* box = FindSubControl(familyName(kColourBox, stage))) box->SetBkColor(OpaqueColour(stages[size_t(stage)]));
    SaveAndSend();
    return true;
}

void CMouseDevicePage::SaveAndSend() {
    // The profile is saved before the settings record is written, so a failed write is only logged
    // and the saved change stays.
    mouse_->SaveProfile();
    devices::logFailure(mouse_->WriteSettingsRecord(0, 0), "the mouse's settings");
}

}  // namespace viremo::ui
