#pragma once
// One thread runs the software lighting of every device and the
// synchronised lighting. It sleeps until the next due work of any client or
// until a client is nudged:
//  - a Moving client makes a pass every PassPeriod (the effects' speeds
//    count these passes), a Still one only for kPassesToSettle passes after
//    each nudge (the first at once); the passes of every client fall on one
//    grid of their period, so that clients of the same period share their
//    wake-ups; the passes a Moving client calls quiet (they would only
//    count towards its next step) are left out and counted at its next
//    pass, or at once when it is nudged meanwhile;
//  - the frame is sent when it differs from the last one sent to that
//    device; an unchanged one goes as a keep-alive (its first report) once
//    kFrameKeepAlive has passed, so the device never sees a longer silence;
//    keep-alives due within kKeepAliveSlack are sent together on one
//    wake-up;
//  - the page's picture is told of changed lights at most once per
//    kPictureFollowPeriod (while passes run, on the first pass after it),
//    and only while it is on the screen: shown again, it is told once of
//    what changed meanwhile.
// An Idle client costs no wake-up at all. Time comes from the injected
// clock: tests call RunDue instead of starting the thread.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "devices/lighting/lit_client.h"
#include "platform/clock.h"

namespace viremo::devices {

inline constexpr std::chrono::milliseconds kFrameKeepAlive{500};
inline constexpr std::chrono::milliseconds kKeepAliveSlack{150};
inline constexpr std::chrono::milliseconds kPictureFollowPeriod{33};

class LightingScheduler {
public:
    // `exitLine`, when given, is logged when the thread ends.
    explicit LightingScheduler(const Clock& clock = systemClock(), std::string exitLine = {});
    ~LightingScheduler();
    LightingScheduler(const LightingScheduler&) = delete;
    LightingScheduler& operator=(const LightingScheduler&) = delete;

    // A client stays until removed; removing waits for work in progress on
    // it, so a client leaves before its parts are destroyed.
    void Add(LitClient& client);
    void Remove(LitClient& client);

    void Start();
    void RequestStop();
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

    // Wakes the thread (a client was nudged). Any thread; never waits for
    // the thread's work.
    void Wake();

    // Does whatever is due at the clock's time; the time of the next due
    // work, nothing when no client has any.
    std::optional<Clock::Monotonic> RunDue();

private:
    struct Entry;
    void Run(std::stop_token stop);
    std::optional<Clock::Monotonic> Serve(Entry& entry, Clock::Monotonic now);
    void SendFrame(Entry& entry, Clock::Monotonic now, bool keepAliveDue);
    // Counts the quiet passes left out up to `now`; the next pass is the
    // next one on the grid.
    void CountQuietPassesSoFar(Entry& entry, Clock::Monotonic now);
    // The grid point of the period at or before `time`, counted from the epoch.
    int64_t GridIndex(Clock::Monotonic time, std::chrono::milliseconds period) const;
    // The first point of the period's grid after `now`.
    Clock::Monotonic NextOnGrid(Clock::Monotonic now, std::chrono::milliseconds period) const;

    const Clock& clock_;
    const Clock::Monotonic epoch_;  // where the grids of the passes start
    const std::string exitLine_;
    std::mutex clientsMutex_;  // the entries, and the work on them
    std::vector<std::unique_ptr<Entry>> entries_;
    std::mutex wakeMutex_;
    std::condition_variable_any woken_;
    bool wakePending_ = false;
    std::jthread thread_;  // last, so that it stops before the rest goes
};

}  // namespace viremo::devices
