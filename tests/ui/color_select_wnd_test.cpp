// The colour-picking window on the shipped layout, headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/json_file.h"
#include "platform/log.h"
#include "support/scratch_folder.h"
#include "toolkit/color_palette.h"
#include "toolkit/edit.h"
#include "toolkit/headless_window_system.h"
#include "toolkit/option.h"
#include "ui/skin/skin_defaults.h"
#include "ui/windows/color_select_wnd.h"

namespace viremo {
namespace {

using toolkit::COptionUI;

// The shipped skin folder, so the layouts and images under test are the real ones.
const std::filesystem::path kSkin = std::filesystem::path(VIREMO_SOURCE_DIR) / "resources/skin";

class ColorSelectWndTest : public ::testing::Test {
protected:
    void SetUp() override { toolkit::CPaintManagerUI::SetResourcePath(kSkin); }

    // Opened as the program opens it: the skin's defaults first.
    std::unique_ptr<CColorSelectWnd> Open() {
        // Both palette files sit in this test's scratch folder; a second Open in the same test
        // reads what the first window stored, which is how keeping across openings is checked.
        auto wnd = std::make_unique<CColorSelectWnd>(PaletteFile(folder / "color_option_info.config", folder / "factory.config"));
        EXPECT_TRUE(ui::ApplySkinDefaults(wnd->GetPaintManager(), kSkin));
        EXPECT_TRUE(wnd->Build(nullptr));
        // Sizing lays the controls out so their positions are set; Click aims at those positions.
        wnd->GetPaintManager().OnSize({560, 384});
        return wnd;
    }

    static toolkit::CControlUI* Find(CColorSelectWnd& wnd, std::string_view name) {
        auto* control = wnd.GetPaintManager().FindControl(name);
        EXPECT_TRUE(control) << name;
        return control;
    }

    static void Click(CColorSelectWnd& wnd, std::string_view name) {
        const toolkit::Rect& r = Find(wnd, name)->GetPos();
        // The centre of the control's rectangle, e.g. 10,20,30,40 gives 20,30; press and release
        // at one point make a click with no drag.
        const toolkit::Point centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        wnd.GetPaintManager().OnButtonDown(centre);
        wnd.GetPaintManager().OnButtonUp(centre);
    }

    static std::vector<std::string> Edits(CColorSelectWnd& wnd) {
        return {Find(wnd, "color_edit_r")->GetText(), Find(wnd, "color_edit_g")->GetText(),
                Find(wnd, "color_edit_b")->GetText()};
    }

    testing::ScratchFolder folder;
};

TEST_F(ColorSelectWndTest, OpensWithTheColourAndDpiItIsGiven) {
    auto wnd = Open();
    log::Capture log;
    // 100 is refused with a logged error and the DPI stays at 96; 144 is accepted and scales the
    // host to 560 x 1.5 = 840 by 384 x 1.5 = 576.
    wnd->SetDpi(100);
    EXPECT_TRUE(log.contains("SET_WND DPI SET ERROR"));
    EXPECT_EQ(wnd->GetDpi(), 96);
    // The dialog's 560 x 384 at 1.5 times.
    wnd->SetDpi(144);
    EXPECT_EQ(wnd->GetHost()->GetBounds(), (toolkit::Rect{0, 0, 840, 576}));

    // 0xFF0A0B0C splits into 0x0A, 0x0B and 0x0C, which the edits show in decimal as 10, 11 and
    // 12; the preview and the palette take the full ARGB value.
    wnd->ShowColour(0xFF0A0B0C);
    // Turning multi-colour off disables the 7color option and hides its layout.
    wnd->SetMultiColourAvailable(false);
    EXPECT_THAT(Edits(*wnd), ::testing::ElementsAre("10", "11", "12"));
    EXPECT_EQ(Find(*wnd, "color_show_btn")->GetBkColor(), 0xFF0A0B0Cu);
    EXPECT_EQ(dynamic_cast<toolkit::CColorPaletteUI*>(Find(*wnd, "Pallet"))->GetSelectColor(), 0xFF0A0B0Cu);
    EXPECT_FALSE(Find(*wnd, "7color")->IsEnabled());
    EXPECT_FALSE(Find(*wnd, "7color_layout")->IsVisible());
}

TEST_F(ColorSelectWndTest, ASelectedCollectedSwatchKeepsThePaletteColourAcrossOpenings) {
    {
        auto wnd = Open();
        wnd->ShowColour(0xFF000000);
        Click(*wnd, "collect_color_option_3");  // empty: only selected
        EXPECT_EQ(Find(*wnd, "color_show_btn")->GetBkColor(), 0xFF000000u);
        EXPECT_TRUE(dynamic_cast<COptionUI*>(Find(*wnd, "collect_color_option_3"))->IsSelected());

        auto* palette = dynamic_cast<toolkit::CColorPaletteUI*>(Find(*wnd, "Pallet"));
        palette->SetSelectColor(0xFF00FF00);
        // The notify stands in for the palette's own report; the selected collected swatch takes
        // the colour and the edits show it as 0, 255, 0.
        wnd->GetPaintManager().SendNotify(palette, toolkit::notify::kColorChanged);
        EXPECT_THAT(Edits(*wnd), ::testing::ElementsAre("0", "255", "0"));
        EXPECT_EQ(Find(*wnd, "collect_color_option_3")->GetBkColor(), 0xFF00FF00u);
    }
    // Read once the window is gone: swatch 3 is stored as ARGB hex text with UserData "1".
    const Json::Value stored = json::readFile(folder / "color_option_info.config");
    EXPECT_EQ(stored["coloroptioninfo"]["palletDialogcollectcoloroption"][3]["color"], "FF00FF00");
    EXPECT_EQ(stored["coloroptioninfo"]["palletDialogcollectcoloroption"][3]["UserData"], "1");

    auto again = Open();
    // -1: no collected swatch is selected on a new opening, though swatch 3 keeps its colour;
    // swatch 4 was never set and shows opaque white.
    EXPECT_EQ(again->GetSelectedCollected(), -1);
    auto* kept = dynamic_cast<COptionUI*>(Find(*again, "collect_color_option_3"));
    EXPECT_EQ(kept->GetBkColor(), 0xFF00FF00u);
    EXPECT_FALSE(kept->IsSelected());
    EXPECT_EQ(Find(*again, "collect_color_option_4")->GetBkColor(), kOpaqueWhite);

    // Selecting the kept swatch brings its colour back into the preview and the edits.
    Click(*again, "collect_color_option_3");
    EXPECT_EQ(Find(*again, "color_show_btn")->GetBkColor(), 0xFF00FF00u);
    EXPECT_THAT(Edits(*again), ::testing::ElementsAre("0", "255", "0"));
}

TEST_F(ColorSelectWndTest, TypedComponentsAreKeptWithin0To255) {
    auto wnd = Open();
    wnd->ShowColour(0xFF102030);
    auto* red = dynamic_cast<toolkit::CEditUI*>(Find(*wnd, "color_edit_r"));
    auto* green = dynamic_cast<toolkit::CEditUI*>(Find(*wnd, "color_edit_g"));
    // As if typed: 300 is clamped to 255, so red becomes 0xFF and the colour 0xFFFF2030; an empty
    // green reads as 0, giving 0xFFFF0030.
    red->ApplyNativeText("300");
    EXPECT_EQ(red->GetText(), "255");
    EXPECT_EQ(wnd->GetCurrentColour(), 0xFFFF2030u);
    green->ApplyNativeText("");
    EXPECT_EQ(green->GetText(), "0");
    EXPECT_EQ(wnd->GetCurrentColour(), 0xFFFF0030u);
    EXPECT_EQ(Find(*wnd, "color_show_btn")->GetBkColor(), 0xFFFF0030u);
}

TEST_F(ColorSelectWndTest, APresetIsShownAndRememberedAndOkGivesThePreview) {
    auto wnd = Open();
    wnd->ShowColour(0xFF000000);
    // Preset 2 is yellow, 255, 255, 0, and its index is in the palette file while the window is
    // still open.
    Click(*wnd, "color_option_2");
    EXPECT_THAT(Edits(*wnd), ::testing::ElementsAre("255", "255", "0"));
    EXPECT_EQ(json::readFile(folder / "color_option_info.config")["coloroptioninfo"]["palletDialogcoloroption_selectitem"], 2);

    // The click is posted so it runs inside ShowModal's loop; OK returns kResultOk and leaves the
    // preview colour as the result.
    toolkit::UiQueue().PostTask([&] { Click(*wnd, "okbtn"); });
    EXPECT_EQ(wnd->ShowModal(), CColorSelectWnd::kResultOk);
    EXPECT_EQ(wnd->GetCurrentColour(), 0xFFFFFF00u);

    auto closed = Open();
    // Closing with laterbtn ends the modal loop with 0.
    toolkit::UiQueue().PostTask([&] { Click(*closed, "laterbtn"); });
    EXPECT_EQ(closed->ShowModal(), 0);
}

// Message 3089 (the main window's language changed) lays the window out
// again.
TEST_F(ColorSelectWndTest, ALanguageChangeLaysTheWindowOutAgain) {
    auto wnd = Open();
    wnd->GetPaintManager().Layout();
    // Laid out first so no update is pending; the check after the message then shows that the
    // message alone asked for one.
    ASSERT_FALSE(wnd->GetPaintManager().IsUpdateNeeded());
    toolkit::Message changed{3089, 0, 0};
    wnd->HandleMessage(changed);
    EXPECT_TRUE(wnd->GetPaintManager().IsUpdateNeeded());
}

TEST_F(ColorSelectWndTest, MultiColourShowsItsPictureUntilAColourIsPicked) {
    auto wnd = Open();
    Click(*wnd, "7color");
    EXPECT_TRUE(wnd->GetMultiColour());
    // Multi-colour shows an image in the preview instead of a colour; the exists check keeps the
    // skin shipping that image.
    EXPECT_EQ(Find(*wnd, "color_show_btn")->GetBkImage(), "common/base1.png");
    EXPECT_TRUE(std::filesystem::exists(kSkin / "common/base1.png"));

    // Picking a preset ends multi-colour, unselects 7color and clears the preview image.
    Click(*wnd, "color_option_0");
    EXPECT_FALSE(wnd->GetMultiColour());
    EXPECT_FALSE(dynamic_cast<COptionUI*>(Find(*wnd, "7color"))->IsSelected());
    EXPECT_EQ(Find(*wnd, "color_show_btn")->GetBkImage(), "");
}

}  // namespace
}  // namespace viremo
