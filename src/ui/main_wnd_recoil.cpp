// The recoil panel's commands that need the window: import and export
// through its file chooser, and the download to the mouse with the message
// box when the mouse does not take it.
#include "devices/mouse/mouse_device.h"
#include "ui/device_page.h"
#include "ui/main_wnd.h"
#include "ui/shoot_control.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kShootPanelName = "ShootControlItem";
constexpr std::string_view kWriteFailed = "message_text_16";

}  // namespace

CShootControlUI* CMainWnd::CurrentShootPanel() {
    CDevicePage* device = CurrentDevice();
    return device ? dynamic_cast<CShootControlUI*>(device->FindSubControl(kShootPanelName)) : nullptr;
}

void CMainWnd::OnShootImport(toolkit::TNotifyUI&, int) {
    CShootControlUI* panel = CurrentShootPanel();
    if (!panel || !m_fileChooser) return;
    const std::string file = ChooseFile(false, CShootControlUI::kFileFilter, CShootControlUI::kFilePattern);
    if (!file.empty()) panel->ImportGun(file);
}

void CMainWnd::OnShootExport(toolkit::TNotifyUI&, int) {
    CShootControlUI* panel = CurrentShootPanel();
    if (!panel || !m_fileChooser) return;
    const std::string file =
        ChooseFile(true, CShootControlUI::kFileFilter, CShootControlUI::kFilePattern, panel->CurrentGunName());
    if (!file.empty()) panel->ExportGun(file);
}

void CMainWnd::OnShootReset(toolkit::TNotifyUI&, int) {
    if (CShootControlUI* panel = CurrentShootPanel()) panel->ResetCurrentGun();
}

// The mouse takes the four guns while its page waits; a download the mouse
// does not take is said with its code.
void CMainWnd::OnShootDownload(toolkit::TNotifyUI&, int) {
    CShootControlUI* panel = CurrentShootPanel();
    CDevicePage* device = CurrentDevice();
    auto* mouse = panel ? dynamic_cast<devices::CVendrakeMouseDevice*>(&device->Driver()) : nullptr;
    if (!mouse || device->IsWriting()) return;
    StartWrite(*device, [mouse] { return mouse->WriteRecoilData().code(); }, [this, panel](int result) {
        panel->ShowWriteResult(result == devices::kSuccess);
        if (result != devices::kSuccess) ShowMessageWithNumber(kWriteFailed, result);
    });
}

}  // namespace viremo::ui
