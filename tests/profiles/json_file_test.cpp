/*
 * Tests the JSON file helpers and the time stamp identifier. readDocument tells a parsed file, a
 * broken one (empty included) and an absent one apart, and it accepts comments and any root type.
 * writeFile writes styledText's three-space layout, refuses text it could not read back, and
 * leaves the file alone when the text is unchanged. The typed member readers give nullopt or null
 * for members of the wrong type.
 */
#include "platform/json_file.h"

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/file_stamp.h"
#include "profiles/time_stamp_id.h"
#include "support/scratch_folder.h"

#include <regex>
#include <unistd.h>

namespace viremo::profiles {
namespace {

TEST(JsonFile, ReadsCommentsAndAnyRootAndTellsAbsentFromBroken) {
    const testing::ScratchFolder scratch;
    const auto file = scratch / "doc.Json";
    // A comment line and an array root are both accepted.
    ASSERT_TRUE(writeFileAtomically(file, "// comment\n[1, 2]"));
    const auto document = json::readDocument(file);
    EXPECT_EQ(document.state, json::FileState::Read);
    EXPECT_EQ(document.root.size(), 2u);

    ASSERT_TRUE(writeFileAtomically(file, "{\"a\": "));
    EXPECT_EQ(json::readDocument(file).state, json::FileState::Broken);
    ASSERT_TRUE(writeFileAtomically(file, ""));
    // An empty file is Broken, not Absent: only a missing file is Absent.
    EXPECT_EQ(json::readDocument(file).state, json::FileState::Broken);
    EXPECT_EQ(json::readDocument(scratch / "absent.Json").state, json::FileState::Absent);
    // readFile gives a null value for a broken file instead of failing.
    EXPECT_TRUE(json::readFile(file).isNull());
}

TEST(JsonFile, WritesThreeSpaceIndentAndLineEnd) {
    Json::Value root;
    root["profileselect"] = 0;
    EXPECT_EQ(json::styledText(root), "{\n   \"profileselect\" : 0\n}\n");
}

TEST(JsonFile, NeverWritesWhatItWouldNotReadBack) {
    const testing::ScratchFolder scratch;
    const auto file = scratch / "big.Json";
    ASSERT_TRUE(writeFileAtomically(file, "{}"));
    // The string alone is kJsonFileCap characters, and its quotes and line end bring the text over
    // the cap, so the write is refused.
    EXPECT_FALSE(json::writeFile(file, Json::Value(std::string(kJsonFileCap, 'x'))));
    EXPECT_EQ(readWholeFile(file), "{}");
}

TEST(JsonFile, RewritesOnlyWhenTheTextChanges) {
    const testing::ScratchFolder scratch;
    const auto file = scratch / "same.Json";
    Json::Value root;
    root["profileselect"] = 0;
    ASSERT_TRUE(json::writeFile(file, root));
    // stampOf identifies the file on disk, down to its inode, to tell a rewrite from no write.
    const auto written = stampOf(file);
    ASSERT_TRUE(written);
    EXPECT_TRUE(json::writeFile(file, root));
    EXPECT_EQ(stampOf(file), written);  // the same file: not replaced
    root["profileselect"] = 1;
    EXPECT_TRUE(json::writeFile(file, root));
    // A changed text arrives as a new file with a new inode rather than being written in place.
    EXPECT_NE(stampOf(file)->inode, written->inode);
    EXPECT_EQ(readWholeFile(file), json::styledText(root));
}

TEST(JsonFile, MembersOfTheWrongTypeReadAsAbsent) {
    const auto root = *json::parse(R"({"n": 3, "s": "3", "d": 2.0, "f": 2.5, "a": [], "o": {}})");
    EXPECT_EQ(json::intMember(root, "n"), 3);
    // 2.0 is a whole number and reads as 2; 2.5 is not and reads as absent.
    EXPECT_EQ(json::intMember(root, "d"), 2);
    EXPECT_EQ(json::intMember(root, "s"), std::nullopt);
    EXPECT_EQ(json::intMember(root, "f"), std::nullopt);
    EXPECT_EQ(json::stringMember(root, "n"), std::nullopt);
    EXPECT_NE(json::arrayMember(root, "a"), nullptr);
    EXPECT_EQ(json::arrayMember(root, "o"), nullptr);
    // A root that is not an object has no members at all.
    EXPECT_EQ(json::intMember(Json::Value(5), "n"), std::nullopt);
}

TEST(TimeStampIdentifier, HasTheFixedForm) {
    // Only the form is checked: year, month, day, hour, minute and second in two digits each, then
    // milliseconds in three.
    FakeClock clock;
    EXPECT_TRUE(std::regex_match(timeStampIdentifier(clock),
                                 std::regex(R"(\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d_\d\d\d)")));
}

}  // namespace
}  // namespace viremo::profiles
