/*
 * Checks how synchronised lighting maps each kind's mode codes to a few common effects and back.
 * It checks how stepSyncEffect turns SyncSettings, a mutable SyncEffectState and the current time
 * into one colour and level. It also checks how LightingSync, run by a LightingScheduler on a fake
 * clock, pushes that result to four emulated devices. SyncStep calls the step function directly,
 * while LightingSyncTest puts drivers on an emulated bus so that sync flags, open channels and
 * SynchroniseFrom show up in each device's own lighting state.
 */
#include "devices/lighting/lighting_sync.h"

#include <gtest/gtest.h>

#include <chrono>

#include "devices/lighting/lighting_scheduler.h"
#include "devices/lighting/sync_modes.h"
#include "hid/emulated_bus.h"

namespace viremo::devices {
namespace {

using std::chrono::milliseconds;

// Each row is one effect: the keyboard mode that selects it and the mode each other kind shows it
// with. Only off differs between kinds: 9 on the mouse, 8 on the pad and headset.
TEST(SyncModes, EachKindShowsACommonEffectInItsOwnMode) {
    const struct {
        uint8_t keyboardMode;
        uint8_t effect;
        uint8_t mouse, pad, headset;
    } cases[] = {
        {5, kSyncBreathing, 2, 2, 2}, {6, kSyncStatic, 3, 3, 3}, {23, kSyncBlink, 4, 4, 4},
        {4, kSyncSpectrum, 1, 1, 1},  {28, kSyncOff, 9, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.keyboardMode));
        EXPECT_EQ(syncEffectOfMode(kKindKeyboard, c.keyboardMode), c.effect);
        EXPECT_EQ(modeOfSyncEffect(kKindMouse, c.effect), c.mouse);
        EXPECT_EQ(modeOfSyncEffect(kKindMousePad, c.effect), c.pad);
        EXPECT_EQ(modeOfSyncEffect(kKindHeadset, c.effect), c.headset);
    }
    // Keyboard mode 7 and mouse mode 8 have no common effect, kind code 4 yields none, and effect
    // 5 maps to no mouse mode.
    EXPECT_EQ(syncEffectOfMode(kKindKeyboard, 7), std::nullopt);
    EXPECT_EQ(syncEffectOfMode(kKindMouse, 8), std::nullopt);
    EXPECT_EQ(syncEffectOfMode(4, 2), std::nullopt);
    EXPECT_EQ(modeOfSyncEffect(kKindMouse, 5), std::nullopt);
}

// The colour (10, 20, 30) makes it plain when a wheel colour from cycling replaces the chosen one.
class SyncStep : public ::testing::Test {
protected:
    SyncStep() {
        settings.brightness = 4;
        settings.red = 10;
        settings.green = 20;
        settings.blue = 30;
    }
    SyncSettings settings;
    SyncEffectState state;
    FakeClock clock;
};

TEST_F(SyncStep, BreathingWrapsBothWaysAndMovesTheCycleAtTheBottom) {
    settings.effect = kSyncBreathing;
    settings.direction = 1;
    state.breathingLevel = 127;
    // Direction 1 counts up, so 127 wraps round to 0.
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{10, 20, 30}, 0}));
    EXPECT_EQ(state.breathingLevel, 0);

    // Direction 0 counts down: 127 gives 126 and then 125, and 0 wraps to 127.
    settings.direction = 0;
    settings.brightness = 2;  // 128 x the curve / 256
    state.breathingLevel = 127;
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{10, 20, 30}, 0}));  // curve 1
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{10, 20, 30}, 1}));  // curve 2
    EXPECT_EQ(state.breathingLevel, 125);
    state.breathingLevel = 0;
    stepSyncEffect(state, settings, clock.now());
    EXPECT_EQ(state.breathingLevel, 127);

    // With cycling on, the wheel replaces the chosen colour: stepping up from 0 moves colourIndex
    // from 0 to 16, which is wheel entry (255, 81, 0).
    settings.cycling = 1;
    settings.direction = 1;
    state.breathingLevel = 0;  // next level 1: the colour moves on by 16
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{255, 81, 0}, 0}));
    EXPECT_EQ(state.colourIndex, 16);
    state.breathingLevel = 30;  // level 31 is 73 on the curve: 128 x 73 / 256
    // Away from the bottom the index stays at 16, and 128 x 73 / 256 = 36.5 truncates to 36.
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{255, 81, 0}, 36}));
}

// One millisecond short of the 5600 ms period the light stays off, and at exactly 5600 ms it turns
// on. The wrap sets the position to 0, not to 196 - 192 = 4, and the next toggle, back to off,
// moves it on by 14.
TEST_F(SyncStep, FlashTogglesAfterItsPeriodAndStartsTheWheelAgainPastItsEnd) {
    settings.effect = kSyncBlink;
    settings.speed = 0;  // 28 x 200 ms
    settings.cycling = 1;
    clock.advance(milliseconds(10000));
    state.lastFlashToggle = clock.now();
    state.flashPosition = 182;
    clock.advance(milliseconds(5599));
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), SyncLight{});
    clock.advance(milliseconds(1));
    // 182 + 14 is past the wheel's 192 entries: back to 0.
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{255, 1, 0}, 255}));
    EXPECT_EQ(state.flashPosition, 0);
    clock.advance(milliseconds(5600));
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), SyncLight{});
    EXPECT_EQ(state.flashPosition, 14);
}

TEST_F(SyncStep, StaticCycleOffAndUnknownEffects) {
    settings.effect = kSyncStatic;
    settings.brightness = 9;  // beyond the table: the brightest
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{10, 20, 30}, 255}));
    // Spectrum shows the wheel entry at colourIndex: brightness 1 gives level 64, against 128 for
    // 2 and 255 for 4.
    settings.effect = kSyncSpectrum;
    settings.brightness = 1;
    state.colourIndex = 191;
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), (SyncLight{{255, 1, 0}, 64}));
    settings.effect = kSyncOff;
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), SyncLight{});
    // Effect 5 is past the five known effects, so the step returns no light at all rather than an
    // empty one.
    settings.effect = 5;
    EXPECT_EQ(stepSyncEffect(state, settings, clock.now()), std::nullopt);
}

// Builds one opened device per kind index, with light counts 15, 104, 12 and 4 in that order, and
// adds each to the synchroniser. None is flagged until a test sets its flag.
class LightingSyncTest : public ::testing::Test {
protected:
    LightingSyncTest() {
        const int lights[kKindCount] = {15, 104, 12, 4};
        for (int kind = 0; kind < kKindCount; ++kind) {
            devices[kind].SetKindIndex(kind);
            devices[kind].SetLightCount(lights[kind]);
            devices[kind].Channel().SetOpen(true);
            sync.AddDevice(devices[kind]);
        }
        sync.Settings().effect = kSyncStatic;
        sync.Settings().brightness = 4;
        sync.Settings().speed = 4;  // 7 ticks
        sync.Settings().red = 200;
    }
    // The scheduler's work after `ticks` ticks of 2 ms.
    std::optional<Clock::Monotonic> tick(int ticks) {
        // Returns the scheduler's next wake-up, or nullopt when nothing will be due again.
        clock.advance(kSyncTick * ticks);
        return scheduler.RunDue();
    }

    hid::EmulatedBus bus;
    FakeClock clock;
    CVendrakeUSBDevice devices[kKindCount] = {CVendrakeUSBDevice{bus, clock}, CVendrakeUSBDevice{bus, clock},
                                              CVendrakeUSBDevice{bus, clock}, CVendrakeUSBDevice{bus, clock}};
    LightingSync sync{clock};
    LightingScheduler scheduler{clock};
};

// Only the flagged mouse and headset are painted. Six ticks after the first run nothing is lit,
// and at the seventh (speed 4) every light of theirs gets red 200 at level 255.
TEST_F(LightingSyncTest, TheStepReachesEveryLightOfTheSynchronisedDevicesOnly) {
    devices[kKindMouse].Channel().SetSyncFlag(1);
    devices[kKindHeadset].Channel().SetSyncFlag(1);
    scheduler.Add(sync);
    tick(0);
    tick(6);
    EXPECT_EQ(devices[kKindMouse].GetLightColour(0), LightColour{});
    tick(1);
    const LightColour red{200, 0, 0, 255};
    EXPECT_EQ(devices[kKindMouse].GetLightColour(0), red);
    EXPECT_EQ(devices[kKindMouse].GetLightColour(14), red);
    EXPECT_EQ(devices[kKindHeadset].GetLightColour(3), red);
    EXPECT_EQ(devices[kKindKeyboard].GetLightColour(0), LightColour{});
    EXPECT_EQ(devices[kKindMousePad].GetLightColour(0), LightColour{});
}

// A flag on a closed channel counts for nothing: with no open flagged device the scheduler asks
// for no wake-up.
TEST_F(LightingSyncTest, WithoutAnOpenSynchronisedDeviceNothingIsDone) {
    devices[kKindKeyboard].Channel().SetSyncFlag(1);
    devices[kKindKeyboard].Channel().SetOpen(false);
    scheduler.Add(sync);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tick(1), std::nullopt) << "no wake-up";
    EXPECT_EQ(devices[kKindKeyboard].GetLightColour(0), LightColour{});
}

// The keyboard's record is copied to each open device with the mode translated per kind, keeping
// colour and speed. Open devices gain the sync flag, the closed headset keeps mode 0 and flag 0,
// and the synchroniser takes the effect and brightness.
TEST_F(LightingSyncTest, SynchronisingGivesEachOpenDeviceItsKindsModeAndTheSelectedColours) {
    profiles::LightRecord chosen;
    chosen.mode = 28;  // keyboard off
    chosen.brightness = 3;
    chosen.speed = 1;
    chosen.direction = 1;
    chosen.red = 40;
    devices[kKindKeyboard].SetLightInfo(chosen);
    devices[kKindHeadset].Channel().SetOpen(false);
    EXPECT_TRUE(sync.SynchroniseFrom(devices[kKindKeyboard]));
    EXPECT_EQ(devices[kKindMouse].GetLightingState().mode, 9);
    EXPECT_EQ(devices[kKindMousePad].GetLightingState().mode, 8);
    EXPECT_EQ(devices[kKindKeyboard].GetLightingState().mode, 28);
    EXPECT_EQ(devices[kKindMouse].GetLightingState().red, 40);
    EXPECT_EQ(devices[kKindMousePad].GetLightingState().speed, 1);
    EXPECT_EQ(devices[kKindHeadset].GetLightingState().mode, 0);  // closed: left alone
    EXPECT_EQ(devices[kKindMouse].Channel().SyncFlag(), 1);
    EXPECT_EQ(devices[kKindHeadset].Channel().SyncFlag(), 0);
    EXPECT_EQ(sync.Settings().effect, kSyncOff);
    EXPECT_EQ(sync.Settings().brightness, 3);

    chosen.mode = 23;  // keyboard blink
    devices[kKindKeyboard].SetLightInfo(chosen);
    EXPECT_TRUE(sync.SynchroniseFrom(devices[kKindKeyboard]));
    EXPECT_EQ(devices[kKindMouse].GetLightingState().mode, 4);
    EXPECT_EQ(devices[kKindMousePad].GetLightingState().mode, 4);

    chosen.mode = 7;  // no common effect: the synchronisation ends
    devices[kKindKeyboard].SetLightInfo(chosen);
    EXPECT_FALSE(sync.SynchroniseFrom(devices[kKindKeyboard]));
    // A failed synchronisation clears the flag on all four devices.
    for (auto& device : devices) EXPECT_EQ(device.Channel().SyncFlag(), 0);
}

}  // namespace
}  // namespace viremo::devices
