/*
 * Builds the about window headless from the shipped skin at 96 DPI and checks the version line it
 * composes from the language table's label and the project version, and how its maximise and
 * restore buttons ask a window chrome to act and then follow size messages. Each test sets the
 * skin folder before Build so the layout can be found. The language table and the window chrome
 * are process-wide, so each test clears or uninstalls what it set before returning.
 */
#include "ui/windows/about_wnd.h"

#include <gtest/gtest.h>

#include "toolkit/language.h"
#include "toolkit/paint_manager.h"
#include "ui/main_window/window_chrome.h"

namespace viremo::ui {
namespace {

TEST(AboutWindowTest, TheVersionLineIsComposedOnceInTheLanguageOfTheMoment) {
    toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
    toolkit::Language().LoadText("software_rev_text=Version ");
    CAboutWnd about;
    ASSERT_TRUE(about.Build(nullptr, 96));
    // Traced: the label "Version " plus "VIREMO V" plus the project version; the label's own
    // trailing blank is the only separator.
    const std::string line = "Version VIREMO V" VIREMO_PROJECT_VERSION;
    EXPECT_EQ(about.VersionLine(), line);
    // A label loaded after Build leaves the line as it was, so VersionLine gives what was composed
    // when the window was built.
    toolkit::Language().LoadText("software_rev_text=版本 ");
    EXPECT_EQ(about.VersionLine(), line);
    toolkit::Language().Clear();
}

// One blank between the label and the version, whichever language file
// gave the label.
TEST(AboutWindowTest, TheShippedLabelsAreSetApartFromTheVersionOnce) {
    toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
    const struct {
        const char* file;
        std::string line;
    } cases[] = {
        {"lan_en.lang", "Software version:\u00A0VIREMO V" VIREMO_PROJECT_VERSION},
        {"lan_cn.lang", "软件版本：VIREMO V" VIREMO_PROJECT_VERSION},
    };
    // The English label ends in a no-break space after its colon and the Chinese one in a
    // full-width colon with no blank, so these expected lines pin the shipped language files.
    for (const auto& c : cases) {
        ASSERT_TRUE(toolkit::Language().Load(std::string(VIREMO_SOURCE_DIR "/resources/skin/") + c.file));
        CAboutWnd about;
        ASSERT_TRUE(about.Build(nullptr, 96));
        EXPECT_EQ(about.VersionLine(), c.line) << c.file;
    }
    toolkit::Language().Clear();
}

// A desktop that only counts what it is asked.
class CountingChrome : public IWindowChrome {
public:
    // Each request is only counted; the window is reported as never minimised, the monitor as a
    // fixed 1920 by 1080 rectangle, and cursor and primary-screen queries answer nothing.
    void Minimize(toolkit::CWindowWnd&) override { ++minimised; }
    void Restore(toolkit::CWindowWnd&) override { ++restored; }
    void Maximize(toolkit::CWindowWnd&) override { ++maximised; }
    void Raise(toolkit::CWindowWnd&) override {}
    bool IsMinimized(toolkit::CWindowWnd&) override { return false; }
    toolkit::Rect MonitorRect(toolkit::CWindowWnd&) override { return {0, 0, 1920, 1080}; }
    std::optional<toolkit::Point> CursorPosition() override { return std::nullopt; }
    std::optional<toolkit::Size> PrimaryScreenSize() override { return std::nullopt; }
    int minimised = 0, restored = 0, maximised = 0;
};

// "maxbtn" maximises and "restorebtn" restores; the two swap places as the
// window's state changes, whoever changed it.
TEST(AboutWindowTest, MaximiseAndRestoreButtonsFollowTheWindowsState) {
    toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
    CountingChrome chrome;
    SetWindowChrome(&chrome);
    CAboutWnd about;
    ASSERT_TRUE(about.Build(nullptr, 96));
    toolkit::CPaintManagerUI& pm = about.GetPaintManager();
    toolkit::CControlUI* maximise = pm.FindControl("maxbtn");
    toolkit::CControlUI* restore = pm.FindControl("restorebtn");
    ASSERT_TRUE(maximise && restore);
    EXPECT_TRUE(maximise->IsVisible());
    EXPECT_FALSE(restore->IsVisible());

    // The click only asks the chrome to maximise; the size message a desktop would send back is
    // fed in next, and the buttons are checked as swapped after that message.
    pm.SendNotify(maximise, "click");
    EXPECT_EQ(chrome.maximised, 1);
    toolkit::Message maximised{toolkit::kMsgSize, toolkit::kSizeMaximized, 0};
    about.HandleMessage(maximised);
    EXPECT_FALSE(maximise->IsVisible());
    EXPECT_TRUE(restore->IsVisible());

    pm.SendNotify(restore, "click");
    EXPECT_EQ(chrome.restored, 1);
    toolkit::Message restored{toolkit::kMsgSize, toolkit::kSizeRestored, 0};
    about.HandleMessage(restored);
    EXPECT_TRUE(maximise->IsVisible());
    EXPECT_FALSE(restore->IsVisible());
    // The chrome is a local of this test, so the pointer is cleared before it goes out of scope.
    SetWindowChrome(nullptr);
}

}  // namespace
}  // namespace viremo::ui
