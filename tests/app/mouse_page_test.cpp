// The mouse's page in the main window over the demo set: the DPI panel's
// report rate and stage colours reach the emulated mouse's settings block.
#include <functional>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "ui/windows/color_select_wnd.h"
#include "devices/device_tables.h"
#include "toolkit/button.h"
#include "toolkit/container.h"
#include "toolkit/language.h"
#include "toolkit/list.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "ui/pages/mouse_page.h"

namespace viremo::app::testing {
namespace {

// Bytes of the 66-byte settings block of profile slot 0.
constexpr size_t kReportRateByte = 11;
constexpr size_t kStageFourColourByte = 14 + 4 * 9 + 6;
constexpr size_t StageEnabledByte(int stage) { return 14 + size_t(stage) * 9; }

using MousePageTest = PrivateDataTest;

TEST_F(MousePageTest, ReportRateOptionIsWrittenToTheMouse) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    ASSERT_NE(page->Mouse().GetReportRate(), 2);
    auto* option = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("polling_rate_option_2"));
    ASSERT_TRUE(option);
    option->Selected(true);
    const std::vector<uint8_t> block = demo->mouseHandle->settingsBytes(0);
    ASSERT_EQ(block.size(), 66u);
    EXPECT_EQ(block[kReportRateByte], 2);  // 500 Hz
}

// The demo mouse's sensor is of the 3325 type: 50 DPI a level from 100 DPI
// up to level 48 (2500 DPI), 200 DPI a level above it. Typed values are
// first held to 200-6500: 6500 is 2500 + 20 x 200, level 68.
TEST_F(MousePageTest, DpiTypedIntoAStageReachesTheMouseAsTheSensorsLevel) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    auto* tab = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("cursor_Op_tab"));
    ASSERT_TRUE(tab);
    tab->Selected(true);
    auto& pm = window->GetPaintManager();
    toolkit::CControlUI* edit = page->FindSubControl("quelm_DPI_edit_2");
    ASSERT_TRUE(edit);
    struct Case {
        const char* typed;
        uint8_t level;
    };
    for (const Case& c : {Case{"1000", 18}, Case{"9000", 68}, Case{"abc", 2}}) {
        pm.SetFocus(edit);
        edit->SetText(c.typed);
        pm.SetFocus(nullptr);
        const std::vector<uint8_t> block = demo->mouseHandle->settingsBytes(0);
        ASSERT_EQ(block.size(), 66u);
        const size_t stage = StageEnabledByte(2);
        EXPECT_EQ(block[stage + 2], c.level) << c.typed;  // X level, low byte
        EXPECT_EQ(block[stage + 3], 0) << c.typed;
        EXPECT_EQ(block[stage + 4], c.level) << c.typed;  // Y level
    }
}

// The page shows what the mouse holds: the fifth stage's level 127 goes to
// the demo mouse as its sensor's highest, 88: 10500 DPI (2500 + 40 x 200);
// the slider runs 0 to 88. The active stage's "On" box is on.
TEST_F(MousePageTest, DpiStagesShowTheLevelsTheMouseHolds) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->Mouse().Scale().HighestLevel(), 88);
    std::vector<profiles::DpiStage> stages = page->Mouse().DpiStages();
    ASSERT_EQ(stages.size(), 5u);
    stages[4].dpiX = stages[4].dpiY = 127;
    const int active = page->Mouse().GetActiveDpiStage();
    stages[size_t(active)].enabled = 0;
    page->Mouse().SetDpiStages(stages);
    page->ShowState();
    auto* slider = dynamic_cast<toolkit::CSliderUI*>(page->FindSubControl("quelm_DPI_slider_4"));
    ASSERT_TRUE(slider);
    EXPECT_EQ(page->FindSubControl("quelm_DPI_edit_4")->GetText(), "10500");
    EXPECT_EQ(slider->GetValue(), 88);
    EXPECT_EQ(slider->GetMinValue(), 0);
    EXPECT_EQ(slider->GetMaxValue(), 88);
    auto* on = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("DPI_enable_check_" + std::to_string(active)));
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->IsSelected());

    // Level 50 from the slider: 2900 DPI in the edit and on the mouse.
    slider->SetValue(50, true);
    EXPECT_EQ(page->FindSubControl("quelm_DPI_edit_4")->GetText(), "2900");
    EXPECT_EQ(demo->mouseHandle->settingsBytes(0)[StageEnabledByte(4) + 2], 50);
}

TEST_F(MousePageTest, StagesSwitchedOffReachTheMouseAndTheActiveStageStaysOn) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    const int active = page->Mouse().GetActiveDpiStage();
    auto enableBox = [&](int n) {
        return dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("DPI_enable_check_" + std::to_string(n)));
    };
    ASSERT_TRUE(enableBox(active));
    EXPECT_FALSE(enableBox(active)->IsEnabled());
    for (int n = 0; n < 5; ++n)
        if (n != active) enableBox(n)->Selected(false);
    const std::vector<uint8_t> block = demo->mouseHandle->settingsBytes(0);
    ASSERT_EQ(block.size(), 66u);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(block[StageEnabledByte(n)], n == active ? 1 : 0) << "stage " << n;
    // Switching one on again frees every box but the active one's.
    const int other = (active + 1) % 5;
    enableBox(other)->Selected(true);
    EXPECT_EQ(demo->mouseHandle->settingsBytes(0)[StageEnabledByte(other)], 1);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(enableBox(n)->IsEnabled(), n != active) << "stage " << n;
}

TEST_F(MousePageTest, KeyInformationShowsAKeysNameAndAssignment) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    auto* list = dynamic_cast<toolkit::CContainerUI*>(page->FindSubControl("device_setkeyinfo_list"));
    ASSERT_TRUE(list);
    ASSERT_GE(list->GetCount(), 1);
    // The left key, as the demo mouse leaves the factory: the left button.
    auto* row = dynamic_cast<toolkit::CContainerUI*>(list->GetItemAt(0));
    ASSERT_TRUE(row && row->GetCount() == 2);
    EXPECT_EQ(row->GetItemAt(0)->GetText(), toolkit::Language().Translate("mouse_key_left"));
    EXPECT_EQ(row->GetItemAt(1)->GetText(), toolkit::Language().Translate("mouse_key_left"));
}

// A row of the key information list chooses its key as the picture does:
// the key panel edits it and names it; a key chosen on the picture selects
// its row.
TEST_F(MousePageTest, TheKeyListAndThePictureChooseTheSameKey) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("key_Op_tab"))->Selected(true);
    window->GetPaintManager().Layout();
    auto* list = dynamic_cast<toolkit::CListUI*>(page->FindSubControl("device_setkeyinfo_list"));
    ASSERT_TRUE(list && list->GetCount() > 3);
    constexpr int kForward = 3;
    ASSERT_TRUE(list->SelectItem(kForward));  // as a click on the row does
    ASSERT_TRUE(page->KeySetPanel());
    EXPECT_EQ(page->KeySetPanel()->SelectedKey(), kForward);
    EXPECT_EQ(page->KeySetPanel()->FindSubControl("keyset_key_name")->GetText(),
              toolkit::Language().Translate("mouse_key_forward"));

    window->GetPaintManager().SendNotify(page->FindSubControl("key_1"), "click");
    EXPECT_EQ(page->KeySetPanel()->SelectedKey(), 1);
    EXPECT_EQ(list->GetCurSel(), 1);
}

// Clicks the colour of DPI stage 2, hands the palette that opens to `look`
// and closes it; false when no palette opened.
bool LookAtStagePalette(ui::CMainWnd& window, ui::CMouseDevicePage& page,
                        const std::function<void(CColorSelectWnd&, QWidget&)>& look) {
    bool seen = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* host = dynamic_cast<toolkit::qt::CHostWidget*>(widget);
            auto* palette = host && host->isVisible() ? dynamic_cast<CColorSelectWnd*>(host->Window()) : nullptr;
            if (!palette) continue;
            look(*palette, *host);
            seen = true;
            palette->Close(0);
        }
    });
    watcher.start(10);
    window.GetPaintManager().SendNotify(page.FindSubControl("DPI_color_option_2"), "click");
    return seen;
}

// The palette opened for a DPI stage offers no multi-colour: "7color" is
// off and disabled, its layout hidden.
TEST_F(MousePageTest, ThePaletteOfADpiStageOffersNoMultiColour) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    std::optional<bool> offered;
    ASSERT_TRUE(LookAtStagePalette(*window, *page, [&](CColorSelectWnd& palette, QWidget&) {
        auto& pm = palette.GetPaintManager();
        auto* choice = dynamic_cast<toolkit::COptionUI*>(pm.FindControl("7color"));
        offered = choice && (choice->IsEnabled() || choice->IsSelected() || pm.FindControl("7color_layout")->IsVisible());
    }));
    ASSERT_TRUE(offered.has_value());
    EXPECT_FALSE(*offered);
}

// The palette is a dialog smaller than the window it opens over, drawn with
// the skin's defaults (its buttons with the skin's text colour and images,
// not the bare toolkit's).
TEST_F(MousePageTest, ThePaletteOfADpiStageIsASmallDialogInTheSkinsLook) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    const QWidget* main = toolkit::qt::QtHostOf(*window)->Widget();
    ASSERT_TRUE(LookAtStagePalette(*window, *page, [&](CColorSelectWnd& palette, QWidget& host) {
        EXPECT_LT(host.width(), main->width());
        EXPECT_LT(host.height(), main->height());
        auto* cancel = dynamic_cast<toolkit::CButtonUI*>(palette.GetPaintManager().FindControl("laterbtn"));
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->GetTextColor(), 0xFFE8EAEDu);
        EXPECT_FALSE(cancel->GetNormalImage().empty());
    }));
}

TEST_F(MousePageTest, ColourOfTheFifthStageKeepsFiveStages) {
    ui::CMouseDevicePage* page = ShowMousePage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->ChooseDpiStageColour(5, 0xFF102030));
    ASSERT_TRUE(page->ChooseDpiStageColour(4, 0xFF123456));
    EXPECT_EQ(page->Mouse().DpiStages().size(), 5u);
    EXPECT_EQ(page->DpiStageColour(4), 0xFF123456u);
    EXPECT_EQ(page->FindSubControl("DPI_color_option_4")->GetBkColor(), 0xFF123456u);
    const std::vector<uint8_t> block = demo->mouseHandle->settingsBytes(0);
    ASSERT_EQ(block.size(), 66u);
    EXPECT_EQ(block[kStageFourColourByte], 0x12);
    EXPECT_EQ(block[kStageFourColourByte + 1], 0x34);
    EXPECT_EQ(block[kStageFourColourByte + 2], 0x56);
}

}  // namespace
}  // namespace viremo::app::testing
