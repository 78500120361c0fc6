/*
 * Turns the recoil panel's four button notifications into actions. Import and export ask the
 * page's window for a file and hand the path to the panel. Reset goes straight to the panel.
 * Download runs the mouse write through the window and reports the result both on the panel and in
 * a message box.
 */
#include "ui/panels/recoil_commands.h"

#include "ui/pages/mouse_page.h"
#include "ui/pages/window_services.h"
#include "ui/panels/shoot_control.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kWriteFailed = "message_text_16";

}  // namespace

void RecoilCommands::OnImport(toolkit::TNotifyUI&, int) {
    WindowServices& window = page_.Window();
    if (!window.CanChooseFiles()) return;
    const std::string file = window.ChooseFile(false, CShootControlUI::kFileFilter, CShootControlUI::kFilePattern);
    if (!file.empty()) panel_.ImportGun(file);
}

void RecoilCommands::OnExport(toolkit::TNotifyUI&, int) {
    WindowServices& window = page_.Window();
    if (!window.CanChooseFiles()) return;
    const std::string file =
        window.ChooseFile(true, CShootControlUI::kFileFilter, CShootControlUI::kFilePattern, panel_.CurrentGunName());
    if (!file.empty()) panel_.ExportGun(file);
}

void RecoilCommands::OnReset(toolkit::TNotifyUI&, int) { panel_.ResetCurrentGun(); }

// The mouse takes the four guns while its page waits; a download the mouse
// does not take is said with its code.
void RecoilCommands::OnDownload(toolkit::TNotifyUI&, int) {
    // A second press while a write is still running is ignored.
    if (page_.IsWriting()) return;
    WindowServices& window = page_.Window();
    devices::CVendrakeMouseDevice& mouse = page_.Mouse();
    window.StartWrite(
        page_, [&mouse] { return mouse.WriteRecoilData().code(); },
        [this, &window](int result) {
            // A failed write clears the panel's status line, and the message shows the returned
            // code.
            panel_.ShowWriteResult(result == devices::kSuccess);
            if (result != devices::kSuccess) window.ShowMessageWithNumber(kWriteFailed, result);
        });
}

}  // namespace viremo::ui
