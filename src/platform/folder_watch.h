#pragma once
// Tells when files change in a few folders (written, created, removed or
// renamed there, by this program or another) without looking at them from
// time to time: one thread waits on the kernel's inotify queue and calls
// `changed` on that thread. The folder lock's own file is not a change.
#include <filesystem>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/wake_event.h"

namespace viremo {

class FolderWatch {
public:
    explicit FolderWatch(std::function<void()> changed);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches the folder too (again: nothing new). False when the kernel
    // does not (no inotify, its limit reached, no such folder): the owner
    // then looks at the folder from time to time itself.
    bool Watch(const std::filesystem::path& folder);

private:
    void Run(std::stop_token stop);
    // Whether the events in `bytes` hold a change.
    static bool AnyChange(const char* bytes, size_t length);

    const std::function<void()> changed_;
    const int queue_;  // the inotify descriptor; -1 without one
    WakeEvent stopped_;
    std::mutex watchMutex_;
    std::jthread thread_;  // last, so that it stops before the rest goes
};

}  // namespace viremo
