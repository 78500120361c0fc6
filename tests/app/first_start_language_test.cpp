// At the first start the window speaks the desktop's language, and it names
// the devices and the products plainly in it: on the device tabs, in the
// settings window's title and update list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "platform/settings_store.h"
#include "toolkit/language.h"
#include "toolkit/qt/host_widget.h"
#include "ui/main_window/device_option.h"
#include "ui/main_window/program_messages.h"
#include "ui/skin/localisation.h"
#include "ui/windows/set_wnd.h"
#include "ui/windows/update_info_list_item.h"

namespace viremo::app::testing {
namespace {

// Fixture that rebuilds the main window under a chosen locale, over a settings store in a
// temporary folder named after the process id, so each start finds no stored language.
class FirstStartLanguageTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The current locale variables are kept before all three are cleared, because LC_ALL or
        // LC_MESSAGES would override the LANG that each case sets; TearDown puts the kept values
        // back.
        for (const char* name : kLocaleVariables)
            if (const char* value = std::getenv(name)) kept_.emplace_back(name, value);
        for (const char* name : kLocaleVariables) unsetenv(name);
        // The folder is emptied before the base SetUp runs, so no settings file from an earlier
        // run is found.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        // The window goes first, then the process-wide language is cleared so a later test does
        // not inherit the one chosen here; all three variables are unset before the kept ones are
        // restored, so a variable that was absent stays absent.
        MainWindowTest::TearDown();
        toolkit::Language().Clear();
        for (const char* name : kLocaleVariables) unsetenv(name);
        for (const auto& [name, value] : kept_) setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove_all(folder);
    }

    // Builds the window again as viremo starts it, with the settings of a
    // first start.
    void StartWithLocale(const char* locale) {
        // The old window is destroyed before the locale changes and the localisation is replaced,
        // so each start builds a fresh window under the new language.
        window.reset();
        setenv("LANG", locale, 1);
        // emplace replaces any earlier localisation; its initial texts are loaded before the
        // window is built.
        localisation.emplace(VIREMO_SOURCE_DIR "/resources/DefaultData/Language.config",
                             VIREMO_SOURCE_DIR "/resources/skin", settings, toolkit::Language());
        localisation->LoadInitialTexts();
        window = std::make_unique<ui::CMainWnd>(bus);
        window->SetAudioChip(&chip);
        // The window's kStoredLanguage index goes to ApplyStartLanguage; any other index goes to
        // ApplyLanguage.
        window->SetLanguageSwitch([this](int index) {
            return index == ui::CMainWnd::kStoredLanguage ? localisation->ApplyStartLanguage()
                                                          : localisation->ApplyLanguage(index);
        });
        window->SetLanguageQuery([this] { return localisation->CurrentLanguage(); });
        ASSERT_TRUE(window->Build());
        // Waits up to 5000 ms for the first pass and all four device tabs, so TabName below finds
        // a tab for each kind.
        ASSERT_TRUE(RunUntil([&] { return window->IsFirstPassDone() && window->VisibleTabCount() == 4; }, 5000));
    }

    // Gives "(none)" when the kind has no tab or the tab lacks its name control, so a missing tab
    // fails as a text mismatch rather than a null dereference.
    std::string TabName(int kind) {
        ui::CDeviceOptionUI* tab = TabOfKind(kind);
        toolkit::CControlUI* name = tab ? tab->FindSubControl("device_select_name") : nullptr;
        return name ? name->GetDisplayText() : "(none)";
    }

    static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> kept_;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("viremo-first-start-" + std::to_string(::getpid()));
    SettingsStore settings{folder / "settings.json"};
    std::optional<ui::CLocalisation> localisation;
};

TEST_F(FirstStartLanguageTest, TheDesktopsLanguageNamesTheDevices) {
    struct Case {
        const char* locale;
        const char* names[devices::kKindCount];  // mouse, keyboard, mouse pad, headset
    };
    // The "C" locale names no language, and it gets the English names.
    const Case cases[] = {
        {"en_GB.UTF-8", {"Mouse", "Keyboard", "Mouse pad", "Headset"}},
        {"zh_CN.UTF-8", {"鼠标", "键盘", "鼠标垫", "耳机"}},
        {"C", {"Mouse", "Keyboard", "Mouse pad", "Headset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        StartWithLocale(c.locale);
        for (int kind = 0; kind < devices::kKindCount; ++kind) EXPECT_EQ(TabName(kind), c.names[kind]) << kind;
        // Nothing chosen yet: the next start follows the desktop again.
        EXPECT_FALSE(settings.integer("LANGUAGE"));
    }
}

TEST_F(FirstStartLanguageTest, TheSettingsWindowNamesItselfAndTheProducts) {
    StartWithLocale("en_US.UTF-8");
    ui::CSetWnd settingsWindow({}, {VIREMO_SOURCE_DIR "/resources/DefaultData/Language.config", folder / "updatetime.config"});
    ASSERT_TRUE(window->PrepareSettings(settingsWindow, true));
    settingsWindow.ShowWindow(true, false);
    // Waits until four update items are listed and checking has ended, so their texts are final
    // when read.
    ASSERT_TRUE(RunUntil([&] { return settingsWindow.ItemCount() == 4 && !settingsWindow.IsChecking(); }, 5000));

    // Three device names and then the product name; the headset has no item here.
    const char* shown[] = {"Mouse", "Keyboard", "Mouse pad", "VIREMO"};
    for (int i = 0; i < 4; ++i) {
        toolkit::CControlUI* name = settingsWindow.Item(i)->FindSubControl("check_name_select");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->GetDisplayText(), shown[i]);
    }
    // Reads the title from the Qt top-level widget whose host holds this settings window, or gives
    // "(no window)" when none does.
    const auto title = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* host = dynamic_cast<toolkit::qt::CHostWidget*>(widget); host && host->Window() == &settingsWindow)
                return widget->windowTitle().toStdString();
        return std::string("(no window)");
    };
    EXPECT_EQ(title(), "Settings");

    // The user chooses Chinese there: the title follows, and the choice is kept.
    toolkit::Message change{ui::kMsgLanguageChanged, 0, 0};
    // Both windows handle the same message, the main window first.
    window->HandleMessage(change);
    settingsWindow.HandleMessage(change);
    EXPECT_EQ(title(), "设置");
    EXPECT_EQ(settingsWindow.Item(0)->FindSubControl("check_name_select")->GetDisplayText(), "鼠标");
    // The choice is now stored under "LANGUAGE", unlike the first start, where it stayed unset.
    EXPECT_EQ(settings.integer("LANGUAGE"), 2052);
    EXPECT_TRUE(settingsWindow.RequestClose());
}

}  // namespace
}  // namespace viremo::app::testing
