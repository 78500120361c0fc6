/*
 * Exercises ProfileStore against real folders: each test fills a device folder with
 * ProfileList.ini and one .Json file per profile, builds a store over it with a factory template
 * and a fake clock, runs an operation, then checks both the files on disk and the store's answers.
 * The fixture pins the time zone to UTC and the clock to kCreation, so identifiers made from the
 * clock are exact strings the tests can name. The order is always LoadProfileList first, since
 * copying and renaming before it answer NoSelection, then the operation, then reads of the list
 * straight from disk.
 */
#include "profiles/profile_store.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "json_folder.h"

namespace viremo::profiles {
namespace {

using testing::parsed;
using testing::JsonFolder;

// Factory template with one Device record; new, copied and reset profiles are compared against its
// Device array, and imports whose Device records differ from its shape are refused as WrongKind.
constexpr std::string_view kTemplate = R"({"Device": [{"LightInfo": {"SelectItem": 6}}]})";
// 2024-03-09 14:05:07.042 UTC.
const Clock::Wall kCreation = Clock::Wall(std::chrono::milliseconds(1709993107042));

struct StoreFixture : ::testing::Test {
    // Folder the store works in: the list file and every profile file live here, and a rebuild
    // scans it.
    JsonFolder device;
    // Holds the template and the files given to import and export, outside the folder the store
    // scans.
    JsonFolder factory;
    // The store reads this clock to make identifiers; tests advance it when they need distinct
    // milliseconds.
    FakeClock clock;

    StoreFixture() {
        // TZ is set and tzset called before any store exists, so identifiers formatted from the
        // wall clock carry kCreation's UTC digits on any machine.
        setenv("TZ", "UTC", 1);
        tzset();
        clock.setWall(kCreation);
        factory.put("keyboard.Json", kTemplate);
    }

    // Each call builds a fresh store over the same folders, so a test can make a second one to
    // model a restart or another program; the headset test passes model 7.
    ProfileStore store(int modelId = 1) { return ProfileStore(device.path(), factory / "keyboard.Json", modelId, clock); }

    // A list of profiles named `names`, with identifiers "id0", "id1", ...
    // and a profile file each.
    void makeProfiles(std::initializer_list<const char*> names, int select = 0) {
        Json::Value list;
        int i = 0;
        for (const char* name : names) {
            // Identifiers follow position in names: the third name gets id2 and the file id2.Json.
            const std::string id = "id" + std::to_string(i++);
            Json::Value entry;
            entry["profilename"] = name;
            entry["profileUUID"] = id;
            // Link fields are written as the store writes them on first start, so fixture lists
            // look like real ones.
            entry["profileislink"] = 0;
            entry["profilelinkmame"] = "";
            list["profilelist"].append(entry);
            // Each profile file is the template plus its own name and identifier, matching what
            // AddProfile writes.
            Json::Value file = parsed(kTemplate);
            file["profilename"] = name;
            file["profileUUID"] = id;
            ASSERT_TRUE(json::writeFile(device / (id + ".Json"), file));
        }
        // Stored unchecked, so a test can write an out-of-range selection such as 99.
        list["profileselect"] = select;
        ASSERT_TRUE(json::writeFile(device / "ProfileList.ini", list));
    }

    // Names read from the list file on disk rather than from the store, so checks see what was
    // actually written.
    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        const Json::Value list = device.read("ProfileList.ini");
        for (const auto& entry : list["profilelist"]) names.push_back(entry["profilename"].asString());
        return names;
    }
    Json::Value listed(int index) const { return device.read("ProfileList.ini")["profilelist"][index]; }
    int storedSelection() const { return device.read("ProfileList.ini")["profileselect"].asInt(); }
};

// First start with no list and no profile files: one profile named profile1 from the template,
// identifier from the clock.
TEST_F(StoreFixture, FirstStartWritesOneProfileFromTheTemplate) {
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Compared as exact text, so key order, indentation and the final newline of the written list
    // are all fixed by this test.
    EXPECT_EQ(device.text("ProfileList.ini"),
              "{\n"
              "   \"profilelist\" : \n"
              "   [\n"
              "      {\n"
              "         \"profileUUID\" : \"2024_03_09_14_05_07_042\",\n"
              "         \"profileislink\" : 0,\n"
              "         \"profilelinkmame\" : \"\",\n"
              "         \"profilename\" : \"profile1\"\n"
              "      }\n"
              "   ],\n"
              "   \"profileselect\" : 0\n"
              "}\n");
    // The profile file is the template with the name and identifier added at top level.
    EXPECT_EQ(device.read("2024_03_09_14_05_07_042.Json"),
              parsed(R"({"Device": [{"LightInfo": {"SelectItem": 6}}], "profilename": "profile1",
                         "profileUUID": "2024_03_09_14_05_07_042"})"));
    EXPECT_EQ(profiles.GetSelectedProfileIndex(), 0);
    // The current file is the identifier plus .Json inside the device folder.
    EXPECT_EQ(profiles.CurrentProfileFile(), device / "2024_03_09_14_05_07_042.Json");
}

TEST_F(StoreFixture, FirstStartWithoutTemplateWritesOnlyNameAndIdentifier) {
    // The template path names no file, yet the first profile is still written, holding only the
    // two fields.
    auto profiles = ProfileStore(device.path(), factory / "absent.Json", 1, clock);
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    EXPECT_EQ(device.read("2024_03_09_14_05_07_042.Json"),
              parsed(R"({"profilename": "profile1", "profileUUID": "2024_03_09_14_05_07_042"})"));
}

TEST_F(StoreFixture, AddTakesTheFirstFreeNameAndSelectsItOnlyInTheListFile) {
    // Names compare without regard to case: Profile2 takes up profile2, so the first free name is
    // profile3.
    makeProfiles({"profile1", "Profile2"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    ASSERT_EQ(profiles.AddProfile(), ProfileResult::Done);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"profile1", "Profile2", "profile3"}));
    // The list file stores the new entry as selected, index 2, while the store's own current
    // profile stays id0 until a switch.
    EXPECT_EQ(storedSelection(), 2);
    EXPECT_EQ(profiles.GetSelectedProfileIndex(), 0);
    EXPECT_EQ(profiles.GetCurrentProfileUUID(), "id0");
    const std::string id = listed(2)["profileUUID"].asString();
    EXPECT_EQ(device.read(id + ".Json")["profilename"], "profile3");
    EXPECT_EQ(device.read(id + ".Json")["Device"], parsed(kTemplate)["Device"]);
}

TEST_F(StoreFixture, AReloadKeepsTheCurrentProfileUntilASwitch) {
    makeProfiles({"a", "b"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    ASSERT_EQ(profiles.AddProfile(), ProfileResult::Done);
    // StoredSelection reports the list file's value, not the store's current index.
    EXPECT_EQ(profiles.StoredSelection(), 2);
    auto reloaded = store();
    // Reloading with the current identifier keeps that profile current although the file selects
    // index 2, and the file's selection is not rewritten.
    ASSERT_EQ(reloaded.LoadProfileList("id0"), ProfileResult::Done);
    EXPECT_EQ(reloaded.GetCurrentProfileUUID(), "id0");
    EXPECT_EQ(reloaded.GetSelectedProfileIndex(), 0);
    EXPECT_EQ(storedSelection(), 2);
    // A current profile deleted meanwhile gives way to the stored selection.
    ASSERT_EQ(reloaded.LoadProfileList("gone"), ProfileResult::Done);
    // The identifier is not listed, so the index comes from the stored selection, 2.
    EXPECT_EQ(reloaded.GetSelectedProfileIndex(), 2);
}

TEST_F(StoreFixture, LoadingWritesNothingWhenNothingNeedsRepair) {
    makeProfiles({"a", "b"}, 1);
    const auto before = std::filesystem::last_write_time(device / "ProfileList.ini");
    const std::string text = device.text("ProfileList.ini");
    // Setting the timestamp back an hour makes any rewrite visible even on file systems with
    // coarse time resolution.
    std::filesystem::last_write_time(device / "ProfileList.ini", before - std::chrono::hours(1));
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Selecting the profile already stored as selected must not write the file either.
    ASSERT_EQ(profiles.SelectProfile(1), ProfileResult::Done);
    EXPECT_EQ(std::filesystem::last_write_time(device / "ProfileList.ini"), before - std::chrono::hours(1));
    EXPECT_EQ(device.text("ProfileList.ini"), text);
}

TEST_F(StoreFixture, ABrokenProfileIsNeitherCopiedNorRenamedOver) {
    makeProfiles({"a", "b"});
    device.put("id0.Json", "{broken");
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Copying reads id0.Json, whose parse failure stops it before the list changes; Problem names
    // that file.
    EXPECT_EQ(profiles.CopyProfile(), ProfileResult::Unreadable);
    EXPECT_NE(profiles.Problem().find("id0.Json"), std::string::npos) << profiles.Problem();
    // Rename also reads the profile file first, so it fails the same way and leaves both files as
    // they were.
    EXPECT_EQ(profiles.RenameProfile("c"), ProfileResult::Unreadable);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(device.text("id0.Json"), "{broken");
}

TEST_F(StoreFixture, AddStopsAtFiftyProfiles) {
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // The first start made one profile, so 49 adds reach kMaxProfiles; each advances the clock one
    // millisecond to get a new identifier.
    for (int i = 1; i < ProfileStore::kMaxProfiles; ++i) {
        clock.advance(std::chrono::milliseconds(1));
        ASSERT_EQ(profiles.AddProfile(), ProfileResult::Done);
    }
    const std::string before = device.text("ProfileList.ini");
    // The fifty-first add is refused without touching the list file.
    EXPECT_EQ(profiles.AddProfile(), ProfileResult::LimitReached);
    EXPECT_EQ(device.text("ProfileList.ini"), before);
    EXPECT_EQ(profiles.GetProfileCount(), 50);
}

TEST_F(StoreFixture, NewIdentifiersNeverNameAnExistingFile) {
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // A stray file already holds the identifier the next millisecond would give.
    device.put("2024_03_09_14_05_07_043.Json", "{}");
    // The clock stands still: each add takes the next free millisecond.
    ASSERT_EQ(profiles.AddProfile(), ProfileResult::Done);
    ASSERT_EQ(profiles.AddProfile(), ProfileResult::Done);
    // That taken millisecond is skipped, so the two adds get the two after it, and the stray file
    // keeps its content.
    EXPECT_EQ(listed(1)["profileUUID"], "2024_03_09_14_05_07_044");
    EXPECT_EQ(listed(2)["profileUUID"], "2024_03_09_14_05_07_045");
    EXPECT_EQ(device.text("2024_03_09_14_05_07_043.Json"), "{}");
}

TEST_F(StoreFixture, CopyAppendsCopyUntilTheNameIsFree) {
    makeProfiles({"A", "b"});
    auto profiles = store();
    // Before LoadProfileList there is no current profile to copy.
    EXPECT_EQ(profiles.CopyProfile(), ProfileResult::NoSelection);
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    ASSERT_EQ(profiles.CopyProfile(), ProfileResult::Done);
    // The second copy is again of A, still current: "A copy" is taken, so " copy" is appended once
    // more.
    ASSERT_EQ(profiles.CopyProfile(), ProfileResult::Done);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "b", "A copy", "A copy copy"}));
    // Unlike AddProfile, copying leaves the stored selection on the source profile.
    EXPECT_EQ(storedSelection(), 0);
    const Json::Value copy = device.read(listed(3)["profileUUID"].asString() + ".Json");
    EXPECT_EQ(copy["profilename"], "A copy copy");
    EXPECT_EQ(copy["profileUUID"], listed(3)["profileUUID"]);
    EXPECT_EQ(copy["Device"], parsed(kTemplate)["Device"]);
}

TEST_F(StoreFixture, ImportNamesAfterTheFileAndAddsCountersOnCollision) {
    makeProfiles({"profile1"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    const auto file = factory.put("x.json", R"({"profilename": "ignored", "profileUUID": "old", "Extra": 1})");
    // The name comes from the file name without its extension, ignoring the profilename inside; on
    // a clash each retry appends the next counter to the last candidate, so the third import gives
    // x(1)(2), not x(2).
    for (int i = 0; i < 3; ++i) ASSERT_EQ(profiles.ImportProfile(file), ProfileResult::Done);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"profile1", "x", "x(1)", "x(1)(2)"}));
    const Json::Value imported = device.read(listed(1)["profileUUID"].asString() + ".Json");
    // Other fields are kept, while name and identifier are replaced with the store's own.
    EXPECT_EQ(imported["Extra"], 1);
    EXPECT_EQ(imported["profilename"], "x");
    EXPECT_EQ(imported["profileUUID"], listed(1)["profileUUID"]);
}

TEST_F(StoreFixture, ImportRefusesWhatIsNoProfileOfThisKind) {
    makeProfiles({"profile1"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    struct Case {
        const char* fileName;
        const char* text;
        ProfileResult result;
    };
    // Cases run in order against one store; covered are a non-object, a missing or null
    // identifier, bad JSON, an empty file, Device records that differ from the template's, a blank
    // name, and names with a control character or a bad byte.
    const Case cases[] = {
        {"y.json", "[1]", ProfileResult::NotAProfile},
        {"y.json", R"({"profilename": "a"})", ProfileResult::NotAProfile},
        {"y.json", R"({"profilename": "a", "profileUUID": null})", ProfileResult::NotAProfile},
        {"y.json", "{oops", ProfileResult::Unreadable},
        {"y.json", "", ProfileResult::Unreadable},
        // A mouse profile: records a keyboard has not.
        {"y.json", R"({"profilename": "a", "profileUUID": "b", "Device": [{"DPIStages": []}]})", ProfileResult::WrongKind},
        // A profile with fewer records, as a mouse pad's is beside the headset's.
        {"y.json", R"({"profilename": "a", "profileUUID": "b", "Device": [{}]})", ProfileResult::WrongKind},
        {" .json", R"({"profilename": "a", "profileUUID": "b"})", ProfileResult::NameBlank},
        {"a\tb.json", R"({"profilename": "a", "profileUUID": "b"})", ProfileResult::NameInvalid},
        {"\xff.json", R"({"profilename": "a", "profileUUID": "b"})", ProfileResult::NameInvalid},
    };
    for (const Case& c : cases) {
        // Every refusal names the offending file in Problem.
        EXPECT_EQ(profiles.ImportProfile(factory.put(c.fileName, c.text)), c.result) << c.text;
        EXPECT_NE(profiles.Problem().find(c.fileName), std::string::npos) << profiles.Problem();
    }
    // No refused import added an entry.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"profile1"}));
}

TEST_F(StoreFixture, ImportRefusesOversizeAndSpecialFilesWithoutReadingThem) {
    makeProfiles({"profile1"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    const auto sparse = factory / "huge.json";
    // resize_file turns the one-byte file into a 2 GiB sparse file, so the refusal must come from
    // its reported size before any read.
    std::filesystem::resize_file(factory.put("huge.json", "{"), std::uintmax_t{1} << 31);
    EXPECT_EQ(profiles.ImportProfile(sparse), ProfileResult::Unreadable);
    EXPECT_NE(profiles.Problem().find("larger than"), std::string::npos) << profiles.Problem();
    // /dev/zero never ends when read; it is refused from its file type alone.
    EXPECT_EQ(profiles.ImportProfile("/dev/zero"), ProfileResult::Unreadable);
    EXPECT_NE(profiles.Problem().find("not a regular file"), std::string::npos) << profiles.Problem();
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"profile1"}));
}

TEST_F(StoreFixture, DeleteKeepsOneProfileAndSelectsThePreviousOne) {
    makeProfiles({"only"});
    {
        auto profiles = store();
        ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
        // The only profile cannot be deleted, and its file is kept.
        EXPECT_EQ(profiles.DeleteProfile(), ProfileResult::LastProfile);
        EXPECT_TRUE(device.exists("id0.Json"));
    }
    struct Case {
        int selected;
        std::vector<std::string> remaining;
        int stored;
        const char* current;
    };
    // Deleting index 0 makes the new first profile, id1, current; deleting 1 or 2 selects the one
    // before it, so stored 0 with id0 and stored 1 with id1.
    for (const Case& c : {Case{0, {"b", "c"}, 0, "id1"}, Case{1, {"a", "c"}, 0, "id0"}, Case{2, {"a", "b"}, 1, "id1"}}) {
        makeProfiles({"a", "b", "c"}, c.selected);
        auto profiles = store();
        ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
        ASSERT_EQ(profiles.DeleteProfile(), ProfileResult::Done);
        EXPECT_EQ(listedNames(), c.remaining);
        EXPECT_EQ(storedSelection(), c.stored);
        EXPECT_EQ(profiles.GetCurrentProfileUUID(), c.current);
        // The deleted profile's file is removed from the folder.
        EXPECT_FALSE(device.exists("id" + std::to_string(c.selected) + ".Json"));
        // Puts a file back for every identifier before the next case rewrites the list.
        for (const auto& entry : {"id0", "id1", "id2"}) device.put(std::string(entry) + ".Json", "{}");
    }
}

TEST_F(StoreFixture, RenameResults) {
    struct Case {
        const char* name;
        ProfileResult result;
        // Expected renameResultCode value: 1 for Done, 2 for NameBlank, 0 for NameTaken.
        int code;
    };
    const Case cases[] = {
        {"ALPHA", ProfileResult::Done, 1},       // its own name in another case
        {"   ", ProfileResult::NameBlank, 2},    // blank, though "   " names another profile
        {"beta", ProfileResult::NameTaken, 0},   // another profile's name
        {"äRGER", ProfileResult::NameTaken, 0},  // letters beyond ASCII fold too
        {"Gamma", ProfileResult::Done, 1},
    };
    for (const auto& c : cases) {
        // The list is rewritten for each case, so every rename starts from Alpha selected and the
        // earlier renames leave no trace.
        makeProfiles({"Alpha", "Beta", "   ", "Ärger"});
        auto profiles = store();
        ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
        const ProfileResult result = profiles.RenameProfile(c.name);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(renameResultCode(result), c.code) << c.name;
        // On refusal both the list entry and the profile file keep the old name.
        const std::string expected = c.result == ProfileResult::Done ? c.name : "Alpha";
        EXPECT_EQ(listed(0)["profilename"], expected) << c.name;
        EXPECT_EQ(device.read("id0.Json")["profilename"], expected) << c.name;
    }
    auto unselected = store();
    // A store never loaded has no current profile to rename.
    EXPECT_EQ(unselected.RenameProfile("x"), ProfileResult::NoSelection);
}

TEST_F(StoreFixture, RenameRefusesAListEntryThatIsNotAnObject) {
    // The entry is an array, not an object, yet the list still loads.
    device.put("ProfileList.ini", R"({"profilelist": [[null]], "profileselect": 0})");
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    EXPECT_EQ(profiles.RenameProfile("x"), ProfileResult::Unreadable);
    // The refused rename leaves the entry as it was written.
    EXPECT_TRUE(listed(0).isArray());
}

TEST_F(StoreFixture, ResetRestoresTheTemplateKeepingNameAndIdentifier) {
    makeProfiles({"a", "b"}, 1);
    device.put("id1.Json", R"({"profilename": "b", "profileUUID": "id1", "Device": [{"LightInfo": {"SelectItem": 2},
        "CustomEQNameInfo": [{"Name": "Mine"}], "CustomEQHzValueInfo": [[{"value": 3}]]}]})");
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Reset replaces the profile with the template, dropping both custom equaliser records and
    // keeping only name and identifier.
    ASSERT_EQ(profiles.ResetProfile(), ProfileResult::Done);
    EXPECT_EQ(device.read("id1.Json"), parsed(R"({"profilename": "b", "profileUUID": "id1",
        "Device": [{"LightInfo": {"SelectItem": 6}}]})"));
}

TEST_F(StoreFixture, ResetOfTheHeadsetKeepsItsCustomEqualisers) {
    makeProfiles({"a"});
    device.put("id0.Json", R"({"profilename": "a", "profileUUID": "id0", "Device": [{"LightInfo": {"SelectItem": 2},
        "CustomEQNameInfo": [{"Name": "Mine"}], "CustomEQHzValueInfo": [[{"value": 3}]]}]})");
    // With model 7 the two CustomEQ records survive the reset, while LightInfo returns to the
    // template's value.
    auto profiles = store(7);
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    ASSERT_EQ(profiles.ResetProfile(), ProfileResult::Done);
    EXPECT_EQ(device.read("id0.Json"), parsed(R"({"profilename": "a", "profileUUID": "id0",
        "Device": [{"LightInfo": {"SelectItem": 6}, "CustomEQNameInfo": [{"Name": "Mine"}],
                    "CustomEQHzValueInfo": [[{"value": 3}]]}]})"));
}

TEST_F(StoreFixture, ExportWritesThePathAsGivenAndRefusesAnUnreadableProfile) {
    makeProfiles({"a", "b"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // The path is used as given: no extension is added.
    ASSERT_EQ(profiles.ExportProfile(factory / "out"), ProfileResult::Done);
    EXPECT_EQ(factory.read("out"), device.read("id0.Json"));
    EXPECT_FALSE(factory.exists("out.json"));

    // Once the current profile's file cannot be parsed, export writes nothing.
    device.put("id0.Json", "{broken");
    EXPECT_EQ(profiles.ExportProfile(factory / "again.json"), ProfileResult::Unreadable);
    EXPECT_FALSE(factory.exists("again.json"));
}

TEST_F(StoreFixture, ExportKeepsAPrivateFilePrivateAndReplacesNoLink) {
    makeProfiles({"a"});
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    const auto privateFile = factory.put("p.Json", "old");
    // The target already exists with owner-only permissions, which must still hold after export
    // replaces its content.
    std::filesystem::permissions(privateFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_EQ(profiles.ExportProfile(privateFile), ProfileResult::Done);
    EXPECT_EQ(std::filesystem::status(privateFile).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const auto link = factory / "link.Json";
    std::filesystem::create_symlink(privateFile, link);
    // A symbolic link as target is refused, the link stays a link, and Problem names it.
    EXPECT_EQ(profiles.ExportProfile(link), ProfileResult::WriteFailed);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(profiles.Problem().find("link.Json"), std::string::npos);
}

TEST_F(StoreFixture, ABrokenListIsKeptAndRebuiltFromTheProfileFiles) {
    // A truncated list fails on its content, so it is kept as ProfileList.ini.bad and a new list
    // is rebuilt from the profile files.
    device.put("ProfileList.ini", "{\"profilelist\": [");
    device.put("2024_01_02_00_00_00_000.Json", R"({"profilename": "Later", "profileUUID": "2024_01_02_00_00_00_000"})");
    device.put("2024_01_01_00_00_00_000.Json", R"({"profilename": "later", "profileUUID": "2024_01_01_00_00_00_000"})");
    // The identifier inside does not match the file name, so this file is left out of the rebuild.
    device.put("moved.Json", R"({"profilename": "Moved", "profileUUID": "elsewhere"})");
    // Not an object, left out as well.
    device.put("junk.Json", "[1]");
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    EXPECT_EQ(device.text("ProfileList.ini.bad"), "{\"profilelist\": [");
    // Rebuilt entries follow identifier order, so the older "later" comes first and "Later"
    // clashes with it without regard to case, getting (1).
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"later", "Later(1)"}));
    // The first rebuilt profile becomes current.
    EXPECT_EQ(profiles.GetCurrentProfileUUID(), "2024_01_01_00_00_00_000");
}

TEST_F(StoreFixture, AMissingListIsRebuiltFromTheProfileFilesLeftBehind) {
    // No list file exists, only a profile file left behind; it is listed under its stored name.
    device.put("id7.Json", R"({"profilename": "Kept", "profileUUID": "id7"})");
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(profiles.GetCurrentProfileUUID(), "id7");
}

TEST_F(StoreFixture, AnEmptiedListWithoutProfileFilesFallsBackToTheFirstProfile) {
    // An empty profilelist counts as broken: it is kept as .bad and, with no profile files to
    // rebuild from, replaced by a first-start profile.
    device.put("ProfileList.ini", R"({"profilelist": [], "profileselect": 0})");
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    EXPECT_TRUE(device.exists("ProfileList.ini.bad"));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"profile1"}));
}

TEST_F(StoreFixture, AStoredSelectionOutsideTheListSelectsTheLastProfile) {
    makeProfiles({"a", "b"}, 99);
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Stored 99 is clamped to the last index, 1, and written back.
    EXPECT_EQ(profiles.GetSelectedProfileIndex(), 1);
    EXPECT_EQ(storedSelection(), 1);
    EXPECT_EQ(listedNames().size(), 2u);
    // A negative index selects the first profile.
    EXPECT_EQ(profiles.SelectProfile(-4), ProfileResult::Done);
    EXPECT_EQ(profiles.GetCurrentProfileUUID(), "id0");
}

TEST_F(StoreFixture, IdentifiersThatLeaveTheFolderAreNeverUsedAsFileNames) {
    makeProfiles({"a", "b"}, 1);
    Json::Value list = device.read("ProfileList.ini");
    // The second entry's identifier points into the parent folder.
    list["profilelist"][1]["profileUUID"] = "../outside";
    ASSERT_TRUE(json::writeFile(device / "ProfileList.ini", list));
    const auto outside = device.path().parent_path() / "outside.Json";
    // A file exists where that identifier would lead, so any use of it as a path would show.
    ASSERT_TRUE(writeFileAtomically(outside, "{}"));

    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Profile 1 is current, but its identifier yields no file path.
    EXPECT_TRUE(profiles.CurrentProfileFile().empty());
    EXPECT_EQ(profiles.GetProfileCount(), 2);
    // The entry stays listed yet gets an empty path; an index past the end is empty too.
    EXPECT_TRUE(profiles.GetProfileFilePath(1).empty());
    EXPECT_EQ(profiles.GetProfileFilePath(0), device / "id0.Json");
    EXPECT_TRUE(profiles.GetProfileFilePath(2).empty());
    // Deleting the current entry drops it from the list while the file outside the folder stays.
    ASSERT_EQ(profiles.DeleteProfile(), ProfileResult::Done);
    EXPECT_TRUE(std::filesystem::exists(outside));
    std::filesystem::remove(outside);
}

// A list that cannot be read for a reason that is not its content is an
// error to report: never kept as ".bad", never rebuilt.
TEST_F(StoreFixture, AListThatCannotBeReadNowIsReportedNotRebuilt) {
    makeProfiles({"a", "b"}, 1);
    const std::string before = device.text("ProfileList.ini");
    auto profiles = store();
    {
        // While every handle is taken the list cannot even be opened, which must count as an error
        // and not as broken content.
        const testing::FileHandlesUsedUp noHandles;
        EXPECT_EQ(profiles.LoadProfileList(), ProfileResult::Unreadable);
    }
    EXPECT_NE(profiles.Problem(), "");
    EXPECT_FALSE(device.exists("ProfileList.ini.bad"));
    EXPECT_EQ(device.text("ProfileList.ini"), before);
    // With handles released, the same store loads normally and reads the stored selection 1.
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    EXPECT_EQ(profiles.GetSelectedProfileIndex(), 1);
}

// Another program removed a profile listed before the current one: the
// store's operations still act on the current profile, found by its
// identifier, not on whichever now sits at its old place.
TEST_F(StoreFixture, TheSelectionFollowsTheCurrentProfileWhenAnotherProgramChangesTheList) {
    makeProfiles({"a", "b", "c"}, 2);
    auto profiles = store();
    ASSERT_EQ(profiles.LoadProfileList(), ProfileResult::Done);
    // Profile c, index 2, is current in this store.
    ASSERT_EQ(profiles.GetCurrentProfileUUID(), "id2");
    auto other = store();
    ASSERT_EQ(other.LoadProfileList(), ProfileResult::Done);
    ASSERT_EQ(other.SelectProfile(0), ProfileResult::Done);
    // The other store deletes a, so c moves from index 2 to 1 in the file.
    ASSERT_EQ(other.DeleteProfile(), ProfileResult::Done);

    // The rename finds c by its identifier and leaves b, now at c's old index, unchanged.
    ASSERT_EQ(profiles.RenameProfile("renamed"), ProfileResult::Done);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"b", "renamed"}));
}

}  // namespace
}  // namespace viremo::profiles
