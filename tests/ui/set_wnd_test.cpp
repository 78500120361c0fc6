/*
 * Drives CSetWnd, the settings window that checks product versions, against a local TestService
 * that answers by case name. Open builds the window with the demo products, which starts the
 * check, and tests then run the UI queue until the check ends. Each test then reads the rows'
 * versions and states, the status line, and the messages MainWindowProbe received as the window's
 * owner. Updater progress arrives as registered messages dispatched by hand. A FakeClock lets the
 * updater's silence time pass without waiting.
 */
#include "ui/windows/set_wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "test_service.h"
#include "toolkit/combo.h"
#include "toolkit/language.h"
#include "toolkit/message_queue.h"
#include "toolkit/paint_manager.h"
#include "ui/controls/program_controls.h"
#include "ui/main_window/program_messages.h"
#include "ui/windows/update_info_list_item.h"
#include "update/product_list.h"
#include "update/update_time.h"

namespace viremo::ui {
namespace {

using namespace std::chrono_literals;
using update::WindowStatus;
using update::testing::TestService;

// Stands in for the main window: keeps what the settings window sends it.
struct MainWindowProbe : toolkit::IMessageHandler {
    // Registering on the UI queue gives the probe a handle that CSetWnd can be given as its owner.
    // The destructor unregisters it, so nothing is delivered to a destroyed probe.
    MainWindowProbe() : handle(toolkit::UiQueue().Register(this)) {}
    ~MainWindowProbe() override { toolkit::UiQueue().Unregister(handle); }
    std::intptr_t DispatchMessage(toolkit::Message& msg) override {
        received.push_back(msg);
        return 0;
    }
    // Matches on id and wParam only; lParam is not compared.
    bool Got(unsigned id, std::uintptr_t wParam = 0) const {
        for (const auto& msg : received)
            if (msg.id == id && msg.wParam == wParam) return true;
        return false;
    }
    toolkit::WindowHandle handle;
    std::vector<toolkit::Message> received;
};

class SetWndTest : public ::testing::Test {
protected:
    // The resource path and the program's control types are process-wide, so they are set once for
    // the suite, before any Build reads the layout.
    static void SetUpTestSuite() {
        toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
        RegisterProgramControls();
    }
    void SetUp() override {
        // Proxy settings in the environment are cleared so they cannot affect requests to the
        // local service. The English texts are loaded because the status lines are compared in
        // English. The last-check file is removed so each test starts without a stored date.
        update::testing::clearProxyEnvironment();
        toolkit::Language().Load(VIREMO_SOURCE_DIR "/resources/skin/lan_en.lang");
        std::filesystem::remove(files.updateTime);
    }
    void TearDown() override { toolkit::Language().Clear(); }

    // Builds the window and lays it out, which starts it as showing does.
    std::unique_ptr<CSetWnd> Open(std::string_view answerCase, const Clock& clock = systemClock()) {
        // The URL carries the answer case, so each window receives the answer registered under
        // that case's name.
        auto window = std::make_unique<CSetWnd>(
            update::ServiceSettings{service.trustedUrl(answerCase), service.authorityFile()}, files, clock);
        EXPECT_TRUE(window->Build(nullptr));
        // From here on, the window's messages to its owner go to the probe.
        window->SetOwnerInfo(mainWindow.handle, 1);
        // The list has four items. The first three take the demo firmware, and the fourth shows
        // its installed version as V10.
        window->SetProducts(update::productList(kDemoFirmware, 10));
        auto& manager = window->GetPaintManager();
        manager.OnSize(manager.GetInitSize());
        manager.Layout();
        return window;
    }

    // Dispatches UI work in waits of 20 ms until done holds or 20 seconds pass. It then checks
    // done once more, so a result reached during the last wait still counts.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < end) toolkit::UiQueue().WaitAndDispatch(20ms);
        return done();
    }
    static bool Finish(CSetWnd& window) { return RunUntil([&] { return !window.IsChecking(); }); }

    // Returns an empty string when the layout has no status text, so the comparison fails instead
    // of crashing.
    static std::string StatusLine(CSetWnd& window) {
        auto* text = window.GetPaintManager().FindControl("Update_Status_text");
        return text ? text->GetDisplayText() : std::string();
    }
    static void Click(CSetWnd& window, std::string_view name) {
        toolkit::TNotifyUI msg;
        msg.sType = "click";
        msg.pSender = window.GetPaintManager().FindControl(name);
        // ASSERT_NE in a void helper returns only from this helper, not from the calling test.
        ASSERT_NE(msg.pSender, nullptr) << name;
        window.Notify(msg);
    }

    // The firmware of the demo's mouse, keyboard and mouse pad.
    static constexpr int kDemoFirmware[] = {0x0103, 0x0105, 0x0101};

    // The service is one shared instance. Answers are registered per case name, so each test uses
    // its own name.
    const TestService& service = TestService::instance();
    CSetWnd::Files files{VIREMO_SOURCE_DIR "/resources/DefaultData/Language.config",
                         service.folder() / "setwnd-updatetime.config"};
    MainWindowProbe mainWindow;
};

TEST_F(SetWndTest, ListsTheDemoProductsAtOnceThenTheirAnswers) {
    service.answer("setwnd", R"({"name":"x","version":"0104","version_name":"1.04","path":"https://p/x"})");
    auto window = Open("setwnd");
    ASSERT_EQ(window->ItemCount(), 4);
    const char* names[] = {"MS", "KB", "MP", "VR"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window->Item(i)->GetProductName(), names[i]);
    EXPECT_EQ(window->Item(0)->GetInstalledVersion(), "V0103");
    // The rows and the checking line appear as soon as the window opens, before any answer has
    // arrived.
    EXPECT_EQ(StatusLine(*window), "Checking for updates…");

    ASSERT_TRUE(Finish(*window));
    EXPECT_EQ(window->GetStatus(), WindowStatus::UpdatesAvailable);
    EXPECT_EQ(StatusLine(*window), "Updates are available.");
    struct Expected {
        const char* installed;
        const char* newer;  // empty: hidden
        int status;
    } const expected[] = {
        {"V0103", "V0104", item_status::kNewerVersion},  // hexadecimal 0x0103 < 0x0104
        {"V0105", "", item_status::kUpToDate},
        {"V257", "", item_status::kUpToDate},            // decimal 257 > 104
        {"V10", "1.04", item_status::kNewerVersion},     // decimal 10 < 104
    };
    for (int i = 0; i < 4; ++i) {
        CUpdateInfoListItemUI* item = window->Item(i);
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(item->GetInstalledVersion(), expected[i].installed);
        EXPECT_EQ(item->GetNewVersion(), expected[i].newer);
        EXPECT_EQ(item->GetStatus(), expected[i].status);
        const bool newer = expected[i].status == item_status::kNewerVersion;
        // Only rows with a newer version start checked and can be toggled; up-to-date rows are
        // neither.
        EXPECT_EQ(item->IsChecked(), newer);
        EXPECT_EQ(item->IsCheckEnabled(), newer);
    }
    // The download path from the answer is kept as the first row's user data.
    EXPECT_EQ(window->Item(0)->GetUserData(), "https://p/x");
    EXPECT_TRUE(window->GetPaintManager().FindControl("update_fw_and_ap")->IsVisible());
}

TEST_F(SetWndTest, TheStatusLineSaysHowTheCheckEnded) {
    struct Case {
        const char* answerCase;
        const char* answer;  // null: nothing answers
        WindowStatus status;
        std::string line;
        const char* rowState;  // a product unanswered says so, never "up to date"
    } const cases[] = {
        {"setwnd-same", R"({"name":"x","version":"0","version_name":"0"})", WindowStatus::UpToDate,
         "Everything is up to date. Last checked:\u00A0", "Up to date"},
        {"setwnd-bad", "not json", WindowStatus::NoConnection, "Could not get update information.", "Not checked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answerCase);
        service.answer(c.answerCase, c.answer);
        mainWindow.received.clear();
        auto window = Open(c.answerCase);
        ASSERT_TRUE(Finish(*window));
        EXPECT_EQ(window->GetStatus(), c.status);
        // Only the prefix is compared, because the up-to-date line ends with the date of the
        // check.
        EXPECT_EQ(StatusLine(*window).substr(0, c.line.size()), c.line);
        for (int i = 0; i < window->ItemCount(); ++i) {
            EXPECT_EQ(window->Item(i)->GetStatus(), item_status::kUpToDate);
            EXPECT_EQ(window->Item(i)->FindSubControl("update_status_text")->GetDisplayText(), c.rowState);
        }
        // kMsgSettingsUpToDate is posted, so the queue is drained before looking. received was
        // cleared for each case, so the first case's message cannot satisfy the second.
        toolkit::UiQueue().DispatchPending();
        EXPECT_EQ(mainWindow.Got(kMsgSettingsUpToDate), c.status == WindowStatus::UpToDate);
    }
}

TEST_F(SetWndTest, UpToDateShowsTheDateOfTheCheckInTheLanguageChosen) {
    service.answer("setwnd-date", R"({"name":"x","version":"0","version_name":"0"})");
    FakeClock clock;
    // The fake wall clock fixes the day of this check, so the whole status line can be compared
    // exactly.
    clock.setWall(std::chrono::sys_days{std::chrono::year{2024} / 3 / 9} + 12h);
    ASSERT_TRUE(update::writeLastCheckDate(files.updateTime, "2020-1-1"));
    auto window = Open("setwnd-date", clock);
    // Before the check finishes, LastCheckDate still gives the date stored beforehand.
    EXPECT_EQ(window->LastCheckDate(), "2020-1-1");
    ASSERT_TRUE(Finish(*window));
    // The check just made, not the one before it.
    EXPECT_EQ(StatusLine(*window), "Everything is up to date. Last checked:\u00A02024-3-9");

    // The combo hands the choice to the main window, which sends the
    // language back once applied.
    auto* combo = dynamic_cast<toolkit::CComboUI*>(window->GetPaintManager().FindControl("Language_combox_info"));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetCurSel(), 1);
    // Selecting item 0 only posts kMsgLanguageChanged with wParam 0 to the owner; the window's own
    // texts do not change yet.
    combo->SelectItem(0);
    toolkit::UiQueue().DispatchPending();
    EXPECT_TRUE(mainWindow.Got(kMsgLanguageChanged, 0));
    // The test plays the main window's part: it loads the Chinese file and posts the message back.
    // The status line is then rebuilt in Chinese with the same date.
    toolkit::Language().Load(VIREMO_SOURCE_DIR "/resources/skin/lan_cn.lang");
    window->PostMessage({kMsgLanguageChanged, 0, 0});
    toolkit::UiQueue().DispatchPending();
    EXPECT_EQ(StatusLine(*window), "已是最新版本。上次检查时间：2024-3-9");
}

TEST_F(SetWndTest, ClosingDuringAStalledCheckDoesNotWaitForIt) {
    // The stall case's request does not end during the test, so the window is still checking when
    // it is closed.
    auto window = Open("stall");
    ASSERT_TRUE(window->IsChecking());
    std::this_thread::sleep_for(200ms);  // the first request is under way
    const auto start = std::chrono::steady_clock::now();
    // RequestClose must return well within 500 ms and stop the check. The status stays Checking
    // because no result ever arrived.
    EXPECT_TRUE(window->RequestClose());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_FALSE(window->IsChecking());
    EXPECT_EQ(window->GetStatus(), WindowStatus::Checking);
}

// Items waiting for an update keep the window open only while an updater
// reports; without one they would hold it for ever.
TEST_F(SetWndTest, AnItemBeingUpdatedHoldsTheWindowOnlyWhileItsUpdaterReports) {
    // ffff and 99999 exceed every installed version in either base, so every row offers an update.
    service.answer("setwnd-update", R"({"name":"x","version":"ffff","version_name":"99999"})");
    FakeClock clock;
    auto window = Open("setwnd-update", clock);
    ASSERT_TRUE(Finish(*window));
    // Item 1 is unchecked, so after OK it keeps kNewerVersion but its check box is disabled, while
    // item 0 waits for its download.
    window->Item(1)->SetChecked(false);
    Click(*window, "update_fw_and_ap");
    Click(*window, "update_OK_btn");
    EXPECT_EQ(window->Item(0)->GetStatus(), item_status::kWaitingForDownload);
    EXPECT_EQ(window->Item(1)->GetStatus(), item_status::kNewerVersion);
    EXPECT_FALSE(window->Item(1)->IsCheckEnabled());

    // This progress message moves the waiting item to kDownloading. While the updater reports,
    // both RequestClose and kMsgClose leave the window open.
    toolkit::Message progress{Registered().updateProgress, 4, 42};
    window->DispatchMessage(progress);
    EXPECT_EQ(window->Item(0)->GetStatus(), item_status::kDownloading);
    EXPECT_FALSE(window->RequestClose());
    toolkit::Message close{toolkit::kMsgClose, 0, 0};
    window->DispatchMessage(close);
    EXPECT_TRUE(window->IsCreated());

    // With no further progress for kUpdaterSilence, the waiting item no longer holds the window,
    // and it may close.
    clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(CSetWnd::kUpdaterSilence));
    EXPECT_TRUE(window->RequestClose());
}

TEST_F(SetWndTest, AFinishedUpdateMakesItsNewVersionTheInstalledOne) {
    service.answer("setwnd-done", R"({"name":"x","version":"0104","version_name":"1"})");
    auto window = Open("setwnd-done");
    ASSERT_TRUE(Finish(*window));
    // The mouse's firmware and the application are older; only the mouse is
    // chosen.
    window->Item(3)->SetChecked(false);
    Click(*window, "update_fw_and_ap");
    Click(*window, "update_OK_btn");
    EXPECT_FALSE(window->Item(3)->IsCheckEnabled());
    // A progress message with wParam 1 ends the update, and the first row's new version becomes
    // its installed one.
    toolkit::Message finished{Registered().updateProgress, 1, 0};
    window->DispatchMessage(finished);
    EXPECT_EQ(window->Item(0)->GetInstalledVersion(), "V0104");
    EXPECT_EQ(window->Item(0)->GetNewVersion(), "");
    EXPECT_EQ(window->Item(0)->GetStatus(), item_status::kUpToDate);
    // The application can be chosen again.
    EXPECT_TRUE(window->Item(3)->IsCheckEnabled());
    // Item 3 was not updated and still has a newer version, so the window stays UpdatesAvailable.
    EXPECT_EQ(window->GetStatus(), WindowStatus::UpdatesAvailable);
}

}  // namespace
}  // namespace viremo::ui
