// The commands the main window keeps for the device shown: the pause after
// a profile is chosen in the list, the write button (which also sets the
// lock step back when no device is shown), the device writes with their
// progress over the page, and the keys chosen on the picture. The panels'
// own commands belong to the page (ProfileCommands and the others).
#include "devices/mouse/mouse_device.h"
#include "macros/left_button_key.h"
#include "ui/main_window/main_wnd.h"
#include "ui/pages/device_page.h"
#include "ui/pages/headset_page.h"
#include "ui/panels/device_profile.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kNameTaken = "message_text_5";
constexpr std::string_view kOnlyLeftButton = "message_text_6";
constexpr std::string_view kEqualiserRefused = "message_eq_save_refused_text";
constexpr std::string_view kDeviceSelector = "device_select_layout";

}  // namespace

void CMainWnd::OnProfileChosen(toolkit::TNotifyUI&, int) { SetTimer(kTimerProfileSwitch, kProfileSwitchDelayMs); }

void CMainWnd::SwitchProfile() {
    if (CDevicePage* device = CurrentDevice()) device->Profiles()->Switch();
}

void CMainWnd::OnWriteToDevice(toolkit::TNotifyUI&, int) {
    if (CDevicePage* device = CurrentDevice()) device->Profiles()->WriteToDevice();
    else LockStep(false, true);
}

bool CMainWnd::StartWrite(CDevicePage& page, std::function<int()> work, std::function<void(int)> done) {
    const bool started = page.RunWrite(std::move(work), [this, done = std::move(done)](int result) {
        if (m_shutDown) return;
        ShowWriteProgress();
        done(result);
    });
    if (started) SetTimer(kTimerWriteProgress, kWriteProgressTickMs);
    return started;
}

void CMainWnd::LockStep(bool lockSelector, bool unchanged) {
    CDevicePage* device = CurrentDevice();
    if (lockSelector) {
        if (toolkit::CControlUI* selector = m_pm.FindControl(kDeviceSelector)) selector->SetEnabled(unchanged);
        if (CDeviceProfileUI* panel = device ? device->GetProfilePanel() : nullptr) panel->SetEnabled(unchanged);
    }
    if (device) device->ShowKeyPanelChanged(!unchanged);
    m_keyEditUnchanged = unchanged;
}

bool CMainWnd::ShowsPage(const CDevicePage& page) { return CurrentDevice() == &page; }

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
