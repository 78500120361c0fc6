#include "platform/folder_lock.h"

#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "platform/log.h"

namespace viremo {

// One per folder for the life of the process: the thread that owns `mutex`
// owns the folder; the first level of that ownership holds the `flock`.
struct FolderLock::Entry {
    std::recursive_mutex mutex;
    int depth = 0;
    int fd = -1;
};

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(10);
constexpr int kBusy = -2;

thread_local std::optional<std::chrono::milliseconds> t_waitLimit;

FolderLock::Entry& entryFor(const std::filesystem::path& folder) {
    static std::mutex registryMutex;
    static std::map<std::string, std::unique_ptr<FolderLock::Entry>> registry;
    std::error_code error;
    auto key = std::filesystem::weakly_canonical(folder, error);
    if (error) key = std::filesystem::absolute(folder, error).lexically_normal();
    std::lock_guard lock(registryMutex);
    auto& entry = registry[key.string()];
    if (!entry) entry = std::make_unique<FolderLock::Entry>();
    return *entry;
}

// The locked file; -1 when it cannot be made, kBusy when another holder
// kept it past `deadline`.
int lockFile(const std::filesystem::path& folder, std::optional<std::chrono::steady_clock::time_point> deadline) {
    const auto file = folder / FolderLock::kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    const int operation = deadline ? LOCK_EX | LOCK_NB : LOCK_EX;
    while (::flock(fd, operation) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK && deadline && std::chrono::steady_clock::now() < *deadline) {
            std::this_thread::sleep_for(kRetryPause);
            continue;
        }
        ::close(fd);
        return errno == EWOULDBLOCK ? kBusy : -1;
    }
    return fd;
}

// Tries until `deadline`, pausing between tries as for the flock. (A timed
// mutex waits in pthread_mutex_clocklock, which ThreadSanitizer does not see:
// every unlock then read as one of an unlocked mutex.)
bool lockBefore(std::recursive_mutex& mutex, std::chrono::steady_clock::time_point deadline) {
    while (!mutex.try_lock()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kRetryPause);
    }
    return true;
}

}  // namespace

void FolderLock::LimitWaitOnThisThread(std::optional<std::chrono::milliseconds> limit) { t_waitLimit = limit; }

FolderLock::FolderLock(const std::filesystem::path& folder) : entry_(&entryFor(folder)) {
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (t_waitLimit) {
        deadline = std::chrono::steady_clock::now() + *t_waitLimit;
        if (!lockBefore(entry_->mutex, *deadline)) {
            busy_ = true;
            log::line("the folder " + folder.string() + " is held by another thread of this program");
            return;
        }
    } else {
        entry_->mutex.lock();
    }
    if (entry_->depth == 0) {
        const int fd = lockFile(folder, deadline);
        if (fd == kBusy) {
            busy_ = true;
            entry_->mutex.unlock();
            log::line("the folder " + folder.string() + " is held by another program");
            return;
        }
        entry_->fd = fd;
        if (entry_->fd < 0) log::line("no lock on " + folder.string() + ": the lock file cannot be made");
    }
    ++entry_->depth;
    held_ = entry_->fd >= 0;
}

FolderLock::~FolderLock() {
    if (busy_) return;
    if (--entry_->depth == 0 && entry_->fd >= 0) {
        ::close(entry_->fd);  // releases the flock
        entry_->fd = -1;
    }
    entry_->mutex.unlock();
}

}  // namespace viremo
