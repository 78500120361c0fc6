/*
 * Computes the keyboard's lighting in software under one lock. Pass stores the lighting record and
 * counts at most one tick per call. In modes 0, 19 and above 30 it plays the custom effect on
 * every pass. In every other mode it looks up the step in kModeSteps once the tick count reaches
 * the ticks per step for the mode and speed, then restarts the count. ChangeMode resets the effect
 * state and seeds it. Key reactions are dispatched by mode. Audio levels and bands arrive in
 * atomics outside the lock, and every step writes its colours and levels into the shared
 * LightColours.
 */
#include "devices/keyboard/keyboard_effects.h"

#include <algorithm>
#include <chrono>

#include "devices/lighting/effect_tables.h"
#include "devices/lighting/reaction_buffers.h"

namespace viremo::devices::keyboard {
namespace {

// A tick is counted only when more than this has passed since the last counted tick, so passes
// that come closer together do not move the mode on.
constexpr auto kTickLength = std::chrono::milliseconds(1);
constexpr int kSpeedSteps = 5;

// Ticks between two steps, by speed step 0-4.
struct StepTicks {
    uint8_t mode;
    std::array<int, kSpeedSteps> ticks;
};
// Indexed by speed step: speed 0 waits 5 ticks between steps, speed 4 waits 1.
constexpr std::array<int, kSpeedSteps> kUsualTicks{5, 4, 3, 2, 1};
// These modes use their own rows instead of kUsualTicks. Mode 30 at speeds 1 to 4 has 0 ticks, so
// stepDue is true on every pass. Mode 16 always waits 4 ticks, whatever the speed.
constexpr StepTicks kOwnTicks[] = {
    {12, {3, 2, 2, 1, 1}},
    {16, {4, 4, 4, 4, 4}},
    {18, {1, 1, 1, 1, 1}},
    {30, {1, 0, 0, 0, 0}},
};
constexpr uint8_t kAudioMode = 29;
constexpr uint8_t kLoudnessPulseAudioMode = 2;

int ticksBetweenSteps(uint8_t mode, uint8_t speed) {
    // Speeds above 4 are treated as speed step 4.
    const size_t s = std::min<size_t>(speed, kSpeedSteps - 1);
    for (const StepTicks& row : kOwnTicks)
        if (row.mode == mode) return row.ticks[s];
    return kUsualTicks[s];
}

// The sound mode steps on every second tick.
int ticksPerStep(const profiles::LightRecord& lighting) {
    // Mode 29 ignores the speed and steps every 2 ticks.
    return lighting.mode == kAudioMode ? 2 : ticksBetweenSteps(lighting.mode, lighting.speed);
}

// Modes 0, 19 and those beyond the list play the user's custom effect.
bool playsCustomEffect(uint8_t mode) { return mode == 0 || mode == 19 || mode > 30; }

}  // namespace

// step() searches this table in order. Modes without a row (0 and 19) do nothing there. Mode 25
// reuses mode 7's step and differs only in its key reaction.
const KeyboardEffects::ModeRow KeyboardEffects::kModeSteps[] = {
    {1, &KeyboardEffects::stepMode1},
    {2, &KeyboardEffects::stepMode2},
    {3, &KeyboardEffects::stepMode3},
    {4, &KeyboardEffects::stepSpectrum},
    {5, &KeyboardEffects::stepBreathing},
    {6, &KeyboardEffects::stepStatic},
    {7, &KeyboardEffects::stepMode7},
    {8, &KeyboardEffects::stepMode8},
    {9, &KeyboardEffects::stepMode9},
    {10, &KeyboardEffects::stepMode10},
    {11, &KeyboardEffects::stepMode11},
    {12, &KeyboardEffects::stepMode12},
    {13, &KeyboardEffects::stepMode13},
    {14, &KeyboardEffects::stepMode14},
    {15, &KeyboardEffects::stepMode15},
    {16, &KeyboardEffects::stepMode16},
    {17, &KeyboardEffects::stepMode17},
    {18, &KeyboardEffects::stepMode18},
    {20, &KeyboardEffects::stepMode20},
    {21, &KeyboardEffects::stepMode21},
    {22, &KeyboardEffects::stepMode22},
    {23, &KeyboardEffects::stepBlink},
    {24, &KeyboardEffects::stepMode24},
    {25, &KeyboardEffects::stepMode7},
    {26, &KeyboardEffects::stepFourColourBreathing},
    {27, &KeyboardEffects::stepFourColourBlink},
    {28, &KeyboardEffects::stepOff},
    {29, &KeyboardEffects::stepAudio},
    {30, &KeyboardEffects::stepMode30},
};

// lastTick_ starts at construction, so the first tick is counted only after more than 1 ms has
// passed.
KeyboardEffects::KeyboardEffects(LightColours& lights, const Clock& clock, RandomSource& random)
    : lights_(lights), clock_(clock), random_(random), lastTick_(clock.now()) {}

// ---- Mode changes ------------------------------------------------------------

void KeyboardEffects::ChangeMode(uint8_t mode) {
    std::lock_guard lock(mutex_);
    // The reset comes before the preparation, so the seeded values are never overwritten by
    // leftovers from the previous mode.
    state_.Reset();
    switch (mode) {
    case 13: prepareMode13(); break;
    case 15: prepareMode15(); break;
    case 16: prepareMode16(); break;
    case 22: prepareMode22(); break;
    // Every mode other than 13, 15, 16 and 22 gets mode 11's staggered colour steps.
    default: prepareMode11(); break;
    }
}

void KeyboardEffects::prepareMode11() {
    // Spreads the lights over the 192-entry spectrum. For example, light 0 gets 33, light 1 gets
    // 66, and light 5 gets 198 % 192 = 6.
    for (int light = 0; light < kMaxLights; ++light) state_.colourStep[size_t(light)] = uint8_t(33 * (light + 1) % 192);
}

void KeyboardEffects::prepareMode13() { state_.spread.mark(9, 6); }

void KeyboardEffects::prepareMode15() {
    const auto& table = columnRowTable();
    for (int column = 0; column < kGridColumns; ++column)
        for (int row = 0; row < kColumnRowRows; ++row) {
            const uint8_t light = table[size_t(column)][size_t(row)];
            if (light >= kNoLight) continue;
            // The level comes from levelTable at 6 * column + row. For example, column 2, row 3
            // reads entry 15 and gets colour step 14.
            state_.level[light] = levelTable()[size_t(6 * column + row)];
            state_.colourStep[light] = uint8_t(7 * column);
        }
}

void KeyboardEffects::prepareMode16() { state_.spread.mark(1, 0); }

void KeyboardEffects::prepareMode22() {
    const auto& table = columnRowTable();
    for (int column = 0; column < kGridColumns; ++column) {
        // The phase drops by 35 before each row and wraps by adding 158 when it is below 35.
        // Column 0 gives rows 157, 122, 87, 52, 17 and then 175. Column 1 starts from 184.
        int phase = 192 - 8 * column;
        for (int row = 0; row < kColumnRowRows; ++row) {
            phase = phase < 35 ? phase + 158 : phase - 35;
            const uint8_t light = table[size_t(column)][size_t(row)];
            if (light >= kNoLight) continue;
            state_.lightPhase[light] = uint8_t(phase);
            state_.colourStep[light] = uint8_t(7 * column);
        }
    }
}

// ---- Passes --------------------------------------------------------------------

void KeyboardEffects::SetAudioLighting(const profiles::AudioLightRecord& audio) {
    std::lock_guard lock(mutex_);
    inputs_.audio = audio;
}

void KeyboardEffects::Pass(const profiles::LightRecord& lighting) {
    std::lock_guard lock(mutex_);
    inputs_.lighting = lighting;
    const Clock::Monotonic now = clock_.now();
    // However long the gap, a single pass adds only one tick, so a stall never releases a burst of
    // steps.
    if (now - lastTick_ > kTickLength) {
        ++ticks_;
        lastTick_ = now;
    }
    const uint8_t mode = lighting.mode;
    if (playsCustomEffect(mode)) {
        // The tick count keeps growing here and is not reset. After leaving the custom effect, the
        // first mode step is therefore due at once.
        customEffect_.Play(lighting.speed, lights_, now);
        return;
    }
    if (!stepDue(lighting)) return;
    step(mode);
    // The count restarts only after a step. For example, mode 5 at speed 2 steps on every third
    // counted tick.
    ticks_ = 0;
}

bool KeyboardEffects::stepDue(const profiles::LightRecord& lighting) { return ticks_ >= ticksPerStep(lighting); }

int KeyboardEffects::QuietPasses(const profiles::LightRecord& lighting) const {
    if (playsCustomEffect(lighting.mode)) return 0;
    std::lock_guard lock(mutex_);
    // Counts the passes before the step that would only add a tick. For example, 5 ticks per step
    // with 1 counted gives 5 - 1 - 1 = 3.
    return std::max(0, ticksPerStep(lighting) - 1 - ticks_);
}

void KeyboardEffects::CountQuietPasses(int passes) {
    std::lock_guard lock(mutex_);
    // Each skipped pass is counted as a full tick, whether or not the clock would have moved on by
    // 1 ms.
    ticks_ += passes;
}

void KeyboardEffects::step(uint8_t mode) {
    for (const ModeRow& row : kModeSteps)
        if (row.mode == mode) return (this->*row.step)();
}

void KeyboardEffects::LayOver(const std::vector<profiles::LightRecord>& list, bool reset) {
    std::lock_guard lock(mutex_);
    // The list effects run under the same lock as the steps, so they never interleave with a
    // half-written step.
    listEffects_.Apply(list, lights_, clock_.now(), reset);
}

KeyboardEffectState KeyboardEffects::State() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// ---- Reactions and sound -------------------------------------------------------

void KeyboardEffects::ReactToKey(int light, uint8_t kind, uint8_t mode) {
    // Out-of-range lights and unknown kinds are dropped before locking. Only modes 7, 8, 9 and 25
    // react to keys.
    if (light < 0 || light >= kMaxLights || (kind != kKeyPress && kind != kKeyRelease)) return;
    std::lock_guard lock(mutex_);
    switch (mode) {
    case 25: reactMode25(light, kind); break;
    case 8: case 9: reactMode8(light, kind); break;
    case 7: reactMode7(light, kind); break;
    default: break;
    }
}

void KeyboardEffects::OnAudioLevels(std::span<const int32_t, kAudioLevels> levels, uint8_t mode) {
    // The levels are stored before the lock and the mode check, so they are kept even when no
    // loudness pulse runs.
    for (size_t i = 0; i < levels.size(); ++i) audioLevels_[i] = levels[i];
    std::lock_guard lock(mutex_);
    // The loudness pulse runs only in mode 29 with audio mode 2.
    if (mode != kAudioMode || inputs_.audio.mode != kLoudnessPulseAudioMode) return;
    loudnessPulse(takeAudioLevels());
}

void KeyboardEffects::OnAudioBands(std::span<const int32_t, kAudioBands> bands) {
    // Bands are only overwritten, never drained. stepMode30 reads the latest three on each of its
    // steps.
    for (size_t i = 0; i < bands.size(); ++i) audioBands_[i] = bands[i];
}

std::array<int32_t, kAudioLevels> KeyboardEffects::takeAudioLevels() {
    std::array<int32_t, kAudioLevels> levels{};
    // exchange(0) drains each level, so every reading feeds only one pulse.
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = audioLevels_[i].exchange(0);
    return levels;
}

// ---- Showing lights ------------------------------------------------------------

uint8_t KeyboardEffects::brightness() const { return brightnessLevel(inputs_.lighting.brightness); }

Rgb KeyboardEffects::stateColour() const {
    return {inputs_.lighting.red, inputs_.lighting.green, inputs_.lighting.blue};
}

Rgb KeyboardEffects::colourOf(int light) const {
    // In multi-colour mode each light shows the spectrum entry at its own colour step. Otherwise
    // every light shows the record's single colour.
    return inputs_.lighting.multiColor ? colourTable()[state_.colourStep[size_t(light)]] : stateColour();
}

void KeyboardEffects::show(int light, Rgb colour, uint8_t level) {
    lights_.Set(light, {colour.red, colour.green, colour.blue, level});
}

void KeyboardEffects::showAtBrightness(int light, Rgb colour) { show(light, colour, brightness()); }

void KeyboardEffects::showAtLevel(int light, Rgb colour, uint8_t level) {
    // The per-light level is scaled by the brightness level, so a full 255 level shows at the
    // current brightness.
    show(light, colour, scaleByLevel(brightness(), level));
}

void KeyboardEffects::decay(int light, int style) {
    // The style is the calling mode's number, which selects that mode's fade.
    state_.level[size_t(light)] = decayLevel(state_.level[size_t(light)], style);
}

void KeyboardEffects::showLevels() {
    for (int light = 0; light < kMaxLights; ++light) showAtLevel(light, colourOf(light), state_.level[size_t(light)]);
}

void KeyboardEffects::decayAndShowKeys(int style) {
    // Only lights listed in keyOrder are faded; lights outside it keep their level.
    for (const uint8_t key : keyOrder()) {
        if (key >= kNoLight) continue;
        decay(key, style);
        showAtLevel(key, colourOf(key), state_.level[key]);
    }
}

}  // namespace viremo::devices::keyboard
