// The macro panel's commands that need the window: recording through the
// window's input capture, and import and export through its file chooser.
#include "macros/macro_config.h"
#include "macros/macro_renumbering.h"
#include "ui/key_panel_page.h"
#include "ui/macro_control.h"
#include "ui/main_wnd.h"
#include "toolkit/menu.h"
#include "ui/window_chrome.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kMacroPanelName = "MacroControlItem";
constexpr std::string_view kMacroFilter = "file_filter_macro_text";
constexpr std::string_view kMacroPattern = "*.mac;";
constexpr std::string_view kEventMenu = "macro_action_menu.xml";
constexpr std::string_view kConfirmDelete = "message_text_4";
constexpr std::string_view kConfirmDeleteBound = "message_text_2";
constexpr std::string_view kNameTaken = "message_text_5";
constexpr std::string_view kMacroNotDeleted = "message_macro_not_deleted_text";
constexpr std::string_view kProfilesNotRenumbered = "message_macro_profiles_not_renumbered_text";

}  // namespace

CMacroControlUI* CMainWnd::CurrentMacroPanel() {
    CDevicePage* device = CurrentDevice();
    return device ? dynamic_cast<CMacroControlUI*>(device->FindSubControl(kMacroPanelName)) : nullptr;
}

void CMainWnd::OnMacroRecord(toolkit::TNotifyUI& msg, int) { StartMacroRecording(msg.pSender->GetName()); }

// A recording locks the device selector and the profile panel until it
// ends, however it ends.
void CMainWnd::StartMacroRecording(std::string_view trigger) {
    CMacroControlUI* panel = CurrentMacroPanel();
    if (!panel) return;
    panel->SetRecordingEndedHandler([this] { LockStep(true, true); });
    if (panel->StartRecording(trigger, m_inputHook) == macros::RecordingStart::Started) LockStep(true, false);
}

// The row the menu was asked for is the one the recording works on. The
// menu opens at the pointer, or at the row's corner without it.
void CMainWnd::OnMacroEventMenu(toolkit::TNotifyUI& msg, int) {
    CMacroControlUI* panel = CurrentMacroPanel();
    if (!panel || panel->IsRecording() || !GetHost() || !panel->SelectEventRow(*msg.pSender)) return;
    const toolkit::Rect bounds = GetHost()->GetBounds();
    const toolkit::Rect row = msg.pSender->GetPos();
    const toolkit::Point corner{bounds.left + row.left, bounds.top + row.bottom};
    const toolkit::Point at = WindowChrome().CursorPosition().value_or(corner);
    toolkit::CMenuWnd::Show(*this, kEventMenu, at, toolkit::kMenuAlignLeft | toolkit::kMenuAlignTop,
                            [this](const toolkit::MenuCommand& command) { OnMenuCommand(command.name); });
}

void CMainWnd::OnMacroStop(toolkit::TNotifyUI&, int) {
    if (CMacroControlUI* panel = CurrentMacroPanel()) panel->StopRecording();
}

void CMainWnd::OnMacroImport(toolkit::TNotifyUI&, int) {
    CMacroControlUI* panel = CurrentMacroPanel();
    if (!panel || !m_fileChooser) return;
    const std::string file = ChooseFile(false, kMacroFilter, kMacroPattern);
    // The key panel lists the new macro too.
    if (panel->ImportMacro(file)) CurrentDevice()->LoadPanelLists();
}

// Keys refer to macros by position: deleting one gives the keys bound to it
// their factory code back and moves later macros down by one, in every
// profile. Every question comes before any change; the macro goes first,
// and only once it is gone are the keys renumbered, so that a macro that
// stays keeps its keys. A profile that cannot be read would keep stale
// numbers: nothing is deleted while one is broken.
void CMainWnd::OnMacroDelete(toolkit::TNotifyUI& msg, int) {
    CMacroControlUI* panel = CurrentMacroPanel();
    auto* device = dynamic_cast<CKeyPanelPage*>(CurrentDevice());
    if (!panel || !device || ShowMessage(kConfirmDelete, MessageButtons::OkCancel) != 1) return;
    const int macro = panel->GetSelectedMacroIndex();
    if (macro < 0) return;
    std::vector<profiles::KeyListEntry> keys = device->KeyAssignments();
    if (macros::keysUseMacro(keys, macro) && ShowMessage(kConfirmDeleteBound, MessageButtons::OkCancel) != 1) return;

    const std::filesystem::path folder = device->Driver().DeviceDataFolder();
    if (macros::unreadableProfileFile(folder) || !panel->DeleteMacro(macro)) {
        ShowMessage(kMacroNotDeleted, MessageButtons::Ok);
        return;
    }
    const macros::ProfileRenumbering profiles = macros::renumberProfileFiles(folder, macro);
    const bool keysChanged = macros::renumberKeys(keys, macro);
    if (keysChanged) device->SetKeyAssignments(keys);
    device->LoadPanelLists();
    if (!profiles.failed.empty()) ShowMessage(kProfilesNotRenumbered, MessageButtons::Ok);
    if (keysChanged) OnWriteToDevice(msg, 0);
}

// A taken name is said; a blank one is ignored. The key panel lists the
// new name.
void CMainWnd::OnMacroRename(toolkit::TNotifyUI&, int) {
    CMacroControlUI* panel = CurrentMacroPanel();
    if (!panel) return;
    const macros::MacroResult result = panel->RenameMacro();
    if (result == macros::MacroResult::NameTaken) ShowMessage(kNameTaken, MessageButtons::Ok, false);
    if (result == macros::MacroResult::Done) CurrentDevice()->LoadPanelLists();
}

void CMainWnd::OnMacroExport(toolkit::TNotifyUI&, int) {
    CMacroControlUI* panel = CurrentMacroPanel();
    if (!panel || panel->GetSelectedMacroIndex() < 0 || !m_fileChooser) return;
    const std::vector<std::string> names = macros::macroNames(CurrentDevice()->Driver().DeviceDataFolder());
    const size_t macro = size_t(panel->GetSelectedMacroIndex());
    panel->ExportMacro(ChooseFile(true, kMacroFilter, kMacroPattern, macro < names.size() ? names[macro] : ""));
}

}  // namespace viremo::ui
