#pragma once
// The profile commands of a device page: switching, adding, deleting,
// copying, renaming, resetting, importing and exporting the device's
// profiles, restoring its defaults, and sending its edited keys. The profile
// panel holds the list; the device loads and sends the profile that became
// current. Every page has them; they reach the window through the page's
// WindowServices.
#include <functional>

#include "profiles/profile_store.h"
#include "toolkit/notify.h"

namespace viremo::ui {

class CDevicePage;
class CDeviceProfileUI;

class ProfileCommands {
public:
    explicit ProfileCommands(CDevicePage& page) : page_(page) {}

    // The profile chosen in the list becomes the one loaded (once the
    // window's pause after the choice has passed).
    void Switch();
    void OnAdd(toolkit::TNotifyUI& msg, int);
    void OnDelete(toolkit::TNotifyUI& msg, int);
    void OnCopy(toolkit::TNotifyUI& msg, int);
    void OnRename(toolkit::TNotifyUI& msg, int);
    void OnReset(toolkit::TNotifyUI& msg, int);
    void OnImport(toolkit::TNotifyUI& msg, int);
    void OnExport(toolkit::TNotifyUI& msg, int);
    void OnMenu(toolkit::TNotifyUI& msg, int);
    void OnRestoreDefaults(toolkit::TNotifyUI& msg, int);
    // Sends the edited keys and the macros they use to the device and saves
    // its profile; a write that fails keeps the profile file as it was.
    void WriteToDevice();
    // The macros the device's keys use, then its key table, with the result
    // handling of the write button; `then` runs once the key table went
    // (after a macro write that went or failed with -1).
    void WritePendingChanges(std::function<void()> then);
    // The device loads the profile now current in its list, shows it and
    // sends its settings (to onboard profile `slot`); `withKeys`: then the
    // keys and the macros they use as the write button sends them
    // (keyboards and mice).
    void Reload(bool withKeys, int slot = 0);
    // The device reports that it runs onboard profile `profile`.
    void FollowOnboardProfile(int profile);

private:
    // The profile panel, with its profiles read; null otherwise.
    CDeviceProfileUI* Panel() const;
    void LeaveKeyEdits(std::function<void()> then);
    bool SaidFolderBusy(profiles::ProfileResult result);

    CDevicePage& page_;
};

}  // namespace viremo::ui
