// The function tabs of each device page: which ones the device's model
// shows, and each page keeping its own tab selected when the user moves
// between devices.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "toolkit/option.h"
#include "ui/main_window/device_option.h"
#include "ui/pages/device_page.h"

namespace viremo::app::testing {
namespace {

constexpr const char* kTabs[] = {"deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
                                 "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};

toolkit::COptionUI* TabOf(ui::CDevicePage& page, std::string_view name) {
    return dynamic_cast<toolkit::COptionUI*>(page.FindSubControl(name));
}

// The tabs shown, as a string of one letter per tab ('x' shown, '-' hidden).
std::string ShownTabs(ui::CDevicePage& page) {
    std::string shown;
    for (const char* name : kTabs) {
        toolkit::COptionUI* tab = TabOf(page, name);
        shown += tab && tab->IsVisible() ? 'x' : '-';
    }
    return shown;
}

// Every page carries all eight tabs; the model decides which show: lighting,
// keys, macros, system, DPI, audio, voice, surround.
TEST_F(MainWindowTest, EachModelShowsItsFunctionTabs) {
    const std::pair<int, std::string> cases[] = {
        {devices::kKindKeyboard, "xxxx----"},
        {devices::kKindMouse, "xxxxx---"},
        {devices::kKindMousePad, "x-------"},
        {devices::kKindHeadset, "x----xxx"},
    };
    for (const auto& [kind, shown] : cases) {
        ASSERT_TRUE(window->SelectKind(kind)) << kind;
        EXPECT_EQ(ShownTabs(*window->CurrentDevice()), shown) << "kind " << kind;
    }
}

// The tab strips of all pages form one group: choosing the keyboard's macro
// tab must not leave the mouse's page without its selected tab.
TEST_F(MainWindowTest, EachPageKeepsItsOwnFunctionTabSelected) {
    ASSERT_TRUE(window->SelectKind(devices::kKindMouse));
    ui::CDevicePage* mouse = window->CurrentDevice();
    TabOf(*mouse, "key_Op_tab")->Selected(true);
    ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
    TabOf(*window->CurrentDevice(), "macro_Op_tab")->Selected(true);

    ASSERT_TRUE(window->SelectKind(devices::kKindMouse));
    EXPECT_EQ(mouse->GetFunctionPage(), 2);
    for (const char* name : kTabs) EXPECT_EQ(TabOf(*mouse, name)->IsSelected(), name == std::string("key_Op_tab")) << name;
}

}  // namespace
}  // namespace viremo::app::testing
