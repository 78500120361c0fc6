/*
 * Tests the main window against the emulated demo set of four devices through the MainWindowTest
 * fixture, which has already built and shown the window. Each test drives the window either by
 * plugging and unplugging emulated products on the bus, or by passing messages straight to
 * HandleMessage. RunUntil pumps events until its condition holds or its time limit runs out. Tests
 * that swap in a fake desktop with SetWindowChrome set it back to nullptr before they end, because
 * the fake lives on the test's stack.
 */
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "devices/protocol/result_code.h"
#include "emulator/products.h"
#include "toolkit/label.h"
#include "toolkit/progress.h"
#include "ui/main_window/device_option.h"
#include "ui/main_window/device_connection.h"
#include "ui/pages/device_page.h"
#include "ui/pages/keyboard_page.h"
#include "ui/pages/mp_device_power.h"
#include "toolkit/language.h"
#include "ui/main_window/program_messages.h"
#include "ui/main_window/window_chrome.h"

namespace viremo::app::testing {
namespace {

using devices::kKindHeadset;
using devices::kKindKeyboard;
using devices::kKindMouse;
using devices::kKindMousePad;

// The set-up has already seen the four tabs of the demo set come up.
TEST_F(MainWindowTest, TheDemoSetGivesOneTabPerDeviceWithItsPageKind) {
    EXPECT_EQ(window->TabCount(), 4);
    EXPECT_TRUE(window->IsShown());
    // The no-device notice stays hidden while any device tab is shown; the unplug-everything test
    // below checks the opposite case.
    EXPECT_FALSE(window->GetPaintManager().FindControl("No_device_Link")->IsVisible());
    // Each page is of the kind its model says: tab, device and name agree.
    const std::pair<int, int> modelOfKind[] = {{kKindMouse, 2}, {kKindKeyboard, 1}, {kKindMousePad, 3}, {kKindHeadset, 7}};
    for (auto [kind, model] : modelOfKind) {
        ASSERT_NE(TabOfKind(kind), nullptr) << kind;
        EXPECT_EQ(TabOfKind(kind)->GetModelId(), model);
        // DeviceConnection wraps a page's device so its link state can be queried.
        EXPECT_TRUE(ui::DeviceConnection(*TabOfKind(kind)->GetDevice()).IsOpen());
    }
    // The demo mouse starts on its receiver; the cable test below depends on this.
    EXPECT_TRUE(TabOfKind(kKindMouse)->GetDevice()->Driver().IsOnReceiver());
    // The mouse row's kind code is the keyboard's model id: the page still
    // follows the model.
    EXPECT_NE(dynamic_cast<ui::CKeyboardDevicePage*>(TabOfKind(kKindKeyboard)->GetDevice()), nullptr);
    EXPECT_EQ(dynamic_cast<ui::CKeyboardDevicePage*>(TabOfKind(kKindMouse)->GetDevice()), nullptr);
}

TEST_F(MainWindowTest, UnpluggingTheShownDeviceLeavesItsPageAndPluggingBringsItBack) {
    // The mouse is selected first so the unplug removes the page currently shown, which forces the
    // selection to move.
    ASSERT_TRUE(window->SelectKind(kKindMouse));
    ASSERT_EQ(CurrentKind(), kKindMouse);
    demo->mouseReceiverUsb.unplug(bus);
    // Discovery notices the unplug asynchronously, so the test polls instead of checking at once.
    ASSERT_TRUE(RunUntil([&] { return window->VisibleTabCount() == 3; }, 5000));
    EXPECT_FALSE(TabOfKind(kKindMouse)->IsVisibleFlag());
    EXPECT_NE(CurrentKind(), kKindMouse);
    // A value of -1 would mean nothing is selected; three tabs remain visible, so one of them must
    // be chosen.
    EXPECT_NE(CurrentKind(), -1);

    ASSERT_TRUE(demo->mouseReceiverUsb.plug(bus));
    ASSERT_TRUE(RunUntil([&] { return window->VisibleTabCount() == 4; }, 5000));
    EXPECT_TRUE(TabOfKind(kKindMouse)->IsVisibleFlag());
    // TabCount counts hidden tabs as well, so a count of 4 shows the old page was reused.
    EXPECT_EQ(window->TabCount(), 4);  // the page was kept, not made again
}

TEST_F(MainWindowTest, TheMouseCableWinsOverItsReceiverAndHandsBackWhenPulled) {
    // A single connection object is queried throughout, so the test follows the same page across
    // the plug and the unplug.
    ui::DeviceConnection mouse(*TabOfKind(kKindMouse)->GetDevice());
    const auto cable = emulator::mouseOnCable(demo->mouse);
    ASSERT_TRUE(cable.plug(bus));
    // Once the cable is plugged, the same mouse leaves its receiver link.
    ASSERT_TRUE(RunUntil([&] { return !mouse.IsOnReceiver(); }, 5000));
    EXPECT_TRUE(mouse.IsOpen());
    EXPECT_TRUE(TabOfKind(kKindMouse)->IsVisibleFlag());

    cable.unplug(bus);
    ASSERT_TRUE(RunUntil([&] { return mouse.IsOnReceiver(); }, 5000));
    EXPECT_TRUE(mouse.IsOpen());
    EXPECT_TRUE(TabOfKind(kKindMouse)->IsVisibleFlag());  // the tab never went
    // No tab was hidden while the mouse moved between links.
    EXPECT_EQ(window->VisibleTabCount(), 4);
}

TEST_F(MainWindowTest, UnpluggingEverythingShowsTheNoDeviceNotice) {
    // Every emulated product is unplugged, so no device remains for any tab.
    for (const auto* product : demo->products()) product->unplug(bus);
    ASSERT_TRUE(RunUntil([&] { return window->VisibleTabCount() == 0; }, 5000));
    EXPECT_TRUE(window->GetPaintManager().FindControl("No_device_Link")->IsVisible());
}

TEST_F(MainWindowTest, ABatteryReportOf37PercentShowsTheRingAt63) {
    ASSERT_TRUE(window->SelectKind(kKindMouse));
    auto& pm = window->GetPaintManager();
    auto* display = dynamic_cast<ui::CMpDevicePowerUI*>(pm.FindControl("device_power_Layout")->GetParent());
    ASSERT_NE(display, nullptr);
    // The battery percentage sits at index 4. The ring shows the remainder, 100 - 37 = 63, while
    // the text shows 37 itself.
    const uint8_t report[] = {0, 1, 0, 0, 37, 0};
    display->ShowPowerReport(report);
    auto* ring = dynamic_cast<toolkit::CProgressUI*>(pm.FindControl("device_Power_progress"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetValue(), 63);
    EXPECT_EQ(pm.FindControl("device_power_value")->GetText(), "37%");
}

// The demo mouse reports a full battery in its status block (byte 4, 0x64):
// the tab's first poll after the start shows it.
TEST_F(MainWindowTest, TheMousesBatteryIsShownAfterItsStart) {
    ASSERT_TRUE(window->SelectKind(kKindMouse));
    auto& pm = window->GetPaintManager();
    // The text is printed on failure so that a wrong percentage is visible.
    EXPECT_TRUE(RunUntil([&] { return pm.FindControl("device_power_value")->GetText() == "100%"; }, 2000))
        << pm.FindControl("device_power_value")->GetText();
}

// Messages from outside the window with indexes out of range are ignored.
TEST_F(MainWindowTest, HotPlugAndLinkMessagesCheckTheirIndexes) {
    for (unsigned message : {devices::kMsgInterfaceFound, devices::kMsgInterfaceLost, ui::kMsgLinkState}) {
        // With four tabs the valid indexes are 0 to 3. Index 4 is one past the end, 11 is well
        // beyond it, and uintptr_t(-1) wraps to the largest value.
        for (std::uintptr_t index : {std::uintptr_t(11), std::uintptr_t(4), std::uintptr_t(-1)}) {
            toolkit::Message msg{message, index, 0};
            window->HandleMessage(msg);
        }
    }
    // No tab was hidden, so every out-of-range message was dropped.
    EXPECT_EQ(window->VisibleTabCount(), 4);
}

// The tab reports a lost link while it is still shown; the handler hides it
// and moves the selection to another device.
TEST_F(MainWindowTest, ALostLinkHidesTheTabAndALinkBackShowsIt) {
    ASSERT_TRUE(window->SelectKind(kKindMouse));
    // The tab index is carried in wParam, and lParam is 0 for a lost link and 1 for a restored
    // one.
    const int mouseTab = TabIndexOfKind(kKindMouse);
    toolkit::Message lost{ui::kMsgLinkState, static_cast<std::uintptr_t>(mouseTab), 0};
    window->HandleMessage(lost);
    EXPECT_FALSE(TabOfKind(kKindMouse)->IsVisibleFlag());
    EXPECT_NE(CurrentKind(), kKindMouse);
    EXPECT_NE(CurrentKind(), -1);

    toolkit::Message back{ui::kMsgLinkState, static_cast<std::uintptr_t>(mouseTab), 1};
    window->HandleMessage(back);
    EXPECT_TRUE(TabOfKind(kKindMouse)->IsVisibleFlag());
}

// While the session sleeps nothing is lost: discovery waits, and catches up
// on resume.
TEST_F(MainWindowTest, DevicesUnpluggedDuringASuspendAreNoticedOnResume) {
    toolkit::Message suspend{ui::kMsgPowerBroadcast, ui::kPowerSuspend, 0};
    window->HandleMessage(suspend);
    // A condition that is always false makes RunUntil simply pump events for the whole time limit,
    // giving discovery a chance to run if it wrongly would.
    RunUntil([] { return false; }, 150);
    demo->mousePadUsb.unplug(bus);
    RunUntil([] { return false; }, 300);
    // The tab is still visible because discovery waits while the session is suspended.
    EXPECT_TRUE(TabOfKind(kKindMousePad)->IsVisibleFlag());

    toolkit::Message resume{ui::kMsgPowerBroadcast, ui::kPowerResume, 0};
    window->HandleMessage(resume);
    // The resume message lets discovery catch up on the unplug it missed.
    ASSERT_TRUE(RunUntil([&] { return !TabOfKind(kKindMousePad)->IsVisibleFlag(); }, 5000));
    EXPECT_EQ(window->VisibleTabCount(), 3);
}

TEST_F(MainWindowTest, ShutdownStopsDiscoveryPromptly) {
    const auto before = std::chrono::steady_clock::now();
    window->Shutdown();
    // Shutdown must return within 300 ms, and it must close the device connections as well.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    EXPECT_FALSE(ui::DeviceConnection(*TabOfKind(kKindKeyboard)->GetDevice()).IsOpen());
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// A monitor of a given size, for the window's choice of scale.
class MonitorOfSize : public ui::IWindowChrome {
public:
    // Only the monitor size is faked; Restore really shows the window, and the other actions do
    // nothing.
    explicit MonitorOfSize(toolkit::Rect monitor) : m_monitor(monitor) {}
    void Minimize(toolkit::CWindowWnd&) override {}
    void Restore(toolkit::CWindowWnd& window) override { window.ShowWindow(true, true); }
    void Raise(toolkit::CWindowWnd&) override {}
    bool IsMinimized(toolkit::CWindowWnd&) override { return false; }
    toolkit::Rect MonitorRect(toolkit::CWindowWnd&) override { return m_monitor; }
    std::optional<toolkit::Point> CursorPosition() override { return std::nullopt; }
    // The primary screen size is the monitor's own size, so the display-change test sees 2560 x
    // 1440.
    std::optional<toolkit::Size> PrimaryScreenSize() override { return toolkit::Size{m_monitor.Width(), m_monitor.Height()}; }

private:
    toolkit::Rect m_monitor;
};

// The mouse's settings carry the primary screen's size, taken again when the
// display changes: 2560 x 1440 is 00 0A A0 05 at bytes 60-63.
TEST_F(MainWindowTest, TheMouseIsToldThePrimaryScreensSize) {
    MonitorOfSize monitor({0, 0, 2560, 1440});
    // This is a global hook; resetting it to nullptr before the test ends keeps later code from
    // reaching the local monitor once it is gone.
    ui::SetWindowChrome(&monitor);
    toolkit::Message changed{ui::kMsgDisplayChange, 0, 0};
    window->HandleMessage(changed);
    ui::SetWindowChrome(nullptr);
    // Slot 0's settings record is written out, so the emulated mouse's block holds what the window
    // passed on.
    ASSERT_EQ(TabOfKind(kKindMouse)->GetDevice()->Driver().WriteSettingsRecord(0, 0).code(), devices::kSuccess);
    const std::vector<uint8_t> block = demo->mouseHandle->settingsBytes(0);
    ASSERT_EQ(block.size(), 66u);
    // Width comes before height, each low byte first: 2560 is 0x0A00, giving 00 0A, and 1440 is
    // 0x05A0, giving A0 05.
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 60, block.begin() + 64), (std::vector<uint8_t>{0x00, 0x0A, 0xA0, 0x05}));
}

TEST_F(MainWindowTest, TheScaleFollowsTheMonitor) {
    struct Case {
        int width, height, dpi;
    };
    // The cases show that 144 DPI needs both a width above 1500 and a height above 960. 1501 x 961
    // gets 144, while 1500 x 1080 and 1920 x 960 fall back to 96.
    for (const Case c : {Case{1920, 1080, 144}, Case{1501, 961, 144}, Case{1500, 1080, 96}, Case{1920, 960, 96},
                         Case{1280, 800, 96}}) {
        MonitorOfSize monitor({0, 0, c.width, c.height});
        ui::SetWindowChrome(&monitor);
        // The timer message is delivered directly, so the scale check runs at once instead of
        // waiting for the timer to fire.
        toolkit::Message fit{toolkit::kMsgTimer, 1011, 0};
        window->HandleMessage(fit);
        EXPECT_EQ(window->GetDpi(), c.dpi) << c.width << "x" << c.height;
        ui::SetWindowChrome(nullptr);
    }
    // The paint manager's scale stays at 1.0 whatever DPI the window reports.
    EXPECT_DOUBLE_EQ(window->GetPaintManager().GetDPIScale(), 1.0);
}

// A desktop whose window can be minimised.
class MinimisableChrome : public MonitorOfSize {
public:
    MinimisableChrome() : MonitorOfSize({0, 0, 1920, 1080}) {}
    // The test sets this flag to decide what the window sees when it asks whether it is minimised.
    bool IsMinimized(toolkit::CWindowWnd&) override { return minimised; }
    bool minimised = false;
};

// The pages' effects step while the window is on the screen, whether it has
// the focus or not, and stop while it is minimised or hidden.
TEST_F(MainWindowTest, ThePagesCountAsShownWhileTheWindowIsOnTheScreenFocusedOrNot) {
    MinimisableChrome chrome;
    ui::SetWindowChrome(&chrome);
    // True only when all four pages' drivers agree with the expected shown state.
    const auto shownEverywhere = [&](bool shown) {
        for (int kind : {kKindMouse, kKindKeyboard, kKindMousePad, kKindHeadset})
            if (TabOfKind(kind)->GetDevice()->Driver().IsWindowShown() != shown) return false;
        return true;
    };
    const auto send = [&](unsigned id, std::uintptr_t wParam) {
        toolkit::Message msg{id, wParam, 0};
        window->HandleMessage(msg);
    };
    send(toolkit::kMsgActivate, 1);
    EXPECT_TRUE(shownEverywhere(true));
    send(toolkit::kMsgActivate, 0);  // another window took the focus
    EXPECT_TRUE(shownEverywhere(true));
    chrome.minimised = true;
    // The flag is set before the size message, since the window can ask the chrome whether it is
    // minimised.
    send(toolkit::kMsgSize, toolkit::kSizeMinimized);
    EXPECT_TRUE(shownEverywhere(false));
    chrome.minimised = false;
    send(toolkit::kMsgSize, toolkit::kSizeRestored);
    EXPECT_TRUE(shownEverywhere(true));
    // The window is really hidden first, then told, so that any check it makes of its own
    // visibility agrees with the message.
    window->ShowWindow(false, false);
    send(toolkit::kMsgShowWindow, 0);
    EXPECT_TRUE(shownEverywhere(false));
    window->ShowWindow(true, false);
    send(toolkit::kMsgShowWindow, 1);
    EXPECT_TRUE(shownEverywhere(true));
    ui::SetWindowChrome(nullptr);
}

TEST_F(MainWindowTest, ALanguageChangeReplacesTheWindowsTexts) {
    // The callback loads a one-entry text table: language 1 gets the Chinese text, and any other
    // language gets "OK".
    window->SetLanguageSwitch([](int language) {
        toolkit::Language().LoadText(language == 1 ? "ok_text=确定" : "ok_text=OK");
        return true;
    });
    auto* ok = window->GetPaintManager().FindControl("nodevice_ok_btn");
    toolkit::Message chinese{ui::kMsgLanguageChanged, 1, 0};
    window->HandleMessage(chinese);
    EXPECT_EQ(ok->GetDisplayText(), "确定");
    toolkit::Message english{ui::kMsgLanguageChanged, 0, 0};
    window->HandleMessage(english);
    EXPECT_EQ(ok->GetDisplayText(), "OK");
    // The loaded texts are cleared so that no later test sees this table.
    toolkit::Language().Clear();
}

}  // namespace
}  // namespace viremo::app::testing
