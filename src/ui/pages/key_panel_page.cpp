/*
 * Binds the key assignment and macro panels, found by name in the skin, and routes their events.
 * Notify passes each message to the base first, then to the key panel, then to the macro panel. A
 * key edit, whether saved from the panel or captured from the keyboard, is written into memory
 * through the derived class's SetKeyAssignment. The key's button on the picture is then updated,
 * and the edit is reported as waiting through ReportKeyEdit. The panel pointers and the macro
 * commands exist only when the skin holds the concrete panels.
 */
#include "ui/pages/key_panel_page.h"

#include "macros/assignment_text.h"
#include "macros/key_capture.h"
#include "macros/macro_config.h"
#include "toolkit/message_queue.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_key_button.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kMacroPanelName = "MacroControlItem";
constexpr std::string_view kKeySetPanelName = "KeySetControlItem";

}  // namespace

void CKeyPanelPage::Initialise() {
    CDevicePage::Initialise();
    // Without a skin the panel pointers stay null, so Macros() returns null and the key handlers
    // do nothing.
    if (GetDeviceSkin().empty()) return;
    macroPanel_ = dynamic_cast<IMacroListPanel*>(FindSubControl(kMacroPanelName));
    // Only the skin's concrete macro panel gets the macro folder and the MacroCommands built on
    // it.
    macroControl_ = dynamic_cast<CMacroControlUI*>(macroPanel_);
    if (macroControl_) {
        macroControl_->SetMacroFolder(Driver().DeviceDataFolder());
        macros_.emplace(*this, *macroControl_);
    }
    keySetPanel_ = dynamic_cast<IKeySetPanel*>(FindSubControl(kKeySetPanelName));
    keySetControl_ = dynamic_cast<CKeySetControlUI*>(keySetPanel_);
    if (keySetControl_) keySetControl_->SetPanelType(Driver().GetModelId());
    // Runs after the base has bound the key buttons, so every key can show its mark and tooltip
    // from memory.
    for (size_t key = 0; key < KeyAssignments().size(); ++key) KeyAssignmentChanged(int(key));
}

void CKeyPanelPage::Notify(toolkit::TNotifyUI& msg) { NotifyPanels(msg); }

bool CKeyPanelPage::NotifyPanels(toolkit::TNotifyUI& msg) {
    CDevicePage::Notify(msg);
    // True stops the caller's own handlers: a message without a sender, or one the key panel took.
    if (!msg.pSender || OnKeySetEvent(msg)) return true;
    const CMacroControlUI::Event event = macroControl_ ? macroControl_->EventOf(msg) : CMacroControlUI::Event::None;
    // A macro added or renamed also changes the key panel's macro list.
    if (event == CMacroControlUI::Event::NamesChanged) LoadPanelLists();
    // True when the macro panel recognised the event, even if this page did nothing further with
    // it.
    return event != CMacroControlUI::Event::None;
}

void CKeyPanelPage::SetSelectedItem(int index) {
    CDevicePage::SetSelectedItem(index);
    const auto& keys = KeyAssignments();
    // An index outside the key list (for example -1, meaning no selection) reaches only the base.
    if (!keySetPanel_ || index < 0 || size_t(index) >= keys.size()) return;
    if (keySetControl_) keySetControl_->ShowEditedKeyName(KeyName(index));
    keySetPanel_->ShowKeyAssignment(index, keys[size_t(index)]);
}

devices::mouse::AssignmentText CKeyPanelPage::KeyName(int key) const {
    const auto& keys = KeyAssignments();
    if (key < 0 || size_t(key) >= keys.size()) return {};
    const profiles::KeyAssignment& factory = keys[size_t(key)].factory;
    // The factory assignment's text, or an empty text when assignmentText yields none.
    return devices::mouse::assignmentText({factory.category, factory.first, factory.second}, {})
        .value_or(devices::mouse::AssignmentText{});
}

void CKeyPanelPage::RefreshTexts() {
    if (keySetControl_) keySetControl_->RefreshTexts();
}

void CKeyPanelPage::SetKeyAssignments(const std::vector<profiles::KeyListEntry>& keys) {
    for (size_t key = 0; key < keys.size(); ++key) {
        SetKeyAssignment(int(key), keys[key]);
        KeyAssignmentChanged(int(key));
    }
}

void CKeyPanelPage::ShowKeyMarks() {
    for (size_t key = 0; key < KeyAssignments().size(); ++key) KeyAssignmentChanged(int(key));
}

void CKeyPanelPage::ShowMacroNames() {
    const std::vector<std::string> macros = macros::macroNames(Driver().DeviceDataFolder());
    if (macroPanel_) macroPanel_->ShowMacroNames(macros);
    if (keySetControl_) keySetControl_->SetMacroNames(macros);
}

// The profile's identifier is its file's stem; for example, "profiles/a.cfg" gives "a".
std::string CKeyPanelPage::LoadedProfileId() const { return ProfileFile().stem().string(); }

CDevicePage::OutsideChanges CKeyPanelPage::TakeOutsideChanges() {
    const OutsideChanges changes = CDevicePage::TakeOutsideChanges();
    // The key panel's macro list is read again only when the macro panel reports files changed by
    // another program.
    if (macroControl_ && macroControl_->TakeOutsideChanges() && keySetControl_)
        keySetControl_->SetMacroNames(macros::macroNames(Driver().DeviceDataFolder()));
    return changes;
}

bool CKeyPanelPage::OnKeySetEvent(toolkit::TNotifyUI& msg) {
    // While no key is chosen, the key panel's events are left to the macro panel.
    if (!keySetControl_ || keySetControl_->SelectedKey() < 0) return false;
    const CKeySetControlUI::Event event = keySetControl_->EventOf(msg);
    if (event == CKeySetControlUI::Event::None) return false;
    // The main window gets wParam 1 when capturing starts and 0 when it ends; without a main
    // window nothing is posted.
    if (event == CKeySetControlUI::Event::CaptureStart || event == CKeySetControlUI::Event::CaptureEnd) {
        // The main window captures keys in mode 1 while the edit has the focus.
        if (GetMainWindow() != toolkit::kNoWindow)
            toolkit::UiQueue().Post(GetMainWindow(),
                                    {kMsgInputHook, event == CKeySetControlUI::Event::CaptureStart ? 1u : 0u, 0});
    } else if (event == CKeySetControlUI::Event::Save) {
        SaveKeyAssignment();
    } else if (event == CKeySetControlUI::Event::Shown) {
        // The factory code shown is an edit waiting like a saved one; a
        // cancelled edit leaves nothing waiting.
        ReportKeyEdit(msg.pSender->GetName() != "key_butt_keycancel");
    }
    return true;
}

void CKeyPanelPage::OnCapturedKey(int wParam, const KeyboardHookRecord& record) {
    if (!keySetControl_ || keySetControl_->SelectedKey() < 0) return;
    // When the hook record gives no key for the model, nothing is saved.
    if (!macros::captureHookKey(keySetControl_->Model(), wParam, record)) return;
    keySetControl_->ShowModelCurrent();
    SaveKeyAssignment();
}

void CKeyPanelPage::SaveKeyAssignment() {
    // Both callers check first that keySetControl_ exists and a key is selected.
    const int key = keySetControl_->SelectedKey();
    SetKeyAssignment(key, keySetControl_->ReadAssignment());
    KeyAssignmentChanged(key);
    ReportKeyEdit(true);
}

void CKeyPanelPage::KeyAssignmentChanged(int key) {
    auto* button = dynamic_cast<CDeviceKeyButtonUI*>(KeyButton(key));
    const auto& keys = KeyAssignments();
    if (!button || key < 0 || size_t(key) >= keys.size()) return;
    const profiles::KeyListEntry& entry = keys[size_t(key)];
    // The mark is hidden while the current code equals the factory code, so only changed keys
    // carry it.
    button->SetKeySetMarkHidden(entry.current.code() == entry.factory.code());
    button->SetToolTip(macros::describeAssignment(macros::AssignmentCode::fromProfileInteger(entry.current.code())));
}

}  // namespace viremo::ui
