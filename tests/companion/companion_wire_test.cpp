// The companion protocol's bytes: frames and the style colour block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "companion/companion_blocks.h"
#include "companion/companion_frame.h"
#include "companion/companion_protocol.h"
#include "support/scratch_folder.h"

namespace viremo::companion {
namespace {

using ::testing::ElementsAreArray;

TEST(CompanionWire, TheSocketIsNamedAfterTheCompanionsWindowClass) {
    // The variable is saved and restored afterwards so it does not leak into other tests.
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string previous = saved ? saved : "";
    testing::ScratchFolder runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    // The socket lies directly in $XDG_RUNTIME_DIR.
    EXPECT_EQ(socketPath(), runtime / "VIREMO VR-TKLAudioRecord");
    if (saved) ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(CompanionWire, StyleColourBlockCarriesRedGreenBlueWithGreenZeroSentAsOne) {
    // Red, green and blue as little-endian 32-bit words, with green 0 sent as 1, then zeros up to
    // 40 bytes.
    std::vector<uint8_t> expected = {0x03, 0, 0, 0, 0x01, 0, 0, 0, 0x09, 0, 0, 0};
    expected.resize(40, 0);
    EXPECT_THAT(styleColourBlock({3, 0, 9}), ElementsAreArray(expected));

    const auto frame = dataFrame(10, styleColourBlock({3, 0, 9}));
    // A data frame's header is type 2, code 10 and body length 40, so the whole frame is 12 + 40 =
    // 52 bytes.
    const std::vector<uint8_t> header = {2, 0, 0, 0, 10, 0, 0, 0, 40, 0, 0, 0};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), frame.begin()));
    EXPECT_EQ(frame.size(), 52u);
}

TEST(CompanionWire, CommandFrameIsTypeCodeLengthAndSigned64BitArgument) {
    // A command frame is type 1, the code, length 8, and then -2 as a little-endian
    // two's-complement 64-bit value.
    EXPECT_THAT(commandFrame(6, -2), ElementsAreArray<uint8_t>({1, 0, 0, 0, 6, 0, 0, 0, 8, 0, 0, 0,  //
                                                               0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(CompanionWire, ReaderReassemblesFramesFedInPieces) {
    std::vector<uint8_t> stream = commandFrame(0, 4242);
    // 70000 does not fit in 16 bits, which shows the block's words are full 32-bit values.
    const auto block = wordBlock(std::vector<int32_t>{1, -1, 70000, 0, 5, 6});
    const auto data = dataFrame(2, block);
    stream.insert(stream.end(), data.begin(), data.end());

    FrameReader reader;
    std::vector<Frame> frames;
    // Feeds one byte at a time and drains next() after each one, so every frame is picked up as
    // soon as its last byte arrives.
    for (const uint8_t byte : stream) {
        reader.feed(std::span(&byte, 1));
        while (auto frame = reader.next()) frames.push_back(std::move(*frame));
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].type, FrameType::Command);
    EXPECT_EQ(commandArgument(frames[0]), 4242);
    EXPECT_EQ(frames[1].type, FrameType::Data);
    EXPECT_EQ(frames[1].code, 2u);
    EXPECT_EQ(readBandBlock(frames[1].body), (BandBlock{1, -1, 70000, 0, 5, 6}));
}

TEST(CompanionWire, ReaderGivesUpOnAnOversizedOrUnknownFrame) {
    const std::vector<std::vector<uint8_t>> headers = {
        {2, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00},  // body of 65537 bytes
        {7, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x00},  // type 7
    };
    for (const auto& header : headers) {
        FrameReader reader;
        // Only the header is fed; it is enough for the reader to refuse the frame.
        reader.feed(header);
        EXPECT_FALSE(reader.next());
        // broken() tells a refused stream apart from one that is merely waiting for more bytes.
        EXPECT_TRUE(reader.broken());
    }
}

}  // namespace
}  // namespace viremo::companion
