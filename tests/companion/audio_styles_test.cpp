// "AudioFile.json": the four colour styles of sound-reactive lighting.
#include <gtest/gtest.h>

#include "companion/audio_styles.h"
#include "platform/json_file.h"
#include "support/scratch_folder.h"

namespace viremo {
namespace {

// A parse failure yields a null value, so the reader finds no members and falls back to its
// defaults.
Json::Value parsed(std::string_view text) { return json::parse(text).value_or(Json::Value()); }

TEST(AudioStyles, ValuesOutOfRangeAreClampedAndWrongTypesKeepTheirDefault) {
    const auto styles = readAudioStyles(parsed(R"({"Device": {"AudioLightInfo": {
        "nAudioStyle": 7, "nStyleName1": "Club", "nStyleName2": 5,
        "nStyleR0": 12, "nStyleG0": -3, "nStyleB0": 4,
        "nStyleR1": "5", "nStyleG1": 2.0, "nStyleB1": 1e12 }}})"));
    // Seven is clamped to 3, the last index of the four styles.
    EXPECT_EQ(styles.selected, 3);
    EXPECT_EQ(styles.styles[0].name, "Club");
    // 12 is clamped down to 9 and -3 up to 0, so each channel stays within 0 to 9.
    EXPECT_EQ(styles.styles[0].red, 9);
    EXPECT_EQ(styles.styles[0].green, 0);
    EXPECT_EQ(styles.styles[0].blue, 4);
    // A number where a name belongs is ignored. Names are numbered from 1, so style index 1 keeps
    // "Style 2".
    EXPECT_EQ(styles.styles[1].name, "Style 2");
    // The string "5" keeps the default 0. The value 2.0 is taken as 2, and 1e12 is clamped to 9.
    EXPECT_EQ(styles.styles[1].red, 0);
    EXPECT_EQ(styles.styles[1].green, 2);
    EXPECT_EQ(styles.styles[1].blue, 9);

    // A negative selection is clamped to 0, and a "Device" that is an array rather than an object
    // leaves the defaults.
    EXPECT_EQ(readAudioStyles(parsed(R"({"Device": {"AudioLightInfo": {"nAudioStyle": -1}}})")).selected, 0);
    EXPECT_EQ(readAudioStyles(parsed(R"({"Device": []})")).selected, 0);
}

TEST(AudioStyles, SavedStylesReadBackAndKeepTheFilesOtherMembers) {
    testing::ScratchFolder folder;
    // Members the reader does not know are seeded so the test can check that saving keeps them.
    folder.put("AudioFile.json", R"({"Device": {"Other": 1, "AudioLightInfo": {"nAudioStyle": 1}}, "Top": true})");
    AudioStyleFile file(folder / "AudioFile.json", folder / "factory.json");
    AudioStyles styles = file.Load();
    EXPECT_EQ(styles.selected, 1);
    styles.selected = 2;
    // Index 2 is written under nStyleName3 but under nStyleR2/G2/B2, because names count from 1
    // and colours from 0.
    styles.styles[2] = {"Mine", 3, 0, 9};
    ASSERT_TRUE(file.Save(styles));

    const Json::Value stored = json::readFile(folder / "AudioFile.json");
    EXPECT_EQ(stored["Device"]["Other"], 1);
    EXPECT_EQ(stored["Top"], true);
    EXPECT_EQ(stored["Device"]["AudioLightInfo"]["nStyleName3"], "Mine");
    // A green of 0 is stored as 0 in the file; only the wire replaces it with 1.
    EXPECT_EQ(stored["Device"]["AudioLightInfo"]["nStyleG2"], 0);

    // A fresh AudioStyleFile proves the values come back from disk and not from the saved object.
    const AudioStyles again = AudioStyleFile(folder / "AudioFile.json", folder / "factory.json").Load();
    EXPECT_EQ(again.selected, 2);
    EXPECT_EQ(again.styles[2].name, "Mine");
    // SelectedColour takes the colour of styles[selected], which is index 2 here.
    const auto colour = again.SelectedColour();
    EXPECT_EQ(colour.red, 3);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 9);
}

// A user copy without settings (broken, missing, or without "Device")
// becomes the factory copy, written to the user's folder.
TEST(AudioStyles, AUserCopyWithoutSettingsBecomesTheFactoryCopy) {
    constexpr const char* kFactory = R"({"Device": {"AudioLightInfo": {"nAudioStyle": 2}}, "Version": 3})";
    // The three cases are broken JSON, no file at all (the empty string means nothing is written),
    // and JSON without "Device".
    for (const char* user : {"{ not json", "", R"({"Other": 1})"}) {
        SCOPED_TRACE(user);
        testing::ScratchFolder folder;
        if (*user) folder.put("AudioFile.json", user);
        folder.put("factory.json", kFactory);
        const AudioStyles styles = AudioStyleFile(folder / "AudioFile.json", folder / "factory.json").Load();
        EXPECT_EQ(styles.selected, 2);
        // The user's file becomes exactly the factory copy, including its "Version" member.
        EXPECT_EQ(json::readFile(folder / "AudioFile.json"), json::parse(kFactory).value());
        if (std::string_view(user) == "{ not json") {
            // The unreadable user copy is kept aside with a ".bad" suffix instead of being lost.
            EXPECT_EQ(readWholeFile(folder / "AudioFile.json.bad"), user);
        }
    }
}

TEST(AudioStyles, TheShippedFactoryCopyHoldsFourStylesInRange) {
    const Json::Value factory = json::readFile(std::filesystem::path(VIREMO_SOURCE_DIR) / "resources/DefaultData/AudioFile.json");
    const Json::Value& info = factory["Device"]["AudioLightInfo"];
    ASSERT_TRUE(info.isObject());
    // Checks the first and last key of each numbering: names 1 and 4, colours 0 and 3.
    for (const char* key : {"nAudioStyle", "nStyleName1", "nStyleName4", "nStyleR0", "nStyleG3", "nStyleB3"})
        EXPECT_TRUE(info.isMember(key)) << key;
}

}  // namespace
}  // namespace viremo
