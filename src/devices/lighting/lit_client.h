#pragma once
// What the lighting scheduler asks of a device (or of the synchronised
// lighting) whose lights it runs: how busy its lights are, one pass of its
// effect, the frame it would send now and the sending of it, and the page's
// picture. The scheduler calls these on its own thread; other threads tell
// it of a change with NudgeLighting, which never waits.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "devices/lighting/lighting_engine.h"

namespace viremo::devices {

class LightingScheduler;

// A still effect sets its colours on its next step, which comes after up to
// this many passes (the slowest speed's); after a change a Still client has
// its passes for that long.
inline constexpr int kPassesToSettle = 30;

class LitClient {
public:
    enum class Activity {
        Idle,        // nothing to step, send or show (closed, held, out of sight)
        FramesOnly,  // others set the colours (direct colours, synchronised)
        Still,       // passes for a while after each change, then none
        Moving,      // a pass every PassPeriod
    };

    virtual ~LitClient() = default;

    virtual Activity LightActivity() const = 0;
    virtual std::chrono::milliseconds PassPeriod() const { return kLightingPassPeriod; }
    virtual void LightingPass() = 0;
    // How many of the passes to come would only count towards the effect's
    // next step, changing no light. The scheduler leaves them out and hands
    // their number to CountQuietPasses before the next pass it makes.
    virtual int QuietPasses() const { return 0; }
    virtual void CountQuietPasses(int /*passes*/) {}
    // The frame as it would go on the wire now; empty when none goes.
    virtual std::vector<uint8_t> LightFrameBytes() { return {}; }
    // False when the frame was not taken (it is tried again).
    virtual bool WriteLightFrame(std::span<const uint8_t> /*frame*/) { return true; }
    // The keep-alive of a frame the device already shows: a device that
    // takes a frame in several reports is sent only the first, which
    // rewrites colours it has. False when not taken.
    virtual bool WriteLightKeepAlive(std::span<const uint8_t> frame) { return WriteLightFrame(frame); }
    // Counts the changes of the colours the page's picture shows.
    virtual uint64_t LightsVersion() const { return 0; }
    // The picture is to follow the lights.
    virtual void LightsChanged() {}
    // The picture is on the screen. While it is not, it is not told of
    // changes; once it is again, it is told of any it missed.
    virtual bool PictureShown() const { return true; }

    // Something the lights depend on changed: the scheduler looks at this
    // client again at once. Any thread.
    void NudgeLighting();
    // Leaves the scheduler, once its work on this client is done; a client
    // leaves before its parts are destroyed.
    void LeaveLightingScheduler();

private:
    friend class LightingScheduler;
    std::atomic<bool> nudged_{true};
    std::atomic<LightingScheduler*> scheduler_{nullptr};
};

}  // namespace viremo::devices
