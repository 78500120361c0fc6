// The device commands of the main window: switching, adding, deleting,
// copying, renaming, resetting, importing and exporting the profiles of the
// device shown, restoring its defaults, and sending its edited keys. The
// profile panel holds the list; the device loads and sends the profile that
// became current.
#include "devices/mouse/mouse_device.h"
#include "devices/vendrake_usb_device.h"
#include "macros/left_button_key.h"
#include "macros/macro_image.h"
#include "ui/device_page.h"
#include "ui/device_profile.h"
#include "ui/headset_page.h"
#include "ui/key_panel_page.h"
#include "ui/light_control.h"
#include "ui/main_wnd.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kProfileFilter = "file_filter_profile_text";
constexpr std::string_view kProfilePattern = "*.json;";

// The name of the profile an export writes, as the store has it selected.
std::string SelectedProfileName(CDeviceProfileUI& panel) {
    const profiles::ProfileStore& store = panel.Store();
    const int selected = store.GetSelectedProfileIndex();
    return selected >= 0 && size_t(selected) < store.Profiles().size() ? store.Profiles()[size_t(selected)].name
                                                                        : std::string();
}
constexpr std::string_view kNameTaken = "message_text_5";
constexpr std::string_view kConfirmReset = "message_text_22";
constexpr std::string_view kConfirmDelete = "message_profile_delete_text";
constexpr std::string_view kFolderBusy = "message_folder_busy_text";
constexpr std::string_view kNameBlank = "message_text_25";
constexpr std::string_view kImportRefused = "message_import_refused_text";
constexpr std::string_view kExportFailed = "message_export_failed_text";
constexpr std::string_view kWriteFailed = "message_text_7";
constexpr std::string_view kOnlyLeftButton = "message_text_6";
constexpr std::string_view kWriteFailedWithCode = "message_text_16";
constexpr std::string_view kMacroListUnreadable = "message_macro_list_unreadable_text";
constexpr std::string_view kEqualiserRefused = "message_eq_save_refused_text";
constexpr int kRenameDone = 1, kRenameTaken = 0, kRenameBlank = 2;
// What a macro upload returns besides the number of events that do not fit.
constexpr int kUploadDone = 0, kUploadFailed = -1;

constexpr std::string_view kDeviceSelector = "device_select_layout";

// Keyboards and mice hold key tables and macros; they have a key panel.
bool hasKeyTable(const devices::CVendrakeUSBDevice& driver) {
    return driver.GetKindIndex() == devices::kKindKeyboard || driver.GetKindIndex() == devices::kKindMouse;
}

// The profile panel of the device shown, with its profiles read.
CDeviceProfileUI* profilesOf(CDevicePage* device) {
    CDeviceProfileUI* panel = device ? device->GetProfilePanel() : nullptr;
    return panel && panel->HasProfiles() ? panel : nullptr;
}

}  // namespace

void CMainWnd::OnProfileChosen(toolkit::TNotifyUI&, int) { SetTimer(kTimerProfileSwitch, kProfileSwitchDelayMs); }

// Another program holds the data folder: nothing was done, and the user is
// told (the user may try again).
bool CMainWnd::SaidFolderBusy(profiles::ProfileResult result) {
    if (result != profiles::ProfileResult::FolderBusy) return false;
    ShowMessage(kFolderBusy, MessageButtons::Ok);
    return true;
}

void CMainWnd::SwitchProfile() {
    CDevicePage* device = CurrentDevice();
    CDeviceProfileUI* panel = profilesOf(device);
    if (!panel || device->IsWriting()) return;
    const int index = panel->GetSelectedProfileIndex();
    LeaveKeyEdits(*device, [this, device, index] {
        CDeviceProfileUI* panel = profilesOf(device);
        if (!panel || device->IsWriting()) return;
        if (SaidFolderBusy(panel->Store().SelectProfile(index))) {
            panel->ShowProfiles();
            return;
        }
        ReloadProfile(*device, true);
    });
}

// The profile loaded is about to be left (switched, deleted, reset): key
// edits applied to it and not written are offered for writing first;
// either way they are over once `then` runs.
void CMainWnd::LeaveKeyEdits(CDevicePage& device, std::function<void()> then) {
    OfferKeyEditWrite(device, true, [this, &device, then = std::move(then)] {
        if (device.HasUnwrittenKeyEdits()) {
            device.ForgetKeyEdits();
            if (&device == CurrentDevice()) LockStep(false, true);
        }
        then();
    });
}

void CMainWnd::ReloadProfile(CDevicePage& device, bool withKeys, int slot) {
    CDeviceProfileUI* panel = profilesOf(&device);
    if (!panel || !device.UseProfileFile(panel->Store().CurrentProfileFile())) return;
    devices::CVendrakeUSBDevice& driver = device.Driver();
    // The profile brings its own lighting: a device lit like the others
    // leaves them, so that its picture, its panel and the device agree.
    driver.Channel().SetSyncFlag(0);
    if (CLightControlUI* lighting = device.GetLightControl()) lighting->ShowSynchronised(false);
    // Only a driver without a bound file refuses, and the file was just bound.
    static_cast<void>(driver.LoadProfile());
    if (withKeys) driver.CheckMacroBindings();
    device.ShowStateOnPanels();
    // Settings the device did not take are said, and the keys wait.
    StartWrite(device, [&driver, slot] { return driver.WriteSettingsRecord(slot, 0).code(); },
               [this, &device, withKeys](int settings) {
                   if (settings != devices::kSuccess) {
                       ShowMessageWithNumber(kWriteFailedWithCode, settings);
                       return;
                   }
                   if (withKeys && hasKeyTable(device.Driver())) WritePendingChanges(device, [] {});
               });
}

// The mouse's profile button: the list follows to the profile of the same
// number, when there is one, and that profile is written to the onboard
// profile the mouse now runs. So the mouse runs what the page shows, and
// stays on that onboard profile (writing the first one, as a choice from the
// list does, would make the first one active again and undo the press). Not
// while an edit waits to be written or a write runs.
void CMainWnd::FollowOnboardProfile(CDevicePage& device, int profile) {
    CDeviceProfileUI* panel = profilesOf(&device);
    if (!panel || device.IsWriting() || !m_keyEditUnchanged) return;
    if (profile < 0 || size_t(profile) >= panel->Store().Profiles().size()) return;
    panel->Store().SelectProfile(profile);
    panel->ShowProfiles();
    ReloadProfile(device, true, profile);
}

// The profile added is the current one at once: the device loads it and
// is written as a switch writes it, so key edits waiting on the profile
// left are offered first, as for a switch.
void CMainWnd::OnProfileAdd(toolkit::TNotifyUI&, int) {
    CDevicePage* device = CurrentDevice();
    if (!profilesOf(device) || device->IsWriting()) return;
    LeaveKeyEdits(*device, [this, device] {
        CDeviceProfileUI* panel = profilesOf(device);
        if (!panel || device->IsWriting()) return;
        const profiles::ProfileResult added = panel->Store().AddProfile();
        if (SaidFolderBusy(added) || added != profiles::ProfileResult::Done) return;
        panel->Store().SelectProfile(int(panel->Store().Profiles().size()) - 1);
        panel->ShowProfiles();
        ReloadProfile(*device, true);
    });
}

// The current profile goes, after the user said yes.
void CMainWnd::OnProfileDelete(toolkit::TNotifyUI&, int) {
    CDevicePage* device = CurrentDevice();
    CDeviceProfileUI* panel = profilesOf(device);
    if (!panel || device->IsWriting() || ShowMessage(kConfirmDelete, MessageButtons::OkCancel) != 1) return;
    LeaveKeyEdits(*device, [this, device] {
        CDeviceProfileUI* panel = profilesOf(device);
        if (!panel || device->IsWriting()) return;
        const profiles::ProfileResult result = panel->Store().DeleteProfile();
        if (result != profiles::ProfileResult::Done) {
            SaidFolderBusy(result);
            return;
        }
        panel->ShowProfiles();
        ReloadProfile(*device, false);
    });
}

void CMainWnd::OnProfileCopy(toolkit::TNotifyUI&, int) {
    if (CDeviceProfileUI* panel = profilesOf(CurrentDevice())) {
        SaidFolderBusy(panel->Store().CopyProfile());
        panel->ShowProfiles();
    }
}

void CMainWnd::OnProfileRename(toolkit::TNotifyUI&, int) {
    CDeviceProfileUI* panel = profilesOf(CurrentDevice());
    if (!panel) return;
    const std::string name = panel->GetProfileNameText();
    if (name.empty()) return;
    const profiles::ProfileResult result = panel->Store().RenameProfile(name);
    if (SaidFolderBusy(result)) return;
    const int code = profiles::renameResultCode(result);
    if (code == kRenameTaken) ShowMessage(kNameTaken, MessageButtons::Ok, false);
    else if (code == kRenameBlank) ShowMessage(kNameBlank, MessageButtons::Ok, false);
    if (code == kRenameDone) panel->ShowProfiles();
}

void CMainWnd::OnProfileReset(toolkit::TNotifyUI&, int) {
    CDevicePage* device = CurrentDevice();
    CDeviceProfileUI* panel = profilesOf(device);
    if (!panel || device->IsWriting() || ShowMessage(kConfirmReset, MessageButtons::OkCancel) != 1) return;
    LeaveKeyEdits(*device, [this, device] {
        CDeviceProfileUI* panel = profilesOf(device);
        if (!panel || device->IsWriting()) return;
        const profiles::ProfileResult result = panel->Store().ResetProfile();
        if (result == profiles::ProfileResult::Done) ReloadProfile(*device, true);
        else SaidFolderBusy(result);
    });
}

void CMainWnd::OnProfileImport(toolkit::TNotifyUI&, int) {
    CDeviceProfileUI* panel = profilesOf(CurrentDevice());
    if (!panel || panel->GetSelectedProfileIndex() < 0 || !m_fileChooser) return;
    const std::string file = ChooseFile(false, kProfileFilter, kProfilePattern);
    if (file.empty()) return;
    // A file that is not a profile of this device replaces nothing and says so.
    const profiles::ProfileResult result = panel->Store().ImportProfile(file);
    if (result != profiles::ProfileResult::Done) {
        if (!SaidFolderBusy(result)) ShowMessage(kImportRefused, MessageButtons::Ok);
        return;
    }
    panel->ShowProfiles();
}

void CMainWnd::OnProfileExport(toolkit::TNotifyUI&, int) {
    CDeviceProfileUI* panel = profilesOf(CurrentDevice());
    if (!panel || panel->GetSelectedProfileIndex() < 0 || !m_fileChooser) return;
    const std::string file = ChooseFile(true, kProfileFilter, kProfilePattern, SelectedProfileName(*panel));
    if (!file.empty() && panel->Store().ExportProfile(file) != profiles::ProfileResult::Done)
        ShowMessage(kExportFailed, MessageButtons::Ok);
}

void CMainWnd::OnProfileMenu(toolkit::TNotifyUI&, int) {
    if (CDeviceProfileUI* panel = profilesOf(CurrentDevice())) panel->ShowProfileMenu(!panel->IsProfileMenuVisible());
}

void CMainWnd::OnWriteToDevice(toolkit::TNotifyUI&, int) {
    CDevicePage* device = CurrentDevice();
    if (!device) {
        LockStep(false, true);
        return;
    }
    if (device->IsWriting()) return;
    WritePendingChanges(*device, [this, device] {
        device->Driver().SaveProfile();
        device->ForgetKeyEdits();
        LockStep(false, true);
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
void CMainWnd::WritePendingChanges(CDevicePage& device, std::function<void()> then) {
    devices::CVendrakeUSBDevice& driver = device.Driver();
    const auto* keyed = dynamic_cast<const CKeyPanelPage*>(&device);
    if (keyed && macros::macroListProblem(driver.DeviceDataFolder(), keyed->KeyAssignments())) {
        ShowMessage(kMacroListUnreadable, MessageButtons::Ok);
        return;
    }
    StartWrite(device, [&driver, used = driver.GetUsedMacros()] { return driver.WriteMacros(used).code(); },
               [this, &device, &driver, then = std::move(then)](int result) {
                   if (result != kUploadDone && result != kUploadFailed) {
                       ShowMessageWithNumber(kWriteFailedWithCode, result);
                       return;
                   }
                   if (result == kUploadFailed) ShowMessage(kWriteFailed, MessageButtons::Ok);
                   StartWrite(device, [&driver] { return driver.WriteKeyAssignmentsOf(0).code(); },
                              [this, then](int keys) {
                                  if (keys != devices::kSuccess) {
                                      ShowMessageWithNumber(kWriteFailedWithCode, keys);
                                      return;
                                  }
                                  then();
                              });
               });
}

bool CMainWnd::StartWrite(CDevicePage& device, std::function<int()> work, std::function<void(int)> done) {
    const bool started = device.RunWrite(std::move(work), [this, done = std::move(done)](int result) {
        // A write the shutdown cut short says nothing more.
        if (m_shutDown) return;
        ShowWriteProgress();
        done(result);
    });
    if (started) SetTimer(kTimerWriteProgress, kWriteProgressTickMs);
    return started;
}

// The lock step: with `lockSelector` the device selector and the profile
// panel are enabled only while nothing waits (`unchanged`); the key panel
// shows whether an edit waits to be written.
void CMainWnd::LockStep(bool lockSelector, bool unchanged) {
    CDevicePage* device = CurrentDevice();
    if (lockSelector) {
        if (toolkit::CControlUI* selector = m_pm.FindControl(kDeviceSelector)) selector->SetEnabled(unchanged);
        if (CDeviceProfileUI* panel = device ? device->GetProfilePanel() : nullptr) panel->SetEnabled(unchanged);
    }
    if (device) device->ShowKeyPanelChanged(!unchanged);
    m_keyEditUnchanged = unchanged;
}

// A key of the picture was clicked: on the key tab the page shows its
// assignment, except for the mouse key that alone holds the left button,
// as the mouse holds its keys now; on the lighting tab the key takes the
// lighting's colour. Other tabs have nothing to do with a key.
void CMainWnd::OnKeyChosen(toolkit::TNotifyUI&, int key) {
    CDevicePage* device = CurrentDevice();
    if (!device) return;
    if (device->GetFunctionPage() == CDevicePage::kLightingPage) {
        device->SelectKeysForLighting(std::span(&key, 1));
        return;
    }
    if (device->GetFunctionPage() != CDevicePage::kKeyPage) return;
    const auto* mouse = dynamic_cast<const devices::CVendrakeMouseDevice*>(&device->Driver());
    if (mouse && macros::isOnlyLeftButtonKey(mouse->KeyAssignments(), key)) {
        ShowMessage(kOnlyLeftButton, MessageButtons::Ok);
        return;
    }
    device->SetSelectedItem(key);
}

void CMainWnd::OnKeyInformationRow(toolkit::TNotifyUI& msg, int) {
    const auto key = static_cast<int>(msg.wParam);
    CDevicePage* device = CurrentDevice();
    if (device && key != device->GetSelectedItem()) OnKeyChosen(msg, key);
}

// A rubber band drawn over the picture while the lighting tab is shown.
void CMainWnd::OnPictureSelection(toolkit::TNotifyUI&, int) {
    CDevicePage* device = CurrentDevice();
    if (!device || device->GetFunctionPage() != CDevicePage::kLightingPage) return;
    device->SelectKeysForLighting(device->KeysInSelection());
}

// The factory settings go to the device: the key table (of a keyboard or a
// mouse), then the settings; the first write the device does not take is
// said with its code.
void CMainWnd::OnRestoreDefaults(toolkit::TNotifyUI&, int) {
    CDevicePage* device = CurrentDevice();
    if (!device || device->IsWriting() || ShowMessage(kConfirmReset, MessageButtons::OkCancel) != 1) return;
    devices::CVendrakeUSBDevice& driver = device->Driver();
    driver.LoadDefaultProfile();
    device->ShowStateOnPanels();
    StartWrite(
        *device,
        [&driver, keys = hasKeyTable(driver)] {
            if (keys) {
                const devices::DeviceResult table = driver.WriteKeyAssignmentsOf(0);
                if (!table.succeeded()) return table.code();
            }
            return driver.WriteSettingsRecord(0, 0).code();
        },
        [this](int result) {
            if (result != devices::kSuccess) ShowMessageWithNumber(kWriteFailedWithCode, result);
        });
}

// The headset's custom equaliser: a name in use is said as a rename says it;
// with none selected to save over, or no room for another, the box says
// that instead. Both leave the window usable.
void CMainWnd::OnCustomEqualiserSave(toolkit::TNotifyUI&, int) {
    auto* headset = dynamic_cast<CHeadsetDevicePage*>(CurrentDevice());
    if (!headset) return;
    const int result = headset->SaveCustomEqualiser();
    if (result == 0) ShowMessage(kNameTaken, MessageButtons::Ok, false);
    else if (result != 1) ShowMessage(kEqualiserRefused, MessageButtons::Ok, false);
}

}  // namespace viremo::ui
