// Feeds bytes to viremo-audio's WAV reader as the file given with --input,
// and what it reads to the companion's block maker, as playing it would.
#include <cstddef>
#include <cstdint>

#include "block_maker.h"
#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "wav_file.h"

namespace {
volatile size_t sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace viremo;
    static const fuzzing::ScratchFolder scratch("wav");
    const auto file = scratch / "input.wav";
    writeFileAtomically(file, fuzzing::textOf(bytes, size));
    const audio::WavReading reading = audio::readWav(file);
    if (!reading.sound) return 0;
    audio::BlockMaker maker(reading.sound->sampleRate,
                            [](const companion::SampleBlock& samples, const companion::BandBlock& bands) {
                                sink = size_t(samples[0]) + size_t(bands[0]);
                            });
    maker.Add(reading.sound->mono);
    return 0;
}
