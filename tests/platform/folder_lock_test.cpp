#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace viremo {
namespace {

// Other processes are kept out by the flock (the CLI tests run writers in
// parallel); here: the same thread may lock again, another thread waits.
TEST(FolderLock, ReentrantForItsThreadExclusiveForOthers) {
    const auto folder = std::filesystem::temp_directory_path() / ("viremo-lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::atomic<bool> otherInside{false};
    std::jthread other;
    {
        const FolderLock outer(folder);
        ASSERT_TRUE(outer.held());
        {
            const FolderLock inner(folder);
            EXPECT_TRUE(inner.held());
        }
        other = std::jthread([&] {
            const FolderLock lock(folder);
            otherInside = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(otherInside);
    }
    other.join();
    EXPECT_TRUE(otherInside);
    std::filesystem::remove_all(folder);
}

// A thread that limits its wait (the UI thread) gives up on a folder that
// another program holds (a stopped viremoctl: here a flock of our own on
// the lock file) and writes nothing; once the folder is free it locks it.
TEST(FolderLock, ALimitedWaitGivesUpOnAFolderAnotherProgramHolds) {
    const auto folder = std::filesystem::temp_directory_path() / ("viremo-busy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const int other = ::open((folder / FolderLock::kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    FolderLock::LimitWaitOnThisThread(std::chrono::milliseconds(50));
    {
        const FolderLock lock(folder);
        EXPECT_TRUE(lock.busy());
        EXPECT_FALSE(lock.held());
    }
    ::close(other);
    {
        const FolderLock lock(folder);
        EXPECT_FALSE(lock.busy());
        EXPECT_TRUE(lock.held());
    }
    FolderLock::LimitWaitOnThisThread(std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace viremo
