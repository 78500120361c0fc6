/*
 * Exercises atomic writes and copies, renaming a damaged file aside, size-capped reads, the
 * stoppable sleep and the fake clock. Fixture tests work in a fresh scratch folder, so they can
 * count its entries and make links and FIFOs in it.
 */
#include "platform/atomic_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/stoppable_sleep.h"
#include "support/scratch_folder.h"

#include <thread>

namespace viremo {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    // Declared before folder, so it is built first and its path exists when folder is set from it.
    const viremo::testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
};

TEST_F(AtomicFileTest, ReplacesWholeAndLeavesNoTemporary) {
    const auto file = folder / "a.Json";
    ASSERT_TRUE(writeFileAtomically(file, "first, longer content"));
    ASSERT_TRUE(writeFileAtomically(file, "second"));
    EXPECT_EQ(readWholeFile(file), "second");
    // Only the target is in the folder afterwards, so nothing written on the way is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(writeFileAtomically(folder / "no" / "a.Json", "x"));
}

TEST_F(AtomicFileTest, CopyNeverTruncatesOnUnreadableSourceAndKeepsSelfCopy) {
    const auto target = folder / "t.mac";
    ASSERT_TRUE(writeFileAtomically(target, "keep me"));
    // A missing source fails the copy and the target keeps its content; copying a file onto itself
    // then succeeds without emptying it.
    EXPECT_FALSE(copyFileAtomically(folder / "missing.mac", target));
    EXPECT_EQ(readWholeFile(target), "keep me");
    EXPECT_TRUE(copyFileAtomically(target, target));
    EXPECT_EQ(readWholeFile(target), "keep me");
}

TEST_F(AtomicFileTest, KeepAsBadNeverReplacesAnOlderKeptFile) {
    const auto file = folder / "ProfileList.ini";
    ASSERT_TRUE(writeFileAtomically(file, "{first"));
    // The first kept copy takes the plain .bad name; the second finds that name taken and becomes
    // .2.bad rather than replacing it.
    EXPECT_EQ(keepAsBad(file), folder / "ProfileList.ini.bad");
    ASSERT_TRUE(writeFileAtomically(file, "{second"));
    EXPECT_EQ(keepAsBad(file), folder / "ProfileList.ini.2.bad");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readWholeFile(folder / "ProfileList.ini.bad"), "{first");
    EXPECT_EQ(readWholeFile(folder / "ProfileList.ini.2.bad"), "{second");
}

TEST_F(AtomicFileTest, ReplacingKeepsPermissionsAndNewFilesFollowTheUmask) {
    using std::filesystem::perms;
    const auto file = folder / "private.Json";
    ASSERT_TRUE(writeFileAtomically(file, "a"));
    std::filesystem::permissions(file, perms::owner_read | perms::owner_write);
    ASSERT_TRUE(writeFileAtomically(file, "b"));
    // Replacing keeps the narrowed 0600 mode of the file it replaces.
    EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, perms::owner_read | perms::owner_write);

    // With umask 027 a new file gets 0640, that is 0666 without group write and all other bits;
    // the old umask is restored before the ASSERT that could return early.
    const mode_t previous = ::umask(027);
    const bool written = writeFileAtomically(folder / "new.Json", "c");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(std::filesystem::status(folder / "new.Json").permissions() & perms::all,
              perms::owner_read | perms::owner_write | perms::group_read);
}

TEST_F(AtomicFileTest, RefusesToReplaceWhatIsNoRegularFile) {
    const auto target = folder / "target";
    ASSERT_TRUE(writeFileAtomically(target, "kept"));
    std::filesystem::create_symlink(target, folder / "link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Writes through a symbolic link or into a FIFO are refused, neither is turned into a regular
    // file, and the link's target keeps its content.
    for (const char* name : {"link", "fifo"}) {
        EXPECT_FALSE(writeFileAtomically(folder / name, "x")) << name;
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / name))) << name;
    }
    EXPECT_EQ(readWholeFile(target), "kept");
}

TEST_F(AtomicFileTest, CappedReadsRefuseSpecialAndOversizeFiles) {
    ASSERT_TRUE(writeFileAtomically(folder / "small", "12345"));
    ASSERT_TRUE(writeFileAtomically(folder / "sparse", ""));
    // The file is resized to 4 GiB without writing data, which makes it larger than kJsonFileCap.
    std::filesystem::resize_file(folder / "sparse", std::uintmax_t{1} << 32);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        size_t cap;
        CappedFile::State state;
        const char* reason;
    };
    const Case cases[] = {
        {folder / "small", 5, CappedFile::State::Read, ""},
        {folder / "small", 4, CappedFile::State::Refused, "larger than 4 bytes"},
        {folder / "sparse", kJsonFileCap, CappedFile::State::Refused, "larger than"},
        {folder / "fifo", kJsonFileCap, CappedFile::State::Refused, "not a regular file"},
        {"/dev/zero", kJsonFileCap, CappedFile::State::Refused, "not a regular file"},
        {folder, kJsonFileCap, CappedFile::State::Refused, "not a regular file"},
        {folder / "missing", kJsonFileCap, CappedFile::State::Absent, "no such file"},
    };
    // Each refusal reason must hold the path, a colon and the case's text; a cap of 5 admits the
    // five-byte file and a cap of 4 refuses it.
    for (const Case& c : cases) {
        const CappedFile read = ReadFileCapped(c.file, c.cap);
        EXPECT_EQ(read.state, c.state) << c.file;
        if (c.state == CappedFile::State::Read) EXPECT_EQ(read.text, "12345");
        else EXPECT_NE(read.reason.find(c.file.string() + ": " + c.reason), std::string::npos) << read.reason;
    }
}

TEST(StoppableSleep, WakesOnStopRequest) {
    std::stop_source stop;
    const auto start = std::chrono::steady_clock::now();
    std::jthread requester([&] { stop.request_stop(); });
    // The other thread requests the stop at once, so the ten-second sleep returns false within a
    // second; with a default token the 1 ms sleep runs out and returns true.
    EXPECT_FALSE(sleepFor(stop.get_token(), std::chrono::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(sleepFor(std::stop_token(), std::chrono::milliseconds(1)));
}

TEST(FakeClock, MovesOnlyWhenAdvanced) {
    FakeClock clock;
    const auto before = clock.now();
    // Time moves only through advance, so the difference is exactly 250 ms.
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(clock.now() - before, std::chrono::milliseconds(250));
}

}  // namespace
}  // namespace viremo
