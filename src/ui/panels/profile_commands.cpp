#include "ui/panels/profile_commands.h"

#include "devices/device_tables.h"
#include "devices/vendrake_usb_device.h"
#include "macros/macro_image.h"
#include "ui/pages/device_page.h"
#include "ui/pages/key_panel_page.h"
#include "ui/pages/window_services.h"
#include "ui/panels/device_profile.h"
#include "ui/panels/light_control.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kProfileFilter = "file_filter_profile_text";
constexpr std::string_view kProfilePattern = "*.json;";
constexpr std::string_view kNameTaken = "message_text_5";
constexpr std::string_view kConfirmReset = "message_text_22";
constexpr std::string_view kConfirmDelete = "message_profile_delete_text";
constexpr std::string_view kFolderBusy = "message_folder_busy_text";
constexpr std::string_view kNameBlank = "message_text_25";
constexpr std::string_view kImportRefused = "message_import_refused_text";
constexpr std::string_view kExportFailed = "message_export_failed_text";
constexpr std::string_view kWriteFailed = "message_text_7";
constexpr std::string_view kWriteFailedWithCode = "message_text_16";
constexpr std::string_view kMacroListUnreadable = "message_macro_list_unreadable_text";
constexpr int kRenameDone = 1, kRenameTaken = 0, kRenameBlank = 2;
// What a macro upload returns besides the number of events that do not fit.
constexpr int kUploadDone = 0, kUploadFailed = -1;

// Keyboards and mice hold key tables and macros; they have a key panel.
bool hasKeyTable(const devices::CVendrakeUSBDevice& driver) {
    return driver.GetKindIndex() == devices::kKindKeyboard || driver.GetKindIndex() == devices::kKindMouse;
}

// The name of the profile an export writes, as the store has it selected.
std::string selectedProfileName(CDeviceProfileUI& panel) {
    const profiles::ProfileStore& store = panel.Store();
    const int selected = store.GetSelectedProfileIndex();
    return selected >= 0 && size_t(selected) < store.Profiles().size() ? store.Profiles()[size_t(selected)].name
                                                                       : std::string();
}

}  // namespace

CDeviceProfileUI* ProfileCommands::Panel() const {
    CDeviceProfileUI* panel = page_.GetProfilePanel();
    return panel && panel->HasProfiles() ? panel : nullptr;
}

// Another program holds the data folder: nothing was done, and the user is
// told (the user may try again).
bool ProfileCommands::SaidFolderBusy(profiles::ProfileResult result) {
    if (result != profiles::ProfileResult::FolderBusy) return false;
    page_.Window().ShowMessage(kFolderBusy, MessageButtons::Ok);
    return true;
}

void ProfileCommands::Switch() {
    CDeviceProfileUI* panel = Panel();
    if (!panel || page_.IsWriting()) return;
    const int index = panel->GetSelectedProfileIndex();
    LeaveKeyEdits([this, index] {
        CDeviceProfileUI* panel = Panel();
        if (!panel || page_.IsWriting()) return;
        if (SaidFolderBusy(panel->Store().SelectProfile(index))) {
            panel->ShowProfiles();
            return;
        }
        Reload(true);
    });
}

// The profile loaded is about to be left (switched, deleted, reset): key
// edits applied to it and not written are offered for writing first;
// either way they are over once `then` runs.
void ProfileCommands::LeaveKeyEdits(std::function<void()> then) {
    page_.Window().OfferKeyEditWrite(page_, true, [this, then = std::move(then)] {
        if (page_.HasUnwrittenKeyEdits()) {
            page_.ForgetKeyEdits();
            if (page_.Window().ShowsPage(page_)) page_.Window().LockStep(false, true);
        }
        then();
    });
}

void ProfileCommands::Reload(bool withKeys, int slot) {
    CDeviceProfileUI* panel = Panel();
    if (!panel || !page_.UseProfileFile(panel->Store().CurrentProfileFile())) return;
    devices::CVendrakeUSBDevice& driver = page_.Driver();
    // The profile brings its own lighting: a device lit like the others
    // leaves them, so that its picture, its panel and the device agree.
    driver.Channel().SetSyncFlag(0);
    if (CLightControlUI* lighting = page_.GetLightControl()) lighting->ShowSynchronised(false);
    // Only a driver without a bound file refuses, and the file was just bound.
    static_cast<void>(driver.LoadProfile());
    if (withKeys) driver.CheckMacroBindings();
    page_.ShowStateOnPanels();
    // Settings the device did not take are said, and the keys wait.
    page_.Window().StartWrite(
        page_, [&driver, slot] { return driver.WriteSettingsRecord(slot, 0).code(); },
        [this, withKeys](int settings) {
            if (settings != devices::kSuccess) {
                page_.Window().ShowMessageWithNumber(kWriteFailedWithCode, settings);
                return;
            }
            if (withKeys && hasKeyTable(page_.Driver())) WritePendingChanges([] {});
        });
}

// The mouse's profile button: the list follows to the profile of the same
// number, when there is one, and that profile is written to the onboard
// profile the mouse now runs. So the mouse runs what the page shows, and
// stays on that onboard profile (writing the first one, as a choice from the
// list does, would make the first one active again and undo the press). Not
// while an edit waits to be written or a write runs.
void ProfileCommands::FollowOnboardProfile(int profile) {
    CDeviceProfileUI* panel = Panel();
    if (!panel || page_.IsWriting() || !page_.Window().IsKeyEditUnchanged()) return;
    if (profile < 0 || size_t(profile) >= panel->Store().Profiles().size()) return;
    const bool busy = SaidFolderBusy(panel->Store().SelectProfile(profile));
    panel->ShowProfiles();
    if (!busy) Reload(true, profile);
}

// The profile added is the current one at once: the device loads it and
// is written as a switch writes it, so key edits waiting on the profile
// left are offered first, as for a switch.
void ProfileCommands::OnAdd(toolkit::TNotifyUI&, int) {
    if (!Panel() || page_.IsWriting()) return;
    LeaveKeyEdits([this] {
        CDeviceProfileUI* panel = Panel();
        if (!panel || page_.IsWriting()) return;
        const profiles::ProfileResult added = panel->Store().AddProfile();
        if (SaidFolderBusy(added) || added != profiles::ProfileResult::Done) return;
        const bool busy = SaidFolderBusy(panel->Store().SelectProfile(int(panel->Store().Profiles().size()) - 1));
        panel->ShowProfiles();
        if (!busy) Reload(true);
    });
}

// The current profile goes, after the user said yes.
void ProfileCommands::OnDelete(toolkit::TNotifyUI&, int) {
    if (!Panel() || page_.IsWriting() || page_.Window().ShowMessage(kConfirmDelete, MessageButtons::OkCancel) != 1)
        return;
    LeaveKeyEdits([this] {
        CDeviceProfileUI* panel = Panel();
        if (!panel || page_.IsWriting()) return;
        const profiles::ProfileResult result = panel->Store().DeleteProfile();
        if (result != profiles::ProfileResult::Done) {
            SaidFolderBusy(result);
            return;
        }
        panel->ShowProfiles();
        Reload(false);
    });
}

void ProfileCommands::OnCopy(toolkit::TNotifyUI&, int) {
    if (CDeviceProfileUI* panel = Panel()) {
        SaidFolderBusy(panel->Store().CopyProfile());
        panel->ShowProfiles();
    }
}

void ProfileCommands::OnRename(toolkit::TNotifyUI&, int) {
    CDeviceProfileUI* panel = Panel();
    if (!panel) return;
    const std::string name = panel->GetProfileNameText();
    if (name.empty()) return;
    const profiles::ProfileResult result = panel->Store().RenameProfile(name);
    if (SaidFolderBusy(result)) return;
    const int code = profiles::renameResultCode(result);
    if (code == kRenameTaken) page_.Window().ShowMessage(kNameTaken, MessageButtons::Ok, false);
    else if (code == kRenameBlank) page_.Window().ShowMessage(kNameBlank, MessageButtons::Ok, false);
    if (code == kRenameDone) panel->ShowProfiles();
}

void ProfileCommands::OnReset(toolkit::TNotifyUI&, int) {
    if (!Panel() || page_.IsWriting() || page_.Window().ShowMessage(kConfirmReset, MessageButtons::OkCancel) != 1)
        return;
    LeaveKeyEdits([this] {
        CDeviceProfileUI* panel = Panel();
        if (!panel || page_.IsWriting()) return;
        const profiles::ProfileResult result = panel->Store().ResetProfile();
        if (result == profiles::ProfileResult::Done) Reload(true);
        else SaidFolderBusy(result);
    });
}

void ProfileCommands::OnImport(toolkit::TNotifyUI&, int) {
    CDeviceProfileUI* panel = Panel();
    WindowServices& window = page_.Window();
    if (!panel || panel->GetSelectedProfileIndex() < 0 || !window.CanChooseFiles()) return;
    const std::string file = window.ChooseFile(false, kProfileFilter, kProfilePattern);
    if (file.empty()) return;
    // A file that is not a profile of this device replaces nothing and says so.
    const profiles::ProfileResult result = panel->Store().ImportProfile(file);
    if (result != profiles::ProfileResult::Done) {
        if (!SaidFolderBusy(result)) window.ShowMessage(kImportRefused, MessageButtons::Ok);
        return;
    }
    panel->ShowProfiles();
}

void ProfileCommands::OnExport(toolkit::TNotifyUI&, int) {
    CDeviceProfileUI* panel = Panel();
    WindowServices& window = page_.Window();
    if (!panel || panel->GetSelectedProfileIndex() < 0 || !window.CanChooseFiles()) return;
    const std::string file = window.ChooseFile(true, kProfileFilter, kProfilePattern, selectedProfileName(*panel));
    if (!file.empty() && panel->Store().ExportProfile(file) != profiles::ProfileResult::Done)
        window.ShowMessage(kExportFailed, MessageButtons::Ok);
}

void ProfileCommands::OnMenu(toolkit::TNotifyUI&, int) {
    if (CDeviceProfileUI* panel = Panel()) panel->ShowProfileMenu(!panel->IsProfileMenuVisible());
}

void ProfileCommands::WriteToDevice() {
    if (page_.IsWriting()) return;
    WritePendingChanges([this] {
        page_.Driver().SaveProfile();
        page_.ForgetKeyEdits();
        page_.Window().LockStep(false, true);
    });
}

// The macros the keys use go first; a macro image the device cannot take
// stops everything after it, so that the keys never point into macros the
// device does not hold. A failed macro transfer is said and the keys
// follow. A key table the device did not take (a link lost on the way) is
// said too, and nothing after it runs: the edit still waits.
//
// Keys bound to macros while the macro list is missing or cannot be read
// stop the write before it starts: going on would reset every binding
// because a file could not be read.
void ProfileCommands::WritePendingChanges(std::function<void()> then) {
    devices::CVendrakeUSBDevice& driver = page_.Driver();
    WindowServices& window = page_.Window();
    const auto* keyed = dynamic_cast<const CKeyPanelPage*>(&page_);
    if (keyed && macros::macroListProblem(driver.DeviceDataFolder(), keyed->KeyAssignments())) {
        window.ShowMessage(kMacroListUnreadable, MessageButtons::Ok);
        return;
    }
    window.StartWrite(
        page_, [&driver, used = driver.GetUsedMacros()] { return driver.WriteMacros(used).code(); },
        [this, &window, &driver, then = std::move(then)](int result) {
            if (result != kUploadDone && result != kUploadFailed) {
                window.ShowMessageWithNumber(kWriteFailedWithCode, result);
                return;
            }
            if (result == kUploadFailed) window.ShowMessage(kWriteFailed, MessageButtons::Ok);
            window.StartWrite(
                page_, [&driver] { return driver.WriteKeyAssignmentsOf(0).code(); },
                [&window, then](int keys) {
                    if (keys != devices::kSuccess) {
                        window.ShowMessageWithNumber(kWriteFailedWithCode, keys);
                        return;
                    }
                    then();
                });
        });
}

// The factory settings go to the device: the key table (of a keyboard or a
// mouse), then the settings; the first write the device does not take is
// said with its code.
void ProfileCommands::OnRestoreDefaults(toolkit::TNotifyUI&, int) {
    WindowServices& window = page_.Window();
    if (page_.IsWriting() || window.ShowMessage(kConfirmReset, MessageButtons::OkCancel) != 1) return;
    devices::CVendrakeUSBDevice& driver = page_.Driver();
    driver.LoadDefaultProfile();
    page_.ShowStateOnPanels();
    window.StartWrite(
        page_,
        [&driver, keys = hasKeyTable(driver)] {
            if (keys) {
                const devices::DeviceResult table = driver.WriteKeyAssignmentsOf(0);
                if (!table.succeeded()) return table.code();
            }
            return driver.WriteSettingsRecord(0, 0).code();
        },
        [&window](int result) {
            if (result != devices::kSuccess) window.ShowMessageWithNumber(kWriteFailedWithCode, result);
        });
}

}  // namespace viremo::ui
