// The headset's page in the main window over the demo set and its emulated
// audio chip: the audio panel without the chip's audio device and with it.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "platform/audio_chip/emulated_audio_chip.h"
#include "toolkit/option.h"
#include "ui/pages/headset_page.h"

namespace viremo::app::testing {
namespace {

using audio_chip::EmulatedAudioChip;

class HeadsetPageTest : public PrivateDataTest {
protected:
    // Null when the headset cannot be selected or the current page is not a headset page.
    ui::CHeadsetDevicePage* ShowHeadsetPage() {
        if (!window->SelectKind(devices::kKindHeadset)) return nullptr;
        return dynamic_cast<ui::CHeadsetDevicePage*>(window->CurrentDevice());
    }

    // A status other than Ok fails the test with the property's name, but whatever text was read
    // is still returned.
    std::string PlaybackProperty(std::string_view name) {
        std::string text;
        EXPECT_EQ(chip.getProperty(EmulatedAudioChip::playbackRecord(), name, audio_chip::kNoChannel, text),
                  audio_chip::Status::Ok)
            << name;
        return text;
    }
};

TEST_F(HeadsetPageTest, AudioControlsAreDisabledWhileTheAudioDeviceIsAway) {
    ui::CHeadsetDevicePage* page = ShowHeadsetPage();
    ASSERT_TRUE(page);
    toolkit::CControlUI* preset = page->FindSubControl("6533_eq_option_3");
    ASSERT_TRUE(preset && preset->IsEnabled());
    chip.removeDevice();
    // The removal reaches the page through the event loop, hence the wait rather than an immediate
    // check.
    ASSERT_TRUE(RunUntil([&] { return !preset->IsEnabled(); }));
    auto* tab = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("6533_voice_Op_tab"));
    ASSERT_TRUE(tab);
    // The voice tab is selected so that the controls checked next are on screen: dimmed, but not
    // hidden.
    tab->Selected(true);
    for (const char* name : {"6533_eq_option_3", "6533_eq_hz_slider_0", "6533_MicIn_slider", "6533_MicMoniter_option"}) {
        toolkit::CControlUI* control = page->FindSubControl(name);
        ASSERT_TRUE(control) << name;
        EXPECT_FALSE(control->IsEnabled()) << name;
        EXPECT_TRUE(control->IsVisible()) << name;
    }
    ASSERT_TRUE(page->FindSubControl("magic_enable_option"));
    EXPECT_FALSE(page->FindSubControl("magic_enable_option")->IsEnabled());
}

TEST_F(HeadsetPageTest, EqualiserPresetChosenInThePanelReachesTheChip) {
    ui::CHeadsetDevicePage* page = ShowHeadsetPage();
    ASSERT_TRUE(page);
    auto* option = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("6533_eq_option_3"));
    ASSERT_TRUE(option && option->IsEnabled());
    // Selecting the option writes to the chip at once, with no wait: slider 1 gets the first
    // value, 10, slider 4 the fourth, -3, and slider 8 the eighth, -1.
    option->Selected(true);
    // Preset 3: 10, 4, 0, -3, -4, -3, -2, -1, 0, 0.
    EXPECT_EQ(PlaybackProperty("Enable_EQ_GFX"), "1");
    EXPECT_EQ(PlaybackProperty("EQ_Slider1"), "10");
    EXPECT_EQ(PlaybackProperty("EQ_Slider4"), "-3");
    EXPECT_EQ(PlaybackProperty("EQ_Slider8"), "-1");
    // The preset number is kept in the profile as well as on the chip.
    EXPECT_EQ(page->Headset().Profile().GetSystemSetStages().eqType, 3);
}

// The surround tab offers the chip's switch, which the device away dims.
TEST_F(HeadsetPageTest, TheSurroundSwitchReachesTheChip) {
    ui::CHeadsetDevicePage* page = ShowHeadsetPage();
    ASSERT_TRUE(page);
    auto* surround = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("surround_check"));
    ASSERT_TRUE(surround && surround->IsEnabled());
    // The surround property is read on kSurroundChannel, not on kNoChannel like the equaliser.
    const auto chipSurround = [&] {
        std::string text;
        EXPECT_EQ(chip.getProperty(EmulatedAudioChip::playbackRecord(), "VirtualSurroundEffectControl",
                                   audio_chip::kSurroundChannel, text),
                  audio_chip::Status::Ok);
        return text;
    };
    // Selecting writes "1" straight away and deselecting writes "0", and the audio state follows.
    surround->Selected(true);
    EXPECT_EQ(chipSurround(), "1");
    EXPECT_TRUE(page->Headset().Audio().State().surround);
    surround->Selected(false);
    EXPECT_EQ(chipSurround(), "0");
    chip.removeDevice();
    ASSERT_TRUE(RunUntil([&] { return !surround->IsEnabled(); }));
}

// "hs_EQ_btn_save" keeps the bands under a new name; a name in use (in any
// letter case) is said with "message_text_5" and nothing is added.
// "hs_EQ_btn_delete" takes the selected one away again.
TEST_F(HeadsetPageTest, ACustomEqualiserNameInUseIsSaid) {
    ui::CHeadsetDevicePage* page = ShowHeadsetPage();
    ASSERT_TRUE(page);
    std::vector<std::string> messages;
    // The presenter is replaced so that messages are recorded by text id and answered with 1
    // without a dialog.
    window->SetMessagePresenter([&](std::string_view textId, ui::MessageButtons) {
        messages.emplace_back(textId);
        return 1;
    });
    toolkit::CControlUI* edit = page->FindSubControl("custom_eq_name_edit");
    toolkit::CControlUI* save = page->FindSubControl("hs_EQ_btn_save");
    toolkit::CControlUI* remove = page->FindSubControl("hs_EQ_btn_delete");
    ASSERT_TRUE(edit && save && remove);
    // Clicks go through the paint manager as "click" notifications, the way a user's click
    // arrives.
    auto& pm = window->GetPaintManager();
    edit->SetText("Bass");
    pm.SendNotify(save, "click");
    EXPECT_TRUE(messages.empty());
    // "bASS" differs from "Bass" only in letter case, so it counts as in use: one message, and the
    // list keeps only "Bass".
    edit->SetText("bASS");
    pm.SendNotify(save, "click");
    EXPECT_EQ(messages, std::vector<std::string>{"message_text_5"});
    EXPECT_EQ(page->Headset().Profile().GetCustomEqNames(), std::vector<std::string>{"Bass"});
    // The delete click removes the saved name and leaves no custom names.
    pm.SendNotify(remove, "click");
    EXPECT_TRUE(page->Headset().Profile().GetCustomEqNames().empty());
}

}  // namespace
}  // namespace viremo::app::testing
