/*
 * Tests LightingEngine for the mouse, mouse pad and headset. Each engine is driven by a fake clock
 * and a random source that always returns 200. ApplyLightingState takes a lighting record, a
 * per-light list and custom steps, and each Pass runs one pass of the lighting thread. The tests
 * check how the mouse counts clock ticks while the pad counts passes, that custom modes play, that
 * counted quiet passes match passes actually made, how the ripple restarts, and the flash.
 */
#include "devices/lighting/lighting_engine.h"

#include <gtest/gtest.h>

#include "devices/lighting/effect_tables.h"
#include "lighting_fixture.h"

namespace viremo::devices {
namespace {

using testing::FixedRandom;
using testing::lighting;

class LightingEngineTest : public ::testing::Test {
protected:
    // `passes` passes of the lighting thread, the clock moving on by one
    // pass period each.
    void run(LightingEngine& engine, int passes) {
        for (int i = 0; i < passes; ++i) {
            // The clock is advanced before each pass, so each Pass sees exactly one period of
            // ticks.
            clock.advance(kLightingPassPeriod);
            engine.Pass();
        }
    }

    FakeClock clock;
    // 200 is what every next() call returns, the figure in the flash test's spectrum 200 mod 192.
    FixedRandom random{200};
};

TEST_F(LightingEngineTest, MouseStepsOnceEverySpeedPeriodOfTicks) {
    // Spectrum forwards at speed 4: one step every 7 ticks.
    LightingEngine mouse(LitDevice::Mouse, clock, random);
    mouse.ApplyLightingState(lighting(1, 1, true), {}, {});
    run(mouse, 6);
    EXPECT_EQ(mouse.Colours().Get(0), LightColour{});
    // The mouse counts clock ticks, not passes: these five passes leave it one tick short of its
    // seventh.
    for (int i = 0; i < 5; ++i) mouse.Pass();  // the clock stands still: no ticks
    EXPECT_EQ(mouse.Colours().Get(0), LightColour{});
    run(mouse, 1);
    const Rgb first = colourTable()[1];
    // The seventh tick moves the spectrum one step; light 14 shows entry 1.
    EXPECT_EQ(mouse.Colours().Get(14), (LightColour{first.red, first.green, first.blue, 255}));
}

TEST_F(LightingEngineTest, PadCountsPassesAndRunsItsLightListAfterEach) {
    // Pad static red at speed 0 (28 passes); light 3 held static blue by its list element.
    LightingEngine pad(LitDevice::MousePad, clock, random);
    profiles::LightRecord blue = lighting(1, 0, false, 2);
    blue.red = 0;
    blue.green = 0;
    blue.blue = 255;
    // Mode 3 at speed 0 on the pad; only the fourth list element is set, as static blue at
    // brightness 2.
    pad.ApplyLightingState(lighting(3, 0, false, 4, 0), {{}, {}, {}, blue}, {});
    // The pad counts passes whatever the clock does, and 27 passes are one short of 28.
    for (int i = 0; i < 27; ++i) pad.Pass();
    EXPECT_EQ(pad.Colours().Get(0), LightColour{});
    // The list runs after every pass, so light 3 already holds its level 128 while the pad effect
    // waits.
    EXPECT_EQ(pad.Colours().Get(3), (LightColour{0, 0, 255, 128}));
    pad.Pass();
    // The 28th pass shows the record's colour at full level.
    EXPECT_EQ(pad.Colours().Get(0), (LightColour{10, 20, 30, 255}));
    EXPECT_EQ(pad.Colours().Get(3), (LightColour{0, 0, 255, 128}));
}

TEST_F(LightingEngineTest, CustomModesPlayOnEveryPass) {
    profiles::LightEffectStep green;
    green.mode = 1;
    green.brightness = 4;
    green.green = 255;
    green.time = 1000;
    struct Case {
        LitDevice device;
        uint8_t mode;
    };
    // These are the modes that play the custom steps on each device, each tried on a fresh engine.
    for (const Case c : {Case{LitDevice::Mouse, 10}, Case{LitDevice::Mouse, 12}, Case{LitDevice::MousePad, 5},
                         Case{LitDevice::Headset, 9}}) {
        LightingEngine engine(c.device, clock, random);
        engine.ApplyLightingState(lighting(c.mode, 0, false), {}, {green});
        run(engine, 1);
        EXPECT_EQ(engine.Colours().Get(0), (LightColour{0, 255, 0, 255})) << "mode " << int(c.mode);
    }
}

// Passes the scheduler leaves out as quiet and counts before the next pass
// leave every light as the passes themselves would have, step for step;
// the custom effect and a moving per-light effect have no quiet passes.
TEST_F(LightingEngineTest, QuietPassesCountedInsteadOfMadeStepAlike) {
    struct Case {
        LitDevice device;
        uint8_t mode, speed;
    };
    for (const Case c : {Case{LitDevice::MousePad, 0, 2}, Case{LitDevice::Headset, 6, 4}, Case{LitDevice::Headset, 2, 0},
                         Case{LitDevice::Mouse, 2, 0}, Case{LitDevice::Mouse, 4, 3}}) {
        LightingEngine everyPass(c.device, clock, random), quiet(c.device, clock, random);
        everyPass.ApplyLightingState(lighting(c.mode, 1, true, 4, c.speed), {}, {});
        quiet.ApplyLightingState(lighting(c.mode, 1, true, 4, c.speed), {}, {});
        int total = 0, made = 0;
        while (total < 120) {
            const int left = quiet.QuietPasses();
            // everyPass makes every pass that quiet skips, plus the one quiet makes.
            run(everyPass, left + 1);
            // The skipped passes must be counted before the pass that follows them, so quiet's
            // counters stand where everyPass's do.
            quiet.CountQuietPasses(left);
            quiet.Pass();
            total += left + 1;
            ++made;
            for (int light = 0; light < everyPass.Colours().Count(); ++light)
                ASSERT_EQ(quiet.Colours().Get(light), everyPass.Colours().Get(light))
                    << "mode " << int(c.mode) << ", pass " << total << ", light " << light;
        }
        // Fewer than half the passes made shows that quiet passes were really skipped.
        EXPECT_LT(made, total / 2) << "mode " << int(c.mode);
    }

    LightingEngine custom(LitDevice::MousePad, clock, random);
    custom.ApplyLightingState(lighting(5, 0, false), {}, {});
    // The custom mode reports no quiet passes, so every pass is made.
    EXPECT_EQ(custom.QuietPasses(), 0);
    LightingEngine movingList(LitDevice::Headset, clock, random);
    // A list element in moving mode 2 also leaves no quiet passes, though the headset's own mode
    // does not move.
    movingList.ApplyLightingState(lighting(0, 0, false, 4, 0), {lighting(2, 1, false)}, {});
    EXPECT_EQ(movingList.QuietPasses(), 0);
}

TEST_F(LightingEngineTest, NewModeRestartsTheRipple) {
    LightingEngine mouse(LitDevice::Mouse, clock, random);
    mouse.ApplyLightingState(lighting(5, 1, false, 4, 4), {}, {});
    // Three steps of 7 passes at speed 4.
    run(mouse, 7 * 3);
    EXPECT_EQ(mouse.State().reaction.rotation[3], kRotationMarker);
    mouse.ApplyLightingState(lighting(5, 1, true, 4, 4), {}, {});
    // Only multiColour differs from the earlier state, so the ripple keeps its rotation.
    EXPECT_EQ(mouse.State().reaction.rotation[3], kRotationMarker) << "same mode: carries on";
    mouse.ApplyLightingState(lighting(6, 1, false, 4, 4), {}, {});
    const LitDeviceState state = mouse.State();
    EXPECT_EQ(state.reaction.rotation[0], kRotationMarker);
    // A new mode clears the rotation and levels and sets the marker at the start again.
    EXPECT_EQ(state.reaction.rotation[3], 0);
    EXPECT_EQ(state.reaction.levels[2], 0);
}

TEST_F(LightingEngineTest, FlashButtonStartsTheMouseFlash) {
    LightingEngine mouse(LitDevice::Mouse, clock, random);
    mouse.ApplyLightingState(lighting(6, 0, true, 4, 4), {}, {});
    // The flash starts from the button, not from applying the mode.
    mouse.StartFlash();
    run(mouse, 7);
    // After seven passes, light 9 shows the flash colour at level 254.
    EXPECT_EQ(mouse.Colours().Get(9), (LightColour{255, 26, 0, 254})) << "spectrum 200 mod 192";
}

TEST_F(LightingEngineTest, HeadsetHasThirteenLights) {
    LightingEngine headset(LitDevice::Headset, clock, random);
    // The headset has 13 lights; the fixtures elsewhere use 15.
    EXPECT_EQ(headset.Colours().Count(), 13);
}

}  // namespace
}  // namespace viremo::devices
