/*
 * Runs one pass of the colour wave, writing every light's colour and level into LightColours. Each
 * pass moves state.base.phase, and each column or light starts a fixed distance further into
 * either the spectrum or the wave table. Multicolour and single-colour modes share the same phase
 * while using different table lengths.
 */
#include "devices/lighting/wave_steps.h"

#include "devices/lighting/effect_tables.h"
#include "devices/lighting/wave_table.h"

namespace viremo::devices {
namespace {

// How a light wave moves: the phase step and the start offset of the
// single-colour wave, and the distance from light to light in either table.
struct WaveSpacing {
    // Entries between neighbouring lights in the spectrum table, for multicolour.
    uint8_t spectrumSpacing;
    // Entries the phase moves per pass in single colour. The headset's 3 makes its wave run three
    // times as fast as the pad's.
    uint8_t singlePhaseStep;
    uint8_t singleStartOffset;
    // Entries between neighbouring lights in the wave table.
    uint8_t singleSpacing;
};
constexpr WaveSpacing kPadWave{7, 1, 1, 7};
constexpr WaveSpacing kHeadsetWave{16, 3, 0, 10};
// The mouse's columns.
constexpr uint8_t kColumnSpacing = 7;

// Subtracts the limit only once, so the result stays in range only for values below twice the
// limit. All callers add less than one full table length.
uint8_t wrapped(int value, int limit) { return uint8_t(value >= limit ? value - limit : value); }

LightColour spectrumColour(uint8_t index, uint8_t level) {
    const Rgb rgb = colourTable()[index];
    return {rgb.red, rgb.green, rgb.blue, level};
}

// The record's fixed colour, whose level is the wave table entry scaled by the brightness step.
LightColour waveColour(const profiles::LightRecord& lighting, uint8_t waveIndex) {
    const uint8_t level = scaleByLevel(brightnessLevel(lighting.brightness), waveTable()[waveIndex]);
    return {lighting.red, lighting.green, lighting.blue, level};
}

// Gaps marked kNoColumnLight and light numbers past the layout's count are skipped.
void setColumn(const LightLayout& layout, int column, LightColour colour, LightColours& lights) {
    for (const int light : layout.columns[size_t(column)])
        if (light != kNoColumnLight && light < layout.lightCount) lights.Set(light, colour);
}

}  // namespace

void stepColumnWave(LitDeviceState& state, const profiles::LightRecord& lighting, LightColours& lights) {
    const LightLayout& layout = layoutOf(LitDevice::Mouse);
    uint8_t& phase = state.base.phase;
    if (lighting.multiColor) {
        // Multicolour: every column is at full brightness, and only the hue shifts across the
        // mouse.
        phase = byteStep(lighting.direction, kSpectrumLength, phase, 1);
        // Column 0 starts one entry past the phase. Each further column is 7 entries on, so with
        // phase 10 the columns take 11, 18, 25 and so on.
        uint8_t c = wrapped(phase + 1, kSpectrumLength);
        for (int column = 0; column < kLayoutColumns; ++column) {
            setColumn(layout, column, spectrumColour(c, brightnessLevel(lighting.brightness)), lights);
            c = wrapped(c + kColumnSpacing, kSpectrumLength);
        }
        return;
    }
    // Single colour: the phase runs over the wave table, so the fixed colour's level rolls across
    // the columns.
    phase = byteStep(lighting.direction, kWaveLength, phase, 1);
    uint8_t c = wrapped(phase + 1, kWaveLength);
    for (int column = 0; column < kLayoutColumns; ++column) {
        setColumn(layout, column, waveColour(lighting, c), lights);
        c = wrapped(c + kColumnSpacing, kWaveLength);
    }
}

void stepLightWave(LitDevice device, LitDeviceState& state, const profiles::LightRecord& lighting,
                   LightColours& lights) {
    const WaveSpacing& spacing = device == LitDevice::Headset ? kHeadsetWave : kPadWave;
    const int count = layoutOf(device).lightCount;
    uint8_t& phase = state.base.phase;
    if (lighting.multiColor) {
        phase = byteStep(lighting.direction, kSpectrumLength, phase, 1);
        // The first light may land at exactly the spectrum length before any wrapping is applied.
        int c = phase + 1;  // 192 is the spectrum's red again
        for (int light = 0; light < count; ++light) {
            lights.Set(light, spectrumColour(uint8_t(c), brightnessLevel(lighting.brightness)));
            c = wrapped(c + spacing.spectrumSpacing, kSpectrumLength);
        }
        return;
    }
    // Pad example with phase 5: light 0 reads wave entry 6, light 1 reads 13 and light 2 reads 20,
    // wrapping at kWaveLength.
    phase = byteStep(lighting.direction, kWaveLength, phase, spacing.singlePhaseStep);
    uint8_t c = wrapped(phase + spacing.singleStartOffset, kWaveLength);
    for (int light = 0; light < count; ++light) {
        lights.Set(light, waveColour(lighting, c));
        c = wrapped(c + spacing.singleSpacing, kWaveLength);
    }
}

}  // namespace viremo::devices
