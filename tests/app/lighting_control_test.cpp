// Lighting control and game lighting with other programs, over a session bus
// of the test's own.
#include <chrono>
#include <mutex>

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "emulator/command_codes.h"
#include "platform/sdbus_message_bus.h"
#include "private_session_bus.h"
#include "toolkit/button.h"
#include "toolkit/control.h"
#include "toolkit/language.h"
#include "toolkit/paint_manager.h"
#include "ui/controls/program_controls.h"
#include "ui/controls/stand_in_control.h"
#include "ui/main_window/device_option.h"
#include "ui/main_window/message_backlog.h"
#include "ui/pages/device_page.h"

namespace viremo::app::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kAnnouncement = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
constexpr std::string_view kRequest = "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}";

// What another program on the bus hears: the names and lParams (every
// message here has wParam 1).
using Heard = std::vector<std::pair<std::string, int64_t>>;
struct Inbox {
    void Put(const platform::RegisteredMessage& message) {
        std::lock_guard lock(mutex);
        if (message.wParam == 1) heard.emplace_back(message.name, message.lParam);
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return heard.size();
    }
    Heard Taken() {
        std::lock_guard lock(mutex);
        return std::exchange(heard, {});
    }
    std::mutex mutex;
    Heard heard;
};

class LightingControlTest : public toolkit::qt::testing::QtHostTest {
protected:
    void SetUp() override {
        QtHostTest::SetUp();
        if (!daemon.running()) GTEST_SKIP() << "dbus-daemon is not installed";
        toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
        ui::RegisterProgramControls();
        ui::RegisterControlStandIns();
        ASSERT_TRUE(appBus.Open(true, daemon.address()));
        ASSERT_TRUE(other.Open(false, daemon.address()));
        other.OnMessage([this](const platform::RegisteredMessage& m) { inbox.Put(m); });
        demo.emplace(emulator::plugDemoSet(bus));
        toolkit::Language().Load(VIREMO_SOURCE_DIR "/resources/skin/lan_cn.lang");
        window = std::make_unique<ui::CMainWnd>(bus, &appBus);
        ASSERT_TRUE(window->Build());
        ASSERT_TRUE(RunUntil([&] { return window->IsFirstPassDone() && window->VisibleTabCount() == 4; }, 5000));
    }
    void TearDown() override {
        window.reset();
        toolkit::Language().Clear();
        QtHostTest::TearDown();
    }
    std::string StatusText() {
        auto* status = window->GetPaintManager().FindControl("control_light_status");
        return status ? status->GetDisplayText() : "(none)";
    }
    // Waits until the bus has carried what was sent and the window handled it.
    bool Settle(const std::function<bool()>& done) { return RunUntil(done, 3000); }

    viremo::testing::PrivateSessionBus daemon;
    platform::SdBusMessageBus appBus, other;
    Inbox inbox;
    hid::EmulatedBus bus;
    std::optional<emulator::DemoSet> demo;
    std::unique_ptr<ui::CMainWnd> window;
};

// The request reaches the mouse, the pad and the keyboard; the headset keeps
// its lights.
TEST_F(LightingControlTest, AnotherProgramStopsAndResumesLightingControl) {
    const auto controlled = [&](int i) { return window->Tab(i)->GetDevice()->Driver().HasLightingControl(); };
    const auto isHeadset = [&](int i) {
        return window->Tab(i)->GetDevice()->Driver().GetKindIndex() == devices::kKindHeadset;
    };
    EXPECT_TRUE(window->HasLightingControl());
    ASSERT_TRUE(other.Broadcast({std::string(kRequest), 1, 0}));
    ASSERT_TRUE(Settle([&] { return !window->HasLightingControl(); }));
    EXPECT_EQ(StatusText(), "不控制灯光");
    for (int i = 0; i < window->TabCount(); ++i) EXPECT_EQ(controlled(i), isHeadset(i)) << i;

    ASSERT_TRUE(other.Broadcast({std::string(kRequest), 1, 1}));
    ASSERT_TRUE(Settle([&] { return window->HasLightingControl(); }));
    EXPECT_EQ(StatusText(), "控制灯光");
    for (int i = 0; i < window->TabCount(); ++i) EXPECT_TRUE(controlled(i)) << i;
}

// Only lParam 0 and 1 are requests: a 2 (or a wParam other than 1) leaves
// the flag alone and is not applied again, so the keyboard is not asked to
// hand its lights over once more.
TEST_F(LightingControlTest, RequestsOtherThanStopAndResumeAreIgnored) {
    auto& keyboard = *demo->keyboardUsb.commandInterface();
    keyboard.clearLog();
    ASSERT_TRUE(other.Broadcast({std::string(kRequest), 1, 2}));
    ASSERT_TRUE(other.Broadcast({std::string(kRequest), 2, 0}));
    ASSERT_TRUE(other.Broadcast({std::string(kRequest), 1, 0}));
    ASSERT_TRUE(Settle([&] { return !window->HasLightingControl(); }));
    for (const auto& report : keyboard.receivedReports())
        EXPECT_NE(report[3], emulator::command::TakeLightControl);
}

TEST_F(LightingControlTest, AGameEventSwitchesTheDeviceShown) {
    ui::CDevicePage* shown = window->CurrentDevice();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(other.Broadcast({"Game_Start", 0, 3}));
    ASSERT_TRUE(Settle([&] { return shown->Driver().GetLightingState().mode == 3; }));
}

TEST_F(LightingControlTest, TheUsersTogglesAreAnnouncedAndOwnSignalsAreIgnored) {
    ASSERT_TRUE(Settle([&] { return inbox.Count() == 1; }));  // the announcement at start
    EXPECT_EQ(inbox.Taken(), (Heard{{std::string(kAnnouncement), 1}}));

    // A stop request of the window's own does not come back to it.
    ASSERT_TRUE(appBus.Broadcast({std::string(kRequest), 1, 0}));
    toolkit::TNotifyUI click;
    click.sType = "click";
    click.pSender = window->GetPaintManager().FindControl("control_light_status");
    ASSERT_NE(click.pSender, nullptr);
    window->Notify(click);
    EXPECT_FALSE(window->HasLightingControl());
    EXPECT_EQ(StatusText(), "不控制灯光");
    // In English too the button says which state it is in, and its tip
    // what a click does; a pressed look marks the lights as taken.
    toolkit::Language().Load(VIREMO_SOURCE_DIR "/resources/skin/lan_en.lang");
    const auto* button = dynamic_cast<toolkit::CButtonUI*>(click.pSender);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(StatusText(), "Lighting control: off");
    EXPECT_EQ(button->GetDisplayToolTip(),
              "Other programs may set the lights of your devices. Click to take them back.");
    const toolkit::Color flat = button->GetBkColor();
    window->Notify(click);
    EXPECT_EQ(StatusText(), "Lighting control: on");
    EXPECT_EQ(button->GetDisplayToolTip(),
              "VIREMO sets the lights of your devices. Click to leave them to other programs.");
    EXPECT_NE(button->GetBkColor(), flat);
    toolkit::Language().Load(VIREMO_SOURCE_DIR "/resources/skin/lan_cn.lang");
    EXPECT_EQ(StatusText(), "控制灯光");

    ASSERT_TRUE(Settle([&] { return inbox.Count() == 3; }));
    EXPECT_EQ(inbox.Taken(), (Heard{{std::string(kRequest), 0},
                                    {std::string(kAnnouncement), 0},
                                    {std::string(kAnnouncement), 1}}));
    RunUntil([] { return false; }, 200);
    EXPECT_TRUE(window->HasLightingControl());
}

// Anyone on the session bus may send Message signals as fast as the bus
// carries them; while the window is busy only a bounded number wait for it,
// and it still hears messages afterwards.
TEST_F(LightingControlTest, AFloodOfMessagesWaitsInBoundedNumbers) {
    sd_bus* flooder = nullptr;
    ASSERT_GE(sd_bus_new(&flooder), 0);
    ASSERT_GE(sd_bus_set_address(flooder, daemon.address().c_str()), 0);
    ASSERT_GE(sd_bus_set_bus_client(flooder, 1), 0);
    ASSERT_GE(sd_bus_start(flooder), 0);
    constexpr int kSent = 5000;
    for (int i = 0; i < kSent; ++i)
        ASSERT_GE(sd_bus_emit_signal(flooder, std::string(platform::kBusObjectPath).c_str(),
                                     std::string(platform::kBusInterface).c_str(), "Message", "sxx",
                                     std::string(kRequest).c_str(), int64_t{0}, int64_t{0}),
                  0);
    // The program reads its bus in order: once this call is answered, every
    // signal before it has been taken off the bus.
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    ASSERT_GE(sd_bus_call_method(flooder, std::string(platform::kBusName).c_str(),
                                 std::string(platform::kBusObjectPath).c_str(),
                                 std::string(platform::kBusInterface).c_str(), "QueryDeviceTable", &error, &reply, ""),
              0)
        << (error.message ? error.message : "");
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    sd_bus_unref(flooder);

    const size_t waiting = toolkit::UiQueue().DispatchPending();
    EXPECT_GE(waiting, size_t{ui::MessageBacklog::kMaxWaiting});
    EXPECT_LT(waiting, size_t{ui::MessageBacklog::kMaxWaiting} + 100);

    ASSERT_TRUE(other.Broadcast({std::string(kRequest), 1, 0}));
    ASSERT_TRUE(Settle([&] { return !window->HasLightingControl(); }));
}

}  // namespace
}  // namespace viremo::app::testing
