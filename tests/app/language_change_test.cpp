// Texts the panels make in code follow a language change (message 3089):
// the key panel's combo items and key name, the mouse's key information,
// the headset's equaliser presets.
#include <gtest/gtest.h>

#include <functional>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "devices/keyboard/keyboard_device.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/language.h"
#include "toolkit/option.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_page.h"
#include "ui/panels/key_set_control.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;

constexpr int kKey = 3;

class LanguageChangeTest : public MainWindowTest {
protected:
    // Language 0 is Chinese, 1 English; the window starts in Chinese.
    void SetUp() override {
        MainWindowTest::SetUp();
        // Installed before SwitchTo(0), so the window has a loader to call when the language
        // message arrives; index 0 loads the Chinese file, any other index loads the English one.
        window->SetLanguageSwitch([](int language) {
            return toolkit::Language().Load(language == 0 ? VIREMO_SOURCE_DIR "/resources/skin/lan_cn.lang"
                                                          : VIREMO_SOURCE_DIR "/resources/skin/lan_en.lang");
        });
        SwitchTo(0);
    }
    void TearDown() override {
        // Clears the loaded texts so the next test does not start with this test's language.
        toolkit::Language().Clear();
        MainWindowTest::TearDown();
    }

    void SwitchTo(unsigned language) {
        // wParam carries the language index; lParam is left at 0.
        toolkit::Message change{ui::kMsgLanguageChanged, language, 0};
        window->HandleMessage(change);
    }

    // The shown name of the effect the factory file calls `name`.
    static std::string EffectNamed(ui::CDevicePage& page, std::string_view name) {
        // Items are matched on their untranslated text, which stays the same in every language,
        // and the translated display text is returned; "(none)" keeps a missing combo or effect
        // readable in the failure message.
        auto* effects = dynamic_cast<toolkit::CComboUI*>(page.FindSubControl("light_combo_modeSelect"));
        for (int i = 0; effects && i < effects->GetCount(); ++i)
            if (effects->GetItemAt(i)->GetText() == name) return effects->GetItemAt(i)->GetDisplayText();
        return "(none)";
    }

    ui::CDevicePage* Page(int kind) {
        return window->SelectKind(kind) ? window->CurrentDevice() : nullptr;
    }
};

TEST_F(LanguageChangeTest, PanelTextsFollowTheLanguage) {
    // Key 3 of the keyboard types Space; the user chose it on the picture.
    ui::CDevicePage* keyboardPage = Page(devices::kKindKeyboard);
    ASSERT_TRUE(keyboardPage);
    auto& keyboard = dynamic_cast<devices::CVendrakeKeyboardDevice&>(keyboardPage->Driver());
    profiles::KeyListEntry entry = keyboard.KeyAssignments().at(kKey);
    // Written straight into the driver, so the key panel shows Space once the key is clicked
    // below.
    entry.current.category = 0x20, entry.current.first = 0, entry.current.second = 0x2C;
    keyboard.SetKeyAssignment(kKey, entry);
    dynamic_cast<toolkit::COptionUI*>(keyboardPage->FindSubControl("key_Op_tab"))->Selected(true);
    // Layout after choosing the key tab gives the key button a position, so the click lands on it;
    // on another tab the click would choose no key.
    window->GetPaintManager().Layout();
    Click(*window, *keyboardPage->FindSubControl("key_" + std::to_string(kKey)));
    auto* keys = dynamic_cast<ui::CKeySetControlUI*>(keyboardPage->FindSubControl("KeySetControlItem"));
    ASSERT_TRUE(keys && keys->SelectedKey() == kKey);
    auto* media = dynamic_cast<toolkit::CComboUI*>(keys->FindSubControl("keyset_media_combo"));
    // Eighteen items make sure item 1, read below, exists.
    ASSERT_TRUE(media && media->GetCount() == 18);

    ui::CDevicePage* mouse = Page(devices::kKindMouse);
    // Selecting the mouse and the headset builds their pages; keyboardPage and the keys panel stay
    // in use after this.
    ui::CDevicePage* headset = Page(devices::kKindHeadset);
    ASSERT_TRUE(mouse && headset);
    auto* keyInformation = dynamic_cast<toolkit::CContainerUI*>(mouse->FindSubControl("device_setkeyinfo_list"));
    ASSERT_TRUE(keyInformation && keyInformation->GetCount() > 0);
    auto* leftKeyRow = dynamic_cast<toolkit::CContainerUI*>(keyInformation->GetItemAt(0));
    // The row's second cell holds the text of the key's function.
    ASSERT_TRUE(leftKeyRow && leftKeyRow->GetCount() == 2);

    // Each text is read through a lambda, so the same control is read again after the switch
    // instead of a copy taken before it.
    struct Shown {
        const char* what;
        std::function<std::string()> text;
        const char* chinese;
        const char* english;
    };
    const Shown shown[] = {
        {"key name", [&] { return keys->FindSubControl("keyset_keyboard_text_edit")->GetDisplayText(); }, "空格",
         "Space"},
        {"media item", [&] { return media->GetItemAt(1)->GetDisplayText(); }, "播放/暂停", "Play/Pause"},
        {"shortcut item",
         [&] {
             auto* shortcuts = dynamic_cast<toolkit::CComboUI*>(keys->FindSubControl("keyset_combokey_combo"));
             // Row 8 is the Ctrl+A shortcut, the same row the key panel test chooses.
             return shortcuts->GetItemAt(8)->GetDisplayText();
         },
         "全选 (Ctrl+A)", "Select all (Ctrl+A)"},
        {"mouse key information", [&] { return leftKeyRow->GetItemAt(1)->GetDisplayText(); }, "左键", "Left button"},
        {"equaliser preset", [&] { return headset->FindSubControl("6533_eq_option_5")->GetDisplayText(); }, "平直",
         "Flat"},
        {"voice", [&] { return headset->FindSubControl("magic_option_4")->GetDisplayText(); }, "怪兽", "Monster"},
        {"lighting effect", [&] { return EffectNamed(*keyboardPage, "Wave"); }, "波浪", "Wave"},
        {"macro play mode",
         [&] {
             auto* modes = dynamic_cast<toolkit::CComboUI*>(keys->FindSubControl("keyset_macro_over_combo"));
             return modes->GetItemAt(1)->GetDisplayText();
         },
         "按住按键时循环", "Repeat while the key is held"},
    };
    for (const Shown& s : shown) EXPECT_EQ(s.text(), s.chinese) << s.what;
    // Only the message changes the language here; every text listed must be rebuilt by the
    // window's handling of it.
    SwitchTo(1);
    for (const Shown& s : shown) EXPECT_EQ(s.text(), s.english) << s.what;
}

}  // namespace
}  // namespace viremo::app::testing
