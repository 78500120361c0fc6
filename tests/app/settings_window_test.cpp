#include <gtest/gtest.h>

#include "app_test_support.h"
#include "toolkit/window_host.h"
#include "ui/windows/set_wnd.h"
#include "platform/session_autostart.h"
#include "toolkit/check_box.h"
#include "ui/windows/update_info_list_item.h"

#include <fstream>

namespace viremo::app::testing {
namespace {

// Without an update service nothing is asked: the window lists the demo
// set's products as they are and says it could not get update information.
TEST_F(MainWindowTest, TheSettingsWindowListsTheDemoProductsBesideTheSettingsButton) {
    const auto folder = std::filesystem::temp_directory_path() / "viremo-settings-window-test";
    std::filesystem::create_directories(folder);
    ui::CSetWnd settings({}, {VIREMO_SOURCE_DIR "/resources/DefaultData/Language.config", folder / "updatetime.config"});
    ASSERT_TRUE(window->PrepareSettings(settings, true));
    settings.ShowWindow(true, false);
    ASSERT_TRUE(RunUntil([&] { return settings.ItemCount() == 4 && !settings.IsChecking(); }, 5000));

    // Firmware of the mouse's receiver and of the keyboard, then the mouse
    // pad and the application, whose versions are decimal and shown by their
    // rows' own texts until the service answers; the headset has no row.
    const std::pair<const char*, const char*> expected[] = {
        {"MS", "V0103"}, {"KB", "V0105"}, {"MP", ""}, {"VR", "V" VIREMO_PROJECT_VERSION}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(settings.Item(i)->GetProductName(), expected[i].first);
        EXPECT_EQ(settings.Item(i)->GetInstalledVersion(), expected[i].second);
        EXPECT_EQ(settings.Item(i)->GetStatus(), ui::item_status::kUpToDate);
    }
    EXPECT_EQ(settings.GetStatus(), update::WindowStatus::NoConnection);

    // Right edge 30 pixels inside the main window's, top 60 below its top.
    const toolkit::Rect main = window->GetHost()->GetBounds();
    const toolkit::Rect own = settings.GetHost()->GetBounds();
    EXPECT_EQ(own.right, main.right - 30);
    EXPECT_EQ(own.top, main.top + 60);
    EXPECT_EQ(own.Width(), 630);
    EXPECT_TRUE(settings.RequestClose());
    std::filesystem::remove_all(folder);
}

// The desktop switches show what is so when the window opens, and a click
// changes it: the autostart entry is written (valid for the desktop) and
// removed; a switch whose change fails shows the state as it stays.
TEST_F(MainWindowTest, TheDesktopSwitchesOfTheSettingsWindow) {
    const auto folder = std::filesystem::temp_directory_path() / "viremo-settings-switches-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string previousConfig = previous ? previous : "";
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const auto entry = folder / "config/autostart/org.viremo.Viremo.desktop";
    bool serverOn = false;
    int serverTurns = 0;
    window->SetSdkServerSwitch({[&] { return serverOn; }, [&](bool) { return ++serverTurns, serverOn; }, "127.0.0.1:6742"});

    const auto open = [&](auto&& check) {
        ui::CSetWnd settings({}, {VIREMO_SOURCE_DIR "/resources/DefaultData/Language.config", folder / "updatetime.config"});
        ASSERT_TRUE(window->PrepareSettings(settings, false));
        settings.ShowWindow(true, false);
        ASSERT_TRUE(RunUntil([&] { return !settings.IsChecking(); }, 5000));
        auto* session = dynamic_cast<toolkit::CCheckBoxUI*>(settings.GetPaintManager().FindControl("session_start_check"));
        auto* server = dynamic_cast<toolkit::CCheckBoxUI*>(settings.GetPaintManager().FindControl("sdk_server_check"));
        ASSERT_TRUE(session && server);
        EXPECT_TRUE(session->IsVisible() && server->IsVisible());
        check(*session, *server);
        settings.RequestClose();
    };
    open([&](toolkit::CCheckBoxUI& session, toolkit::CCheckBoxUI& server) {
        EXPECT_FALSE(session.GetCheck());
        session.Activate();
        EXPECT_TRUE(session.GetCheck());
        ASSERT_TRUE(std::filesystem::exists(entry));
        EXPECT_EQ(std::system(("desktop-file-validate '" + entry.string() + "'").c_str()), 0);
        session.Activate();
        EXPECT_FALSE(std::filesystem::exists(entry));

        server.Activate();
        EXPECT_EQ(serverTurns, 1);
        EXPECT_FALSE(server.GetCheck());  // the server could not start
    });
    // Written by hand: shown as on.
    std::filesystem::create_directories(entry.parent_path());
    std::ofstream(entry) << autostart::entryText();
    serverOn = true;
    open([&](toolkit::CCheckBoxUI& session, toolkit::CCheckBoxUI& server) {
        EXPECT_TRUE(session.GetCheck());
        EXPECT_TRUE(server.GetCheck());
    });

    if (previous) ::setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace viremo::app::testing
