#include "platform/folder_watch.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"

namespace viremo {
namespace {

using namespace std::chrono_literals;

class FolderWatchTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Whether the watch told of a change within a second; the count starts
    // again.
    bool toldOfAChange() {
        for (int i = 0; i < 200 && told == 0; ++i) std::this_thread::sleep_for(5ms);
        return told.exchange(0) > 0;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("viremo-watch-" + std::to_string(::getpid()));
    std::atomic<int> told{0};
};

// Another program's atomic write (a new file renamed over the old one), a
// removal and a new file are each told; taking the folder's lock is not.
TEST_F(FolderWatchTest, TellsOfChangedFilesButNotOfTheFolderLock) {
    FolderWatch watch([this] { ++told; });
    ASSERT_TRUE(watch.Watch(folder));
    {
        const FolderLock lock(folder);
        ASSERT_TRUE(lock.held());
    }
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(told, 0) << "the lock file is no change";

    ASSERT_TRUE(writeFileAtomically(folder / "ProfileList.ini", "[List]\n"));
    EXPECT_TRUE(toldOfAChange());
    std::filesystem::remove(folder / "ProfileList.ini");
    EXPECT_TRUE(toldOfAChange());
    { std::ofstream(folder / "macro.config") << "{}"; }
    EXPECT_TRUE(toldOfAChange());
}

// The folder itself removed is told (its watch ends with it); made again
// and watched again, its files are told as before.
TEST_F(FolderWatchTest, AFolderRemovedIsToldAndCanBeWatchedAgain) {
    FolderWatch watch([this] { ++told; });
    ASSERT_TRUE(watch.Watch(folder));
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(toldOfAChange());
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(watch.Watch(folder));
    { std::ofstream(folder / "ProfileList.ini") << "[List]\n"; }
    EXPECT_TRUE(toldOfAChange());
}

TEST_F(FolderWatchTest, AFolderThatIsNotThereIsNotWatched) {
    FolderWatch watch([this] { ++told; });
    EXPECT_FALSE(watch.Watch(folder / "absent"));
}

}  // namespace
}  // namespace viremo
