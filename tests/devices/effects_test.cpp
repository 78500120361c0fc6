/*
 * Checks the lighting tables and the effect step functions against known values. The colour wheel,
 * breathing curve, step lookups and decay are compared entry by entry. ReactionBuffers is checked
 * for its marker rotation, decay and clearing, and buildLightFrame and placeLight for how colours
 * are scaled into a frame. The effect steps then run on fifteen lights from one LightRecord. Each
 * call advances an EffectState and sets the colour every light must show.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "devices/lighting/effect_steps.h"
#include "devices/lighting/effect_tables.h"
#include "devices/lighting/light_frame.h"
#include "devices/lighting/reaction_buffers.h"

namespace viremo::devices {
namespace {

using namespace std::chrono_literals;

TEST(EffectTables, ColourTableIsTheColourWheel) {
    // The wheel's own ends and samples of each segment: segment k holds
    // (255, U[j], 0), (D[j], 255, 0), (0, 255, U[j]), (0, D[j], 255),
    // (U[j], 0, 255), (255, 0, D[j]) at entry 32k + j.
    const struct {
        int entry;
        Rgb colour;
    } known[] = {
        {0, {255, 1, 0}},    {8, {255, 26, 0}},   {32, {248, 255, 0}},  {34, {220, 255, 0}},  {40, {146, 255, 0}},
        {64, {0, 255, 1}},   {70, {0, 255, 18}},  {96, {0, 248, 255}},  {100, {0, 194, 255}}, {128, {1, 0, 255}},
        {140, {50, 0, 255}}, {160, {255, 0, 248}}, {174, {255, 0, 85}}, {186, {255, 0, 12}},  {191, {255, 0, 0}},
        // Past the wheel: the circle closed, then on to yellow and green.
        {192, {255, 1, 0}},  {193, {255, 3, 0}},  {223, {255, 255, 0}}, {255, {0, 255, 0}},
    };
    // Entries 0 to 191 are six segments of 32. Entry 192 repeats entry 0, and the table runs on to
    // 255, so it holds at least 256 entries.
    for (const auto& k : known) EXPECT_EQ(colourTable()[size_t(k.entry)], k.colour) << "entry " << k.entry;
}

TEST(EffectTables, BreathingCurveIsTheListedBreath) {
    const uint8_t rise[64] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
                              22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
                              77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
                              158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};
    // The curve has 128 entries: the 64 listed values rising, then falling again, with entry 127 −
    // i equal to entry i.
    const auto& curve = breathingCurve();
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(curve[size_t(i)], rise[i]) << "entry " << i;
        EXPECT_EQ(curve[size_t(127 - i)], rise[i]) << "entry " << 127 - i;
    }
}

TEST(EffectTables, ByteStep) {
    const struct {
        uint8_t direction, limit, value, increment, result;
    } cases[] = {
        {0, 192, 0, 1, 191}, {1, 192, 191, 1, 0}, {0, 96, 1, 3, 93},
        {1, 192, 176, 16, 0}, {0, 192, 0, 16, 176}, {1, 128, 5, 1, 6},
    };
    // The cases show the rule. Forward adds the increment and gives 0 on reaching the limit (176 +
    // 16 = 192 gives 0). Backward subtracts it, and when the value is below the increment it gives
    // limit − increment (1 − 3 with limit 96 gives 93).
    for (const auto& c : cases)
        EXPECT_EQ(byteStep(c.direction, c.limit, c.value, c.increment), c.result)
            << int(c.direction) << " " << int(c.limit) << " " << int(c.value) << " " << int(c.increment);
}

TEST(EffectTables, OutOfRangeStepsKeepToTheLastEntry) {
    // Indices past the end give the last entry: brightness 9 gives 255 and speed 200 gives 7.
    EXPECT_EQ(brightnessLevel(3), 192);
    EXPECT_EQ(brightnessLevel(9), 255);
    EXPECT_EQ(speedPeriod(0), 28);
    EXPECT_EQ(speedPeriod(200), 7);
}

// Lists the level and each decayed level down to 0; decayLevel must reach 0 for the style, or this
// loop never ends.
std::vector<int> decaySequence(uint8_t level, int style) {
    std::vector<int> sequence{level};
    while (level != 0) sequence.push_back(level = decayLevel(level, style));
    return sequence;
}

TEST(DecayKeyLevel, FadesByStyle) {
    // Style 29 takes 45 per step, then 35 twice, then 1 at a time. Style 0 takes 40 four times,
    // then 30, 30, 15 and 8, then 1s. Style 5 from 40 takes 10, 8 and 8, then 1s.
    EXPECT_EQ(decaySequence(255, 29), (std::vector<int>{255, 210, 165, 120, 75, 40, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(decaySequence(255, 0),
              (std::vector<int>{255, 215, 175, 135, 95, 65, 35, 20, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(decaySequence(40, 5),
              (std::vector<int>{40, 30, 22, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(decayLevel(16, 29), 0);  // bit 4: 45 would go below 0
    EXPECT_EQ(decayLevel(0, 7), 0);
}

TEST(ReactionBuffers, MarkerLightsItsKeyAndMoves) {
    ReactionBuffers buffers;
    buffers.rotation[3] = kRotationMarker;
    // The key under the marker is lit before Rotate moves the marker, so levels[3] is 255 while
    // the marker is now at 4.
    buffers.LightFirstKeys();
    buffers.Rotate(1);
    EXPECT_EQ(buffers.levels[3], 255);
    EXPECT_EQ(buffers.rotation[4], kRotationMarker);
    EXPECT_EQ(buffers.rotation[3], 0);

    buffers.rotation.fill(0);
    buffers.rotation[22] = kRotationMarker;
    // The rotation has 23 places: Rotate(1) carries the marker from 22 to 0, and Rotate(0) carries
    // it back.
    buffers.Rotate(1);
    EXPECT_EQ(buffers.rotation[0], kRotationMarker);
    buffers.Rotate(0);
    EXPECT_EQ(buffers.rotation[22], kRotationMarker);

    buffers.rotation[9] = kRotationMarker;  // beyond the first nine keys
    buffers.levels.fill(0);
    buffers.LightFirstKeys();
    EXPECT_EQ(buffers.levels[9], 0);
}

TEST(ReactionBuffers, ClearKeepsColourSteps) {
    ReactionBuffers buffers;
    buffers.levels[169] = 200;
    buffers.rotation[0] = kRotationMarker;
    buffers.colourSteps[5] = 33;
    // Style 0 takes 40 from 200, giving 160, the same step size as the start of its decay
    // sequence.
    buffers.Decay(169, 0);
    EXPECT_EQ(buffers.levels[169], 160);
    buffers.Decay(170, 0);  // out of range: ignored
    // Clear zeroes levels and rotation only.
    buffers.Clear();
    EXPECT_EQ(buffers.levels[169], 0);
    EXPECT_EQ(buffers.rotation[0], 0);
    EXPECT_EQ(buffers.colourSteps[5], 33);
}

TEST(LightFrame, ColoursAreScaledByTheirLevel) {
    LightColours lights;
    lights.SetCount(kMaxLights);
    lights.Set(0, {255, 32, 0, 255});
    lights.Set(1, {100, 200, 50, 128});
    lights.Set(2, {255, 255, 255, 0});
    lights.Set(169, {255, 255, 255, 255});
    const LightFrame frame = buildLightFrame(lights);
    const std::vector<uint8_t> head(frame.begin(), frame.begin() + 9);
    // Each channel is multiplied by the level and divided by 256, truncated. 255 × 255 / 256 = 254
    // = 0xFE and 32 × 255 / 256 = 31 = 0x1F. At level 128, 100, 200 and 50 become 50, 100 and 25.
    // Level 0 gives black.
    EXPECT_EQ(head, (std::vector<uint8_t>{0xFE, 0x1F, 0x00, 0x32, 0x64, 0x19, 0x00, 0x00, 0x00}));
    // Light 169 starts at 169 × 3 = 507, and bytes 510 and 511 lie past the last light, so they
    // stay 0.
    EXPECT_EQ(frame[507], 0xFE);
    EXPECT_EQ(frame[509], 0xFE);
    EXPECT_EQ(frame[510], 0);
    EXPECT_EQ(frame[511], 0);

    LightFrame edge{};
    placeLight(edge, 170, {255, 255, 255, 255});  // would not fit
    EXPECT_EQ(edge, LightFrame{});
}

TEST(LightColours, OutOfRangeLightsAreIgnored) {
    LightColours lights;
    lights.SetCount(15);
    // Set ignores indices outside 0 to count − 1, and Get of such an index gives the default
    // colour; SetCount is capped at kMaxLights.
    lights.Set(15, {1, 2, 3, 4});
    lights.Set(-1, {1, 2, 3, 4});
    EXPECT_EQ(lights.Get(15), LightColour{});
    lights.Set(14, {1, 2, 3, 4});
    EXPECT_EQ(lights.Get(14), (LightColour{1, 2, 3, 4}));
    lights.SetCount(500);
    EXPECT_EQ(lights.Count(), kMaxLights);
}

// Fifteen lights and a record with brightness step 2, speed step 4, direction 1 and colour (5, 6,
// 7); tests change single fields before stepping.
class EffectStepTest : public ::testing::Test {
protected:
    void SetUp() override { lights.SetCount(15); }
    void expectEveryLight(LightColour colour) {
        for (int i = 0; i < lights.Count(); ++i) ASSERT_EQ(lights.Get(i), colour) << "light " << i;
    }

    LightColours lights;
    EffectState state;
    profiles::LightRecord lighting{
        .mode = 0, .brightness = 2, .speed = 4, .direction = 1, .multiColor = 0, .red = 5, .green = 6, .blue = 7};
};

// Brightness step 2 shows as level 128.
TEST_F(EffectStepTest, Static) {
    stepStatic(lighting, lights);
    expectEveryLight({5, 6, 7, 128});
}

TEST_F(EffectStepTest, BreathingFollowsTheCurve) {
    state.phase = 62;
    // The phase advances first and the curve is read at the new phase, whose entry 63 is 255.
    stepBreathing(state, lighting, lights);
    EXPECT_EQ(state.phase, 63);
    expectEveryLight({5, 6, 7, 127});  // 255 x 128 / 256
}

TEST_F(EffectStepTest, BreathingMovesToTheNextColourAfterEachBreath) {
    lighting.multiColor = 1;
    lighting.brightness = 4;
    state.phase = 127;
    state.colourStep = 176;
    // At the end of a breath the phase wraps from 127 to 0 and the colour step moves up 16. 176
    // gives 192, whose colour (255, 1, 0) shows at level 0, the curve's first entry.
    stepBreathing(state, lighting, lights);
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(state.colourStep, 192);
    expectEveryLight({255, 1, 0, 0});
    state.phase = 127;
    stepBreathing(state, lighting, lights);
    EXPECT_EQ(state.colourStep, 0);  // 208 is past the spectrum

    lighting.direction = 0;  // backwards the breath wraps at 0
    state.phase = 0;
    stepBreathing(state, lighting, lights);
    EXPECT_EQ(state.phase, 127);
    // Going backwards, the colour step still moves up 16, from 0 to 16.
    EXPECT_EQ(state.colourStep, 16);
}

TEST_F(EffectStepTest, FourColourBreathingCyclesTheBaseColours) {
    lighting.brightness = 4;
    state.phase = 127;
    state.colourStep = 3;
    // The four base colours wrap from step 3 to 0 at the end of a breath, showing (0, 255, 180) at
    // level 0.
    stepFourColourBreathing(state, lighting, lights);
    EXPECT_EQ(state.colourStep, 0);
    expectEveryLight({0, 255, 180, 0});
    state.phase = 63;
    stepFourColourBreathing(state, lighting, lights);
    expectEveryLight({0, 255, 180, 254});  // curve 255 at phase 64, x 255 / 256
}

TEST_F(EffectStepTest, SpectrumWalksTheHueCircleByDirection) {
    lighting.brightness = 4;
    // Forward the phase moves 0 to 1; backward it wraps from 0 to 191, the wheel's last entry,
    // shown at level 255 for brightness step 4.
    stepSpectrum(state, lighting, lights);
    EXPECT_EQ(state.phase, 1);
    lighting.direction = 0;
    state.phase = 0;
    stepSpectrum(state, lighting, lights);
    EXPECT_EQ(state.phase, 191);
    const Rgb expected = colourTable()[191];
    expectEveryLight({expected.red, expected.green, expected.blue, 255});
}

// A toggle needs a full 1400 ms since lastToggle: at 1399 ms the lights stay dark, and 1 ms more
// turns them on. With multiColor, each toggle on moves the phase 16 along the colour table, and
// the next toggle comes 1400 ms later.
TEST_F(EffectStepTest, BlinkTogglesEverySpeedPeriodTimesTwoHundredMilliseconds) {
    FakeClock clock;
    lighting.multiColor = 1;
    state.lastToggle = clock.now();
    clock.advance(1399ms);  // speed step 4: 7 x 200 ms
    stepBlink(state, lighting, lights, clock.now());
    EXPECT_EQ(state.blinkOn, 0);
    expectEveryLight({});
    clock.advance(1ms);
    stepBlink(state, lighting, lights, clock.now());
    EXPECT_EQ(state.blinkOn, 1);
    EXPECT_EQ(state.phase, 16);
    const Rgb expected = colourTable()[16];
    expectEveryLight({expected.red, expected.green, expected.blue, 128});
    clock.advance(1400ms);
    stepBlink(state, lighting, lights, clock.now());
    EXPECT_EQ(state.blinkOn, 0);
    expectEveryLight({});
}

// Each toggle on moves to the next of four base colours. Forward, 0 to 1 shows (0, 255, 0);
// backward, 0 wraps to 3, shown as (255, 0, 0). blinkOn is reset so the second toggle turns the
// lights on.
TEST_F(EffectStepTest, FourColourBlinkShowsTheNextBaseColourEachTime) {
    FakeClock clock;
    state.lastToggle = clock.now();
    clock.advance(1400ms);
    stepFourColourBlink(state, lighting, lights, clock.now());
    EXPECT_EQ(state.phase, 1);
    expectEveryLight({0, 255, 0, 128});
    lighting.direction = 0;
    state.phase = 0;
    state.blinkOn = 0;
    clock.advance(1400ms);
    stepFourColourBlink(state, lighting, lights, clock.now());
    EXPECT_EQ(state.phase, 3);
    expectEveryLight({255, 0, 0, 128});
}

TEST_F(EffectStepTest, OffDarkensEveryLight) {
    stepStatic(lighting, lights);
    // stepOff overwrites what stepStatic set, leaving every light at the default colour.
    stepOff(lights);
    expectEveryLight({});
}

}  // namespace
}  // namespace viremo::devices
