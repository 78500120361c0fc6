/*
 * Runs a device's lighting passes on a jthread. Each turn of the loop sleeps one period, waits
 * while held, then calls the pass unless the channel is closed (an extra pause follows) or the
 * sync flag is set. Restart replaces the thread and Stop requests stop and joins it; the hold
 * lives outside the thread.
 */
#include "devices/lighting/lighting_thread.h"

#include "platform/log.h"
#include "platform/stoppable_sleep.h"

namespace viremo::devices {
namespace {

constexpr auto kClosedChannelPause = std::chrono::milliseconds(100);

}  // namespace

LightingThread::LightingThread(CommandChannel& channel, std::chrono::milliseconds period, std::string exitLine)
    : channel_(channel), period_(period), exitLine_(std::move(exitLine)) {}

LightingThread::~LightingThread() { Stop(); }

void LightingThread::Restart(Pass pass) {
    Stop();
    // The pass is moved into the lambda, so it lives as long as the thread.
    thread_ = std::jthread([this, pass = std::move(pass)](std::stop_token stop) { Run(stop, pass); });
}

void LightingThread::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    thread_ = {};
}

void LightingThread::Hold(bool held) {
    {
        std::lock_guard lock(holdMutex_);
        held_ = held;
    }
    // Notified after the lock is released; the waiting predicate reads held_ under holdMutex_.
    released_.notify_all();
}

bool LightingThread::WaitWhileHeld(std::stop_token stop) {
    std::unique_lock lock(holdMutex_);
    return released_.wait(lock, stop, [this] { return !held_; });
}

void LightingThread::Run(std::stop_token stop, const Pass& pass) {
    // The loop ends as soon as either the sleep or the hold wait returns false.
    while (sleepFor(stop, period_) && WaitWhileHeld(stop)) {
        if (!channel_.IsOpen()) {
            // A closed channel is looked at again after this pause plus the period at the top of
            // the loop.
            sleepFor(stop, kClosedChannelPause);
            continue;
        }
        if (channel_.SyncFlag()) continue;
        pass();
    }
    log::line(exitLine_);
}

}  // namespace viremo::devices
