/*
 * Starts real programs through AudioCompanionProcess: a path that does not exist, /bin/false, and
 * small shell scripts written to a temporary folder named after this process. Start, then
 * IsRunning or Stop, then ExitCode are called in that order. ExitCode gives the exit status, -1
 * for a process ended by a signal, and nothing when Start failed.
 */
#include "companion/audio_companion_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace viremo {
namespace {

TEST(AudioCompanionProcess, ReportsHowTheCompanionEnded) {
    AudioCompanionProcess missing;
    // Nothing was started, so there is no exit code to report.
    EXPECT_FALSE(missing.Start("/nonexistent/viremo-audio"));
    EXPECT_EQ(missing.ExitCode(), std::nullopt);

    // A companion without a sound server ends with 1.
    AudioCompanionProcess failing;
    ASSERT_TRUE(failing.Start("/bin/false"));
    // Polls for up to 200 × 10 ms = 2 s so that ExitCode is read only after the child has ended.
    for (int i = 0; i < 200 && failing.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(failing.IsRunning());
    EXPECT_EQ(failing.ExitCode(), 1);
}

// Stop waits for a companion that ends by itself, ends one that does not
// with SIGTERM, and kills one that ignores even that.
TEST(AudioCompanionProcess, StopWaitsThenInsists) {
    struct Case {
        const char* script;
        std::optional<int> exitCode;
    };
    // "exit 3" ends within the grace period and keeps its code. With exec, sleep replaces the
    // shell and gets SIGTERM itself, which ends it, so the code is -1. An ignored TERM survives
    // exec, so the third sleep has to be killed, which also gives -1.
    const Case cases[] = {
        {"exit 3", 3},
        {"exec sleep 30", -1},
        {"trap '' TERM; exec sleep 30", -1},
    };
    // The process id in the folder name keeps test runs that happen at the same time apart.
    const auto folder = std::filesystem::temp_directory_path() / ("viremo-companion-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto program = folder / "companion";
        // Removes the previous case's script so each case writes its own file.
        std::filesystem::remove(program);
        std::ofstream(program) << "#!/bin/sh\n" << c.script << "\n";
        // Gives the owner execute permission; without it Start could not run the script.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        AudioCompanionProcess companion;
        ASSERT_TRUE(companion.Start(program));
        companion.Stop(std::chrono::milliseconds(500));
        EXPECT_FALSE(companion.IsRunning());
        EXPECT_EQ(companion.ExitCode(), c.exitCode);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace viremo
