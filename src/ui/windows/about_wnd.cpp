#include "ui/windows/about_wnd.h"

#include "devices/device_tables.h"
#include "platform/application_version.h"
#include "ui/main_window/program_messages.h"
#include "ui/main_window/window_chrome.h"
#include "ui/skin/skin_window.h"

namespace viremo::ui {

namespace {

// Language files lose trailing blanks, so the label is set apart from the
// version here, unless the text ends in a no-break space kept for that or in
// a full-width colon, which brings its own space.
bool NeedsSeparator(std::string_view text) {
    static constexpr std::string_view kSeparatingEnds[] = {" ", "\u00A0", "\uFF1A"};
    if (text.empty()) return false;
    for (std::string_view end : kSeparatingEnds)
        if (text.ends_with(end)) return false;
    return true;
}

}  // namespace

bool CAboutWnd::Build(toolkit::CWindowWnd* owner, int dpi) {
    if (!BuildSkinWindow(*this, kSkin, owner, "  ", *this)) return false;
    m_pm.SetDPIScale(dpi / 96.0);
    auto* probe = m_pm.FindControl("text_test");
    auto* line = m_pm.FindControl("software_ver_label");
    if (probe && line) {
        // The label translates the identifier; its text read back is the
        // localised one.
        probe->SetTextId(true);
        probe->SetText("software_rev_text");
        std::string text = probe->GetDisplayText();
        if (NeedsSeparator(text)) text += ' ';
        line->SetTextId(false);
        line->SetText(text + std::string(devices::kModelTable.back().versionLabel) + " V" +
                      std::string(platform::applicationVersion()));
    }
    return true;
}

std::string CAboutWnd::VersionLine() {
    auto* line = m_pm.FindControl("software_ver_label");
    return line ? line->GetText() : std::string();
}

void CAboutWnd::Notify(toolkit::TNotifyUI& msg) {
    if (msg.sType != "click" || !msg.pSender) return;
    const std::string& name = msg.pSender->GetName();
    if (name == "closebtn") Close(0);
    else if (name == "minbtn") WindowChrome().Minimize(*this);
    else if (name == "maxbtn") WindowChrome().Maximize(*this);
    else if (name == "restorebtn") WindowChrome().Restore(*this);
}

// Maximised, the window offers to restore itself; otherwise to maximise.
void CAboutWnd::ShowMaximised(bool maximised) {
    if (auto* maximise = m_pm.FindControl("maxbtn")) maximise->SetVisible(!maximised);
    if (auto* restore = m_pm.FindControl("restorebtn")) restore->SetVisible(maximised);
}

std::intptr_t CAboutWnd::HandleMessage(toolkit::Message& msg) {
    if (msg.id == toolkit::kMsgClose) {
        Close(0);
        return 0;
    }
    if (msg.id == toolkit::kMsgSize) {
        ShowMaximised(msg.wParam == toolkit::kSizeMaximized);
        return 0;
    }
    if (msg.id == kMsgLanguageChanged) {
        if (auto* root = m_pm.GetRoot()) root->NeedUpdate();
        m_pm.Invalidate();
        return 0;
    }
    return CWindowWnd::HandleMessage(msg);
}

}  // namespace viremo::ui
