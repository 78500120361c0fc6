#include "ui/panels/macro_commands.h"

#include "macros/macro_config.h"
#include "macros/macro_renumbering.h"
#include "ui/pages/key_panel_page.h"
#include "ui/pages/window_services.h"
#include "ui/panels/macro_control.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kMacroFilter = "file_filter_macro_text";
constexpr std::string_view kMacroPattern = "*.mac;";
constexpr std::string_view kEventMenu = "macro_action_menu.xml";
constexpr std::string_view kConfirmDelete = "message_text_4";
constexpr std::string_view kConfirmDeleteBound = "message_text_2";
constexpr std::string_view kNameTaken = "message_text_5";
constexpr std::string_view kMacroNotDeleted = "message_macro_not_deleted_text";
constexpr std::string_view kProfilesNotRenumbered = "message_macro_profiles_not_renumbered_text";

}  // namespace

void MacroCommands::OnRecord(toolkit::TNotifyUI& msg, int) { StartRecording(msg.pSender->GetName()); }

// A recording locks the device selector and the profile panel until it
// ends, however it ends.
void MacroCommands::StartRecording(std::string_view trigger) {
    WindowServices& window = page_.Window();
    panel_.SetRecordingEndedHandler([&window] { window.LockStep(true, true); });
    if (panel_.StartRecording(trigger, window.InputHook()) == macros::RecordingStart::Started)
        window.LockStep(true, false);
}

void MacroCommands::OnStop(toolkit::TNotifyUI&, int) { panel_.StopRecording(); }

// The row the menu was asked for is the one the recording works on.
void MacroCommands::OnEventMenu(toolkit::TNotifyUI& msg, int) {
    if (panel_.IsRecording() || !panel_.SelectEventRow(*msg.pSender)) return;
    page_.Window().ShowMenuAt(kEventMenu, msg.pSender->GetPos());
}

void MacroCommands::InsertMouseEvent(std::string_view item) { panel_.InsertMouseEvent(item); }

void MacroCommands::OnImport(toolkit::TNotifyUI&, int) {
    WindowServices& window = page_.Window();
    if (!window.CanChooseFiles()) return;
    const std::string file = window.ChooseFile(false, kMacroFilter, kMacroPattern);
    // The key panel lists the new macro too.
    if (panel_.ImportMacro(file)) page_.LoadPanelLists();
}

// Keys refer to macros by position: deleting one gives the keys bound to it
// their factory code back and moves later macros down by one, in every
// profile. Every question comes before any change; the macro goes first,
// and only once it is gone are the keys renumbered, so that a macro that
// stays keeps its keys. A profile that cannot be read would keep stale
// numbers: nothing is deleted while one is broken.
void MacroCommands::OnDelete(toolkit::TNotifyUI&, int) {
    WindowServices& window = page_.Window();
    if (window.ShowMessage(kConfirmDelete, MessageButtons::OkCancel) != 1) return;
    const int macro = panel_.GetSelectedMacroIndex();
    if (macro < 0) return;
    std::vector<profiles::KeyListEntry> keys = page_.KeyAssignments();
    if (macros::keysUseMacro(keys, macro) && window.ShowMessage(kConfirmDeleteBound, MessageButtons::OkCancel) != 1)
        return;

    const std::filesystem::path folder = page_.Driver().DeviceDataFolder();
    if (macros::unreadableProfileFile(folder) || !panel_.DeleteMacro(macro)) {
        window.ShowMessage(kMacroNotDeleted, MessageButtons::Ok);
        return;
    }
    const macros::ProfileRenumbering profiles = macros::renumberProfileFiles(folder, macro);
    const bool keysChanged = macros::renumberKeys(keys, macro);
    if (keysChanged) page_.SetKeyAssignments(keys);
    page_.LoadPanelLists();
    if (!profiles.failed.empty()) window.ShowMessage(kProfilesNotRenumbered, MessageButtons::Ok);
    if (keysChanged) page_.Profiles()->WriteToDevice();
}

// A taken name is said; a blank one is ignored. The key panel lists the
// new name.
void MacroCommands::OnRename(toolkit::TNotifyUI&, int) {
    const macros::MacroResult result = panel_.RenameMacro();
    if (result == macros::MacroResult::NameTaken) page_.Window().ShowMessage(kNameTaken, MessageButtons::Ok, false);
    if (result == macros::MacroResult::Done) page_.LoadPanelLists();
}

void MacroCommands::OnExport(toolkit::TNotifyUI&, int) {
    WindowServices& window = page_.Window();
    if (panel_.GetSelectedMacroIndex() < 0 || !window.CanChooseFiles()) return;
    const std::vector<std::string> names = macros::macroNames(page_.Driver().DeviceDataFolder());
    const size_t macro = size_t(panel_.GetSelectedMacroIndex());
    panel_.ExportMacro(window.ChooseFile(true, kMacroFilter, kMacroPattern, macro < names.size() ? names[macro] : ""));
}

}  // namespace viremo::ui
