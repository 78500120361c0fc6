/*
 * Tests CBasicProfiledata, which turns one entry of a profile JSON file into fixed-size byte
 * records and writes records back as JSON members. Lighting, audio lighting, effect steps and key
 * assignments are checked byte by byte against hand-traced values. The file tests cover the
 * profile's life on disk: a missing or broken file is rebuilt from the factory entry (a broken one
 * kept as ".bad" first), a save merges in changes another program made meanwhile, and a deleted,
 * unreadable or factory file is never written. ProfileFixture keeps the factory file in a folder
 * of its own, so a write to it would show.
 */
#include "profiles/basic_profile_data.h"

#include <gtest/gtest.h>

#include "platform/json_file.h"

#include "json_folder.h"

namespace viremo::profiles {
namespace {

using testing::parsed;
using testing::JsonFolder;
using Bytes = std::vector<uint8_t>;

// Copies whatever fixed array toBytes returns into a vector, so expectations compare and print
// plain byte lists.
template <typename Record>
Bytes bytesOf(const Record& record) {
    const auto bytes = record.toBytes();
    return Bytes(bytes.begin(), bytes.end());
}

// A profile object whose factory file lies in its own folder, apart from
// the device folder.
struct ProfileFixture {
    // Holds the profile file and the light config.
    JsonFolder device;
    // Holds only the factory file, so a test can tell whether anything wrote into it.
    JsonFolder factory;
    CBasicProfiledata data;

    // The default factory entry has SelectItem 6, which is how later tests recognise a profile
    // built from it.
    explicit ProfileFixture(std::string_view factoryText = R"({"Device": [{"LightInfo": {"SelectItem": 6}}]})") {
        data.SetDefaultDataPath(factory.put("keyboard.Json", factoryText));
        data.SetProfilePath(device / "p.Json");
        // Only the path is set; tests that need the light config write it themselves.
        data.SetLightConfigPath(device / "quelm_light.config");
    }
    // Overwrites the profile file and reloads it, so a test can load several texts into the same
    // object.
    void load(std::string_view profileText) {
        device.put("p.Json", profileText);
        data.LoadProfile(device / "p.Json");
    }
};

TEST(ProfileLighting, LightInfoIsReadIntoTheFourteenByteRecord) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"SelectItem": 3, "Light": 4, "Speed": 2, "Fx": 2, "MultiColor": 5,
        "Red": 300, "Green": 0, "Blue": 255, "ZZCCLedMode": 7, "CustomGroup": 1, "OldLedmode": 258}}]})");
    // Traced: SelectItem 3, Light 4, Speed 2, Fx 2, MultiColor 5 read as the flag 1, Red 300 keeps
    // its low byte 0x2C, Green 0, Blue 0xFF, three zero bytes, ZZCCLedMode 7, CustomGroup 1,
    // OldLedmode 258 keeps its low byte 0x02.
    EXPECT_EQ(bytesOf(profile.data.GetLightInfo()),
              (Bytes{0x03, 0x04, 0x02, 0x02, 0x01, 0x2C, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x07, 0x01, 0x02}));
}

TEST(ProfileLighting, MembersOfTheWrongTypeReadAsAbsent) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"SelectItem": "3", "Light": 2.5, "Speed": [1], "MultiColor": true,
        "Red": -1}}]})");
    // "3", 2.5 and [1] read as 0, true as 1, and -1 keeps its low byte 0xFF; a LightInfo that is
    // not an object gives the all-zero record.
    EXPECT_EQ(bytesOf(profile.data.GetLightInfo()), (Bytes{0, 0, 0, 0, 1, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    profile.load(R"({"Device": [{"LightInfo": 5}]})");
    EXPECT_EQ(profile.data.GetLightInfo(), LightRecord{});
}

TEST(ProfileLighting, LightListGivesPresentAndZeroRecords) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightList": [{"LEDREGMode": 1, "LEDBrightness": 2, "LEDSpeed": 3,
        "LEDDirection": 5, "LEDMultiColor": true, "red": 300, "green": 1, "blue": 2}, null]}]})");
    const auto list = profile.data.GetLightList();
    ASSERT_EQ(list.size(), 2u);
    // Red 300 again keeps only its low byte 0x2C.
    EXPECT_EQ(bytesOf(list[0]), (Bytes{1, 2, 3, 1, 1, 0x2C, 1, 2, 0, 0, 1, 0, 0, 0}));
    // The null list entry still gives a record, all fourteen bytes zero, so the list keeps its
    // length of two.
    EXPECT_EQ(bytesOf(list[1]), Bytes(14, 0));
}

TEST(ProfileLighting, SetLightInfoTakesTheRecordAsWordsAndReplacesTheObject) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"Stray": 1}}]})");
    // Bytes 03 04 02 02 | 01 2C 00 FF | 00 00 00 07 | 01 02, little-endian.
    profile.data.SetLightInfo(0x02020403, 0xFF002C01, 0x07000000, 0x0201);
    // The whole object is rewritten: Stray is gone, MultiColor and Red come back as 1 and 44, and
    // the last word 0x0201 gives CustomGroup 1 and OldLedmode 2.
    EXPECT_EQ(profile.data.MainEntry()["LightInfo"],
              parsed(R"({"SelectItem": 3, "Light": 4, "Speed": 2, "Fx": 2, "MultiColor": 1, "Red": 44, "Green": 0,
                         "Blue": 255, "ZZCCLedMode": 7, "CustomGroup": 1, "OldLedmode": 2})"));
    // The setter updates the cached record as well as the document.
    EXPECT_EQ(profile.data.CachedLightInfo().mode, 3);
}

TEST(ProfileLighting, AudioLightInfoRoundTrips) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"AudioLightInfo": {"AudioMode": 2, "BkColorR": 1, "BkColorG": 2, "BkColorB": 3,
        "FgColorR": 4, "FgColorG": 5, "FgColorB": 6, "7ColorFlags": 9, "ColorTypeFlags": true}}]})");
    // 7ColorFlags 9 and ColorTypeFlags true both read as the flag 1.
    EXPECT_EQ(bytesOf(profile.data.GetAudioLightInfo()), (Bytes{2, 1, 2, 3, 4, 5, 6, 1, 1}));
    // Little-endian: the first word gives AudioMode 3 and background 10, 11, 12; the second gives
    // foreground 13, 14, 15 and 7ColorFlags 0; the third word gives ColorTypeFlags 0.
    profile.data.SetAudioLightInfo(0x0C0B0A03, 0x000F0E0D, 0);
    EXPECT_EQ(profile.data.MainEntry()["AudioLightInfo"],
              parsed(R"({"AudioMode": 3, "BkColorR": 10, "BkColorG": 11, "BkColorB": 12, "FgColorR": 13,
                         "FgColorG": 14, "FgColorB": 15, "7ColorFlags": 0, "ColorTypeFlags": 0})"));
}

TEST(ProfileLighting, EffectFileNamedByABareGuidIsFoundInTheDeviceFolder) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"SelectItem": 1}}]})");
    // SelectItem 1 matches the second element of the inner array, "fx1", a bare name with no
    // folder or extension, found as fx1.light beside the config.
    profile.device.put("quelm_light.config", R"({"LightInfo": [[{"Guid": "zero"}, {"Guid": "fx1"}]]})");
    profile.device.put("fx1.light", R"({"LEDEffectList": [{"LEDREGMode": 3, "LEDBrightness": 4, "LEDSpeed": 2,
        "LEDDirection": 5, "LEDMultiColor": 1, "red": 10, "green": 20, "blue": 30, "Time": 1000, "Cyle": -2}]})");
    profile.data.GetLightInfo();
    profile.data.LoadLightConfig(profile.device / "quelm_light.config");
    const auto steps = profile.data.GetLightEffect();
    ASSERT_EQ(steps.size(), 1u);
    // A 24-byte step: mode, brightness, speed, direction, multicolour, the three colours, eight
    // zero bytes, then Time 1000 as little-endian E8 03 00 00 and Cyle -2 as the 32-bit two's
    // complement FE FF FF FF.
    EXPECT_EQ(bytesOf(steps[0]), (Bytes{3, 4, 2, 5, 1, 10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0xE8, 0x03, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(ProfileKeys, KeyListReadsBothHalvesAndWritesOnlyAssignments) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"KeyList": [
        {"Assignment": 7340800, "DefaultAssignment": 2097193},
        {"Assignment": 2097194, "DefaultAssignment": 2097194},
        {"Assignment": 2097195, "DefaultAssignment": 2097195}]}]})");
    const auto keys = profile.data.GetKeyList();
    ASSERT_EQ(keys.size(), 3u);
    // 7340800 = 0x700300 (macro 3), 2097193 = 0x200029 (Esc).
    EXPECT_EQ(bytesOf(keys[0]), (Bytes{0, 0, 0x70, 0x03, 0x00, 0, 0, 0, 0x20, 0x00, 0x29, 0}));
    // The second key carries position 1.
    EXPECT_EQ(keys[1].current.position, 1);

    // Only the first key is given: its assignment becomes 0x710500 = 7406848, its
    // DefaultAssignment stays 2097193 even though code 0 was passed, and the two keys not given
    // keep their members.
    profile.data.SetKeyList({{KeyAssignment::fromCode(0, 0x710500), KeyAssignment::fromCode(0, 0)}});
    EXPECT_EQ(profile.data.MainEntry()["KeyList"],
              parsed(R"([{"Assignment": 7406848, "DefaultAssignment": 2097193},
                         {"Assignment": 2097194, "DefaultAssignment": 2097194},
                         {"Assignment": 2097195, "DefaultAssignment": 2097195}])"));
}

TEST(ProfileFile, LoadingCreatesOrRepairsTheFileFromTheFactoryEntry) {
    // The factory entry is Device[0] of the factory file, which LoadProfile returns when it builds
    // the profile from it.
    const Json::Value factoryEntry = parsed(R"({"LightInfo": {"SelectItem": 6}})");
    {
        ProfileFixture profile;
        EXPECT_EQ(profile.data.LoadProfile(profile.device / "p.Json"), factoryEntry);
        EXPECT_EQ(profile.device.read("p.Json"), parsed(R"({"Device": [{"LightInfo": {"SelectItem": 6}}]})"));
    }
    {
        ProfileFixture profile;
        // The root is an object, so only the Device member that is not an array is replaced and
        // profilename survives.
        profile.load(R"({"profilename": "A", "Device": "not an array"})");
        EXPECT_EQ(profile.device.read("p.Json"),
                  parsed(R"({"profilename": "A", "Device": [{"LightInfo": {"SelectItem": 6}}]})"));
    }
}

TEST(ProfileFile, ABrokenFileIsKeptAsBadBeforeItIsReplaced) {
    // An unfinished object, an array root and an empty file, each kept verbatim in p.Json.bad
    // while p.Json is rebuilt with SelectItem 6.
    for (const char* broken : {"{\"Device\": [", "[1, 2]", ""}) {
        ProfileFixture profile;
        profile.load(broken);
        EXPECT_EQ(profile.device.text("p.Json.bad"), broken);
        EXPECT_EQ(profile.device.read("p.Json")["Device"][0]["LightInfo"]["SelectItem"], 6) << broken;
    }
}

TEST(ProfileFile, SaveKeepsOtherRootMembersAndOtherEntries) {
    ProfileFixture profile;
    profile.load(R"({"profilename": "A", "Extra": [1, {"x": 2}],
                     "Device": [{"LightInfo": {"SelectItem": 1}, "Foreign": true}, {"Other": 1}]})");
    // Only mode is set, and it is saved as SelectItem 9.
    profile.data.SetLightInfo(LightRecord{.mode = 9});
    ASSERT_TRUE(profile.data.Save());
    const Json::Value saved = profile.device.read("p.Json");
    EXPECT_EQ(saved["profilename"], "A");
    EXPECT_EQ(saved["Extra"], parsed(R"([1, {"x": 2}])"));
    EXPECT_EQ(saved["Device"][1], parsed(R"({"Other": 1})"));
    EXPECT_EQ(saved["Device"][0]["Foreign"], true);
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"], 9);
}

TEST(ProfileFile, TheFactoryFolderIsNeverWritten) {
    // A factory file without an entry would be "repaired" by an ordinary load.
    ProfileFixture profile(R"({"NoDevice": 1})");
    const auto factoryFile = profile.factory / "keyboard.Json";
    // Loading the factory file as a profile must leave it as it was, even though it has no Device
    // entry.
    profile.data.LoadProfile(factoryFile);
    EXPECT_EQ(profile.factory.text("keyboard.Json"), R"({"NoDevice": 1})");
    // A direct write into the factory folder is refused.
    EXPECT_FALSE(profile.data.WriteDocument(Json::Value(1), factoryFile));
    EXPECT_FALSE(profile.factory.exists("keyboard.Json.bad"));
    // A reset loads the factory entry and saves it into the profile file.
    EXPECT_TRUE(profile.data.Save());
    EXPECT_TRUE(profile.device.exists("p.Json"));
}

// Another program (viremoctl) changes the file while it is loaded here: a
// save writes on top of what is on disk, the two changes side by side, and
// what the device holds follows the other program's change.
TEST(ProfileFile, ASaveKeepsWhatAnotherProgramChangedMeanwhile) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"SelectItem": 3, "Red": 1},
                                 "KeyList": [{"Assignment": 1}, {"Assignment": 2}]}]})");
    // Counts calls of the handler, which should run once for the one merge the save does.
    int merges = 0;
    profile.data.SetMergedHandler([&] { ++merges; });
    // Another program changes key 1 from 2 to 9 after this object loaded the file.
    profile.device.put("p.Json", R"({"Device": [{"LightInfo": {"SelectItem": 3, "Red": 1},
                                                 "KeyList": [{"Assignment": 1}, {"Assignment": 9}]}]})");
    EXPECT_TRUE(profile.data.ChangedOnDisk());
    LightRecord lighting = profile.data.GetLightInfo();
    lighting.red = 77;
    profile.data.SetLightInfo(lighting);
    // The save combines both sides: Red 77 from this object, key 1's 9 from the file.
    ASSERT_TRUE(profile.data.Save());

    const Json::Value entry = json::readFile(profile.device / "p.Json")["Device"][0];
    EXPECT_EQ(entry["LightInfo"]["Red"].asInt(), 77);
    EXPECT_EQ(entry["KeyList"][1]["Assignment"].asInt(), 9);
    EXPECT_EQ(profile.data.GetKeyList()[1].current.code(), 9u) << "memory follows the file";
    EXPECT_EQ(merges, 1);
    // After the save the file and memory agree again, so no change on disk is reported.
    EXPECT_FALSE(profile.data.ChangedOnDisk());
}

TEST(ProfileFile, AProfileDeletedByAnotherProgramIsNotWrittenAgain) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"SelectItem": 3}}]})");
    std::filesystem::remove(profile.device / "p.Json");
    // A save after the file was deleted returns false rather than creating it again.
    EXPECT_FALSE(profile.data.Save());
    EXPECT_FALSE(std::filesystem::exists(profile.device / "p.Json"));
}

// A file that cannot be read now (no file handle left) is not broken: it
// is neither set aside nor replaced by a load or a save.
TEST(ProfileFile, AFileThatCannotBeReadNowIsLeftAsItIs) {
    ProfileFixture profile;
    const auto file = profile.device.put("p.Json", R"({"Device": [{"LightInfo": {"SelectItem": 3}}], "mine": 1})");
    {
        // Handles are used up only for the load and the save; leaving the block frees them so the
        // checks below can read the file.
        const testing::FileHandlesUsedUp noHandles;
        profile.data.LoadProfile(file);
        EXPECT_FALSE(profile.data.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(profile.device / "p.Json.bad"));
    EXPECT_EQ(json::readFile(file)["mine"].asInt(), 1);
    // The failed read is reported through LastRepair even though nothing on disk changed.
    EXPECT_FALSE(profile.data.LastRepair().empty()) << "said";
}

// While a game's lighting shows, the file keeps the user's lighting.
TEST(ProfileFile, AHeldLightingIsWhatSavesWrite) {
    ProfileFixture profile;
    profile.load(R"({"Device": [{"LightInfo": {"SelectItem": 3, "Red": 1}}]})");
    const LightRecord users = profile.data.GetLightInfo();
    // The user's lighting is held, so a save writes it (SelectItem 3) while memory shows the
    // game's mode 9.
    profile.data.HoldStoredLighting(users);
    LightRecord game = users;
    game.mode = 9;
    profile.data.SetLightInfo(game);
    ASSERT_TRUE(profile.data.Save());
    EXPECT_EQ(json::readFile(profile.device / "p.Json")["Device"][0]["LightInfo"]["SelectItem"].asInt(), 3);
    // After the release, the next save writes the lighting in memory, mode 9.
    profile.data.ReleaseStoredLighting();
    ASSERT_TRUE(profile.data.Save());
    EXPECT_EQ(json::readFile(profile.device / "p.Json")["Device"][0]["LightInfo"]["SelectItem"].asInt(), 9);
}

}  // namespace
}  // namespace viremo::profiles
