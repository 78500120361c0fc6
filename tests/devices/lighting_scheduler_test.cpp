#include "devices/lighting/lighting_scheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace viremo::devices {
namespace {

using std::chrono::milliseconds;

// A client whose passes move one light on and whose frame is that light.
class FakeLights : public LitClient {
public:
    Activity activity = Activity::Moving;
    bool moves = true;  // a pass changes the frame
    int passes = 0;
    uint8_t light = 0;
    std::vector<std::vector<uint8_t>> written;
    std::vector<std::vector<uint8_t>> keptAlive;
    std::atomic<size_t> writes{0};
    int picturesTold = 0;
    bool pictureShown = true;
    int stepEvery = 1;  // passes a step of the light takes
    int counted = 0;    // towards the next step
    int quietCounted = 0;

    Activity LightActivity() const override { return activity; }
    void LightingPass() override {
        ++passes;
        if (++counted < stepEvery) return;
        counted = 0;
        if (moves) ++light;
    }
    int QuietPasses() const override { return stepEvery - 1 - counted; }
    void CountQuietPasses(int count) override {
        counted += count;
        quietCounted += count;
    }
    std::vector<uint8_t> LightFrameBytes() override { return {1, light}; }
    bool WriteLightFrame(std::span<const uint8_t> frame) override {
        written.emplace_back(frame.begin(), frame.end());
        ++writes;
        return true;
    }
    bool WriteLightKeepAlive(std::span<const uint8_t> frame) override {
        keptAlive.emplace_back(frame.begin(), frame.end());
        return true;
    }
    uint64_t LightsVersion() const override { return light; }
    void LightsChanged() override { ++picturesTold; }
    bool PictureShown() const override { return pictureShown; }
};

class LightingSchedulerTest : public ::testing::Test {
protected:
    // Advances the clock to each due time in turn until `span` has passed;
    // the number of wake-ups that took.
    int runFor(milliseconds span) {
        const auto end = clock.now() + span;
        int wakeUps = 0;
        for (auto next = scheduler.RunDue(); next && *next <= end; next = scheduler.RunDue()) {
            clock.advance(std::chrono::duration_cast<milliseconds>(*next - clock.now()));
            ++wakeUps;
        }
        clock.advance(std::chrono::duration_cast<milliseconds>(end - clock.now()));
        return wakeUps;
    }

    FakeClock clock;
    LightingScheduler scheduler{clock};
    FakeLights lights;
};

TEST_F(LightingSchedulerTest, AMovingClientPassesEveryPeriodAndSendsEachChangedFrame) {
    scheduler.Add(lights);
    runFor(milliseconds(150));
    EXPECT_EQ(lights.passes, 10);
    ASSERT_EQ(lights.written.size(), 11u);  // the first frame, then one per pass
    EXPECT_EQ(lights.written.back(), (std::vector<uint8_t>{1, 10}));
    // The picture follows at most every 33 ms.
    EXPECT_GE(lights.picturesTold, 4);
    EXPECT_LE(lights.picturesTold, 6);
    scheduler.Remove(lights);
}

// An effect that steps every sixth pass wakes the scheduler only for its
// steps; the passes in between are counted, and a nudge counts those gone
// by so far without moving the next step.
TEST_F(LightingSchedulerTest, QuietPassesAreLeftOutAndCounted) {
    lights.stepEvery = 6;
    scheduler.Add(lights);
    EXPECT_LE(runFor(milliseconds(900)), 12) << "a wake-up per step, not per pass";
    EXPECT_EQ(lights.light, 10) << "a step every 90 ms, as with every pass made";
    EXPECT_EQ(lights.passes + lights.quietCounted, 60);

    runFor(milliseconds(30));  // two passes after the step at 900 ms
    lights.NudgeLighting();
    scheduler.RunDue();
    EXPECT_EQ(lights.counted, 2);
    runFor(milliseconds(60));
    EXPECT_EQ(lights.light, 11) << "the next step where it was due";
    scheduler.Remove(lights);
}

TEST_F(LightingSchedulerTest, AnUnchangedFrameGoesOnlyAsTheKeepAlive) {
    lights.moves = false;
    scheduler.Add(lights);
    runFor(milliseconds(1000));
    // The first frame, then a keep-alive of it every 500 ms (sent up to the
    // slack early, never later).
    EXPECT_EQ(lights.written.size(), 1u);
    EXPECT_GE(lights.keptAlive.size(), 2u);
    EXPECT_LE(lights.keptAlive.size(), 3u);
    EXPECT_EQ(lights.keptAlive.back(), lights.written.front());
    // A change goes whole at once.
    lights.light = 7;
    lights.NudgeLighting();
    scheduler.RunDue();
    EXPECT_EQ(lights.written.back(), (std::vector<uint8_t>{1, 7}));
    scheduler.Remove(lights);
}

TEST_F(LightingSchedulerTest, AHiddenPictureIsToldOnlyOnceShownAndOnlyOfAChange) {
    lights.pictureShown = false;
    scheduler.Add(lights);
    runFor(milliseconds(300));
    EXPECT_EQ(lights.picturesTold, 0);
    EXPECT_GE(lights.written.size(), 20u) << "the frames go on meanwhile";

    lights.pictureShown = true;
    lights.NudgeLighting();
    scheduler.RunDue();
    EXPECT_EQ(lights.picturesTold, 1) << "at once on show";

    // Hidden and shown again with the lights as they were: nothing to tell.
    lights.activity = LitClient::Activity::FramesOnly;
    runFor(milliseconds(100));
    const int told = lights.picturesTold;
    lights.pictureShown = false;
    runFor(milliseconds(100));
    lights.pictureShown = true;
    lights.NudgeLighting();
    runFor(milliseconds(100));
    EXPECT_EQ(lights.picturesTold, told);
    scheduler.Remove(lights);
}

TEST_F(LightingSchedulerTest, AStillClientSettlesThenWakesOnlyForTheKeepAlive) {
    lights.activity = LitClient::Activity::Still;
    scheduler.Add(lights);
    runFor(milliseconds(kPassesToSettle * 15));
    EXPECT_EQ(lights.passes, kPassesToSettle);
    lights.passes = 0;
    EXPECT_LE(runFor(milliseconds(2000)), 5) << "a keep-alive every 500 ms, nothing else";
    EXPECT_EQ(lights.passes, 0);
    lights.NudgeLighting();  // a change: the passes come again
    runFor(milliseconds(30));
    EXPECT_GT(lights.passes, 0);
    scheduler.Remove(lights);
}

TEST_F(LightingSchedulerTest, AnIdleClientCostsNothingAndItsNextFrameGoesAtOnce) {
    scheduler.Add(lights);
    runFor(milliseconds(15));
    lights.activity = LitClient::Activity::Idle;
    lights.NudgeLighting();
    EXPECT_EQ(scheduler.RunDue(), std::nullopt);
    const size_t sent = lights.written.size();
    const int passes = lights.passes;
    clock.advance(milliseconds(5000));
    EXPECT_EQ(scheduler.RunDue(), std::nullopt);
    EXPECT_EQ(lights.written.size(), sent);
    EXPECT_EQ(lights.passes, passes);
    // Taken back: the frame goes though the device saw it last.
    lights.activity = LitClient::Activity::FramesOnly;
    lights.NudgeLighting();
    scheduler.RunDue();
    EXPECT_EQ(lights.written.size(), sent + 1);
    scheduler.Remove(lights);
}

TEST_F(LightingSchedulerTest, KeepAlivesOfSeveralClientsShareOneWakeUp) {
    std::vector<FakeLights> clients(4);
    for (FakeLights& client : clients) {
        client.activity = LitClient::Activity::FramesOnly;
        scheduler.Add(client);
        clock.advance(milliseconds(100));  // each starts at its own time
    }
    runFor(milliseconds(1000));
    EXPECT_LE(runFor(milliseconds(5000)), 11) << "about two wake-ups a second for all four";
    for (FakeLights& client : clients) scheduler.Remove(client);
}

TEST_F(LightingSchedulerTest, TheThreadSleepsUntilNudged) {
    lights.activity = LitClient::Activity::FramesOnly;
    LightingScheduler live;
    live.Start();
    live.Add(lights);
    for (int i = 0; i < 200 && lights.writes == 0; ++i) std::this_thread::sleep_for(milliseconds(5));
    EXPECT_EQ(lights.writes, 1u);
    lights.activity = LitClient::Activity::Idle;
    lights.NudgeLighting();
    std::this_thread::sleep_for(milliseconds(20));
    lights.light = 7;
    lights.activity = LitClient::Activity::FramesOnly;
    lights.NudgeLighting();
    for (int i = 0; i < 200 && lights.writes < 2; ++i) std::this_thread::sleep_for(milliseconds(5));
    live.Remove(lights);
    live.Stop();
    EXPECT_EQ(lights.written.back(), (std::vector<uint8_t>{1, 7}));
}

}  // namespace
}  // namespace viremo::devices
