// The factory files shipped in resources/DefaultData, read through the same
// classes the devices use.
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "profiles/headset_profile_data.h"
#include "profiles/keyboard_profile_data.h"
#include "profiles/mouse_profile_data.h"
#include "json_folder.h"

namespace viremo::profiles {
namespace {

using testing::JsonFolder;

// VIREMO_SOURCE_DIR must be defined when compiling; the shipped files are read in place from the
// source tree.
const std::filesystem::path kFactory = std::filesystem::path(VIREMO_SOURCE_DIR) / "resources" / "DefaultData";

// The profile path lies in an empty scratch folder, so the load builds the profile from the
// factory file and every value below comes from it.
template <typename Data>
void loadFactory(Data& data, const JsonFolder& folder, const char* kindFile) {
    data.SetDefaultDataPath(kFactory / kindFile);
    data.SetProfilePath(folder / "p.Json");
    data.LoadProfile(folder / "p.Json");
}

TEST(FactoryData, KeyboardKeysStartAtTheirFactoryCodes) {
    JsonFolder folder;
    CKeyboardProfiledata data;
    loadFactory(data, folder, "keyboard.Json");
    const auto keys = data.GetKeyList();
    // The shipped keyboard file has 126 keys.
    ASSERT_EQ(keys.size(), 126u);
    // Key number: type, parameter 1, parameter 2.
    const std::tuple<int, uint32_t> samples[] = {
        {0, 0x200029}, {16, 0xA01B00}, {18, 0x200000}, {20, 0x200000}, {84, 0x200200},
        {110, 0xA00100}, {120, 0xD0A201}, {124, 0xD0A205}, {125, 0x208000},
    };
    for (const auto& [key, code] : samples) {
        // A profile just built from the factory file has each current assignment equal to its
        // factory one.
        EXPECT_EQ(keys[size_t(key)].factory.code(), code) << key;
        EXPECT_EQ(keys[size_t(key)].current.code(), code) << key;
    }
    // 2097193 is 0x200029, key 0's code, written back as a plain number.
    EXPECT_EQ(data.MainEntry()["KeyList"][0]["DefaultAssignment"], 2097193);
}

TEST(FactoryData, MouseHasElevenButtonsAndFiveDistinctDpiStages) {
    JsonFolder folder;
    CMouseProfiledata data;
    loadFactory(data, folder, "mouse.Json");
    const auto keys = data.GetKeyList();
    ASSERT_EQ(keys.size(), 11u);
    // The factory codes of the eleven buttons, in list order.
    const uint32_t buttons[] = {0x100100, 0x100200, 0x100400, 0x101000, 0x100800, 0x130100,
                                0x130200, 0x130300, 0xA01B00, 0x169001, 0x147802};
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(keys[i].factory.code(), buttons[i]) << i;

    const auto stages = data.GetDpiStages();
    ASSERT_EQ(stages.size(), 5u);
    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i < stages.size(); ++i) {
        EXPECT_EQ(stages[i].enabled, 1);
        if (i > 0) {
            // Each stage's X DPI is higher than the one before, so the shipped stages are in
            // rising order.
            EXPECT_GT(stages[i].dpiX, stages[i - 1].dpiX);
        }
        colours.insert({stages[i].red, stages[i].green, stages[i].blue});
    }
    // Five different colour triples, one for each stage.
    EXPECT_EQ(colours.size(), 5u);
    // Levels of 50 DPI from 50 DPI: 400 DPI is level 7, 6400 DPI level 127.
    EXPECT_EQ(stages.front().dpiX, 7);
    EXPECT_EQ(stages.back().dpiX, 127);
}

TEST(FactoryData, HeadsetHoldsTheTwelveEqualiserPresets) {
    JsonFolder folder;
    CHs6533Profiledata data;
    loadFactory(data, folder, "HD.Json");
    // Presets 6 and 12 have their own bands; preset 5 reads as ten zero bands.
    EXPECT_EQ(data.GetEqValues(6), (std::vector<int32_t>{7, 14, -13, -6, -1, 8, 13, 7, 2, 6}));
    EXPECT_EQ(data.GetEqValues(12), (std::vector<int32_t>{2, 1, -2, -4, -8, 4, 12, 16, 18, 15}));
    EXPECT_EQ(data.GetEqValues(5), std::vector<int32_t>(10, 0));
    // The shipped headset file selects EQ type 5.
    EXPECT_EQ(data.GetSystemSetStages().eqType, 5);
}

TEST(FactoryData, LightingNamesCoverEveryKind) {
    const Json::Value names = json::readFile(kFactory / "default_light.json");
    const Json::Value& modes = names["DefaultLightName"];
    ASSERT_EQ(modes.size(), 4u);
    // Kind codes: keyboard 0, mouse 1, mouse pad 2, headset 3.
    EXPECT_EQ(modes[0].size(), 31u);
    EXPECT_EQ(modes[1].size(), 10u);
    // The mouse's last lighting mode is named Off.
    EXPECT_EQ(modes[1][9]["LightName"], "Off");
    for (const auto& kind : modes) {
        for (const auto& mode : kind) {
            EXPECT_TRUE(mode["LightName"].isString());
            EXPECT_TRUE(mode["visible"].isInt());
            EXPECT_TRUE(mode["value"].isInt());
        }
    }
    // Area names also have one list for each of the four kinds.
    EXPECT_EQ(names["AreaLightName"].size(), 4u);
    // The other shipped lighting files parse, with the shape the profile code reads.
    EXPECT_TRUE(json::readFile(kFactory / "quelm_light.config")["LightInfo"].isArray());
    EXPECT_TRUE(json::readFile(kFactory / "MousePad.Json")["Device"][0]["LightInfo"].isObject());
}

}  // namespace
}  // namespace viremo::profiles
