#pragma once
// What a desktop with a notification area offers the program, for the
// tests: a virtual X server of the test's own (Xvfb) and, on a private
// session bus, a StatusNotifierWatcher that says a tray host is there and
// records the items (tray icons) that register with it.
#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace viremo::app::testing {

class VirtualXServer {
public:
    VirtualXServer();
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    // ":N", or empty when Xvfb could not be started.
    const std::string& display() const { return display_; }

    // The top-level windows of X class `windowClass` that are mapped.
    int ViewableWindows(const std::string& windowClass) const;

private:
    pid_t pid_ = -1;
    std::string display_;
};

class StatusNotifierWatcher {
public:
    // Serves org.kde.StatusNotifierWatcher on the bus at `address`.
    explicit StatusNotifierWatcher(const std::string& address);
    ~StatusNotifierWatcher();
    StatusNotifierWatcher(const StatusNotifierWatcher&) = delete;
    StatusNotifierWatcher& operator=(const StatusNotifierWatcher&) = delete;

    bool serving() const { return serving_; }
    std::vector<std::string> Items() const;

private:
    void Run();

    struct Bus;
    Bus* bus_ = nullptr;
    bool serving_ = false;
    mutable std::mutex itemsLock_;
    std::vector<std::string> items_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace viremo::app::testing
