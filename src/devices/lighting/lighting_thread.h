#pragma once
// The lighting thread of a device: it calls the kind's pass once per period
// while the command channel is open and the device takes no part in
// synchronised lighting, and looks at a closed channel again every 100 ms.
// What a pass does (counting ticks, stepping the mode's effect) is the
// kind's. Restarting stops the running thread first; stopping wakes the
// thread at once and waits for the pass in progress.
//
// While the thread is held (another program drives the lights, so there is
// nothing to send nor to show) it sleeps without waking until released.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "devices/protocol/command_channel.h"

namespace viremo::devices {

class LightingThread {
public:
    using Pass = std::function<void()>;

    // `exitLine` is logged when the thread ends.
    LightingThread(CommandChannel& channel, std::chrono::milliseconds period, std::string exitLine);
    ~LightingThread();
    LightingThread(const LightingThread&) = delete;
    LightingThread& operator=(const LightingThread&) = delete;

    void Restart(Pass pass);
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }
    // Holds or releases the passes; the hold outlasts a restart.
    void Hold(bool held);

private:
    void Run(std::stop_token stop, const Pass& pass);
    // False when asked to stop while held.
    bool WaitWhileHeld(std::stop_token stop);

    CommandChannel& channel_;
    std::chrono::milliseconds period_;
    std::string exitLine_;
    std::mutex holdMutex_;
    std::condition_variable_any released_;
    bool held_ = false;
    std::jthread thread_;  // last, so that it stops before the rest goes
};

}  // namespace viremo::devices
