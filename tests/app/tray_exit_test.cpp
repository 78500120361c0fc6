// The tray menu's everyday path: About, close it, then Exit. The window ends
// the way Exit ends it, and nothing is touched after it went.
#include <QTimer>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "toolkit/qt/host_widget.h"
#include "toolkit/qt/tray_icon.h"
#include "ui/main_window/program_messages.h"
#include "ui/windows/about_wnd.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::CHostWidget;
using toolkit::qt::testing::Click;

// The shown window whose toolkit window passes `wanted`; null when none.
toolkit::CWindowWnd* ShownWindow(const std::function<bool(toolkit::CWindowWnd&)>& wanted) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* host = dynamic_cast<CHostWidget*>(widget);
        if (host && host->isVisible() && host->Window() && wanted(*host->Window())) return host->Window();
    }
    return nullptr;
}

class TrayMenuTest : public MainWindowTest {
protected:
    // A right click on the tray icon, then a click on the menu's item.
    void Choose(const std::string& item) {
        toolkit::Message rightClick{ui::kMsgTrayIcon, 0, toolkit::qt::kTrayRightButtonUp};
        window->HandleMessage(rightClick);
        toolkit::CWindowWnd* menu = nullptr;
        ASSERT_TRUE(RunUntil([&] {
            menu = ShownWindow([&](toolkit::CWindowWnd& shown) { return shown.GetPaintManager().FindControl(item); });
            return menu != nullptr;
        }));
        window->GetPaintManager().Layout();
        menu->GetPaintManager().Layout();
        Click(*menu, *menu->GetPaintManager().FindControl(item));
    }
};

TEST_F(TrayMenuTest, AboutThenExitEndsTheWindowCleanly) {
    bool ended = false;
    window->SetOnFinal([&] { ended = true; });
    // The about window runs its own loop inside the menu's click: it is
    // closed by its close button from there.
    bool aboutClosed = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        toolkit::CWindowWnd* about =
            ShownWindow([](toolkit::CWindowWnd& shown) { return dynamic_cast<ui::CAboutWnd*>(&shown) != nullptr; });
        if (!about || !about->GetPaintManager().FindControl("closebtn")) return;
        about->GetPaintManager().Layout();
        Click(*about, *about->GetPaintManager().FindControl("closebtn"));
        aboutClosed = true;
        closer.stop();
    });
    closer.start(20);
    Choose("about_menu");
    ASSERT_TRUE(RunUntil([&] { return aboutClosed; }, 5000));

    Choose("exit");
    ASSERT_TRUE(RunUntil([&] { return ended; }, 5000));
    EXPECT_FALSE(window->IsShown());
    RunUntil([] { return false; }, 200);
}

}  // namespace
}  // namespace viremo::app::testing
