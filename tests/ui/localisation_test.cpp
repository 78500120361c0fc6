/*
 * Tests how CLocalisation picks, loads and stores the interface language. It reads the language
 * list from a JSON config and loads the matching .lang file from the skin folder into the shared
 * toolkit::Language() table. It then retranslates controls built with a textid, stores the chosen
 * Language_ID under LANGUAGE in a SettingsStore, and swaps the paint manager's fonts by language
 * index. Each fixture test works in its own temporary folder, and TearDown resets the shared
 * language table and fonts. The other tests cover the locale-to-language mapping and check that
 * both shipped .lang files define the same ids.
 */
#include "ui/skin/localisation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>

#include "macros/key_table.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/settings_store.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/language.h"
#include "toolkit/paint_manager.h"
#include "ui/skin/localisation_fonts.h"
#include "ui/skin/system_locale.h"

namespace viremo::ui {
namespace {

// These paths point into the source tree's shipped resources, so several tests run against the
// real config, skin and language files.
const std::filesystem::path kResources = std::filesystem::path(VIREMO_SOURCE_DIR) / "resources";
const std::filesystem::path kSkin = kResources / "skin";
const std::filesystem::path kLanguageConfig = kResources / "DefaultData" / "Language.config";

class LocalisationTest : public ::testing::Test {
protected:
    // The folder is named by process id and current test name so runs and tests do not collide. It
    // is emptied first so that leftovers of an earlier run cannot change what a test sees.
    static std::filesystem::path FreshFolder() {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("viremo-localisation-" + std::to_string(::getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    // toolkit::Language() and the paint manager's font table are process-wide, so they are reset
    // here. Without this, one test's language and faces would carry into the next.
    void TearDown() override {
        toolkit::Language().Clear();
        toolkit::CPaintManagerUI::RemoveAllFonts();
        std::filesystem::remove_all(folder);
    }

    // A failed write is reported as a test failure, but the path is still returned so the test can
    // go on.
    std::filesystem::path Write(const std::string& name, std::string_view text) {
        EXPECT_TRUE(writeFileAtomically(folder / name, text));
        return folder / name;
    }

    // Members are initialised in declaration order, so folder is created before settings is built
    // with a path inside it.
    std::filesystem::path folder = FreshFolder();
    SettingsStore settings{folder / "settings.json"};
};

// Collects each id in a .lang file: the text before the first '=' on every non-empty line that
// does not start with '#'. It also checks that CLanguage, loading the same file, knows each id, so
// this simple parser and the real one must agree.
std::set<std::string> IdsOf(const std::filesystem::path& file) {
    std::set<std::string> ids;
    std::ifstream in(file);
    toolkit::CLanguage language;
    language.Load(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::string id;
        for (size_t i = 0; i < line.size() && line[i] != '='; ++i) {
            // A backslash takes the next character literally. For the line a\=b=x the id is "a=b",
            // because the escaped '=' is added and the loop stops only at the unescaped one.
            if (line[i] == '\\') ++i;
            id += line[i];
        }
        ids.insert(id);
        EXPECT_TRUE(language.Contains(id)) << file << ": " << line;
    }
    return ids;
}

// A label with textid follows the language, while a label whose plain text merely equals an id
// stays as it is. Switching also stores the entry's Language_ID (1033 for index 1, 2052 for index
// 0) and replaces the fonts.
TEST_F(LocalisationTest, SwitchingRetranslatesABuiltLayoutStoresTheChoiceAndChangesTheFace) {
    FakeClock clock;
    toolkit::CPaintManagerUI manager(clock);
    toolkit::CDialogBuilder builder;
    manager.AttachDialog(builder.Create(R"(<VerticalLayout>
          <Label name="tab" textid="kb_device_name_text"/>
          <Label name="fixed" text="kb_device_name_text"/>
        </VerticalLayout>)",
                                        nullptr, &manager));
    auto* tab = manager.FindControl("tab");
    CLocalisation localisation(kLanguageConfig, kSkin, settings, toolkit::Language());
    // Before any choice is applied, LoadInitialTexts shows the first entry of the shipped config,
    // which gives the Chinese text.
    localisation.LoadInitialTexts();
    EXPECT_EQ(tab->GetDisplayText(), "键盘");

    // ApplyLanguage returns true only when it actually switched, which is why the repeat at the
    // end expects false.
    ASSERT_TRUE(localisation.ApplyLanguage(1));
    EXPECT_EQ(tab->GetDisplayText(), "Keyboard");
    EXPECT_EQ(manager.FindControl("fixed")->GetDisplayText(), "kb_device_name_text");
    EXPECT_EQ(localisation.ActiveLanguageName(), "en_US");
    EXPECT_EQ(settings.integer("LANGUAGE"), 1033);
    // Font -1 is the default font. Under the Latin set, kDisplayWordmarkFont keeps kDisplayFace
    // instead of the body face.
    EXPECT_EQ(toolkit::CPaintManagerUI::GetFont(-1).family, kLatinFace);
    EXPECT_EQ(toolkit::CPaintManagerUI::GetFont(kDisplayWordmarkFont).family, kDisplayFace);

    ASSERT_TRUE(localisation.ApplyLanguage(0));
    EXPECT_EQ(tab->GetDisplayText(), "键盘");
    EXPECT_EQ(settings.integer("LANGUAGE"), 2052);
    // Going back to Chinese redefines fonts 1 and 50 with the CJK face and their own sizes and
    // style flags.
    EXPECT_EQ(toolkit::CPaintManagerUI::GetFont(1), (toolkit::FontInfo{"Noto Sans CJK SC", 14, false, true, false}));
    EXPECT_EQ(toolkit::CPaintManagerUI::GetFont(50), (toolkit::FontInfo{"Noto Sans CJK SC", 18, true, false, false}));

    // The language shown already: nothing reloaded, nothing to tell.
    int reloads = 0;
    // The listener must be removed before the test ends, because the language table it is attached
    // to outlives this test.
    const int listener = toolkit::Language().AddListener([&] { ++reloads; });
    EXPECT_FALSE(localisation.ApplyLanguage(0));
    EXPECT_EQ(reloads, 0);
    toolkit::Language().RemoveListener(listener);
}

// The language list here is empty, so the faces are chosen by index alone: 0 gives Simplified
// Chinese, 2 Traditional Chinese, 15 Thai, and 1, 5 and 7 the Latin face.
TEST_F(LocalisationTest, FacesFollowTheLanguageIndex) {
    const auto config = Write("Language.config", R"({"Language": []})");
    CLocalisation localisation(config, kSkin, settings, toolkit::Language());
    const auto face = [] { return toolkit::CPaintManagerUI::GetFont(-1).family; };

    localisation.ApplyLanguage(0);
    EXPECT_EQ(face(), kSimplifiedChineseFace);
    localisation.ApplyLanguage(5);
    EXPECT_EQ(face(), kLatinFace);
    // From one Latin language to another the fonts are kept as they are.
    toolkit::CPaintManagerUI::AddFont(-1, {"Marker", 12, false, false, false});
    localisation.ApplyLanguage(7);
    EXPECT_EQ(face(), "Marker");
    localisation.ApplyLanguage(15);
    EXPECT_EQ(face(), kThaiFace);
    localisation.ApplyLanguage(2);
    EXPECT_EQ(face(), kTraditionalChineseFace);
    localisation.ApplyLanguage(1);
    EXPECT_EQ(face(), kLatinFace);
    // An index the file does not list stores nothing.
    EXPECT_FALSE(settings.exists());
}

// ReadStoredLanguage turns the stored LANGUAGE id into a position in the config's list, and
// non-object entries still take up a position. Traced: with no settings file the result is 0. A
// file without LANGUAGE gives 2, the position of id 520 after the string entry. The id 1033 gives
// 3, and an unlisted id such as 42 gives 0.
TEST_F(LocalisationTest, StoredLanguageAndItsFallbacks) {
    const auto config = Write("Language.config", R"({"Language": [
        {"Language_ID": 2052, "Language_file": "lan_cn.lang"},
        "not an object",
        {"Language_ID": 520, "Language_file": "lan_en.lang"},
        {"Language_ID": 1033, "Language_file": "lan_en.lang"}]})");
    CLocalisation localisation(config, kSkin, settings, toolkit::Language());

    EXPECT_EQ(localisation.ReadStoredLanguage(), 0);  // no settings file
    Write("settings.json", R"({"UpdateServiceUrl": ""})");
    EXPECT_EQ(localisation.ReadStoredLanguage(), 2);  // no choice: the entry of id 520
    settings.setInteger("LANGUAGE", 1033);
    EXPECT_EQ(localisation.ReadStoredLanguage(), 3);
    settings.setInteger("LANGUAGE", 42);
    EXPECT_EQ(localisation.ReadStoredLanguage(), 0);

    Write("settings.json", R"({"LANGUAGE": "1033"})");
    EXPECT_EQ(localisation.ReadStoredLanguage(), 2);  // of the wrong type: no choice

    // A truncated settings file is read as holding no choice, and it is set aside as
    // settings.json.bad.
    Write("settings.json", "{\"LANGUAGE\": 10");
    EXPECT_EQ(localisation.ReadStoredLanguage(), 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "settings.json.bad"));

    settings.setInteger("LANGUAGE", 1033);
    // A config that is empty, truncated, has a non-array Language or is not an object gives index
    // 0, even though 1033 is stored.
    for (const char* broken : {"", "{\"Language\": ", "{\"Language\": {}}", "[]"}) {
        SCOPED_TRACE(broken);
        Write("Language.config", broken);
        EXPECT_EQ(localisation.ReadStoredLanguage(), 0);
    }
}

// Only the codeset and the @modifier part of the locale are ignored. For example, zh_SG has no
// entry of its own and lands on index 0, and en_GB matches the en entry.
TEST(SystemLocaleTest, TheDesktopsLocalePicksALanguage) {
    const std::vector<LanguageEntry> languages = {
        {2052, "zh_CN", "lan_cn.lang", ""}, {1033, "en_US", "lan_en.lang", ""}, {1028, "zh_TW", "lan_tw.lang", ""}};
    const std::pair<const char*, int> cases[] = {
        {"zh_CN.UTF-8", 0}, {"zh_TW.UTF-8", 2}, {"zh_SG", 0},  // the territory first, then the language
        {"en_US.UTF-8", 1}, {"en_GB.UTF-8@euro", 1},
        {"de_DE.UTF-8", 1}, {"C", 1}, {"C.UTF-8", 1}, {"POSIX", 1}, {"", 1},  // not offered: English
    };
    for (const auto& [locale, index] : cases) EXPECT_EQ(languageOfLocale(languages, locale), index) << locale;
    // When the list has no English entry, an unmatched locale falls back to index 0.
    EXPECT_EQ(languageOfLocale({{2052, "zh_CN", "lan_cn.lang", ""}}, "de_DE"), 0);
}

TEST_F(LocalisationTest, TheFirstStartFollowsTheDesktopUntilTheUserChooses) {
    // These variables are process-wide, so their values are saved here and put back by restore()
    // at the end.
    const char* previous[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    const std::string kept[] = {previous[0] ? previous[0] : "", previous[1] ? previous[1] : "",
                                previous[2] ? previous[2] : ""};
    // previous is used only to know which variables were set. The copies in kept are what gets
    // restored, because setenv may invalidate pointers returned by getenv.
    const auto restore = [&] {
        const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        for (int i = 0; i < 3; ++i) {
            if (previous[i]) setenv(names[i], kept[i].c_str(), 1);
            else unsetenv(names[i]);
        }
    };
    // LC_ALL would override both of the other variables, so it is removed.
    unsetenv("LC_ALL");
    setenv("LANG", "zh_CN.UTF-8", 1);
    setenv("LC_MESSAGES", "en_GB.UTF-8", 1);  // the messages category wins over LANG

    // With no stored choice, ApplyStartLanguage follows the desktop locale (en_GB gives index 1)
    // and stores nothing, as the zero read back from LANGUAGE shows.
    CLocalisation first(kLanguageConfig, kSkin, settings, toolkit::Language());
    first.LoadInitialTexts();
    EXPECT_TRUE(first.ApplyStartLanguage());
    EXPECT_EQ(first.CurrentLanguage(), 1);
    EXPECT_EQ(toolkit::Language().Translate("kb_device_name_text"), "Keyboard");
    EXPECT_FALSE(settings.integer("LANGUAGE"));

    // The desktop changes before the user chose: the program follows it.
    setenv("LC_MESSAGES", "zh_CN.UTF-8", 1);
    CLocalisation second(kLanguageConfig, kSkin, settings, toolkit::Language());
    EXPECT_TRUE(second.ApplyStartLanguage());
    EXPECT_EQ(second.CurrentLanguage(), 0);
    EXPECT_FALSE(settings.integer("LANGUAGE"));

    // Choosing the language shown keeps it from then on.
    EXPECT_FALSE(second.ApplyLanguage(0));
    // ApplyLanguage returned false because index 0 was already shown, yet the choice is still
    // stored as 2052. That stored choice is what makes the third start ignore en_US.
    EXPECT_EQ(settings.integer("LANGUAGE"), 2052);
    setenv("LC_MESSAGES", "en_US.UTF-8", 1);
    CLocalisation third(kLanguageConfig, kSkin, settings, toolkit::Language());
    EXPECT_TRUE(third.ApplyStartLanguage());
    EXPECT_EQ(third.CurrentLanguage(), 0);
    restore();
}

// With an unreadable config, ApplyLanguage(1) still reports a change and sets the current index.
// However, the list is empty, no name is active, the texts loaded first stay, and the stored 1033
// is untouched.
TEST_F(LocalisationTest, BrokenConfigOnASwitchKeepsTheTextsAndTheStoredChoice) {
    const auto config = Write("Language.config", "{ broken");
    settings.setInteger("LANGUAGE", 1033);
    CLocalisation localisation(config, kSkin, settings, toolkit::Language());
    localisation.LoadInitialTexts();

    EXPECT_TRUE(localisation.ApplyLanguage(1));
    EXPECT_EQ(localisation.CurrentLanguage(), 1);
    EXPECT_EQ(localisation.ActiveLanguageName(), "");
    EXPECT_EQ(toolkit::Language().Translate("ms_device_name_text"), "鼠标");
    EXPECT_EQ(settings.integer("LANGUAGE"), 1033);
    EXPECT_TRUE(localisation.Languages().empty());
}

// The shipped config must list exactly two languages, Chinese first, and their files must define
// the same ids. The English file must also cover each language's own name id, every key-table
// name, and the listed message ids.
TEST_F(LocalisationTest, EveryLanguageTranslatesTheSameIdsAndEveryKeyName) {
    // A temporary CLocalisation is enough here, because only its parsed language list is kept.
    const auto languages = CLocalisation(kLanguageConfig, kSkin, settings, toolkit::Language()).Languages();
    ASSERT_EQ(languages.size(), 2u);
    const std::set<std::string> chinese = IdsOf(kSkin / languages[0].file);
    const std::set<std::string> english = IdsOf(kSkin / languages[1].file);
    EXPECT_EQ(chinese, english);
    for (const auto& language : languages) EXPECT_TRUE(english.count(language.textId)) << language.textId;
    for (const macros::KeyTableRow& row : macros::keyTable())
        EXPECT_TRUE(english.count(std::string(row.nameId))) << row.nameId;
    for (const char* id : {"message_text_2", "message_text_4", "message_text_5", "message_text_6", "message_text_7",
                           "message_text_16", "message_text_22", "message_text_25", "UpdateIsLastText",
                           "software_rev_text", "kb_device_name_text", "light_set_clockwise_text"})
        EXPECT_TRUE(english.count(id)) << id;
}

}  // namespace
}  // namespace viremo::ui
