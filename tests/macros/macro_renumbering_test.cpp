/*
 * Tests renumbering of macro assignments after a macro is deleted, both in profile files listed by
 * ProfileList.ini and in a key list held in memory. A key bound to the deleted macro falls back to
 * its DefaultAssignment. Keys bound to later macros move down by one with their other code bits
 * kept, while earlier macros and plain keys stay. renumberProfileFiles reports which files it
 * changed and which failed, and it leaves unaffected, broken and in-memory files as they are.
 */
#include "macros/macro_renumbering.h"

#include <gtest/gtest.h>

#include "platform/json_file.h"
#include "support/scratch_folder.h"
#include "text_files.h"

namespace viremo::macros {
namespace {

using testing::readText;
using testing::writeText;

// Codes: 0x700300 = macro 3 (play mode 0), 0x710405 = macro 4 repeated 5 times.
constexpr int kMacro2 = 0x700200, kMacro3 = 0x700300, kMacro4Repeat5 = 0x710405, kMacro1 = 0x700100;
constexpr int kKeyA = 0x200004, kKeyB = 0x200005, kKeyC = 0x200006;

// Builds a one-device profile of three keys with the given Assignments and A, B and C as their
// factory codes. The 512-byte buffer holds this text with three codes.
std::string profileText(int a, int b, int c) {
    char text[512];
    std::snprintf(text, sizeof text, R"({"Device": [{"KeyList": [
        {"Assignment": %d, "DefaultAssignment": %d},
        {"Assignment": %d, "DefaultAssignment": %d},
        {"Assignment": %d, "DefaultAssignment": %d}]}], "profilename": "p"})",
                  a, kKeyA, b, kKeyB, c, kKeyC);
    return text;
}

int assignment(const std::filesystem::path& file, int key) {
    return json::readFile(file)["Device"][0]["KeyList"][key]["Assignment"].asInt();
}

TEST(MacroRenumbering, DeletingTheThirdOfFiveMacrosRenumbersEveryProfile) {
    const testing::ScratchFolder scratch;
    const auto& folder = scratch.path();
    writeText(folder / "ProfileList.ini", R"({"profilelist": [
        {"profilename": "one", "profileUUID": "p1"}, {"profilename": "two", "profileUUID": "p2"},
        {"profilename": "three", "profileUUID": "p3"}], "profileselect": 0})");
    // Macros are numbered from 0: the third is macro 2, the fourth and fifth 3 and 4.
    writeText(folder / "p1.Json", profileText(kMacro2, kMacro3, kMacro4Repeat5));
    writeText(folder / "p2.Json", profileText(kMacro1, kMacro4Repeat5, kKeyA));
    const std::string untouched = profileText(kMacro1, kKeyB, kKeyC);
    writeText(folder / "p3.Json", untouched);

    // Deleting macro 2: in p1, 0x700200 becomes A, 0x700300 becomes 0x700200 and 0x710405 becomes
    // 0x710305. p2 changes only its second key. p3 uses just macro 1, so two files change.
    const auto result = renumberProfileFiles(folder, 2);
    EXPECT_EQ(result.changed.size(), 2u);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(assignment(folder / "p1.Json", 0), kKeyA);      // bound to the deleted macro: factory code
    EXPECT_EQ(assignment(folder / "p1.Json", 1), 0x700200);   // macro 3 -> 2
    EXPECT_EQ(assignment(folder / "p1.Json", 2), 0x710305);   // macro 4 -> 3, repeat kept
    EXPECT_EQ(assignment(folder / "p2.Json", 0), kMacro1);    // earlier macros stay
    EXPECT_EQ(assignment(folder / "p2.Json", 1), 0x710305);
    EXPECT_EQ(json::readFile(folder / "p1.Json")["profilename"], "p");  // the rest of the file is kept
    EXPECT_EQ(readText(folder / "p3.Json"), untouched);                // not rewritten
}

TEST(MacroRenumbering, SkipsTheProfileHeldInMemoryAndBrokenFiles) {
    const testing::ScratchFolder scratch;
    const auto& folder = scratch.path();
    // The third entry names a file outside the folder.
    writeText(folder / "ProfileList.ini", R"({"profilelist": [
        {"profileUUID": "p1"}, {"profileUUID": "p2"}, {"profileUUID": "../p3"}]})");
    writeText(folder / "p1.Json", profileText(kMacro3, kKeyB, kKeyC));
    writeText(folder / "p2.Json", "{broken");
    // p1 is passed as the profile held in memory and is not touched. p2 cannot be parsed and is
    // left as it was. Neither counts as changed.
    const auto result = renumberProfileFiles(folder, 0, folder / "p1.Json");
    EXPECT_TRUE(result.changed.empty());
    EXPECT_EQ(assignment(folder / "p1.Json", 0), kMacro3);
    EXPECT_EQ(readText(folder / "p2.Json"), "{broken");
}

TEST(MacroRenumbering, RenumbersTheAssignmentsInMemory) {
    auto entry = [](int current, int factory) {
        return profiles::KeyListEntry{profiles::KeyAssignment::fromCode(0, current),
                                      profiles::KeyAssignment::fromCode(0, factory)};
    };
    std::vector<profiles::KeyListEntry> keys = {entry(kMacro2, kKeyA), entry(kKeyB, kKeyB),
                                                entry(kMacro4Repeat5, kKeyC)};
    // Macro 2 is bound to key 0, while macro 3 is bound nowhere.
    EXPECT_TRUE(keysUseMacro(keys, 2));
    EXPECT_FALSE(keysUseMacro(keys, 3));
    EXPECT_TRUE(renumberKeys(keys, 2));
    EXPECT_EQ(keys[0].current.code(), uint32_t(kKeyA));
    EXPECT_EQ(keys[2].current.code(), 0x710305u);
    // No key refers to macro 9 or beyond, so nothing changes and false comes back.
    EXPECT_FALSE(renumberKeys(keys, 9));
}

}  // namespace
}  // namespace viremo::macros
