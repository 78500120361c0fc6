// The lighting panel built from its skin layout: which groups each mode
// leaves usable, the colour edits' range, and the road of a change through
// the keyboard's page to the keyboard and its profile.
#include <gtest/gtest.h>

#include "keyboard_fixture.h"
#include "toolkit/check_box.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "toolkit/paint_manager.h"
#include "toolkit/slider.h"
#include "toolkit_fixture.h"
#include "ui/controls/program_controls.h"
#include "ui/pages/keyboard_page.h"
#include "ui/panels/edit_value.h"
#include "ui/panels/light_control.h"

namespace viremo::ui {
namespace {

// Loads the skin's lighting panel into a 320 by 480 window and gives it 32 mode names, so every
// mode number used below, up to 31, has an entry.
class LightControlTest : public toolkit::testing::ToolkitTest {
protected:
    void SetUp() override {
        RegisterProgramControls();
        toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
        Load(R"(<Window><LightControl name="LightControlItem"/></Window>)", {320, 480});
        panel = Find<CLightControlUI>("LightControlItem");
        ASSERT_TRUE(panel);
        panel->SetModeList(std::vector<std::string>(32, "mode"), {}, 4, 4);
    }

    // The panel kind and multi-device flag are set before ShowLightingState lays out the groups.
    // The lighting record differs from a default one only in its mode.
    void ShowMode(int panelType, int mode, bool multiDevice) {
        panel->SetPanelType(panelType);
        panel->SetMultiDevice(multiDevice);
        profiles::LightRecord lighting;
        lighting.mode = uint8_t(mode);
        panel->ShowLightingState(lighting);
    }

    bool Enabled(std::string_view name) { return Find(name)->IsEnabled(); }
    bool Visible(std::string_view name) { return Find(name)->IsVisible(); }

    CLightControlUI* panel = nullptr;
};

TEST_F(LightControlTest, KeyboardModeFourOffersAllDevicesAndDisablesTheColours) {
    // Keyboard mode 4 with several devices leaves brightness, speed and effect usable while every
    // colour group is disabled.
    ShowMode(kPanelKeyboard, 4, true);
    EXPECT_TRUE(Visible("deng_same_mode"));
    for (const char* group : {"deng_color_layout", "colorpallet_layout", "deng_7color_check", "deng_fx_layout",
                              "light_color_layout"})
        EXPECT_FALSE(Enabled(group)) << group;
    EXPECT_TRUE(Enabled("deng_light_layout"));
    EXPECT_TRUE(Enabled("deng_speed_layout"));
    EXPECT_TRUE(Enabled("lighteffect_layout"));

    ShowMode(kPanelKeyboard, 4, false);
    EXPECT_FALSE(Visible("deng_same_mode")) << "one device shown";
}

// The device's mode list gives the sliders their highest steps: 4, the last
// entries of the brightness and speed tables.
TEST_F(LightControlTest, TheModeListSetsTheSlidersHighestSteps) {
    auto* brightness = Find<toolkit::CSliderUI>("deng_light_slider");
    auto* speed = Find<toolkit::CSliderUI>("deng_speed_slider");
    ASSERT_TRUE(brightness && speed);
    // Raising both maxima to 9 first shows that the mode list lowers them, rather than the skin
    // already holding 4.
    brightness->SetMaxValue(9);
    speed->SetMaxValue(9);
    devices::ModeList modes;
    modes.modes.resize(devices::kModeCount);
    panel->ShowModeList(modes);
    EXPECT_EQ(brightness->GetMaxValue(), 4);
    EXPECT_EQ(speed->GetMaxValue(), 4);
}

TEST_F(LightControlTest, GroupsFollowTheModeOfEachKind) {
    // Each case gives the expected state of the colour, speed and direction groups and whether the
    // all-devices option shows. Every case is shown with several devices, so a hidden option comes
    // from the kind and mode alone.
    struct Case {
        int panelType, mode;
        bool colour, speed, direction, allDevices;
    };
    for (const Case& c : {Case{kPanelKeyboard, 1, true, true, true, false},
                          Case{kPanelKeyboard, 6, true, false, false, true},
                          Case{kPanelKeyboard, 31, false, false, false, false},
                          Case{kPanelMouse, 0, true, true, true, false},
                          Case{kPanelMouse, 9, false, false, false, true},
                          // No other kind can follow the mouse's mode 6.
                          Case{kPanelMouse, 6, true, true, false, false},
                          Case{kPanelHeadset, 3, true, false, false, true},
                          Case{kPanelPad, 8, false, false, false, true}}) {
        ShowMode(c.panelType, c.mode, true);
        const std::string where = "panel " + std::to_string(c.panelType) + " mode " + std::to_string(c.mode);
        EXPECT_EQ(Enabled("deng_color_layout"), c.colour) << where;
        EXPECT_EQ(Enabled("deng_speed_layout"), c.speed) << where;
        EXPECT_EQ(Enabled("deng_fx_layout"), c.direction) << where;
        EXPECT_EQ(Visible("deng_same_mode"), c.allDevices) << where;
    }
}

TEST_F(LightControlTest, KeyboardModesWithTheirOwnControls) {
    // Keyboard mode 17 trades the speed group for its own selector, and mode 20 shows the custom
    // layout in its place. Mode 3 gives the direction check the clockwise text key.
    ShowMode(kPanelKeyboard, 17, false);
    EXPECT_TRUE(Visible("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_FALSE(Visible("deng_speed_layout"));
    ShowMode(kPanelKeyboard, 20, false);
    EXPECT_TRUE(Visible("lightcustom_layout"));
    EXPECT_FALSE(Visible("light_combo_ZZCCmodeSelectLayout"));
    ShowMode(kPanelKeyboard, 3, false);
    EXPECT_EQ(Find("deng_FXL_check")->GetText(), "light_set_clockwise_text");
    ShowMode(kPanelMouse, 17, false);
    EXPECT_FALSE(Visible("light_combo_ZZCCmodeSelectLayout")) << "the special modes are the keyboard's";
}

// EditValue skips leading spaces, reads a signed number and ignores what follows it. Text with no
// number gives the low bound, and the result is clamped to [low, high]. For example, "99999999999"
// gives 255, and " 7000x" reads 7000 and clamps to 6500.
TEST(EditValueTest, KeepsTheNumberWithinItsRange) {
    struct Case {
        const char* text;
        int low, high, value;
    };
    for (const Case& c : {Case{"12", 0, 255, 12}, Case{"300", 0, 255, 255}, Case{"-5", 0, 255, 0},
                          Case{"", 0, 255, 0}, Case{"abc", 0, 255, 0}, Case{" 42", 0, 255, 42},
                          Case{"99999999999", 0, 255, 255}, Case{"-99999999999", 0, 255, 0},
                          Case{"100", 200, 6500, 200}, Case{"9000", 200, 6500, 6500}, Case{"abc", 200, 6500, 200},
                          Case{" 7000x", 200, 6500, 6500}, Case{"3200", 200, 6500, 3200}})
        EXPECT_EQ(EditValue(c.text, c.low, c.high), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace viremo::ui

namespace viremo::devices::testing {
namespace {

// The keyboard's page with the lighting panel of the skin; the page gets
// the panel's notifications as the main window hands them on.
class KeyboardLightingTest : public KeyboardTest {
protected:
    // Controls are registered and the resource path set before Init loads the panel's layout. Once
    // the profile is loaded, ShowState fills the panel, and clearing the wire leaves each test
    // only its own writes.
    void SetUp() override {
        KeyboardTest::SetUp();
        ui::RegisterProgramControls();
        toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
        attachCable();
        auto panel = std::make_unique<ui::CLightControlUI>();
        panel->SetName("LightControlItem");
        lighting = page.Add(std::move(panel));
        lighting->Init();
        page.SetDeviceSkin("keyboarddevice.xml");
        page.Initialise();
        ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
        page.ShowState();
        clearWire();
    }

    // Leaving an edit is what makes the page read its text, so the text is set first and killfocus
    // sent after.
    void KillFocus(std::string_view edit, std::string text) {
        toolkit::CControlUI* control = lighting->FindSubControl(edit);
        ASSERT_TRUE(control);
        control->SetText(std::move(text));
        Send("killfocus", control);
    }

    void Send(std::string type, toolkit::CControlUI* sender) {
        toolkit::TNotifyUI msg;
        msg.sType = std::move(type);
        msg.pSender = sender;
        page.Notify(msg);
    }

    // A check of a pair, as a click leaves it: this one selected, the other not.
    void Check(std::string_view name, std::string_view other) {
        auto* check = dynamic_cast<toolkit::CCheckBoxUI*>(lighting->FindSubControl(name));
        auto* unchecked = dynamic_cast<toolkit::CCheckBoxUI*>(lighting->FindSubControl(other));
        ASSERT_TRUE(check && unchecked);
        // The other check is cleared before this one is set, so the page never sees both selected.
        unchecked->SetCheck(false);
        check->SetCheck(true);
        Send("selectchanged", check);
    }

    ui::CKeyboardDevicePage page{driver};
    ui::CLightControlUI* lighting = nullptr;
};

// 300 and -7 become 255 and 0 in the edits, the keyboard's lighting and the saved profile, and
// multi-colour stays off. The record goes out between a begin and an end session packet. The
// palette's top two bytes show alpha 0xFF and red 0xFF.
TEST_F(KeyboardLightingTest, ColourEditIsClampedStoredAndWritten) {
    KillFocus("deng_edit_R", "300");
    KillFocus("deng_edit_G", "-7");
    EXPECT_EQ(lighting->FindSubControl("deng_edit_R")->GetText(), "255");
    EXPECT_EQ(lighting->FindSubControl("deng_edit_G")->GetText(), "0");
    const profiles::LightRecord state = keyboard.GetLightInfo();
    EXPECT_EQ(state.red, 255);
    EXPECT_EQ(state.green, 0);
    EXPECT_EQ(state.multiColor, 0);
    const Json::Value saved = savedProfile()["LightInfo"];
    EXPECT_EQ(saved["Red"].asInt(), 255);
    EXPECT_EQ(saved["Green"].asInt(), 0);
    const auto written = wire();
    EXPECT_NE(std::find(written.begin(), written.end(), kBeginSession), written.end());
    EXPECT_EQ(written.back(), kEndSession) << "the settings record goes out in a session";
    EXPECT_EQ(lighting->GetPaletteColour() & 0xFFFF0000u, 0xFFFF0000u);
}

TEST_F(KeyboardLightingTest, AudioControlsKeepTheAudioLightingInTheProfile) {
    // The audio mode list has seven entries; choosing entry 4 and sending itemselect saves
    // AudioMode 4.
    auto* audioModes = dynamic_cast<toolkit::CComboUI*>(lighting->FindSubControl("light_combo_audiomodeSelect"));
    ASSERT_TRUE(audioModes);
    ASSERT_EQ(audioModes->GetCount(), 7);
    audioModes->SelectItem(4, false, false);
    Send("itemselect", audioModes);

    // The foreground takes a swatch (the skin's fourth, green); the
    // background, shown on switching to it, takes a clamped edit.
    Check("audio_FgColor_check", "audio_BkColor_check");
    // The swatch click goes to the foreground because its check is on: the saved foreground
    // becomes 0, 255, 0.
    Send("click", lighting->FindSubControl("audiocolor_option_3"));
    Check("audio_BkColor_check", "audio_FgColor_check");
    EXPECT_EQ(lighting->FindSubControl("deng_audioedit_G")->GetText(), "0") << "the background is shown";
    // The background's blue is clamped from 300 to 255 and saved as 255, while its red stays 0.
    KillFocus("deng_audioedit_B", "300");
    EXPECT_EQ(lighting->FindSubControl("deng_audioedit_B")->GetText(), "255");
    auto* multi = dynamic_cast<toolkit::CCheckBoxUI*>(lighting->FindSubControl("deng_7audiocolor_check"));
    // Checking the multi-colour box saves 7ColorFlags as 1; ColorTypeFlags stays 0.
    multi->SetCheck(true);
    Send("selectchanged", multi);

    const Json::Value saved = savedProfile()["AudioLightInfo"];
    EXPECT_EQ(saved["AudioMode"].asInt(), 4);
    EXPECT_EQ(saved["FgColorR"].asInt(), 0);
    EXPECT_EQ(saved["FgColorG"].asInt(), 255);
    EXPECT_EQ(saved["FgColorB"].asInt(), 0);
    EXPECT_EQ(saved["BkColorR"].asInt(), 0);
    EXPECT_EQ(saved["BkColorB"].asInt(), 255);
    EXPECT_EQ(saved["7ColorFlags"].asInt(), 1);
    EXPECT_EQ(saved["ColorTypeFlags"].asInt(), 0);

    // Audio effect 3 draws in colours of its own.
    audioModes->SelectItem(3, false, false);
    Send("itemselect", audioModes);
    // Mode 3 disables the audio colour group, but the saved background blue stays 255.
    EXPECT_FALSE(lighting->FindSubControl("light_audiocolor_layout")->IsEnabled());
    EXPECT_EQ(savedProfile()["AudioLightInfo"]["BkColorB"].asInt(), 255) << "the colours are kept";

    // The close button clears only the background: its blue drops to 0 while the foreground's
    // green stays 255.
    Send("click", lighting->FindSubControl("Close_bkColor_btn"));
    EXPECT_EQ(savedProfile()["AudioLightInfo"]["BkColorB"].asInt(), 0) << "no background";
    EXPECT_EQ(savedProfile()["AudioLightInfo"]["FgColorG"].asInt(), 255);
}

TEST_F(KeyboardLightingTest, ALightingChangeLeavesTheLightingOfEveryDevice) {
    // The keyboard starts out following the shared lighting, with sync flag 1 and the panel
    // showing it synchronised.
    keyboard.Channel().SetSyncFlag(1);
    lighting->ShowSynchronised(true);
    auto* brightness = lighting->FindSubControl("deng_light_slider");
    // A brightness change alone drops the sync flag to 0 and unselects the all-devices option.
    Send("valuechanged", brightness);
    EXPECT_EQ(keyboard.Channel().SyncFlag(), 0);
    EXPECT_FALSE(dynamic_cast<toolkit::COptionUI*>(lighting->FindSubControl("deng_same_mode"))->IsSelected());
}

}  // namespace
}  // namespace viremo::devices::testing
