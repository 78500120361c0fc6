// The audio styles window on the shipped layout, headless.
#include <gtest/gtest.h>

#include "ui/windows/music_wnd.h"
#include "toolkit/message_queue.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"

namespace viremo::ui {
namespace {

const std::filesystem::path kSkin = std::filesystem::path(VIREMO_SOURCE_DIR) / "resources/skin";

class MusicWndTest : public ::testing::Test {
protected:
    // Style 2 is selected and has the values 9, 0 and 4, so the window must open on the third tab
    // with those values. A fixed size is applied by hand so that the layout has something to place
    // controls in.
    void SetUp() override {
        toolkit::CPaintManagerUI::SetResourcePath(kSkin);
        AudioStyles styles;
        styles.selected = 2;
        styles.styles[0] = {"Calm", 1, 2, 3};
        styles.styles[2] = {"Loud", 9, 0, 4};
        wnd = std::make_unique<CMusicWnd>(styles);
        ASSERT_TRUE(wnd->Build(nullptr));
        wnd->GetPaintManager().OnSize({369, 276});
    }
    // A missing control is reported as a failure that names it. The null result is still returned
    // to the caller.
    toolkit::CControlUI* Find(std::string_view name) {
        auto* control = wnd->GetPaintManager().FindControl(name);
        EXPECT_TRUE(control) << name;
        return control;
    }
    // The result is null when the control exists but is not a slider.
    toolkit::CSliderUI* Slider(std::string_view name) { return dynamic_cast<toolkit::CSliderUI*>(Find(name)); }
    std::array<int, 3> Sliders() {
        return {Slider("audio_r_slider")->GetValue(), Slider("audio_g_slider")->GetValue(),
                Slider("audio_b_slider")->GetValue()};
    }
    // The notification carries only a type and a sender, and it is handed straight to the window's
    // Notify.
    void Send(std::string_view type, std::string_view name) {
        toolkit::TNotifyUI msg;
        msg.sType = std::string(type);
        msg.pSender = Find(name);
        wnd->Notify(msg);
    }

    std::unique_ptr<CMusicWnd> wnd;
};

TEST_F(MusicWndTest, OpensOnTheSelectedStyleAndFollowsTheTabs) {
    EXPECT_EQ(Slider("audio_g_slider")->GetMaxValue(), 9);
    EXPECT_EQ(Sliders(), (std::array<int, 3>{9, 0, 4}));
    EXPECT_TRUE(static_cast<toolkit::COptionUI*>(Find("audio_select_tab3"))->IsSelected());
    EXPECT_EQ(Find("audio_edit_name1")->GetText(), "Calm");

    // Selecting the first tab makes style 0 the selected one and reloads the sliders from its
    // values, 1, 2 and 3.
    static_cast<toolkit::COptionUI*>(Find("audio_select_tab1"))->Selected(true);
    EXPECT_EQ(wnd->Styles().selected, 0);
    EXPECT_EQ(Sliders(), (std::array<int, 3>{1, 2, 3}));
}

TEST_F(MusicWndTest, SlidersAndNamesChangeTheSelectedStyleAndOkEndsWithThem) {
    // The slider change reaches the selected style, index 2, directly. The edited name is taken
    // only on the kill-focus notification, and style 0 stays as it was.
    Slider("audio_b_slider")->SetValue(7, true);
    Find("audio_edit_name3")->SetText("Party");
    Send(toolkit::notify::kKillFocus, "audio_edit_name3");
    EXPECT_EQ(wnd->Styles().styles[2].blue, 7);
    EXPECT_EQ(wnd->Styles().styles[2].name, "Party");
    EXPECT_EQ(wnd->Styles().styles[0].blue, 3);

    // ShowModal runs the UI queue until the window ends, so the OK click is posted to run inside
    // that loop. Sent before ShowModal, there would be no modal loop for it to end.
    toolkit::UiQueue().PostTask([&] { Send(toolkit::notify::kClick, "okbtn"); });
    EXPECT_EQ(wnd->ShowModal(), CMusicWnd::kResultOk);
}

// The window's close message ends it as its close button does (result 0);
// message 3089 (the main window's language changed) lays it out again.
TEST_F(MusicWndTest, TheCloseMessageEndsItAndALanguageChangeLaysItOutAgain) {
    // The layout is brought up to date first, so the update-needed flag seen afterwards can only
    // come from message 3089.
    wnd->GetPaintManager().Layout();
    ASSERT_FALSE(wnd->GetPaintManager().IsUpdateNeeded());
    toolkit::Message changed{3089, 0, 0};
    wnd->HandleMessage(changed);
    EXPECT_TRUE(wnd->GetPaintManager().IsUpdateNeeded());

    // Posted for the same reason as the OK click: the close must arrive while ShowModal's loop is
    // running.
    toolkit::UiQueue().PostTask([&] {
        toolkit::Message close{toolkit::kMsgClose, 0, 0};
        wnd->HandleMessage(close);
    });
    EXPECT_EQ(wnd->ShowModal(), 0);
}

}  // namespace
}  // namespace viremo::ui
