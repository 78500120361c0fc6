// The key assignment panel through the window: a key chosen on the picture,
// a function chosen in the panel, saved in memory, then written to the
// emulated keyboard and the profile file; and a key captured from the
// keyboard while the key edit has the focus.
#include <QKeyEvent>
#include <QWindow>

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/mouse/mouse_key_information.h"
#include "devices/device_tables.h"
#include "devices/keyboard/keyboard_device.h"
#include "platform/json_file.h"
#include "toolkit/combo.h"
#include "toolkit/language.h"
#include "toolkit/option.h"
#include "ui/pages/device_key_button.h"
#include "ui/pages/device_page.h"
#include "ui/panels/device_profile.h"
#include "ui/panels/key_set_control.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;

constexpr int kKey = 3;
constexpr int kShortcutPage = 11;
constexpr int kKeyboardPage = 6;
constexpr int kCtrlARow = 8;  // Ctrl with O, N, Z, S, C, X, V, F, A, ...

class KeyPanelTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
        page = window->CurrentDevice();
        panel = dynamic_cast<ui::CKeySetControlUI*>(page->FindSubControl("KeySetControlItem"));
        ASSERT_TRUE(panel);
        window->SetMessagePresenter([this](std::string_view textId, ui::MessageButtons) {
            messages.emplace_back(textId);
            return 1;
        });
    }

    devices::CVendrakeKeyboardDevice& Keyboard() {
        return dynamic_cast<devices::CVendrakeKeyboardDevice&>(page->Driver());
    }

    // Clicks the key on the picture, shows the key panel's tab.
    void ChooseKey(int key) {
        auto* tab = dynamic_cast<toolkit::COptionUI*>(window->GetPaintManager().FindControl("key_Op_tab"));
        ASSERT_TRUE(tab);
        tab->Selected(true);
        window->GetPaintManager().Layout();
        toolkit::CControlUI* button = page->FindSubControl("key_" + std::to_string(key));
        ASSERT_TRUE(button);
        Click(*window, *button);
        ASSERT_EQ(panel->SelectedKey(), key);
        window->GetPaintManager().Layout();
    }

    void Choose(std::string_view comboName, int row) {
        auto* combo = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl(comboName));
        ASSERT_TRUE(combo) << comboName;
        combo->SelectItem(row);
        window->GetPaintManager().Layout();
    }

    void Press(std::string_view name) {
        toolkit::CControlUI* button = panel->FindSubControl(name);
        ASSERT_TRUE(button) << name;
        Click(*window, *button);
    }

    uint32_t CurrentCode(int key) { return Keyboard().KeyAssignments().at(size_t(key)).current.code(); }

    ui::CDevicePage* page = nullptr;
    ui::CKeySetControlUI* panel = nullptr;
    std::vector<std::string> messages;
};

TEST_F(KeyPanelTest, CtrlAOnAKeyIsKeptInMemoryThenWrittenToTheKeyboardAndTheProfile) {
    const std::filesystem::path file = page->GetProfilePanel()->Store().CurrentProfileFile();
    const Json::Value before = json::readFile(file);
    // Key 3 is F3 (keyboard usage 0x3C); its slot in the keyboard's table
    // holds that code until the write.
    const std::vector<uint8_t> table = demo->keyboardHandle->keyTable();
    size_t slot = 0;
    while (slot + 3 <= table.size() && !(table[slot] == 0x20 && table[slot + 1] == 0 && table[slot + 2] == 0x3C)) slot += 3;
    ASSERT_LT(slot, table.size());
    ChooseKey(kKey);
    Choose("keyset_function_combo", kShortcutPage);
    Choose("keyset_combokey_combo", kCtrlARow);
    Press("key_butt_keysave");

    EXPECT_EQ(CurrentCode(kKey), 0x200104u);
    auto* button = dynamic_cast<ui::CDeviceKeyButtonUI*>(page->FindSubControl("key_" + std::to_string(kKey)));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->GetKeySetMarkHidden()) << "the key shows that it left its default";
    EXPECT_EQ(json::readFile(file), before) << "nothing reaches the file before the write";
    EXPECT_FALSE(window->IsKeyEditUnchanged());
    EXPECT_TRUE(panel->FindSubControl("key_butt_prosave")->IsEnabled()) << "an edit waits to be written";

    Press("key_butt_prosave");
    ASSERT_TRUE(RunUntil([&] { return window->IsKeyEditUnchanged(); }, 5000));
    EXPECT_FALSE(panel->FindSubControl("key_butt_prosave")->IsEnabled());
    EXPECT_FALSE(panel->FindSubControl("key_butt_keysave")->IsEnabled());
    EXPECT_EQ(demo->keyboardHandle->keyCode(slot / 3), (emulator::keyboard::KeyCode{0x20, 0x01, 0x04}));
    EXPECT_EQ(json::readFile(file)["Device"][0]["KeyList"][kKey]["Assignment"].asInt(), 0x200104);

    // Started again, the window marks the key from the profile file.
    window.reset();
    StartWindow();
    ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
    button = dynamic_cast<ui::CDeviceKeyButtonUI*>(window->CurrentDevice()->FindSubControl("key_" + std::to_string(kKey)));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->GetKeySetMarkHidden());
}

TEST_F(KeyPanelTest, DefaultBringsBackTheFactoryCode) {
    ChooseKey(kKey);
    const uint32_t factory = Keyboard().KeyAssignments().at(kKey).factory.code();
    Choose("keyset_function_combo", kShortcutPage);
    Choose("keyset_combokey_combo", kCtrlARow);
    Press("key_butt_keydefalut");
    Press("key_butt_keysave");
    EXPECT_EQ(CurrentCode(kKey), factory);
}

// A key of the picture is chosen for editing on the key tab only: clicked
// while the system or macro tab is shown, it changes nothing.
TEST_F(KeyPanelTest, AKeyIsChosenOnTheKeyTabOnly) {
    const int before = panel->SelectedKey();
    for (const char* tab : {"macro_Op_tab", "system_Op_tab"}) {
        dynamic_cast<toolkit::COptionUI*>(window->GetPaintManager().FindControl(tab))->Selected(true);
        window->GetPaintManager().Layout();
        Click(*window, *page->FindSubControl("key_" + std::to_string(kKey)));
        EXPECT_EQ(panel->SelectedKey(), before) << tab;
    }
    ChooseKey(kKey);
}

// The panel names the key it edits, by what the key does from the factory,
// and keeps naming it after the function is changed.
TEST_F(KeyPanelTest, ThePanelNamesTheKeyItEdits) {
    ChooseKey(kKey);
    const toolkit::CControlUI* name = panel->FindSubControl("keyset_key_name");
    ASSERT_TRUE(name);
    const profiles::KeyAssignment& own = Keyboard().KeyAssignments().at(size_t(kKey)).factory;
    const auto text = devices::mouse::assignmentText({own.category, own.first, own.second}, {});
    ASSERT_TRUE(text && !text->languageKeys.empty());
    const std::string expected = toolkit::Language().Translate(std::string(text->languageKeys.front()));
    EXPECT_EQ(name->GetText(), expected);
    EXPECT_FALSE(expected.empty());
    Choose("keyset_function_combo", kShortcutPage);
    Choose("keyset_combokey_combo", kCtrlARow);
    EXPECT_EQ(name->GetText(), expected);
}

// Numbers typed into the panel are read as decimal integers that may have
// leading blanks and a sign: rapid fire with " 5" and "+3" is 0x14 5 3.
TEST_F(KeyPanelTest, TypedNumbersTakeLeadingBlanksAndASign) {
    constexpr int kRapidFirePage = 5;
    ChooseKey(kKey);
    Choose("keyset_function_combo", kRapidFirePage);
    panel->FindSubControl("keyset_mousefire_interval_edit")->SetText(" 5");
    panel->FindSubControl("keyset_mousefire_num_edit")->SetText("+3");
    Press("key_butt_keysave");
    EXPECT_EQ(CurrentCode(kKey), 0x140503u);
}

// The repeat count of a repeated macro has its field while the repeat mode
// is chosen, whether or not a macro is chosen yet.
TEST_F(KeyPanelTest, TheRepeatModeShowsItsCountField) {
    constexpr int kMacroPage = 9;
    ChooseKey(kKey);
    Choose("keyset_function_combo", kMacroPage);
    toolkit::CControlUI* count = panel->FindSubControl("keyset_macro_cycle_layout");
    ASSERT_TRUE(count);
    EXPECT_FALSE(count->IsVisible());
    Choose("keyset_macro_over_combo", 4);
    RunUntil([] { return false; }, 100);
    EXPECT_TRUE(count->IsVisible());
    EXPECT_GT(panel->FindSubControl("keyset_macro_cycle_edit")->GetPos().Height(), 0);
    Choose("keyset_macro_over_combo", 0);
    RunUntil([] { return false; }, 100);
    EXPECT_FALSE(count->IsVisible());
}

TEST_F(KeyPanelTest, TheCapturedKeyBecomesTheKeyboardFunctionsCode) {
    ChooseKey(kKey);
    Choose("keyset_function_combo", kKeyboardPage);
    toolkit::CControlUI* edit = panel->FindSubControl(ui::CKeySetControlUI::kKeyEditName);
    ASSERT_TRUE(edit);
    Click(*window, *edit);
    ASSERT_TRUE(RunUntil([&] { return window->InputHook().IsInstalled(); }));

    QWidget* widget = toolkit::qt::testing::WidgetOf(*window);
    ASSERT_TRUE(widget && widget->windowHandle());
    // The XKB key code is the Linux key code + 8.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, KEY_A + 8u, 0, 0);
    QApplication::sendEvent(widget->windowHandle(), &down);
    EXPECT_EQ(CurrentCode(kKey), 0x200004u);
    EXPECT_EQ(edit->GetText(), toolkit::Language().Translate("keyboard_key_A"));
}

}  // namespace
}  // namespace viremo::app::testing
