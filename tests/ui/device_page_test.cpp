/*
 * Tests the page that joins a USB device driver to the key and light buttons of a device picture:
 * Initialise binds numbered buttons by name, light frames from the lighting scheduler reach the
 * picture, SelectFunctionPage picks tabs by page type and model, and battery state reaches a power
 * display and the main window. The page holds the driver through a shared_ptr and becomes its
 * power display, which its destruction clears. Picture and battery updates travel through the UI
 * queue, so each check of them follows DispatchPending.
 */
#include "ui/pages/device_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "devices/lighting/lighting_scheduler.h"
#include "devices/device_tables.h"
#include "devices/interface_probe.h"
#include "devices/protocol/result_code.h"
#include "emulator/demo_set.h"
#include "hid/emulated_bus.h"
#include "platform/clock.h"
#include "scripted_firmware.h"
#include "toolkit/message_queue.h"
#include "toolkit/tab_layout.h"
#include "toolkit/vertical_layout.h"
#include "ui/pages/light_button.h"

namespace viremo::ui {
namespace {

using devices::CVendrakeUSBDevice;
using devices::ConnectionMode;
using devices::InterfaceRecord;
using devices::LightColour;

// A key of the device picture as the page's skin would hold it.
class FakeKeyButton : public toolkit::CControlUI, public ILightButton {
public:
    // Records the last SetLight; level -1 means the page never lit this button.
    explicit FakeKeyButton(std::string name) { SetName(std::move(name)); }
    std::string_view GetClass() const override { return "DeviceKeyButton"; }
    bool SetLight(toolkit::Color colour, int level, bool shown) override {
        this->colour = colour;
        this->level = level;
        this->shown = shown;
        return true;
    }
    toolkit::Color colour = 0;
    int level = -1;
    bool shown = false;
};

class FakePowerDisplay : public devices::IPowerDisplay {
public:
    // Keeps only whether the power layout is shown; reports are ignored.
    void ShowPowerLayout(bool shown) override { layoutShown = shown; }
    void ShowPowerReport(std::span<const uint8_t>) override {}
    bool layoutShown = false;
};

class DevicePageTest : public ::testing::Test {
protected:
    // The parent takes ownership; the returned pointer stays usable while the page lives.
    FakeKeyButton* addButton(toolkit::CContainerUI& parent, std::string name) {
        return parent.Add(std::make_unique<FakeKeyButton>(std::move(name)));
    }
    void openCable(uint16_t modelId) {
        InterfaceRecord identity;
        identity.modelId = modelId;
        device.SetIdentity(identity);
        ASSERT_TRUE(device.Channel().Attach(ConnectionMode::Cable, scripted.path));
        device.Channel().SetConnectionMode(ConnectionMode::Cable);
    }

    // Members are built in declaration order: the scripted device before the driver made on its
    // bus, the driver before the page that takes it.
    test_support::ScriptedDevice scripted;
    std::shared_ptr<CVendrakeUSBDevice> driver = std::make_shared<CVendrakeUSBDevice>(scripted.bus);
    CVendrakeUSBDevice& device = *driver;
    CDevicePage page{driver};
};

TEST_F(DevicePageTest, WithoutASkinTheKeyAndLightListsAreEmpty) {
    addButton(page, "key_0");
    device.SetKeyCount(170);
    device.SetLightCount(170);
    // No skin has been set, so Initialise binds nothing even though key_0 exists.
    page.Initialise();
    EXPECT_EQ(page.KeyButton(0), nullptr);
    EXPECT_EQ(page.LightButton(0), nullptr);
}

TEST_F(DevicePageTest, InitialiseBindsTheNumberedButtonsAndPaintsTheLightsWhite) {
    auto* panel = page.Add(std::make_unique<toolkit::CVerticalLayoutUI>());
    panel->SetName("SelectPanel");
    FakeKeyButton* key1 = addButton(*panel, "key_1");
    FakeKeyButton* light0 = addButton(*panel, "light_0");
    FakeKeyButton* light2 = addButton(*panel, "light_2");
    FakeKeyButton* preview = addButton(*panel, "light_0_1");  // another family
    addButton(*panel, "key_7");                               // beyond the key count
    addButton(*panel, "key_x");
    // With a skin set the numbered buttons are bound; key_x has no number and so belongs to no
    // family.
    page.SetDeviceSkin("XML\\DeviceXml\\mousedevice.xml");
    device.SetKeyCount(2);
    device.SetLightCount(3);
    page.Initialise();

    EXPECT_EQ(page.GetSelectPanel(), panel);
    // Only numbers present in the picture and within the counts are bound, so key 0 and light 1
    // stay null.
    EXPECT_EQ(page.KeyButton(0), nullptr);
    EXPECT_EQ(page.KeyButton(1), key1);
    EXPECT_EQ(page.KeyButton(7), nullptr);
    EXPECT_EQ(page.LightButton(0), light0);
    EXPECT_EQ(page.LightButton(1), nullptr);
    EXPECT_EQ(page.LightButton(2), light2);
    // Initialise paints each bound light white at full level 255; a key and a button of another
    // family are not lit and keep level -1.
    EXPECT_EQ(light2->colour, 0xFFFFFFFFu);
    EXPECT_EQ(light2->level, 255);
    EXPECT_EQ(preview->level, -1);
    EXPECT_EQ(key1->level, -1);
}

TEST_F(DevicePageTest, OnTheReceiverOnlyThePictureShowsTheFrame) {
    auto* panel = page.Add(std::make_unique<toolkit::CVerticalLayoutUI>());
    FakeKeyButton* light0 = addButton(*panel, "light_0");
    page.SetDeviceSkin("XML\\DeviceXml\\mousedevice.xml");
    device.SetLightCount(1);
    page.Initialise();
    // A receiver model; with the window shown, the scheduler's pass writes nothing to the
    // firmware, yet the picture takes 0x12, 0x34, 0x56 as 0xFF123456 at level 99.
    openCable(devices::kModelMouseReceiver);
    device.SetOnReceiver(true);
    device.SetLightingControl(true);
    device.SetLightColour(0, {0x12, 0x34, 0x56, 99});
    device.SetWindowShown(true);  // the picture is looked at
    devices::LightingScheduler scheduler;
    scheduler.Add(device);
    scheduler.RunDue();
    scheduler.Remove(device);
    toolkit::UiQueue().DispatchPending();
    EXPECT_TRUE(scripted.firmware->received().empty());
    EXPECT_EQ(light0->colour, 0xFF123456u);
    EXPECT_EQ(light0->level, 99);
}

// On the cable the frames go on while the picture is out of sight (the
// window hidden, or another device's page shown); the picture follows once
// it is back.
TEST_F(DevicePageTest, APictureOutOfSightIsPaintedWhenItComesBack) {
    auto* panel = page.Add(std::make_unique<toolkit::CVerticalLayoutUI>());
    FakeKeyButton* light0 = addButton(*panel, "light_0");
    page.SetDeviceSkin("XML\\DeviceXml\\mousedevice.xml");
    device.SetLightCount(1);
    page.Initialise();
    openCable(devices::kModelWiredMouse);
    device.SetLightingControl(true);
    device.SetLightColour(0, {0x12, 0x34, 0x56, 99});
    // The fake clock steps time by kPictureFollowPeriod so the picture's next update falls due on
    // the following run.
    FakeClock clock;
    devices::LightingScheduler scheduler{clock};
    scheduler.Add(device);
    scheduler.RunDue();
    toolkit::UiQueue().DispatchPending();
    EXPECT_FALSE(scripted.firmware->received().empty()) << "the frame went";
    EXPECT_EQ(light0->colour, 0xFFFFFFFFu) << "the picture is left while hidden";

    device.SetWindowShown(true);
    scheduler.RunDue();
    toolkit::UiQueue().DispatchPending();
    EXPECT_EQ(light0->colour, 0xFF123456u);
    EXPECT_EQ(light0->level, 99);

    // A run while the page is hidden leaves the old colour, and showing the page again does not
    // repaint it; only the next period's run paints 0x654321.
    page.SetVisible(false);
    device.SetLightColour(0, {0x65, 0x43, 0x21, 88});
    clock.advance(devices::kPictureFollowPeriod);
    scheduler.RunDue();
    toolkit::UiQueue().DispatchPending();
    page.SetVisible(true);
    EXPECT_EQ(light0->colour, 0xFF123456u) << "the page was not on show";
    clock.advance(devices::kPictureFollowPeriod);
    scheduler.RunDue();
    scheduler.Remove(device);
    toolkit::UiQueue().DispatchPending();
    EXPECT_EQ(light0->colour, 0xFF654321u);
}

TEST_F(DevicePageTest, SelectFunctionPageShowsThePagesOfTheType) {
    auto* functions = page.Add(std::make_unique<toolkit::CTabLayoutUI>());
    functions->SetName("device_function_switch");
    auto* keys = functions->Add(std::make_unique<toolkit::CTabLayoutUI>());
    keys->SetName("device_key_function_switch");
    // Fills the tabs so indices up to 3 in the outer layout and 2 in the inner one exist; the key
    // tab is the outer one's page 0.
    for (int i = 0; i < 3; ++i) functions->Add(std::make_unique<toolkit::CControlUI>());
    for (int i = 0; i < 3; ++i) keys->Add(std::make_unique<toolkit::CControlUI>());

    // Traced: type 4 goes to function page 3 for models 1 and 2 but to page 0 with key page 2 for
    // model 3; types 1 and 9 both select page 0 of each.
    const struct {
        int pageType;
        uint16_t modelId;
        int functionPage;
        int keyPage;
    } cases[] = {
        {2, 1, 0, 1}, {6, 7, 0, 1}, {3, 1, 1, 1}, {8, 7, 1, 1}, {4, 1, 3, 1}, {4, 2, 3, 1},
        {4, 3, 0, 2}, {5, 2, 2, 2}, {7, 7, 0, 2}, {1, 1, 0, 0}, {9, 1, 0, 0},
    };
    for (const auto& c : cases) {
        InterfaceRecord identity;
        identity.modelId = c.modelId;
        device.SetIdentity(identity);
        page.SelectFunctionPage(c.pageType);
        EXPECT_EQ(functions->GetCurSel(), c.functionPage) << "type " << c.pageType << " model " << c.modelId;
        EXPECT_EQ(keys->GetCurSel(), c.keyPage) << "type " << c.pageType << " model " << c.modelId;
        // The page type is kept as given, 9 included.
        EXPECT_EQ(page.GetFunctionPage(), c.pageType);
    }
}

TEST_F(DevicePageTest, PowerDisplayFollowsTheDriver) {
    FakePowerDisplay display;
    device.SetBatteryPowered(true);
    page.SetPowerDisplay(&display);
    // The layout is shown as soon as the display is set, and turning battery power off later hides
    // it through the page.
    EXPECT_TRUE(display.layoutShown) << "shown at once for a battery-powered device";
    device.SetBatteryPowered(false);
    EXPECT_FALSE(display.layoutShown);
}

TEST(DevicePageLifetime, TheDriverOutlivesItsPageWithoutReportingToIt) {
    test_support::ScriptedDevice scripted;
    auto driver = std::make_shared<CVendrakeUSBDevice>(scripted.bus);
    driver->SetLightCount(1);
    {
        CDevicePage page{driver};
        // Building the page makes it the driver's power display; its destruction sets that back to
        // null.
        EXPECT_EQ(driver->GetPowerDisplay(), &page);
    }
    EXPECT_EQ(driver->GetPowerDisplay(), nullptr);
    driver->SetOnReceiver(true);
    driver->SetLightingControl(true);
    // Nothing further is asserted: the test passes if these calls, made with the page gone,
    // complete.
    driver->LightsChanged();  // would paint the page's picture
    driver->SetBatteryPowered(true);
}

// The main window, as far as it hears from a page.
class BatteryListener : public toolkit::IMessageHandler {
public:
    // Registered with the UI queue for the listener's lifetime; the handle is what the page is
    // given as the main window.
    BatteryListener() : handle(toolkit::UiQueue().Register(this)) {}
    ~BatteryListener() override { toolkit::UiQueue().Unregister(handle); }
    // Keeps the level from kMsgBatteryLevel's wParam and ignores other messages.
    std::intptr_t DispatchMessage(toolkit::Message& msg) override {
        if (msg.id == kMsgBatteryLevel) level = int(msg.wParam);
        return 0;
    }
    toolkit::WindowHandle handle;
    int level = -1;
};

// A kind without a driver of its own (the mouse, here through its receiver)
// is served by the base driver and page: found by the probe, its status read
// through the receiver, its battery shown and told to the main window.
TEST(BaseDevicePage, ShowsTheBatteryOfTheMouseThroughItsReceiver) {
    hid::EmulatedBus bus;
    const emulator::DemoSet set = emulator::plugDemoSet(bus);
    const uint8_t battery = 73;
    // Battery 73 is written at offset 4 of the mouse's status memory and reads back as byte 4 of
    // the polled status.
    ASSERT_TRUE(set.mouse->writeMemory("status", 4, std::vector<uint8_t>{battery}));
    // The probe reaches the mouse only through its receiver; found->row indexes the HID interface
    // table used to configure the driver.
    const auto found = devices::probeCommandInterface(bus, devices::kKindMouse);
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->viaReceiver);

    auto driver = std::make_shared<CVendrakeUSBDevice>(bus);
    devices::configureDevice(*driver, devices::kKindMouse, devices::hidInterfaceTable()[size_t(found->row)]);
    EXPECT_EQ(driver->GetModelId(), devices::kModelWiredMouse);
    // The channel is attached to the path the probe found, in receiver mode.
    ASSERT_TRUE(driver->Channel().Attach(ConnectionMode::Receiver, found->path));
    driver->Channel().SetConnectionMode(ConnectionMode::Receiver);
    CDevicePage page{driver};
    FakePowerDisplay display;
    page.SetPowerDisplay(&display);
    EXPECT_TRUE(display.layoutShown);
    BatteryListener mainWindow;
    page.SetMainWindow(mainWindow.handle);

    // Polling reads the status through the receiver; the level reaches the main window as a queued
    // message, hence the dispatch before its check.
    driver->PollPower();
    ASSERT_TRUE(driver->LastStatus());
    EXPECT_EQ((*driver->LastStatus())[4], battery);
    EXPECT_EQ((*driver->LastStatus())[3], 1) << "link byte: through the receiver";
    toolkit::UiQueue().DispatchPending();
    EXPECT_EQ(mainWindow.level, battery);
}

}  // namespace
}  // namespace viremo::ui
