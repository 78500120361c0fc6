/*
 * Tests MacroLibrary, which keeps a macro.config list of named entries with Guids and a Guid.mac
 * event file per entry in the same folder. Each test writes the list and event files by hand and
 * builds a library over the folder with a fake clock. It then checks both the returned MacroResult
 * of add, rename, remove, import, export and the event-file reads and writes, and what is left on
 * disk. Broken lists, an unwritable folder, unsafe Guids and unplayable events all go through the
 * same public calls.
 */
#include "macros/macro_library.h"

#include <gtest/gtest.h>

#include "macros/macro_event.h"
#include "macros/macro_image.h"
#include "platform/json_file.h"
#include "support/scratch_folder.h"
#include "text_files.h"

namespace viremo::macros {
namespace {

using testing::readText;
using testing::writeText;

// Index 0 is g1 "macro_1" and index 1 is g3 "Jump". No event files go with this text.
constexpr const char* kTwoMacros = R"({
   "MacroInfo" : [
      { "Guid" : "g1", "MacroName" : "macro_1" },
      { "Guid" : "g3", "MacroName" : "Jump" }
   ]
})";

class MacroLibraryTest : public ::testing::Test {
protected:
    // Every test sees the same wall time, so two adds in one millisecond must still get distinct
    // Guids.
    void SetUp() override {
        clock.setWall(Clock::Wall(std::chrono::hours(24 * 365 * 50)));
    }
    std::filesystem::path config() const { return folder / "macro.config"; }

    // The scratch folder is declared before folder, so it already exists when folder copies its
    // path in declaration order.
    const testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
    FakeClock clock;
};

// The lowest N that no entry uses as macro_N is taken. The compare ignores case, so MACRO_1 blocks
// 1.
TEST(MacroName, TakesTheLowestFreeNumberIgnoringCase) {
    EXPECT_EQ(nextMacroName({}), "macro_1");
    EXPECT_EQ(nextMacroName({{"macro_1", "a"}, {"macro_3", "b"}}), "macro_2");
    EXPECT_EQ(nextMacroName({{"MACRO_1", "a"}, {"macro_2", "b"}}), "macro_3");
}

// An added entry only goes into the list and has no .mac yet. The fifty-first add is refused as
// Full and the count stays at 50.
TEST_F(MacroLibraryTest, AddsEntriesWithoutEventFilesUpToFifty) {
    MacroLibrary library(folder, clock);
    const auto first = library.add();
    ASSERT_EQ(first.result, MacroResult::Done);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.entry.name, "macro_1");
    EXPECT_FALSE(std::filesystem::exists(folder / (first.entry.guid + ".mac")));

    // Same millisecond: the next Guid is still new.
    const auto second = library.add();
    EXPECT_NE(second.entry.guid, first.entry.guid);
    for (int i = 2; i < 50; ++i) ASSERT_EQ(library.add().result, MacroResult::Done);
    EXPECT_EQ(library.add().result, MacroResult::Full);
    EXPECT_EQ(library.entries().size(), 50u);
}

// The unparseable text is moved aside unchanged to macro.config.bad, and add refuses rather than
// start a new list over it.
TEST_F(MacroLibraryTest, ABrokenListIsKeptAndNotOverwritten) {
    writeText(config(), "{\"MacroInfo\": [{\"MacroName\": \"keep me\", ");
    MacroLibrary library(folder, clock);
    EXPECT_EQ(library.add().result, MacroResult::ListBroken);
    EXPECT_EQ(readText(folder / "macro.config.bad"), "{\"MacroInfo\": [{\"MacroName\": \"keep me\", ");
    EXPECT_FALSE(std::filesystem::exists(config()));

    // A list whose "MacroInfo" is not an array is no better.
    writeText(config(), R"({"MacroInfo": {"MacroName": "x"}})");
    EXPECT_EQ(library.add().result, MacroResult::ListBroken);
}

TEST_F(MacroLibraryTest, RenameRefusesTakenAndBlankNames) {
    writeText(config(), kTwoMacros);
    MacroLibrary library(folder, clock);
    // Taken names match without case and include the entry's own current name.
    EXPECT_EQ(library.rename(0, "macro_1"), MacroResult::NameTaken);  // its own name
    EXPECT_EQ(library.rename(0, "JUMP"), MacroResult::NameTaken);
    EXPECT_EQ(library.rename(0, " \t"), MacroResult::NameBlank);
    // Index 2 is one past the two entries.
    EXPECT_EQ(library.rename(2, "x"), MacroResult::NoSuchMacro);
    EXPECT_EQ(library.rename(0, "Run"), MacroResult::Done);
    EXPECT_EQ(library.entries()[0].name, "Run");
    EXPECT_EQ(library.entries()[0].guid, "g1");
}

TEST_F(MacroLibraryTest, DeleteRemovesTheEntryOfItsGuidThenItsFile) {
    writeText(config(), kTwoMacros);
    writeText(folder / "g1.mac", "{}");
    writeText(folder / "g3.mac", "{}");
    MacroLibrary library(folder, clock);
    // Removing index 1 drops g3 and deletes g3.mac but leaves g1.mac. The later remove(1) then
    // finds only one entry.
    EXPECT_EQ(library.remove(1), MacroResult::Done);
    ASSERT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(library.entries()[0].guid, "g1");
    EXPECT_FALSE(std::filesystem::exists(folder / "g3.mac"));
    EXPECT_TRUE(std::filesystem::exists(folder / "g1.mac"));
    EXPECT_EQ(library.remove(1), MacroResult::NoSuchMacro);
}

// Entries without a Guid, or sharing one, are told apart by their place.
TEST_F(MacroLibraryTest, DeleteRemovesTheNamedEntryAndOnlyAnUnsharedFile) {
    // Entries 0 and 1 have no Guid, while 2 and 3 share g.
    writeText(config(), R"({"MacroInfo": [{"MacroName": "first"}, {"MacroName": "second"},
        {"MacroName": "a", "Guid": "g"}, {"MacroName": "b", "Guid": "g"}]})");
    writeText(folder / "g.mac", "{}");
    MacroLibrary library(folder, clock);
    // Trace: the first remove(1) drops "second", leaving first, a, b. The next drops "a", but b
    // still names g, so g.mac stays. The third drops "b" and deletes g.mac.
    ASSERT_EQ(library.remove(1), MacroResult::Done);
    EXPECT_EQ(library.entries()[0].name, "first");
    ASSERT_EQ(library.remove(1), MacroResult::Done);
    EXPECT_TRUE(std::filesystem::exists(folder / "g.mac"));
    ASSERT_EQ(library.remove(1), MacroResult::Done);
    EXPECT_FALSE(std::filesystem::exists(folder / "g.mac"));
    EXPECT_EQ(library.entries().size(), 1u);
}

TEST_F(MacroLibraryTest, RenameGivesAGuidlessEntryAGuidAndRefusesControlCharacters) {
    writeText(config(), R"({"MacroInfo": [{"MacroName": "first"}]})");
    MacroLibrary library(folder, clock);
    // A newline in the name gives NameInvalid. A valid rename of a Guidless entry also gives it a
    // Guid.
    EXPECT_EQ(library.rename(0, "a\nb"), MacroResult::NameInvalid);
    ASSERT_EQ(library.rename(0, "Run"), MacroResult::Done);
    EXPECT_FALSE(library.entries()[0].guid.empty());
}

TEST_F(MacroLibraryTest, DeleteKeepsTheEventFileWhenTheListCannotBeWritten) {
    writeText(config(), kTwoMacros);
    writeText(folder / "g1.mac", "{}");
    // Makes the folder read-only so the list cannot be saved. The probe write detects a user whom
    // permissions do not stop, and the test is then skipped.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (writeFileAtomically(folder / "probe", "x")) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "the folder stays writable (running as root)";
    }
    MacroLibrary library(folder, clock);
    // When the list cannot be saved, remove returns WriteFailed and changes neither the entries in
    // memory nor g1.mac.
    EXPECT_EQ(library.remove(0), MacroResult::WriteFailed);
    // Permissions are restored before the checks, so the scratch folder can still be removed even
    // if an expectation fails.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::exists(folder / "g1.mac"));
    EXPECT_EQ(library.entries().size(), 2u);
}

TEST_F(MacroLibraryTest, ImportChecksTheFileAndLeavesNoHalfEntry) {
    const auto source = folder / "source.mac";
    MacroLibrary library(folder, clock);
    EXPECT_EQ(library.importFile(folder / "absent.mac").result, MacroResult::SourceUnreadable);
    // The bad sources are refused as SourceInvalid: text that is not JSON, a top level that is not
    // an object, Events that is not an array, and an element that is not an object.
    for (const char* bad : {"not json", "[1]", R"({"Events": 5})", R"({"Events": [{"Type": 1}, 7]})"}) {
        writeText(source, bad);
        EXPECT_EQ(library.importFile(source).result, MacroResult::SourceInvalid) << bad;
    }
    EXPECT_TRUE(library.entries().empty());

    // A good file is copied byte for byte under a fresh Guid; its own "Guid" member is ignored,
    // and its name comes from the next free macro_N.
    const std::string good = R"({"Events": [{"Type": 10, "Action": "down", "Button": 4, "Delay": "300"}], "Guid": "old"})";
    writeText(source, good);
    const auto imported = library.importFile(source);
    ASSERT_EQ(imported.result, MacroResult::Done);
    EXPECT_EQ(imported.entry.name, "macro_1");
    EXPECT_NE(imported.entry.guid, "old");
    EXPECT_EQ(readText(folder / (imported.entry.guid + ".mac")), good);  // copied unchanged
}

// An event the device cannot play keeps its whole file out: not imported,
// not listed as events, not written to the device; the message names the
// file and the event.
TEST_F(MacroLibraryTest, AFileWithAnEventThatCannotBePlayedIsRefusedWhole) {
    // Event 1 has button 260, beyond 0-255, so the whole file is refused.
    const char* events = R"({"Events": [{"Type": 10, "Action": "down", "Button": 4, "Delay": "30"},
                                        {"Type": 10, "Action": "up", "Button": 260, "Delay": "0"}]})";
    const auto source = folder / "source.mac";
    writeText(source, events);
    MacroLibrary library(folder, clock);
    EXPECT_EQ(library.importFile(source).result, MacroResult::SourceInvalid);
    // The message is the source path, then the event index counted from 0, then the event's own
    // problem.
    EXPECT_EQ(library.problem(), source.string() + ": event 1: button 260 is not 0-255");
    EXPECT_TRUE(library.entries().empty());

    // The same events filed under g3, list index 1, are refused by every reader. The document is
    // Broken, readEventFile gives null and loadMacroBlocks gives nothing. macroFilesProblem
    // reports g3's problem even though g1.mac is absent.
    writeText(config(), kTwoMacros);
    writeText(folder / "g3.mac", events);
    const json::Document read = library.readEventDocument(library.read(), 1);
    EXPECT_EQ(read.state, json::FileState::Broken);
    EXPECT_EQ(read.problem, (folder / "g3.mac").string() + ": event 1: button 260 is not 0-255");
    EXPECT_TRUE(library.readEventFile(1).isNull());
    EXPECT_EQ(loadMacroBlocks(folder, {1}), std::nullopt);
    EXPECT_EQ(macroFilesProblem(folder, {0, 1}), read.problem);
}

// With fifty entries, import returns Full without writing anything: the list text is unchanged and
// no copy of the source appears.
TEST_F(MacroLibraryTest, ImportAtFiftyMacrosTouchesNothing) {
    MacroLibrary library(folder, clock);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(library.add().result, MacroResult::Done);
    const std::string before = readText(config());
    writeText(folder / "source.mac", R"({"Events": []})");
    EXPECT_EQ(library.importFile(folder / "source.mac").result, MacroResult::Full);
    EXPECT_EQ(readText(config()), before);
    size_t macFiles = 0;
    // Counts .mac files in the folder. Adds create none, so source.mac should be the only one.
    for (const auto& file : std::filesystem::directory_iterator(folder)) macFiles += file.path().extension() == ".mac";
    EXPECT_EQ(macFiles, 1u);  // only the source
}

TEST_F(MacroLibraryTest, ExportNeedsAnEventFileAndNeverTruncates) {
    writeText(config(), kTwoMacros);
    MacroLibrary library(folder, clock);
    const auto destination = folder / "out.mac";
    writeText(destination, "previous");
    // Without g1.mac, export refuses and leaves the existing destination as it was.
    EXPECT_EQ(library.exportFile(0, destination), MacroResult::NoEventFile);
    EXPECT_EQ(readText(destination), "previous");

    writeText(folder / "g1.mac", "events");
    EXPECT_EQ(library.exportFile(0, destination), MacroResult::Done);
    EXPECT_EQ(readText(destination), "events");
    // Exporting a file onto itself succeeds and keeps its content.
    EXPECT_EQ(library.exportFile(0, folder / "g1.mac"), MacroResult::Done);  // onto itself
    EXPECT_EQ(readText(folder / "g1.mac"), "events");
}

TEST_F(MacroLibraryTest, EventFilesStayInsideTheFolder) {
    // Entry 0's Guid would put its file in the parent folder, and entry 1 has no Guid.
    // writeEventFile refuses both as NoSuchMacro.
    writeText(config(), R"({"MacroInfo": [{"MacroName": "evil", "Guid": "../escape"}, {"MacroName": "x"}]})");
    MacroLibrary library(folder, clock);
    EXPECT_EQ(library.writeEventFile(0, Json::Value(Json::arrayValue)), MacroResult::NoSuchMacro);
    EXPECT_EQ(library.writeEventFile(1, Json::Value(Json::arrayValue)), MacroResult::NoSuchMacro);
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.mac"));
    EXPECT_EQ(library.entries().size(), 2u);  // malformed entries still hold their position
}

TEST_F(MacroLibraryTest, WritesTheEventFileLayout) {
    writeText(config(), kTwoMacros);
    MacroLibrary library(folder, clock);
    Json::Value events(Json::arrayValue);
    events.append(makeMacroEvent(10, true, 4, 300));
    // The written file carries the entry's name and Guid, Version 64, and the events with the
    // delay as a string. Reading it back gives the same value.
    ASSERT_EQ(library.writeEventFile(1, events), MacroResult::Done);
    const Json::Value file = json::readFile(folder / "g3.mac");
    EXPECT_EQ(file["MacroName"], "Jump");
    EXPECT_EQ(file["Guid"], "g3");
    EXPECT_EQ(file["Version"], 64);
    EXPECT_EQ(file["Events"][0]["Delay"], "300");
    EXPECT_EQ(library.readEventFile(1), file);
}

}  // namespace
}  // namespace viremo::macros
