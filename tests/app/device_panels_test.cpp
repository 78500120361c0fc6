// The device pages' panels in the main window over the demo set: the DPI
// edits of the mouse and the keyboard's lighting panel.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "emulator/command_codes.h"
#include "emulator/keyboard_firmware.h"
#include "platform/json_file.h"
#include "ui/panels/device_profile.h"
#include "qt_test_support.h"
#include "toolkit/combo.h"
#include "toolkit/option.h"
#include "toolkit/qt/screenshot.h"
#include "toolkit/slider.h"
#include "ui/main_window/device_option.h"
#include "ui/pages/device_page.h"
#include "ui/panels/light_control.h"

namespace viremo::app::testing {
namespace {

using devices::kKindKeyboard;
using devices::kKindMouse;

// Every profile holds a direction ("Fx"), and every page's lighting panel
// shows it: the pages' panels no longer clear each other's checks.
TEST_F(MainWindowTest, EveryLightingPanelShowsItsDirection) {
    for (int i = 0; i < window->TabCount(); ++i) {
        ui::CDevicePage* page = window->Tab(i)->GetDevice();
        ui::CLightControlUI* panel = page->GetLightControl();
        ASSERT_TRUE(panel) << i;
        auto* left = dynamic_cast<toolkit::COptionUI*>(panel->FindSubControl("deng_FXL_check"));
        auto* right = dynamic_cast<toolkit::COptionUI*>(panel->FindSubControl("deng_FXR_check"));
        ASSERT_TRUE(left && right) << i;
        const bool first = page->Driver().GetLightingState().direction == 1;
        EXPECT_EQ(left->IsSelected(), first) << i;
        EXPECT_EQ(right->IsSelected(), !first) << i;
    }
}

TEST_F(MainWindowTest, DpiEditTakesItsValueWithinTheSensorsRangeOnLeavingIt) {
    ASSERT_TRUE(window->SelectKind(kKindMouse));
    auto& pm = window->GetPaintManager();
    // The DPI panel is the mouse's fourth function tab.
    auto* tab = dynamic_cast<toolkit::COptionUI*>(window->CurrentDevice()->FindSubControl("cursor_Op_tab"));
    ASSERT_TRUE(tab);
    tab->Selected(true);
    toolkit::CControlUI* edit = pm.FindControl("quelm_DPI_edit_2");
    auto* slider = dynamic_cast<toolkit::CSliderUI*>(pm.FindControl("quelm_DPI_slider_2"));
    ASSERT_TRUE(edit && slider);
    // The demo mouse's sensor: 100 DPI at level 0, 50 a level up to level 48
    // (2500 DPI), 200 a level above; the slider holds the level.
    struct Case {
        const char* typed;
        const char* taken;
        int level;
    };
    for (const Case& c : {Case{"100", "200", 2}, Case{"9000", "6500", 68}, Case{"abc", "200", 2},
                          Case{" 7000x", "6500", 68}, Case{"1600", "1600", 30}, Case{"1625", "1600", 30}}) {
        pm.SetFocus(edit);
        edit->SetText(c.typed);
        pm.SetFocus(nullptr);
        EXPECT_EQ(edit->GetText(), c.taken) << '"' << c.typed << '"';
        EXPECT_EQ(slider->GetValue(), c.level) << '"' << c.typed << '"';
    }
}

// The pad's page runs the pad's own driver: its lighting panel lists the
// pad's modes, and a mode chosen there reaches the pad's settings block as
// the pad's device code ("Blink" is code 4 in the pad's mode list).
TEST_F(PrivateDataTest, PadModeChosenInThePanelReachesThePad) {
    ASSERT_TRUE(window->SelectKind(devices::kKindMousePad));
    ui::CLightControlUI* panel = window->CurrentDevice()->GetLightControl();
    ASSERT_TRUE(panel);
    auto* modes = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("light_combo_modeSelect"));
    ASSERT_TRUE(modes);
    std::vector<std::string> names;
    for (int i = 0; i < modes->GetCount(); ++i)
        if (modes->GetItemAt(i)->IsVisible()) names.push_back(modes->GetItemAt(i)->GetText());
    EXPECT_EQ(names, (std::vector<std::string>{"Wave", "Spectrum", "Breathing", "Static", "Blink", "Ripple",
                                               "Column ripple", "Off"}));
    ASSERT_NE(window->CurrentDevice()->Driver().GetLightingState().mode, 4);
    modes->SelectItem(4);
    EXPECT_EQ(window->CurrentDevice()->Driver().GetLightingState().mode, 4);
    EXPECT_EQ(demo->mousePadHandle->settings()->modeCode, 4);
}

// Per-key colours on the keyboard's picture with the lighting tab shown: in
// the custom colour mode (20) a clicked key, and the keys a rubber band
// touches, take the lighting's colour, kept in the profile under the custom
// colour group shown (the first of the factory's four).
TEST_F(PrivateDataTest, KeysChosenOnThePictureTakeTheCustomColour) {
    ASSERT_TRUE(window->SelectKind(kKindKeyboard));
    ui::CDevicePage* page = window->CurrentDevice();
    ui::CLightControlUI* panel = page->GetLightControl();
    auto* modes = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("light_combo_modeSelect"));
    auto* groups = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("light_combo_custommodeSelect"));
    ASSERT_TRUE(modes && groups);
    modes->SelectItem(20);
    EXPECT_EQ(groups->GetCount(), 4);
    EXPECT_EQ(groups->GetCurSel(), 0);
    auto& pm = window->GetPaintManager();
    pm.Layout();
    const auto redOf = [&](int key) {
        const Json::Value profile = json::readFile(page->GetProfilePanel()->Store().CurrentProfileFile());
        return profile["Device"][0]["CustomLightMode"]["LightColorInfo"][0][key]["Red"].asInt();
    };
    const auto keyRect = [&](int key) { return page->FindSubControl("key_" + std::to_string(key))->GetPos(); };
    const profiles::LightRecord lighting = page->Driver().GetLightingState();
    ASSERT_EQ(lighting.red, 255);

    toolkit::qt::testing::Click(*window, *page->FindSubControl("key_5"));
    EXPECT_EQ(redOf(5), 255);
    EXPECT_EQ(redOf(6), 0);

    // From the gap above Esc (key 0) to the middle of F2 (key 2).
    const toolkit::Rect esc = keyRect(0);
    const toolkit::Rect f2 = keyRect(2);
    pm.OnButtonDown({esc.left - 2, esc.top - 4});
    pm.OnMouseMove({(f2.left + f2.right) / 2, (f2.top + f2.bottom) / 2}, toolkit::kButtonLeft);
    pm.OnButtonUp({(f2.left + f2.right) / 2, (f2.top + f2.bottom) / 2});
    for (int key : {0, 1, 2}) EXPECT_EQ(redOf(key), 255) << key;
    EXPECT_EQ(redOf(3), 0);
}

// The same band dragged with the mouse through the window, starting on a
// key: it shows (an accent edge over the keys) while the button is held, and
// on release the keys it touched take the colour; the key pressed first is
// not clicked on its own.
TEST_F(PrivateDataTest, ABandDraggedFromAKeyShowsWhileHeldAndColoursTheKeys) {
    ASSERT_TRUE(window->SelectKind(kKindKeyboard));
    ui::CDevicePage* page = window->CurrentDevice();
    auto* modes = dynamic_cast<toolkit::CComboUI*>(page->GetLightControl()->FindSubControl("light_combo_modeSelect"));
    ASSERT_TRUE(modes);
    modes->SelectItem(20);
    window->GetPaintManager().Layout();
    const auto redOf = [&](int key) {
        const Json::Value profile = json::readFile(page->GetProfilePanel()->Store().CurrentProfileFile());
        return profile["Device"][0]["CustomLightMode"]["LightColorInfo"][0][key]["Red"].asInt();
    };
    const auto centre = [&](int key) {
        const toolkit::Rect pos = page->FindSubControl("key_" + std::to_string(key))->GetPos();
        return QPoint((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
    };
    QWidget* widget = toolkit::qt::testing::WidgetOf(*window);
    using toolkit::qt::testing::SendMouse;
    const QPoint from = centre(1), to = centre(3) + QPoint(0, 4);
    SendMouse(widget, QEvent::MouseMove, from);
    SendMouse(widget, QEvent::MouseButtonPress, from);
    SendMouse(widget, QEvent::MouseMove, to);
    const QImage shown = toolkit::qt::GrabWindow(*window);
    EXPECT_EQ(shown.pixelColor((from.x() + to.x()) / 2, from.y()), QColor(0x19, 0xC3, 0xE6)) << "the band's edge";
    SendMouse(widget, QEvent::MouseButtonRelease, to);
    for (int key : {1, 2, 3}) EXPECT_EQ(redOf(key), 255) << key;
    for (int key : {0, 4}) EXPECT_EQ(redOf(key), 0) << key;
}

// The keyboard's system tab: the factory's 1000 Hz shown; the Windows-key
// lock and 250 Hz reach bytes 20 and 21 of the keyboard's settings record
// (profile 0) and the profile's "SystemStages".
TEST_F(PrivateDataTest, KeyboardSystemTabWritesTheLocksAndTheReportRate) {
    ASSERT_TRUE(window->SelectKind(kKindKeyboard));
    ui::CDevicePage* page = window->CurrentDevice();
    dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("system_Op_tab"))->Selected(true);
    window->GetPaintManager().Layout();
    const auto option = [&](std::string_view name) {
        return dynamic_cast<toolkit::COptionUI*>(page->FindSubControl(name));
    };
    ASSERT_TRUE(option("winlockflag_option") && option("polling_rate_option_1"));
    EXPECT_TRUE(option("polling_rate_option_3")->IsSelected());
    EXPECT_FALSE(option("winlockflag_option")->IsSelected());

    toolkit::qt::testing::Click(*window, *option("winlockflag_option"));
    toolkit::qt::testing::Click(*window, *option("polling_rate_option_1"));
    const std::vector<uint8_t> record = demo->keyboardHandle->settingsRecord(0);
    ASSERT_EQ(record.size(), 25u);
    EXPECT_EQ(record[20], 1) << "Windows-key lock";
    EXPECT_EQ(record[21], 1) << "250 Hz";
    EXPECT_EQ(record[19], 0) << "six-key rollover untouched";
    const Json::Value profile = json::readFile(page->GetProfilePanel()->Store().CurrentProfileFile());
    EXPECT_EQ(profile["Device"][0]["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_EQ(profile["Device"][0]["SystemStages"]["PollingRate"].asInt(), 1);
}

// The key repeat on the keyboard's system tab: the factory's rate 31 and
// delay option 1 (500 ms) shown; a rate and a delay chosen go into the
// profile's "SystemStages" only (the keyboard's record has no place for
// them, so nothing is written to it); "reset_repeat_btn" brings the
// factory's back.
TEST_F(PrivateDataTest, KeyRepeatIsKeptWithTheProfile) {
    ASSERT_TRUE(window->SelectKind(kKindKeyboard));
    ui::CDevicePage* page = window->CurrentDevice();
    dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("system_Op_tab"))->Selected(true);
    window->GetPaintManager().Layout();
    auto* rate = dynamic_cast<toolkit::CSliderUI*>(page->FindSubControl("repeat_rate_slider"));
    const auto delay = [&](int n) {
        return dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("repeat_delay_check_" + std::to_string(n)));
    };
    toolkit::CControlUI* reset = page->FindSubControl("reset_repeat_btn");
    ASSERT_TRUE(rate && delay(0) && delay(3) && reset);
    EXPECT_EQ(rate->GetValue(), 31);
    EXPECT_TRUE(delay(1)->IsSelected());
    const auto stages = [&] {
        return json::readFile(page->GetProfilePanel()->Store().CurrentProfileFile())["Device"][0]["SystemStages"];
    };

    demo->keyboardUsb.commandInterface()->clearLog();
    rate->SetValue(12, true);
    toolkit::qt::testing::Click(*window, *delay(3));
    EXPECT_EQ(stages()["Repeat"].asInt(), 12);
    EXPECT_EQ(stages()["RepeatDelay"].asInt(), 3);
    for (const auto& report : demo->keyboardUsb.commandInterface()->receivedReports())
        EXPECT_NE(report[3], emulator::command::WriteSettings);

    toolkit::qt::testing::Click(*window, *reset);
    EXPECT_EQ(rate->GetValue(), 31);
    EXPECT_TRUE(delay(1)->IsSelected());
    EXPECT_FALSE(delay(3)->IsSelected());
    EXPECT_EQ(stages()["Repeat"].asInt(), 31);
    EXPECT_EQ(stages()["RepeatDelay"].asInt(), 1);
}

TEST_F(MainWindowTest, KeyboardModeFourOffersEveryDeviceTheSameLighting) {
    ASSERT_TRUE(window->SelectKind(kKindKeyboard));
    ui::CLightControlUI* panel = window->CurrentDevice()->GetLightControl();
    ASSERT_TRUE(panel);
    auto* modes = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("light_combo_modeSelect"));
    ASSERT_TRUE(modes);
    ASSERT_GT(modes->GetCount(), 4);
    modes->SelectItem(4);
    EXPECT_TRUE(panel->FindSubControl("deng_same_mode")->IsVisible());
    for (const char* group : {"deng_color_layout", "colorpallet_layout", "deng_7color_check", "deng_fx_layout",
                              "light_color_layout"})
        EXPECT_FALSE(panel->FindSubControl(group)->IsEnabled()) << group;
    EXPECT_EQ(window->CurrentDevice()->Driver().GetLightingState().mode, 4);
}

TEST_F(PrivateDataTest, TheAllDevicesOfferLightsEveryDeviceLikeTheKeyboard) {
    ASSERT_TRUE(window->SelectKind(kKindKeyboard));
    ui::CLightControlUI* panel = window->CurrentDevice()->GetLightControl();
    auto* modes = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("light_combo_modeSelect"));
    ASSERT_TRUE(modes);
    modes->SelectItem(5);  // breathing
    auto* same = dynamic_cast<toolkit::COptionUI*>(panel->FindSubControl("deng_same_mode"));
    ASSERT_TRUE(same && same->IsVisible());
    same->Activate();

    // Breathing is the mouse's, the pad's and the headset's mode 2.
    for (int kind : {kKindMouse, devices::kKindMousePad, devices::kKindHeadset}) {
        ui::CDevicePage* page = TabOfKind(kind)->GetDevice();
        EXPECT_EQ(page->Driver().GetLightingState().mode, 2) << "kind " << kind;
        EXPECT_EQ(page->GetLightControl()->GetMode(), 2) << "kind " << kind;
        EXPECT_TRUE(dynamic_cast<toolkit::COptionUI*>(page->GetLightControl()->FindSubControl("deng_same_mode"))
                        ->IsSelected())
            << "kind " << kind;
        EXPECT_EQ(page->Driver().Channel().SyncFlag(), 1) << "kind " << kind;
    }
    EXPECT_TRUE(same->IsSelected());

    // The keyboard's own change takes it alone out again.
    auto* brightness = dynamic_cast<toolkit::CSliderUI*>(panel->FindSubControl("deng_light_slider"));
    brightness->SetValue(1, true);
    EXPECT_EQ(window->CurrentDevice()->Driver().Channel().SyncFlag(), 0);
    EXPECT_FALSE(same->IsSelected());
    EXPECT_EQ(TabOfKind(kKindMouse)->GetDevice()->Driver().Channel().SyncFlag(), 1);
}

}  // namespace
}  // namespace viremo::app::testing
