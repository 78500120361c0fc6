// The demo devices through the main window as the lighting SDK server sees
// them, and what its clients do to them.
#include <gtest/gtest.h>

#include <set>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "sdk/sdk_protocol.h"
#include "ui/links/sdk_lighting_host.h"
#include "ui/pages/device_page.h"
#include "ui/panels/light_control.h"

namespace viremo::app::testing {
namespace {

const sdk::ILightingHost::Entry* entryOfType(const std::vector<sdk::ILightingHost::Entry>& entries, int32_t type) {
    for (const auto& entry : entries)
        if (entry.controller.type == type) return &entry;
    return nullptr;
}

// Every present device is a controller: the keyboard's keys by name on the
// 6 x 23 key grid, every kind's modes after its direct mode, the mode in use
// marked active.
TEST_F(PrivateDataTest, TheDemoDevicesAreControllers) {
    ui::SdkLightingHost host(*window);
    const auto entries = host.Controllers();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(host.PresentKeys().size(), 4u);
    const auto* keyboard = entryOfType(entries, sdk::device_type::kKeyboard);
    ASSERT_TRUE(keyboard);
    const sdk::Controller& k = keyboard->controller;
    ASSERT_EQ(k.zones.size(), 1u);
    ASSERT_TRUE(k.zones[0].matrix);
    EXPECT_EQ(k.zones[0].matrix->cells.size(), 6u * 23u);
    std::set<uint32_t> placed;
    for (uint32_t cell : k.zones[0].matrix->cells) {
        if (cell == sdk::kNoLed) continue;
        ASSERT_LT(cell, k.leds.size());
        placed.insert(cell);
    }
    EXPECT_EQ(placed.size(), k.leds.size()) << "every key has its place on the grid";
    std::set<std::string> names;
    for (const auto& led : k.leds) names.insert(led.name);
    EXPECT_EQ(names.size(), k.leds.size()) << "keys by their own names";
    for (const char* key : {"Esc", "A", "Space"}) EXPECT_TRUE(names.count(key)) << key;

    for (const auto& [key, controller] : entries) {
        EXPECT_EQ(controller.modes.at(0).name, "Direct");
        ASSERT_GT(controller.activeMode, 0);
        ASSERT_LT(size_t(controller.activeMode), controller.modes.size());
        EXPECT_EQ(controller.colours.size(), controller.leds.size());
    }
    const auto* pad = entryOfType(entries, sdk::device_type::kMousemat);
    ASSERT_TRUE(pad);
    std::vector<std::string> padModes;
    for (const auto& mode : pad->controller.modes) padModes.push_back(mode.name);
    EXPECT_EQ(padModes, (std::vector<std::string>{"Direct", "Wave", "Spectrum", "Breathing", "Static", "Blink", "Ripple",
                                                  "Column ripple", "Off"}));

    // A device unplugged is no controller any more.
    demo->mousePadUsb.unplug(bus);
    EXPECT_TRUE(RunUntil([&] { return host.PresentKeys().size() == 3; }, 5000));
    EXPECT_FALSE(entryOfType(host.Controllers(), sdk::device_type::kMousemat));
}

// A mode a client sets is the lighting panel's change: stored, written to
// the pad (static is device code 3) and shown on the panel; direct colours go
// to the device's lights until they end.
TEST_F(PrivateDataTest, AClientsModeIsWrittenAsThePanelWritesIt) {
    ui::SdkLightingHost host(*window);
    const auto entries = host.Controllers();
    const auto* pad = entryOfType(entries, sdk::device_type::kMousemat);
    ASSERT_TRUE(pad);
    ASSERT_TRUE(window->SelectKind(devices::kKindMousePad));
    ui::CDevicePage* page = window->CurrentDevice();
    page->Driver().Channel().SetSyncFlag(1);

    host.ShowDirect(pad->key, std::vector<sdk::Colour>(15, {10, 20, 30}));
    EXPECT_TRUE(page->Driver().IsDirect());
    EXPECT_EQ(page->Driver().GetLightColour(14), (devices::LightColour{10, 20, 30, 255}));

    sdk::Mode staticBlue = pad->controller.modes.at(4);
    ASSERT_EQ(staticBlue.name, "Static");
    staticBlue.brightness = 2;
    staticBlue.colours = {{0, 0, 200}};
    host.ApplyMode(pad->key, staticBlue);
    const profiles::LightRecord lighting = page->Driver().GetLightingState();
    EXPECT_EQ(lighting.mode, 3);
    EXPECT_EQ(lighting.brightness, 2);
    EXPECT_EQ(std::tuple(lighting.red, lighting.green, lighting.blue), std::tuple(0, 0, 200));
    EXPECT_FALSE(page->Driver().IsDirect());
    EXPECT_EQ(page->Driver().Channel().SyncFlag(), 0);
    EXPECT_EQ(demo->mousePadHandle->settings()->modeCode, 3);
    EXPECT_EQ(page->GetLightControl()->GetMode(), 3);
    EXPECT_EQ(host.Controllers().size(), 4u);
}

}  // namespace
}  // namespace viremo::app::testing
