// Packets worked by hand from the protocol's documentation: the header, the
// controller data block of each protocol version and the client's requests
// as clients write them.
#include "sdk/packets.h"

#include <gtest/gtest.h>

#include "sdk_test_support.h"

namespace viremo::sdk {
namespace {

using testing::hex;

// Every field holds a small, distinct value so each can be found in the expected bytes below; the
// matrix zone's map is 1 by 2 with its second cell kNoLed, written as ff ff ff ff.
Controller tinyPad() {
    Controller pad;
    pad.type = device_type::kMousemat;
    pad.name = "Pad";
    pad.vendor = "V";
    pad.version = "1";
    pad.location = "L";
    pad.modes = {{"Wave", 1, 0x251, 0, 4, 0, 4, 1, 1, 2, 3, 1, 2, {{9, 8, 7}}}};
    pad.activeMode = 0;
    pad.zones = {{"Edge", zone_type::kMatrix, 2, MatrixMap{1, 2, {1, kNoLed}}}};
    pad.leds = {{"A", 0}, {"B", 1}};
    pad.colours = {{1, 2, 3}, {4, 5, 6}};
    return pad;
}

// Header bytes, and the front of what buildPacket writes, are four little-endian 32-bit words
// (magic, device, packet id, body size) followed by the body; 28 00 00 00 is 40, the id passed to
// buildPacket. Changing one byte of the magic is enough for parseHeader to refuse the header.
TEST(SdkPackets, TheHeaderIsMagicDeviceIdAndSize) {
    const auto bytes = hex("4f 52 47 42  01 00 00 00  28 00 00 00  04 00 00 00");
    const auto header = parseHeader(std::span<const uint8_t, kHeaderSize>(bytes.data(), kHeaderSize));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->device, 1u);
    EXPECT_EQ(header->id, packet::kRequestProtocolVersion);
    EXPECT_EQ(header->size, 4u);
    EXPECT_EQ(buildPacket(1, 40, hex("04 00 00 00")), hex("4f 52 47 42 01 00 00 00 28 00 00 00 04 00 00 00 04 00 00 00"));

    const auto wrong = hex("4f 52 47 43  01 00 00 00  28 00 00 00  04 00 00 00");
    EXPECT_FALSE(parseHeader(std::span<const uint8_t, kHeaderSize>(wrong.data(), kHeaderSize)));
}

// Version 0: no vendor, no mode brightness, no zone segments.
TEST(SdkPackets, ControllerDataOfVersionZero) {
    // Strings are a 16-bit length counting their ending zero, then the bytes and the zero, so Pad
    // is 04 00 and four bytes and each empty string is 01 00 00. The first word is the whole
    // block's size including itself. Version 0 writes nine of the mode's twelve numbers, leaving
    // out the fifth, sixth and tenth (0, 4 and 3).
    const auto expected = hex(R"(
        9a 00 00 00
        07 00 00 00
        04 00 50 61 64 00
        01 00 00
        02 00 31 00
        01 00 00
        02 00 4c 00
        01 00
        00 00 00 00
        05 00 57 61 76 65 00
        01 00 00 00  51 02 00 00  00 00 00 00  04 00 00 00  01 00 00 00  01 00 00 00  02 00 00 00  01 00 00 00
        02 00 00 00  01 00  09 08 07 00
        01 00
        05 00 45 64 67 65 00  02 00 00 00  02 00 00 00  02 00 00 00  02 00 00 00
        10 00  01 00 00 00  02 00 00 00  01 00 00 00  ff ff ff ff
        02 00  02 00 41 00  00 00 00 00  02 00 42 00  01 00 00 00
        02 00  01 02 03 00  04 05 06 00)");
    ASSERT_EQ(expected.size(), 0x9Au);
    EXPECT_EQ(controllerData(tinyPad(), 0), expected);
}

// Version 4: the vendor (1), the mode's brightness range and value (3) and
// the zone's segment count (4).
TEST(SdkPackets, ControllerDataOfVersionFour) {
    const auto expected = hex(R"(
        ac 00 00 00
        07 00 00 00
        04 00 50 61 64 00
        02 00 56 00
        01 00 00
        02 00 31 00
        01 00 00
        02 00 4c 00
        01 00
        00 00 00 00
        05 00 57 61 76 65 00
        01 00 00 00  51 02 00 00  00 00 00 00  04 00 00 00  00 00 00 00  04 00 00 00  01 00 00 00  01 00 00 00
        02 00 00 00  03 00 00 00  01 00 00 00  02 00 00 00  01 00  09 08 07 00
        01 00
        05 00 45 64 67 65 00  02 00 00 00  02 00 00 00  02 00 00 00  02 00 00 00
        10 00  01 00 00 00  02 00 00 00  01 00 00 00  ff ff ff ff
        00 00
        02 00  02 00 41 00  00 00 00 00  02 00 42 00  01 00 00 00
        02 00  01 02 03 00  04 05 06 00)");
    ASSERT_EQ(expected.size(), 0xACu);
    EXPECT_EQ(controllerData(tinyPad(), 4), expected);
    // Versions 1 and 3 add their fields only.
    EXPECT_EQ(controllerData(tinyPad(), 1).size(), 0x9Au + 4);
    // Version 1 adds the vendor, 02 00 56 00, four bytes, and version 3 adds three mode words,
    // twelve more: 0x9A + 16 = 0xAA, which is 0xAC less version 4's two-byte segment count.
    EXPECT_EQ(controllerData(tinyPad(), 3).size(), 0xACu - 2);
}

// The size word 0e is 14, the body's own length: 4 + 2 + 2 × 4. A count of 3 would need 4 + 2 + 12
// = 18 bytes, so the third call fails on the bytes present, and three bytes cannot hold even the
// size word.
TEST(SdkPackets, LedUpdatesAreReadWithinTheirBody) {
    // Size word, count, then red, green, blue and a pad byte each.
    EXPECT_EQ(parseUpdateLeds(hex("0e 00 00 00  02 00  ff 00 00 00  00 80 ff 00")),
              (std::vector<Colour>{{255, 0, 0}, {0, 128, 255}}));
    // A size word that lies is not trusted; a count the body cannot hold is refused.
    EXPECT_EQ(parseUpdateLeds(hex("ff ff ff ff  01 00  01 02 03 00"))->size(), 1u);
    EXPECT_FALSE(parseUpdateLeds(hex("0e 00 00 00  03 00  ff 00 00 00  00 80 ff 00")));
    EXPECT_FALSE(parseUpdateLeds(hex("0e 00 00")));

    const auto zone = parseUpdateZoneLeds(hex("0e 00 00 00  01 00 00 00  01 00  0a 0b 0c 00"));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->zone, 1u);
    EXPECT_EQ(zone->colours, (std::vector<Colour>{{10, 11, 12}}));
    // The body is size, zone index, count, then colours; a count of 2 needs 4 + 4 + 2 + 8 = 18
    // bytes, four more than the 14 given.
    EXPECT_FALSE(parseUpdateZoneLeds(hex("0e 00 00 00  01 00 00 00  02 00  0a 0b 0c 00")));

    const auto single = parseUpdateSingleLed(hex("05 00 00 00  01 02 03 00"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->led, 5);
    EXPECT_EQ(single->colour, (Colour{1, 2, 3}));
    // A colour takes four bytes, so three after the index are too few.
    EXPECT_FALSE(parseUpdateSingleLed(hex("05 00 00 00  01 02 03")));
}

// A mode change as a client writes it in the layouts before and from
// version 3.
TEST(SdkPackets, ModeChangesInBothLayouts) {
    Mode staticMode{"Static", 3, 0x50, 0, 0, 0, 4, 1, 1, 0, 2, 0, 2, {{0, 255, 0}}};
    const auto version3 = parseUpdateMode(hex(R"(
        4c 00 00 00  01 00 00 00  07 00 53 74 61 74 69 63 00
        03 00 00 00  50 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  04 00 00 00
        01 00 00 00  01 00 00 00  00 00 00 00  02 00 00 00  00 00 00 00  02 00 00 00
        01 00  00 ff 00 00)"),
                                          3);
    ASSERT_TRUE(version3);
    EXPECT_EQ(version3->index, 1);
    EXPECT_EQ(version3->mode, staticMode);

    // The version 0 layout carries no brightness range or brightness, so the parsed mode has both
    // at zero.
    staticMode.brightnessMax = 0;
    staticMode.brightness = 0;
    const auto version0 = parseUpdateMode(hex(R"(
        40 00 00 00  01 00 00 00  07 00 53 74 61 74 69 63 00
        03 00 00 00  50 00 00 00  00 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00
        00 00 00 00  00 00 00 00  02 00 00 00  01 00  00 ff 00 00)"),
                                          0);
    ASSERT_TRUE(version0);
    EXPECT_EQ(version0->mode, staticMode);

    // A colour count past the body's end.
    EXPECT_FALSE(parseUpdateMode(hex(R"(
        40 00 00 00  01 00 00 00  07 00 53 74 61 74 69 63 00
        03 00 00 00  50 00 00 00  00 00 00 00  00 00 00 00  01 00 00 00  01 00 00 00
        00 00 00 00  00 00 00 00  02 00 00 00  ff ff  00 ff 00 00)"),
                                 0));
}

}  // namespace
}  // namespace viremo::sdk
