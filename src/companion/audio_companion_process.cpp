/*
 * Starts the companion program as a child with posix_spawnp and tracks it through pid_, which is
 * -1 whenever no child is known. Reap is the only place that collects the child: IsRunning and
 * ExitCode call it without blocking, so the exit code appears on the first query after the child
 * ends. Stop escalates from waiting for a voluntary end to SIGTERM with kTermGrace, then SIGKILL
 * and a blocking reap. WaitForExit waits on a pidfd when the kernel offers one and otherwise
 * checks every kPollStep.
 */
#include "companion/audio_companion_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/folders.h"
#include "platform/log.h"

// This is passed to posix_spawnp so that the child inherits the program's environment.
extern char** environ;

namespace viremo {
namespace {

constexpr std::string_view kProgramName = "viremo-audio";
constexpr auto kPollStep = std::chrono::milliseconds(10);
// How long it has to end after SIGTERM before it is killed.
constexpr auto kTermGrace = std::chrono::milliseconds(200);

}  // namespace

AudioCompanionProcess::~AudioCompanionProcess() { Stop(); }

std::filesystem::path AudioCompanionProcess::Program() {
    std::error_code error;
    const auto beside = folders::executableFolder() / kProgramName;
    // The error_code overloads make a missing or unreadable path count as absent rather than
    // throw.
    if (std::filesystem::is_regular_file(beside, error)) return beside;
    const std::filesystem::path built = VIREMO_AUDIO_COMPANION_BUILT;
    if (!built.empty() && std::filesystem::is_regular_file(built, error)) return built;
    // A bare name makes posix_spawnp search PATH.
    return kProgramName;
}

bool AudioCompanionProcess::Start(const std::filesystem::path& program) {
    if (IsRunning()) return false;
    // The old exit code is cleared so that ExitCode reports nothing while the new child runs.
    exitCode_.reset();
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    // A nonzero result is an error number, and no child was created.
    if (::posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log::linef("the audio companion %s cannot be started", path.c_str());
        return false;
    }
    pid_ = pid;
    log::linef("the audio companion %s started (process %d)", path.c_str(), int(pid));
    return true;
}

bool AudioCompanionProcess::IsRunning() {
    Reap(WNOHANG);
    return pid_ > 0;
}

std::optional<int> AudioCompanionProcess::ExitCode() {
    Reap(WNOHANG);
    return exitCode_;
}

void AudioCompanionProcess::Stop(std::chrono::milliseconds grace) {
    // When nothing runs, WaitForExit reports the child as ended, so kill is only reached with a
    // real pid_.
    if (WaitForExit(grace)) return;
    ::kill(pid_, SIGTERM);
    if (WaitForExit(kTermGrace)) return;
    ::kill(pid_, SIGKILL);
    // Reap(0) blocks until the killed child is collected, which sets pid_ to -1.
    Reap(0);
}

// A process descriptor becomes readable when the process ends, so the wait
// wakes only then; where the kernel has none, the end is looked for every
// kPollStep.
bool AudioCompanionProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (!IsRunning()) return true;
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (process >= 0) {
        pollfd ended{process, POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int left = int(limit.count());
        // EINTR restarts the poll with the time still left: a 1000 ms limit interrupted at 300 ms
        // resumes with about 700 ms.
        while (::poll(&ended, 1, left) < 0 && errno == EINTR) {
            const auto rest = deadline - std::chrono::steady_clock::now();
            left = std::max(0, int(std::chrono::duration_cast<std::chrono::milliseconds>(rest).count()));
        }
        ::close(process);
        // The outcome is taken from a reap, not from poll's result, so pid_ and exitCode_ are
        // updated too.
        return !IsRunning();
    }
    for (auto waited = std::chrono::milliseconds(0); IsRunning() && waited < limit; waited += kPollStep)
        std::this_thread::sleep_for(kPollStep);
    return !IsRunning();
}

void AudioCompanionProcess::Reap(int options) {
    if (pid_ <= 0) return;
    int status = 0;
    // Under WNOHANG waitpid gives 0 while the child runs, and -1 on an error; both leave pid_ as
    // it was.
    if (::waitpid(pid_, &status, options) != pid_) return;
    // A child ended by a signal rather than by exit is recorded as -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
}

}  // namespace viremo
