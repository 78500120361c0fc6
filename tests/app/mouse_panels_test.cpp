// The mouse page's macro and key panels through the window: a macro recorded
// on the page, bound to a mouse button through the key panel and written to
// the emulated mouse with its button table; a macro exported and imported.
#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "macros/macro_library.h"
#include "platform/json_file.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/language.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "ui/pages/mouse_page.h"
#include "ui/panels/key_set_control.h"
#include "ui/panels/macro_control.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;

constexpr int kForwardKey = 3;
constexpr size_t kForwardButton = 4;  // the demo mouse's physical button of key position 3
constexpr int kMacroPage = 9;

class MousePanelsTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        page = ShowMousePage();
        ASSERT_TRUE(page);
        macros = page->MacroPanel();
        keys = page->KeySetPanel();
        ASSERT_TRUE(macros && keys);
    }

    void ShowTab(std::string_view name) {
        auto* tab = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl(name));
        ASSERT_TRUE(tab) << name;
        tab->Selected(true);
        window->GetPaintManager().Layout();
    }

    void Press(toolkit::CContainerUI& panel, std::string_view name) {
        window->GetPaintManager().Layout();
        toolkit::CControlUI* button = panel.FindSubControl(name);
        ASSERT_TRUE(button && button->IsVisible() && button->IsEnabled()) << name;
        Click(*window, *button);
    }

    void Choose(std::string_view comboName, int row) {
        auto* combo = dynamic_cast<toolkit::CComboUI*>(keys->FindSubControl(comboName));
        ASSERT_TRUE(combo) << comboName;
        combo->SelectItem(row);
    }

    ui::CMouseDevicePage* page = nullptr;
    ui::CMacroControlUI* macros = nullptr;
    ui::CKeySetControlUI* keys = nullptr;
};

// A pressed and released with a fixed delay of 80 ms; the forward button
// plays it (macro 0, play mode 0). The image: header AA 55, length 30, one
// macro at offset 18; its 2 events, each delay 80 (50 00), type 10 with the
// press bit (8A) or without (0A), usage 04.
TEST_F(MousePanelsTest, AMacroRecordedAndBoundToAButtonIsWrittenToTheMouse) {
    ShowTab("macro_Op_tab");
    Press(*macros, "macro_btn_name_add");
    Press(*macros, "macro_check_time");
    macros->FindSubControl("macro_fixed_time_edit")->SetText("80");
    Press(*macros, "macro_btn_starredio");
    ASSERT_TRUE(macros->IsRecording());
    SendKey(*window, QEvent::KeyPress, Qt::Key_A, KEY_A);
    SendKey(*window, QEvent::KeyRelease, Qt::Key_A, KEY_A);
    Press(*macros, "macro_btn_stopredio");
    EXPECT_EQ(keys->MacroNames(), std::vector<std::string>{"macro_1"});

    ShowTab("key_Op_tab");
    Click(*window, *page->FindSubControl("key_" + std::to_string(kForwardKey)));
    ASSERT_EQ(keys->SelectedKey(), kForwardKey);
    ASSERT_TRUE(keys->IsVisible()) << "the key panel shows once a key is chosen";
    Choose("keyset_function_combo", kMacroPage);
    Choose("keyset_macro_combo", 0);
    Choose("keyset_macro_over_combo", 0);
    Press(*keys, "key_butt_keysave");
    Press(*keys, "key_butt_prosave");
    ASSERT_TRUE(RunUntil([&] { return window->IsKeyEditUnchanged(); }, 5000));

    EXPECT_EQ(demo->mouseHandle->buttonCode(kForwardButton), (emulator::mouse::ButtonCode{0x70, 0x00, 0x00}));
    const std::vector<uint8_t> image = demo->mouseHandle->macroMemory();
    ASSERT_GE(image.size(), 30u);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 30),
              (std::vector<uint8_t>{0xAA, 0x55, 30, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0, 2, 0, 0, 0,
                                    0x50, 0, 0x8A, 0x04, 0x50, 0, 0x0A, 0x04}));
    const Json::Value profile = json::readFile(page->ProfileFile());
    EXPECT_EQ(profile["Device"][0]["KeyList"][kForwardKey]["Assignment"].asInt(), 0x700000);
}

// The mouse's macro exported through the window's file chooser and imported
// again: a second macro with the same events, offered by the key panel.
TEST_F(MousePanelsTest, AMacroExportedAndImportedAgainBecomesAnotherMacro) {
    ShowTab("macro_Op_tab");
    Press(*macros, "macro_btn_name_add");
    Press(*macros, "macro_inset_moveleftkey_btn");
    const std::filesystem::path file = folder / "moves.mac";
    std::string suggested;
    window->SetFileChooser([&](const ui::CMainWnd::FileRequest& request) {
        EXPECT_EQ(request.filters.size(), 1u);
        for (const auto& [description, pattern] : request.filters) {
            EXPECT_EQ(description, toolkit::Language().Translate("file_filter_macro_text"));
            EXPECT_EQ(pattern, "*.mac;");
        }
        suggested = request.suggestedName;
        return file.string();
    });
    Press(*macros, "macro_btn_export");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(suggested, "macro_1.mac");
    Press(*macros, "macro_btn_import");

    EXPECT_EQ(keys->MacroNames(), (std::vector<std::string>{"macro_1", "macro_2"}));
    const Json::Value events = macros::MacroLibrary(page->Driver().DeviceDataFolder()).readEventFile(1)["Events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["Type"].asInt(), 4);
    EXPECT_EQ(events[0]["Button"].asInt(), 10);
}


// The system tab's pointer settings are the profile's alone: the speed and
// page scrolling change "SystemStages", the report rate beside them stays.
TEST_F(MousePanelsTest, PointerSettingsAreKeptInTheProfile) {
    ShowTab("system_Op_tab");
    auto* speed = dynamic_cast<toolkit::CSliderUI*>(page->FindSubControl("pointer_speed_slider"));
    ASSERT_TRUE(speed && speed->IsVisible());
    EXPECT_EQ(speed->GetValue(), 10) << "the factory profile's speed";
    speed->SetValue(15, true);
    Press(*page, "scrolls_page_check");
    const Json::Value profile = json::readFile(page->ProfileFile());
    EXPECT_EQ(profile["Device"][0]["SystemStages"]["MouseSpeed"].asInt(), 15);
    EXPECT_EQ(profile["Device"][0]["SystemStages"]["ScorllPage"].asInt(), 1);
    EXPECT_EQ(profile["Device"][0]["SystemStages"]["DoubleClickTime"].asInt(), 500);
    EXPECT_EQ(profile["Device"][0]["ReportStages"]["StageActive"].asInt(), 3);
}

}  // namespace
}  // namespace viremo::app::testing
