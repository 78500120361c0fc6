// Feeds a byte stream, as either end of the companion socket receives it, to
// the frame reader in pieces, and every frame that comes out to what takes
// it: the program's data receiver (sample blocks become band levels) and the
// companion's reading of commands and the style colour.
#include <cstddef>
#include <cstdint>
#include <span>

#include "companion/audio_data_receiver.h"
#include "companion/companion_blocks.h"
#include "companion/companion_frame.h"

namespace {

using namespace viremo;

volatile int64_t sink;

AudioDataReceiver& receiver() {
    static AudioDataReceiver receiver({[](const BandLevels& levels) { sink = levels[0]; },
                                       [](const companion::BandBlock& bands) { sink = bands[0]; },
                                       [](const companion::SampleBlock& samples) { sink = samples[0]; }});
    return receiver;
}

}  // namespace

// The first byte is the size of the pieces the stream comes in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = size_t(data[0]) * 16 + 1;
    const std::span<const uint8_t> stream(data + 1, size - 1);
    companion::FrameReader reader;
    for (size_t offset = 0; offset < stream.size() && !reader.broken(); offset += piece) {
        reader.feed(stream.subspan(offset, std::min(piece, stream.size() - offset)));
        while (auto frame = reader.next()) {
            if (frame->type == companion::FrameType::Data) {
                receiver().OnData(frame->code, frame->body);
                if (const auto colour = companion::readStyleColourBlock(frame->body)) sink = colour->red;
            } else if (const auto argument = companion::commandArgument(*frame)) {
                sink = *argument;
            }
        }
    }
    return 0;
}
