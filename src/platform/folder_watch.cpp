/*
 * Watches folders through one inotify descriptor and a single background thread that waits on it
 * together with a wake event. The thread drains every queued event batch and calls the owner's
 * callback once per wake-up when any event concerns something other than the lock file. The thread
 * starts with the first successful Watch, under a mutex so that concurrent first calls start only
 * one. The destructor asks it to stop, sets the wake event so its poll returns, joins it, and only
 * then closes the descriptor.
 */
#include "platform/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/folder_lock.h"
#include "platform/log.h"
#include "platform/thread_name.h"

namespace viremo {
namespace {

// IN_ONLYDIR makes adding a watch fail for a path that is not a directory; the SELF events report
// the watched folder itself being removed or moved away.
constexpr uint32_t kChanges = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                              IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

FolderWatch::FolderWatch(std::function<void()> changed)
    : changed_(std::move(changed)), queue_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    // The descriptor then stays negative, and every later Watch returns false.
    if (queue_ < 0) log::linef("inotify: %d", errno);
}

FolderWatch::~FolderWatch() {
    if (thread_.joinable()) {
        thread_.request_stop();
        // Run's poll has no timeout, so this wake-up is what lets the thread see its stop request.
        stopped_.set();
        thread_.join();
    }
    if (queue_ >= 0) ::close(queue_);
}

bool FolderWatch::Watch(const std::filesystem::path& folder) {
    // Also false when the wake event could not be made, since a started thread could then never be
    // woken to stop.
    if (queue_ < 0 || !stopped_.valid()) return false;
    if (::inotify_add_watch(queue_, folder.c_str(), kChanges) < 0) {
        log::line("inotify: " + folder.string() + ": " + std::strerror(errno));
        return false;
    }
    std::lock_guard lock(watchMutex_);
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    return true;
}

void FolderWatch::Run(std::stop_token stop) {
    nameThisThread("folder watch");
    alignas(inotify_event) std::array<char, 4096> events{};
    while (!stop.stop_requested()) {
        std::array<pollfd, 2> waits{{{queue_, POLLIN, 0}, {stopped_.fd(), POLLIN, 0}}};
        // An interrupted poll just goes round again; any other poll error ends the thread.
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) return;
        if (stop.stop_requested()) return;
        bool change = false;
        // The descriptor is non-blocking, so reading stops once the queue is empty; all batches
        // read after one wake-up lead to at most one callback.
        for (ssize_t got; (got = ::read(queue_, events.data(), events.size())) > 0;)
            change = AnyChange(events.data(), size_t(got)) || change;
        if (change) changed_();
    }
}

bool FolderWatch::AnyChange(const char* bytes, size_t length) {
    for (size_t at = 0; at + sizeof(inotify_event) <= length;) {
        inotify_event event;
        std::memcpy(&event, bytes + at, sizeof event);
        const char* name = bytes + at + sizeof(inotify_event);
        at += sizeof(inotify_event) + event.len;
        // Example: an event named ".lock" is skipped, while one for "profile.json" or one with no
        // name (about the folder itself) returns true at once; `len` counts the name with its zero
        // padding, which is why it moves `at` forward.
        if (event.len == 0 || std::strcmp(name, FolderLock::kLockFileName) != 0) return true;
    }
    return false;
}

}  // namespace viremo
