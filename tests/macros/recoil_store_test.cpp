/*
 * Tests RecoilStore, which keeps four gun files named ShootData_N.Shoot in a folder, with factory
 * copies in DefaultData. Each bullet takes six consecutive events, which showBullet reads into a
 * Bullet and saveBullet writes. A gun that is not JSON, or that holds an unplayable event, reads
 * as Broken and is neither shown nor saved over. initialise fills guns that are missing or not
 * JSON from the factory, and loadBlocks packs all four guns for buildRecoilImage.
 */
#include "macros/recoil_store.h"

#include <gtest/gtest.h>

#include "platform/json_file.h"
#include "support/scratch_folder.h"
#include "text_files.h"

namespace viremo::macros {
namespace {

using testing::readText;
using testing::writeText;

class RecoilStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        factory = folder / "DefaultData";
        std::filesystem::create_directories(factory);
    }
    RecoilStore store() const { return RecoilStore(folder, factory); }

    const testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    std::filesystem::path factory;
};

TEST_F(RecoilStoreTest, SavingABulletIntoAnEmptyFileWritesItsSixEvents) {
    // Bullet 2 starts at event 2 × 6 = 12, so events 0 to 11 are filled with null. In the Bullet,
    // the first pair sets the type 4 event's action and button, the next pair the type 5 event's
    // action and button, and the last value that event's delay.
    ASSERT_TRUE(store().saveBullet(0, 2, {true, 12, false, 7, 85}));
    const Json::Value events = json::readFile(folder / "ShootData_0.Shoot")["Events"];
    ASSERT_EQ(events.size(), 18u);
    for (Json::ArrayIndex i = 0; i < 12; ++i) EXPECT_TRUE(events[i].isNull()) << i;
    const auto expected = json::parse(R"([
        {"Action": "down", "Button": 1, "Delay": 10, "Type": 1},
        {"Action": "up", "Button": 1, "Delay": 0, "Type": 1},
        {"Action": "down", "Button": 12, "Delay": 5, "Type": 4},
        {"Action": "up", "Button": 7, "Delay": 85, "Type": 5},
        {"Action": "down", "Button": 0, "Delay": 0, "Type": 4},
        {"Action": "up", "Button": 0, "Delay": 0, "Type": 5}])");
    for (Json::ArrayIndex i = 0; i < 6; ++i) EXPECT_EQ(events[12 + i], (*expected)[i]) << i;
    EXPECT_EQ(store().showBullet(0, 2), (Bullet{true, 12, false, 7, 85}));
}

TEST_F(RecoilStoreTest, SavingKeepsOtherMembersAndClampsValues) {
    writeText(folder / "ShootData_1.Shoot",
              R"({"Version": 64, "Events": [{"Type": 1, "Action": "down", "Button": 1, "Delay": 10, "Note": "kept"}]})");
    // 300 is held to 255, -4 to 0 and 70000 to 65535. Version and event 0's extra Note member
    // survive the rewrite.
    ASSERT_TRUE(store().saveBullet(1, 0, {false, 300, true, -4, 70000}));
    const Json::Value document = json::readFile(folder / "ShootData_1.Shoot");
    EXPECT_EQ(document["Version"], 64);
    EXPECT_EQ(document["Events"][0]["Note"], "kept");
    EXPECT_EQ(store().showBullet(1, 0), (Bullet{false, 255, true, 0, 65535}));
}

TEST_F(RecoilStoreTest, ShowReadsStringsAndToleratesWrongTypes) {
    // Bullet 0 reads events 2 and 3. "DOWN" counts as a press, and the strings "9" and " 120" are
    // read as numbers. Bullet 1 reads events 8 and 9, where an array, an object or 7.5 gives 0.
    writeText(folder / "ShootData_2.Shoot", R"({"Events": [null, null,
        {"Action": "DOWN", "Button": "9", "Type": 4},
        {"Action": "up", "Button": 3, "Delay": " 120", "Type": 5},
        null, null, null, null,
        {"Action": 5, "Button": [1], "Type": 4},
        {"Action": "down", "Button": {"x": 1}, "Delay": 7.5, "Type": 5}]})");
    EXPECT_EQ(store().showBullet(2, 0), (Bullet{true, 9, false, 3, 120}));
    EXPECT_EQ(store().showBullet(2, 1), (Bullet{false, 0, true, 0, 0}));
    EXPECT_EQ(store().showBullet(2, 2), Bullet{});  // beyond the events
    EXPECT_EQ(store().showBullet(3, 0), Bullet{});  // no file
    writeText(folder / "ShootData_3.Shoot", R"([1, 2, 3])");
    EXPECT_EQ(store().showBullet(3, 0), Bullet{});
    // Gun 4 and bullet 30 are each one past the last.
    EXPECT_FALSE(store().saveBullet(4, 0, {}));
    EXPECT_FALSE(store().saveBullet(0, 30, {}));
}

TEST_F(RecoilStoreTest, InitialiseCreatesMissingAndBrokenGunsFromTheFactory) {
    // The factory files hold plain marker text, so a copy can be recognised by its content.
    for (int gun = 0; gun < 4; ++gun) writeText(factory / RecoilStore::gunFileName(gun), "factory " + std::to_string(gun));
    writeText(folder / "ShootData_1.Shoot", R"({"Events": []})");
    writeText(folder / "ShootData_2.Shoot", "not json");
    std::vector<std::string> replaced;
    // Guns 0 and 3 are missing, gun 1 is valid JSON and gun 2 is not JSON.
    EXPECT_TRUE(store().initialise(&replaced));
    // Only the broken file is news to the user; a missing one is first use.
    EXPECT_EQ(replaced, std::vector<std::string>{(folder / "ShootData_2.Shoot").string() +
                                                 ": not JSON; kept as ShootData_2.Shoot.bad, replaced by the factory pattern"});
    EXPECT_EQ(readText(folder / "ShootData_0.Shoot"), "factory 0");
    EXPECT_EQ(readText(folder / "ShootData_1.Shoot"), R"({"Events": []})");
    EXPECT_EQ(readText(folder / "ShootData_2.Shoot"), "factory 2");
    EXPECT_EQ(readText(folder / "ShootData_2.Shoot.bad"), "not json");
}

TEST_F(RecoilStoreTest, ABulletIsNotSavedOverABrokenFile) {
    writeText(folder / "ShootData_0.Shoot", "{broken");
    EXPECT_EQ(store().readGun(0).state, json::FileState::Broken);
    // The failed save leaves the broken text in the .bad file and no gun file at all.
    EXPECT_FALSE(store().saveBullet(0, 0, {}));
    EXPECT_EQ(readText(folder / "ShootData_0.Shoot.bad"), "{broken");
    EXPECT_FALSE(std::filesystem::exists(folder / "ShootData_0.Shoot"));
}

// Null elements before a bullet play as empty events; an event the mouse
// cannot play keeps the whole gun file from being shown or written.
TEST_F(RecoilStoreTest, AGunWithAnEventThatCannotBePlayedIsNotLoaded) {
    // Saving bullet 1 into a missing file writes events 6 to 11 after six nulls, twelve in all.
    // The nulls pack as four zero bytes.
    ASSERT_TRUE(store().saveBullet(0, 1, {}));
    const auto withNulls = store().loadBlocks();
    ASSERT_TRUE(withNulls);
    EXPECT_EQ((*withNulls)[0].size(), 12u);
    EXPECT_EQ((*withNulls)[0][0], (PackedMacroEvent{0, 0, 0, 0}));

    // Type 7 is refused even though the file is valid JSON. The problem text is the path, event
    // index 1 and the message.
    writeText(folder / "ShootData_2.Shoot", R"({"Events": [null, {"Type": 7, "Action": "down", "Button": 1}]})");
    const json::Document read = store().readGun(2);
    EXPECT_EQ(read.state, json::FileState::Broken);
    EXPECT_EQ(read.problem, (folder / "ShootData_2.Shoot").string() + ": event 1: type 7 is no event type");
    EXPECT_EQ(store().loadBlocks(), std::nullopt);
    for (int gun = 0; gun < 4; ++gun) writeText(factory / RecoilStore::gunFileName(gun), R"({"Events": []})");
    EXPECT_TRUE(store().initialise());  // JSON, so the user's: not replaced by the factory pattern
    EXPECT_EQ(store().readGun(2).state, json::FileState::Broken);
}

// A missing factory file or a missing or empty source leaves the user's file. Importing the file
// onto itself succeeds without change.
TEST_F(RecoilStoreTest, CopiesNeverDestroyTheGunFile) {
    const auto gun = folder / "ShootData_0.Shoot";
    writeText(gun, "mine");
    EXPECT_FALSE(store().resetGun(0));  // no factory file
    EXPECT_FALSE(store().importGun(0, folder / "absent.shoot"));
    EXPECT_FALSE(store().importGun(0, ""));
    EXPECT_TRUE(store().importGun(0, gun));  // onto itself
    EXPECT_EQ(readText(gun), "mine");

    writeText(folder / "other.shoot", "theirs");
    EXPECT_TRUE(store().importGun(0, folder / "other.shoot"));
    EXPECT_EQ(readText(gun), "theirs");
    EXPECT_TRUE(store().exportGun(0, folder / "out.shoot"));
    EXPECT_EQ(readText(folder / "out.shoot"), "theirs");
}

TEST(RecoilFactoryFiles, AreFullGunsOfThirtyBullets) {
    // Reads the shipped factory files from the source tree, using them as both folders.
    const RecoilStore factory(VIREMO_SOURCE_DIR "/resources/DefaultData", VIREMO_SOURCE_DIR "/resources/DefaultData");
    const auto guns = factory.loadBlocks();
    ASSERT_TRUE(guns);
    for (int gun = 0; gun < 4; ++gun) {
        SCOPED_TRACE(gun);
        // Thirty bullets of six events make 180 events per gun.
        ASSERT_EQ((*guns)[size_t(gun)].size(), 180u);
        // Packed: delay 10 as 0A 00, type 1 with the press bit (0x81), and button 1.
        EXPECT_EQ((*guns)[size_t(gun)][0], (PackedMacroEvent{10, 0, 0x81, 1}));  // each bullet starts with a click
        const Bullet first = factory.showBullet(gun, 0);
        EXPECT_GT(first.vertical, 0);
        EXPECT_FALSE(first.upward);  // pulls the pointer down against the recoil
    }
    EXPECT_TRUE(buildRecoilImage(*guns));
}

}  // namespace
}  // namespace viremo::macros
