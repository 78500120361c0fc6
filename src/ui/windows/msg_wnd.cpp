/*
 * Shows a modal message box built from the skin and fills in its title, text, DPI and buttons.
 * While it runs, it stays on a stack of open boxes so CloseMessageBoxes can dismiss all of them.
 * It returns 1 for confirm and 0 for close, cancel or a build failure.
 */
#include "ui/windows/msg_wnd.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/log.h"
#include "toolkit/text_util.h"
#include "ui/skin/skin_window.h"

namespace viremo::ui {

namespace {

constexpr std::array<int, 7> kDpiValues = {48, 72, 96, 120, 144, 168, 192};

// The boxes shown now, innermost last (boxes are modal: each runs inside
// the one before). Only the user-interface thread shows them.
std::vector<CMsgWnd*>& OpenBoxes() {
    static std::vector<CMsgWnd*> boxes;
    return boxes;
}

}  // namespace

bool CMsgWnd::Build(toolkit::CWindowWnd* owner) { return BuildSkinWindow(*this, kSkin, owner, "msgwnd", *this); }

void CMsgWnd::SetDPI(int dpi) {
    if (dpi == m_dpi) return;
    if (std::find(kDpiValues.begin(), kDpiValues.end(), dpi) == kDpiValues.end()) {
        log::line("MSG_WND DPI SET ERROR");
        // An invalid value is logged and replaced with 96. The scale is dpi/96, so 144 gives 1.5.
        dpi = 96;
    }
    m_dpi = dpi;
    m_pm.SetDPIScale(dpi / 96.0);
}

void CMsgWnd::Notify(toolkit::TNotifyUI& msg) {
    if (msg.sType != "click" || !msg.pSender) return;
    const std::string& name = msg.pSender->GetName();
    // Close and cancel are matched exactly; confirm is matched without regard to case.
    if (name == "closebtn" || name == "cancel_btn") Close(0);
    else if (toolkit::EqualsNoCase(name, "confirm_btn")) Close(1);
}

std::intptr_t CMsgWnd::HandleMessage(toolkit::Message& msg) {
    if (msg.id == toolkit::kMsgClose) {
        Close(0);
        return 0;
    }
    return CWindowWnd::HandleMessage(msg);
}

int ShowMessageBox(toolkit::CWindowWnd* owner, const std::string& title, const std::string& text, int dpi,
                   bool textIsId, MessageButtons buttons) {
    CMsgWnd box;
    // A build failure returns 0, the same as a dismissed box.
    if (!box.Build(owner)) return 0;
    toolkit::CPaintManagerUI& pm = box.GetPaintManager();
    // An empty title or text leaves the layout's own text in place.
    if (auto* label = pm.FindControl("MessageTitle"); label && !title.empty()) label->SetText(title);
    if (auto* label = pm.FindControl("MessageText"); label && !text.empty()) {
        // When textIsId is set, the label treats the text as a language identifier and looks it
        // up.
        label->SetTextId(textIsId);
        label->SetText(text);
    }
    box.SetDPI(dpi);
    const bool withCancel = buttons == MessageButtons::OkCancel;
    if (auto* cancel = pm.FindControl("cancel_btn")) cancel->SetVisible(withCancel);
    // The confirm button is always shown; cancel is shown only for OkCancel.
    if (auto* confirm = pm.FindControl("confirm_btn")) confirm->SetVisible(true);
    box.CenterWindow();
    // The box is a local, so it is on the list only for the length of ShowModal and must be erased
    // before it goes out of scope.
    OpenBoxes().push_back(&box);
    const int result = box.ShowModal();
    std::erase(OpenBoxes(), &box);
    return result;
}

void CloseMessageBoxes() {
    // Each open box gets Close(0), so its ShowModal returns 0 as if the user had dismissed it.
    for (CMsgWnd* box : OpenBoxes()) box->Close(0);
}

}  // namespace viremo::ui
