// What the devices report on their own, heard by the window over the demo
// set: the mouse's DPI and profile buttons, the others' requests to be read
// again, a secondary interface that goes while another stays, and the
// synchronised lighting that ends when one device is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "emulator/command_packet.h"
#include "toolkit/combo.h"
#include "toolkit/option.h"
#include "ui/main_window/device_option.h"
#include "ui/pages/mouse_page.h"
#include "ui/panels/device_profile.h"

namespace viremo::app::testing {
namespace {

using devices::kKindHeadset;
using devices::kKindKeyboard;
using devices::kKindMouse;
using devices::kKindMousePad;

constexpr uint8_t kReadSettings = 5;
constexpr uint8_t kWriteSettings = 6;
constexpr uint16_t kSlotLength = 128;

// The addresses of the commands with code `code` that the product received.
std::vector<uint16_t> addressesOf(const emulator::EmulatedProduct& product, uint8_t code) {
    std::vector<uint16_t> addresses;
    for (const auto& report : product.commandInterface()->receivedReports())
        if (const auto command = emulator::commandOf(report); command && command->code == code)
            addresses.push_back(command->address);
    return addresses;
}

class DeviceEventsTest : public PrivateDataTest {
protected:
    ui::CMouseDevicePage* MousePage() {
        auto* page = dynamic_cast<ui::CMouseDevicePage*>(TabOfKind(kKindMouse)->GetDevice());
        if (!page || !RunUntil([&] { return page->Mouse().Scale().IsKnown() && !page->IsWriting(); }, 5000))
            return nullptr;
        return page;
    }
    bool StageShown(ui::CMouseDevicePage& page, int stage) {
        auto* select =
            dynamic_cast<toolkit::COptionUI*>(page.FindSubControl("DPI_select_check_" + std::to_string(stage)));
        return select && select->IsSelected();
    }
};

// The DPI button moves the active stage and the panel follows; the profile
// button moves the mouse to its next onboard profile and the list follows
// to the profile of that number, which is written to that onboard profile
// (and not to the first, which would make the first one active again).
TEST_F(DeviceEventsTest, TheMousesButtonsMoveTheDpiPanelAndTheProfileList) {
    ASSERT_TRUE(window->SelectKind(kKindMouse));
    ui::CMouseDevicePage* page = MousePage();
    ASSERT_TRUE(page);
    ui::CDeviceProfileUI* profiles = page->GetProfilePanel();
    ASSERT_TRUE(profiles && profiles->HasProfiles());
    ASSERT_EQ(profiles->Store().AddProfile(), profiles::ProfileResult::Done);
    profiles->ShowProfiles();
    ASSERT_EQ(profiles->GetSelectedProfileIndex(), 0);
    emulator::MouseFirmware& mouse = *demo->mouseHandle;
    ASSERT_EQ(mouse.activeProfile(), 0);

    const int before = page->Mouse().GetActiveDpiStage();
    ASSERT_TRUE(mouse.pressDpiButton());
    const int stage = mouse.settings(0)->activeStage;
    ASSERT_NE(stage, before);
    EXPECT_TRUE(RunUntil([&] { return page->Mouse().GetActiveDpiStage() == stage && StageShown(*page, stage); }, 2000));
    EXPECT_FALSE(StageShown(*page, before));

    demo->mouseReceiverUsb.commandInterface()->clearLog();
    mouse.pressProfileButton();
    ASSERT_EQ(mouse.activeProfile(), 1);
    EXPECT_TRUE(RunUntil([&] { return profiles->GetSelectedProfileIndex() == 1 && !page->IsWriting(); }, 3000));
    EXPECT_EQ(profiles->Store().GetSelectedProfileIndex(), 1);
    EXPECT_EQ(page->Mouse().Profile().GetProfilePath(), profiles->Store().CurrentProfileFile());
    const std::vector<uint16_t> written = addressesOf(demo->mouseReceiverUsb, kWriteSettings);
    EXPECT_NE(std::find(written.begin(), written.end(), kSlotLength), written.end())
        << "the second onboard profile is written";
    EXPECT_EQ(std::find(written.begin(), written.end(), 0), written.end()) << "the first one is left alone";
    EXPECT_EQ(mouse.activeProfile(), 1);

    // The next stage of the onboard profile it now runs is shown too.
    const int current = page->Mouse().GetActiveDpiStage();
    ASSERT_TRUE(mouse.pressDpiButton());
    const int next = mouse.settings(1)->activeStage;
    ASSERT_NE(next, current);
    EXPECT_TRUE(RunUntil([&] { return StageShown(*page, next); }, 2000));
}

// The keyboard, the pad and the headset ask with 0x0401 to be read again:
// the window reads their settings.
TEST_F(DeviceEventsTest, ASynchroniseRequestHasTheDeviceReadAgain) {
    struct Case {
        int kind;
        const emulator::EmulatedProduct* product;
        std::function<bool()> ask;
    };
    const Case cases[] = {
        {kKindKeyboard, &demo->keyboardUsb, [&] { return demo->keyboardHandle->notifyOnCable(0x0401); }},
        {kKindMousePad, &demo->mousePadUsb, [&] { return demo->mousePadHandle->notify(0x0401); }},
        {kKindHeadset, &demo->headsetUsb, [&] { return demo->headsetUsb.commandInterface()->sendNotification(0x0401); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(RunUntil([&] { return !TabOfKind(c.kind)->GetDevice()->IsWriting(); }, 5000));
        c.product->commandInterface()->clearLog();
        ASSERT_TRUE(c.ask());
        EXPECT_TRUE(RunUntil([&] { return !addressesOf(*c.product, kReadSettings).empty(); }, 2000));
    }
}

// With the mouse on its cable and its receiver plugged too, both secondary
// interfaces are read; pulling the receiver stops only its reader, and the
// DPI button is still heard on the cable.
TEST_F(DeviceEventsTest, LosingTheReceiversInterfaceLeavesTheCablesReader) {
    ui::CMouseDevicePage* page = MousePage();
    ASSERT_TRUE(page);
    devices::CVendrakeMouseDevice& driver = page->Mouse();
    const emulator::EmulatedProduct& cable = demo->mouseHandle->cable();
    ASSERT_TRUE(cable.plug(bus));
    ASSERT_TRUE(RunUntil([&] { return !driver.IsOnReceiver() && driver.IsNotificationOpen(devices::kModelWiredMouse); },
                         5000));
    EXPECT_TRUE(driver.IsNotificationOpen(devices::kModelMouseReceiver));

    demo->mouseReceiverUsb.unplug(bus);
    ASSERT_TRUE(RunUntil([&] { return !driver.IsNotificationOpen(devices::kModelMouseReceiver); }, 5000));
    EXPECT_TRUE(driver.IsNotificationOpen(devices::kModelWiredMouse));
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    ASSERT_TRUE(demo->mouseHandle->pressDpiButton());
    const int stage = demo->mouseHandle->settings(demo->mouseHandle->activeProfile())->activeStage;
    EXPECT_TRUE(RunUntil([&] { return driver.GetActiveDpiStage() == stage; }, 2000));
    cable.unplug(bus);
}

// Synchronised lighting is offered while more than one device is shown; when
// one is left, no device stays synchronised.
TEST_F(DeviceEventsTest, OneDeviceLeftEndsEverySynchronisation) {
    const auto flags = [&] {
        std::vector<int> all;
        for (int kind : {kKindMouse, kKindKeyboard, kKindMousePad, kKindHeadset})
            all.push_back(TabOfKind(kind)->GetDevice()->Driver().Channel().SyncFlag());
        return all;
    };
    for (int kind : {kKindMouse, kKindKeyboard, kKindMousePad, kKindHeadset})
        TabOfKind(kind)->GetDevice()->Driver().Channel().SetSyncFlag(1);
    demo->mousePadUsb.unplug(bus);
    demo->headsetUsb.unplug(bus);
    ASSERT_TRUE(RunUntil([&] { return window->VisibleTabCount() == 2; }, 5000));
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1})) << "still offered";

    demo->mouseReceiverUsb.unplug(bus);
    ASSERT_TRUE(RunUntil([&] { return window->VisibleTabCount() == 1; }, 5000));
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace viremo::app::testing
