/*
 * Implements the scheduler's one thread. Run loops on RunDue, which serves every entry under
 * clientsMutex_ and returns the earliest due time, then waits until that time, a Wake or a stop.
 * Serve reads the client's nudge flag and activity, makes a pass on the shared grid when due,
 * sends the frame after a pass, a nudge or a due keep-alive, and tells the picture of changed
 * lights at a limited rate. Each Entry holds one client's bookkeeping, and the client's scheduler_
 * pointer links back so it can wake or leave the scheduler.
 */
#include "devices/lighting/lighting_scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/log.h"
#include "platform/thread_name.h"

namespace viremo::devices {

struct LightingScheduler::Entry {
    LitClient* client = nullptr;
    std::optional<Clock::Monotonic> passDue;
    // Time of the last pass made; CountQuietPassesSoFar measures the skipped passes from it.
    std::optional<Clock::Monotonic> lastPass;
    int quietPasses = 0;     // left out before passDue
    int settlingPasses = 0;  // of a Still client
    // The last frame the device took, and when; empty while it takes none.
    std::vector<uint8_t> lastFrame;
    // Also set when a write was not taken, so the keep-alive timer keeps running.
    std::optional<Clock::Monotonic> lastSent;
    // The LightsVersion the picture was last told of.
    std::optional<uint64_t> shownVersion;
    std::optional<Clock::Monotonic> lastShown;
};

// The flag is set before the wake, so the Serve that follows sees it; with no scheduler the flag
// simply waits for the next Serve.
void LitClient::NudgeLighting() {
    nudged_ = true;
    if (LightingScheduler* scheduler = scheduler_.load()) scheduler->Wake();
}

void LitClient::LeaveLightingScheduler() {
    if (LightingScheduler* scheduler = scheduler_.load()) scheduler->Remove(*this);
}

LightingScheduler::LightingScheduler(const Clock& clock, std::string exitLine)
    : clock_(clock), epoch_(clock.now()), exitLine_(std::move(exitLine)) {}

LightingScheduler::~LightingScheduler() {
    // Joining first means no Serve is running; the pointers are then cleared so a later nudge or
    // leave from a client does not reach this object.
    Stop();
    for (const auto& entry : entries_) entry->client->scheduler_ = nullptr;
}

void LightingScheduler::Add(LitClient& client) {
    {
        std::lock_guard lock(clientsMutex_);
        auto entry = std::make_unique<Entry>();
        entry->client = &client;
        entries_.push_back(std::move(entry));
    }
    client.scheduler_ = this;
    // The first Serve then treats the new client as nudged, so a Still client settles and its
    // frame goes out.
    client.NudgeLighting();
}

void LightingScheduler::Remove(LitClient& client) {
    client.scheduler_ = nullptr;
    // Serve runs under this mutex, so taking it waits for any Serve in progress on the client to
    // finish.
    std::lock_guard lock(clientsMutex_);
    std::erase_if(entries_, [&](const auto& entry) { return entry->client == &client; });
}

void LightingScheduler::Start() {
    Stop();
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void LightingScheduler::RequestStop() { thread_.request_stop(); }

void LightingScheduler::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    thread_ = {};
}

void LightingScheduler::Wake() {
    {
        std::lock_guard lock(wakeMutex_);
        // Set under wakeMutex_ so a Wake arriving between RunDue and the wait is not lost: the
        // predicate sees it and the wait returns at once.
        wakePending_ = true;
    }
    woken_.notify_one();
}

void LightingScheduler::Run(std::stop_token stop) {
    nameThisThread("light scheduler");
    while (!stop.stop_requested()) {
        const std::optional<Clock::Monotonic> next = RunDue();
        std::unique_lock lock(wakeMutex_);
        const auto pending = [this] { return wakePending_; };
        // A due time already past gives a negative duration and the wait returns at once; a stop
        // request also ends either wait.
        if (next) woken_.wait_for(lock, stop, *next - clock_.now(), pending);
        else woken_.wait(lock, stop, pending);
        wakePending_ = false;
    }
    if (!exitLine_.empty()) log::line(exitLine_);
}

std::optional<Clock::Monotonic> LightingScheduler::RunDue() {
    std::lock_guard lock(clientsMutex_);
    // One time for every entry, so entries with the same period reach the same grid decision.
    const Clock::Monotonic now = clock_.now();
    std::optional<Clock::Monotonic> next;
    for (const auto& entry : entries_) {
        const std::optional<Clock::Monotonic> due = Serve(*entry, now);
        if (due && (!next || *due < *next)) next = due;
    }
    return next;
}

std::optional<Clock::Monotonic> LightingScheduler::Serve(Entry& entry, Clock::Monotonic now) {
    LitClient& client = *entry.client;
    // exchange clears the flag, so each nudge is handled once.
    const bool nudged = client.nudged_.exchange(false);
    const LitClient::Activity activity = client.LightActivity();
    if (activity == LitClient::Activity::Idle) {
        // The device shows something else meanwhile: the next frame goes
        // out whatever it is.
        entry.passDue.reset();
        entry.quietPasses = 0;
        entry.settlingPasses = 0;
        // Clearing the last frame makes the first frame after Idle go out even if it is identical.
        entry.lastFrame.clear();
        entry.lastSent.reset();
        return std::nullopt;
    }

    // Passes skipped so far are counted now, before the nudge's effects, and the next pass moves
    // to the next grid point.
    if (nudged && entry.quietPasses > 0) CountQuietPassesSoFar(entry, now);
    if (activity != LitClient::Activity::Still) entry.settlingPasses = 0;
    else if (nudged) {
        entry.settlingPasses = kPassesToSettle;
        // The first settling pass is due at once.
        entry.passDue = now;
    }
    const bool passes = activity == LitClient::Activity::Moving || entry.settlingPasses > 0;
    if (!passes) {
        entry.passDue.reset();
        entry.quietPasses = 0;
    }
    bool passed = false;
    if (passes) {
        const auto period = client.PassPeriod();
        // NextOnGrid is strictly after now, so a client starting to pass waits for the next grid
        // point.
        if (!entry.passDue) entry.passDue = NextOnGrid(now, period);
        if (*entry.passDue <= now) {
            // The skipped passes are counted before the pass, so this pass can be the one that
            // steps.
            if (entry.quietPasses > 0) client.CountQuietPasses(std::exchange(entry.quietPasses, 0));
            client.LightingPass();
            passed = true;
            entry.lastPass = now;
            entry.passDue = NextOnGrid(now, period);
            // After the last settling pass nothing is due, and the Still client stops passing.
            if (entry.settlingPasses > 0 && --entry.settlingPasses == 0) entry.passDue.reset();
            if (activity == LitClient::Activity::Moving) {
                // Example: period 15 ms and 3 quiet passes; a pass at 105 ms after the epoch is
                // followed at 120 + 45 = 165, skipping 120, 135 and 150, which are counted at 165.
                entry.quietPasses = std::max(0, client.QuietPasses());
                *entry.passDue += entry.quietPasses * period;
            }
        }
    }

    // With a 500 ms keep-alive and 150 ms slack, a frame last sent at 0 is due from 350 ms, so
    // keep-alives falling due soon go out on this wake-up.
    const bool keepAliveDue = entry.lastSent && now >= *entry.lastSent + kFrameKeepAlive - kKeepAliveSlack;
    if (passed || nudged || keepAliveDue) SendFrame(entry, now, keepAliveDue);

    std::optional<Clock::Monotonic> next = entry.passDue;
    const auto atTheLatest = [&next](Clock::Monotonic time) {
        if (!next || time < *next) next = time;
    };
    const uint64_t version = client.LightsVersion();
    if (client.PictureShown() && (!entry.shownVersion || version != *entry.shownVersion)) {
        if (!entry.lastShown || now >= *entry.lastShown + kPictureFollowPeriod) {
            client.LightsChanged();
            entry.shownVersion = version;
            entry.lastShown = now;
        } else if (!entry.passDue || entry.quietPasses > 0) {  // else looked at again on the next pass
            atTheLatest(*entry.lastShown + kPictureFollowPeriod);
        }
    }
    // Guarantees a wake-up in time for the keep-alive.
    if (entry.lastSent) atTheLatest(*entry.lastSent + kFrameKeepAlive);
    return next;
}

void LightingScheduler::CountQuietPassesSoFar(Entry& entry, Clock::Monotonic now) {
    const auto period = entry.client->PassPeriod();
    // Grid points crossed since the last pass: last pass at index 7, now at index 9, gives 2; none
    // without a last pass. At most the quiet passes are counted; the rest are dropped and the
    // client is asked again at its next pass.
    const int64_t gone = entry.lastPass ? GridIndex(now, period) - GridIndex(*entry.lastPass, period) : 0;
    const int counted = int(std::min<int64_t>(gone, entry.quietPasses));
    if (counted > 0) entry.client->CountQuietPasses(counted);
    entry.quietPasses = 0;
    if (entry.passDue && *entry.passDue > now) entry.passDue = NextOnGrid(now, period);
}

int64_t LightingScheduler::GridIndex(Clock::Monotonic time, std::chrono::milliseconds period) const {
    // Duration division truncates: 40 ms after the epoch with a 15 ms period gives index 2.
    return (time - epoch_) / period;
}

Clock::Monotonic LightingScheduler::NextOnGrid(Clock::Monotonic now, std::chrono::milliseconds period) const {
    // Strictly after: at exactly 30 ms with a 15 ms period, index 2 gives 45 ms.
    return epoch_ + (GridIndex(now, period) + 1) * period;
}

void LightingScheduler::SendFrame(Entry& entry, Clock::Monotonic now, bool keepAliveDue) {
    std::vector<uint8_t> frame = entry.client->LightFrameBytes();
    // The device takes no frame now; forgetting the last one makes the next non-empty frame go out
    // as a change.
    if (frame.empty()) {
        entry.lastFrame.clear();
        entry.lastSent.reset();
        return;
    }
    const bool unchanged = frame == entry.lastFrame;
    if (unchanged && !keepAliveDue) return;
    // An unchanged frame goes as a keep-alive write, a changed one as a full frame.
    const bool taken = unchanged ? entry.client->WriteLightKeepAlive(frame) : entry.client->WriteLightFrame(frame);
    if (taken) {
        entry.lastFrame = std::move(frame);
        entry.lastSent = now;
        return;
    }
    // Not taken: tried again at the keep-alive, whatever it is then.
    entry.lastFrame.clear();
    entry.lastSent = now;
}

}  // namespace viremo::devices
