/*
 * Checks the command channel's packet layout and its exchanges with a scripted device. Each
 * 64-byte packet, as the expected reports show, holds 0x04, a little-endian checksum in bytes 1
 * and 2, the command in byte 3, the length in byte 4, a little-endian address in bytes 5 and 6,
 * and the data from byte 8. ChannelTest attaches the channel to the scripted device's bus and
 * queues replies with script(). Each test then compares received() with packets built here. Cable
 * and receiver modes differ in chunk size, in how replies are read and in what is sent at all.
 */
#include "devices/protocol/command_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <numeric>

#include "devices/protocol/result_code.h"
#include "devices/protocol/session.h"
#include "platform/log.h"
#include "scripted_firmware.h"

namespace viremo::devices {
namespace {

using test_support::reply;
using test_support::Report;

// A 64-byte report that starts with `head` and is zero after it.
Report report(std::initializer_list<uint8_t> head, uint8_t fill = 0, size_t fillFrom = 64) {
    // Filling starts at fillFrom clamped to 64, so the default fills nothing. head is copied after
    // the fill and overwrites it: report({0x04}, 0xFF, 8) gives 0x04, seven zeros, then 56 bytes
    // of 0xFF.
    Report bytes{};
    std::fill(bytes.begin() + std::min<size_t>(fillFrom, 64), bytes.end(), fill);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

std::vector<uint8_t> counting(size_t count, uint8_t first = 0) {
    // Yields first, first + 1, and so on, wrapping as uint8_t; counting(10, 24) gives 24 to 33,
    // the tail of a 34-byte block split 24 + 10.
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(CommandPacket, ChecksumIsTheSumOfBytesThreeToSixtyThreeLittleEndian) {
    // BeginSession with no data sums to its command byte alone, 1.
    EXPECT_EQ(buildPacket(Command::BeginSession, 0, 0), report({0x04, 0x01, 0x00, 0x01}));
    const std::vector<uint8_t> data{0x10, 0x20, 0x30};
    // 0x06 + 3 + 0x25 + 0x01 + 0x10 + 0x20 + 0x30 = 143 = 0x8F; the address 0x0125 goes low byte
    // first.
    EXPECT_EQ(buildPacket(Command::WriteSettings, 0x0125, 3, data),
              report({0x04, 0x8F, 0x00, 0x06, 0x03, 0x25, 0x01, 0x00, 0x10, 0x20, 0x30}));
    // 6 + 56 + 56 x 255 = 0x3806
    const std::vector<uint8_t> full(56, 0xFF);
    // The checksum 0x3806 is stored as 0x06, 0x38, and the 56 data bytes fill bytes 8 to 63.
    EXPECT_EQ(buildPacket(Command::WriteSettings, 0, 56, full),
              report({0x04, 0x06, 0x38, 0x06, 0x38, 0x00, 0x00, 0x00}, 0xFF, 8));
}

class ChannelTest : public ::testing::Test {
protected:
    // ASSERT_TRUE only returns from this helper, so a failed Attach still lets the calling test
    // carry on to its own checks.
    void open(ConnectionMode mode) {
        ASSERT_TRUE(channel.Attach(mode, device.path));
        channel.SetConnectionMode(mode);
    }

    // Must stay above channel: channel is built from device.bus, and members are initialised in
    // declaration order.
    test_support::ScriptedDevice device;
    CommandChannel channel{device.bus};
};

// On the cable the 34 bytes fit one packet: command 3, length 0x22, checksum 3 + 34 = 0x25. Every
// info byte equal to dataByte shows the reply's data was copied into info.
TEST_F(ChannelTest, DeviceInfoIsOnePacketOnTheCable) {
    open(ConnectionMode::Cable);
    device.firmware->dataByte = 0xAB;
    std::array<uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kSuccess);
    EXPECT_EQ(device.firmware->received(), std::vector<Report>{report({0x04, 0x25, 0x00, 0x03, 0x22})});
    EXPECT_TRUE(std::all_of(info.begin(), info.end(), [](uint8_t byte) { return byte == 0xAB; }));
}

// Through the receiver the read is split into 24 bytes at address 0 and 10 at address 24, with
// checksums 3 + 24 = 0x1B and 3 + 10 + 24 = 0x25. Each reply carries its part of 0 to 33, so info
// must be their concatenation in order.
TEST_F(ChannelTest, DeviceInfoIsTwoPacketsThroughTheReceiver) {
    open(ConnectionMode::Receiver);
    device.firmware->script({reply(0x03, 0, counting(24))});
    device.firmware->script({reply(0x03, 0, counting(10, 24))});
    std::array<uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kSuccess);
    const std::vector<Report> expected{report({0x04, 0x1B, 0x00, 0x03, 0x18, 0x00, 0x00}),
                                       report({0x04, 0x25, 0x00, 0x03, 0x0A, 0x18, 0x00})};
    EXPECT_EQ(device.firmware->received(), expected);
    const auto bytes = counting(34);
    EXPECT_TRUE(std::equal(info.begin(), info.end(), bytes.begin()));
}

// A page other than 0 is refused before anything reaches the bus.
TEST_F(ChannelTest, KeyTableWriteToAnotherPageIsRefusedWithoutSending) {
    open(ConnectionMode::Cable);
    const std::vector<uint8_t> table(512);
    EXPECT_EQ(channel.WriteKeyTable(1, table), kBadKeyTablePage);
    EXPECT_TRUE(device.firmware->received().empty());
}

TEST_F(ChannelTest, ReplyStatusGivesTheResult) {
    open(ConnectionMode::Cable);
    // Status 255 gives kRefused and 254 gives kDeviceError; any other status, such as 0 or 17,
    // counts as success. Each reply code 0x06 matches WriteSettings.
    const struct {
        uint8_t status;
        int result;
    } cases[] = {{255, kRefused}, {254, kDeviceError}, {0, kSuccess}, {17, kSuccess}};
    const std::vector<uint8_t> settings{1};
    for (const auto& c : cases) {
        device.firmware->script({reply(0x06, c.status)});
        EXPECT_EQ(channel.WriteSettings(0, settings), c.result) << "status " << int(c.status);
    }
}

TEST_F(ChannelTest, SessionEndsOnEveryWayOut) {
    open(ConnectionMode::Cable);
    // EndSession is command 2 with checksum 2; both runs below must send one after their last
    // packet.
    const Report begin = report({0x04, 0x01, 0x00, 0x01});
    const Report end = report({0x04, 0x02, 0x00, 0x02});
    const std::vector<uint8_t> settings{1};
    // A sequence that leaves after its first write fails, and one whose
    // BeginSession is refused: both end their session.
    const auto writeTwice = [&] {
        Session session(channel);
        if (session.Begun() != kSuccess) return session.Begun();
        if (const int result = channel.WriteSettings(0, settings); result != kSuccess) return result;
        return channel.WriteSettings(0, settings);
    };
    // First run: the begin is answered and the first write gets 254, so kDeviceError returns
    // before the second write is sent.
    device.firmware->script({reply(0x01)});
    device.firmware->script({reply(0x06, 254)});
    EXPECT_EQ(writeTwice(), kDeviceError);
    // WriteSettings(0, {1}) is command 6, length 1, address 0, data 1, checksum 8.
    const Report write = report({0x04, 0x08, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x01});
    // Second run: the refused begin returns before any write, yet its end packet still follows in
    // the expected list.
    device.firmware->script({reply(0x01, 255)});
    EXPECT_EQ(writeTwice(), kRefused);
    EXPECT_EQ(device.firmware->received(), (std::vector<Report>{begin, write, end, begin, end}));
}

// The device commits a session's writes at its end and needs 10 ms after the
// last write for it; a session that only read has nothing to commit.
TEST(SessionEnd, WaitsOnlyForWhatTheLastWriteStillNeeds) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        bool writes;
        milliseconds afterLastWrite;
        std::vector<milliseconds> pauses;
    };
    // The pause is 10 ms less the time since the last write was answered, when that is positive: 0
    // ms elapsed gives 10, 4 gives 6 and 10 gives none. A session without writes never pauses.
    const std::vector<Case> cases{
        {"read only", false, milliseconds(0), {}},
        {"write answered just now", true, milliseconds(0), {milliseconds(10)}},
        {"write answered 4 ms ago", true, milliseconds(4), {milliseconds(6)}},
        {"write answered 10 ms ago", true, milliseconds(10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScriptedDevice device;
        FakeClock clock;
        CommandChannel channel(device.bus, clock);
        std::vector<milliseconds> pauses;
        // Each wait is recorded here instead of being slept, so the test takes no real time.
        channel.SetPause([&](std::chrono::nanoseconds wait) {
            pauses.push_back(std::chrono::duration_cast<milliseconds>(wait));
        });
        ASSERT_TRUE(channel.Attach(ConnectionMode::Cable, device.path));
        channel.SetConnectionMode(ConnectionMode::Cable);
        std::array<uint8_t, 34> info{};
        {
            Session session(channel);
            channel.ReadDeviceInfo(info);
            // 60 bytes on the cable go as two packets, 56 + 4.
            if (c.writes) channel.WriteSettings(0, counting(60));
            // The clock moves after the last write and before the Session's scope ends, which is
            // when the elapsed time is measured.
            clock.advance(c.afterLastWrite);
        }
        EXPECT_EQ(pauses, c.pauses);
        // The end packet is sent in every case, the read-only session included.
        EXPECT_EQ(device.firmware->received().back(), report({0x04, 0x02, 0x00, 0x02}));
    }
}

// With 60 bytes through the receiver, the first chunk's failure (status 254) returns at once, so
// only one packet reaches the device.
TEST_F(ChannelTest, ChunkedWriteStopsAtTheFirstFailure) {
    open(ConnectionMode::Receiver);
    device.firmware->script({reply(0x06, 254)});
    EXPECT_EQ(channel.WriteSettings(0, counting(60)), kDeviceError);
    EXPECT_EQ(device.firmware->received().size(), 1u);
}

TEST_F(ChannelTest, ReceiverAnsweringOneSeventyMeansTheDeviceIsUnreachable) {
    open(ConnectionMode::Receiver);
    // Through the receiver, a 0xAA (170) reply ends the read with kUnreachable instead of data.
    device.firmware->script({reply(0xAA)});
    std::array<uint8_t, 1> value{};
    EXPECT_EQ(channel.ReadSettings(0, value), kUnreachable);
}

TEST_F(ChannelTest, OneStaleReplyIsReadPast) {
    open(ConnectionMode::Cable);
    std::array<uint8_t, 1> value{};
    // On the cable a 170 is just another command's reply.
    device.firmware->script({reply(0xAA), reply(0x05, 0, {0x42})});
    // The 0xAA reply is skipped, and the 0x05 reply, which matches ReadSettings, supplies the
    // byte.
    EXPECT_EQ(channel.ReadSettings(0, value), kSuccess);
    EXPECT_EQ(value[0], 0x42);
    // A second reply that does not match is taken as the answer.
    device.firmware->script({reply(0x07, 0, {0x01}), reply(0x09, 0, {0x02})});
    // value must be 0x02 from the second reply, not 0x01 from the first, so at most one mismatched
    // reply is read past.
    EXPECT_EQ(channel.ReadSettings(0, value), kSuccess);
    EXPECT_EQ(value[0], 0x02);
}

// open() is not called first, so the first two calls meet a channel never attached. Suspension
// then blocks reads and light frames on an attached channel, and Detach closes it.
TEST_F(ChannelTest, ClosedOrSuspendedChannelSendsNothing) {
    std::array<uint8_t, 34> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kNotDone);
    EXPECT_EQ(channel.BeginSession(), kNotDone);
    open(ConnectionMode::Cable);
    channel.SetSuspended(true);
    EXPECT_EQ(channel.ReadDeviceInfo(info), kNotDone);
    EXPECT_EQ(channel.StreamLightFrame(info), kNotDone);
    channel.Detach();
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(channel.WriteMacroMemory(info), kNotDone);
    EXPECT_TRUE(device.firmware->received().empty());
}

// An empty script leaves the read unanswered. The 900 ms lower bound shows that the channel waits
// out its time-out before giving kNotDone, so this test takes real time.
TEST_F(ChannelTest, NoReplyWithinTheTimeOutGivesZero) {
    open(ConnectionMode::Cable);
    device.firmware->script({});
    std::array<uint8_t, 1> value{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.ReadSettings(0, value), kNotDone);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(ChannelTest, LightFrameStreamsInPayloadChunksWithoutLogging) {
    open(ConnectionMode::Cable);
    log::Capture capture;
    const std::vector<uint8_t> frame(384, 0x01);
    EXPECT_EQ(channel.StreamLightFrame(frame), kSuccess);
    const auto sent = device.firmware->received();
    ASSERT_EQ(sent.size(), 7u);  // 6 x 56 + 48
    // First chunk: command 0x12 with 56 bytes of 0x01 at address 0, checksum 0x12 + 0x38 + 56 =
    // 0x82.
    EXPECT_EQ(sent.front(), report({0x04, 0x82, 0x00, 0x12, 0x38, 0x00, 0x00, 0x00}, 0x01, 8));
    // Last chunk: 48 bytes at address 336 = 0x0150, checksum 0x12 + 0x30 + 0x50 + 0x01 + 48 = 195
    // = 0xC3; bytes 56 to 63 stay zero.
    Report last = report({0x04, 0xC3, 0x00, 0x12, 0x30, 0x50, 0x01, 0x00});
    std::fill(last.begin() + 8, last.begin() + 56, 0x01);
    EXPECT_EQ(sent.back(), last);
    // Light frames skip the hexadecimal logging that other commands get, as the last test shows.
    EXPECT_TRUE(capture.lines().empty());
}

// Success is returned although nothing is sent.
TEST_F(ChannelTest, LightFrameThroughTheReceiverSendsNothingAndSucceeds) {
    open(ConnectionMode::Receiver);
    const std::vector<uint8_t> frame(384, 0x01);
    EXPECT_EQ(channel.StreamLightFrame(frame), kSuccess);
    EXPECT_TRUE(device.firmware->received().empty());
}

// holdNextWrite stalls the read's write, so the channel is mid-transaction when the frame arrives.
// The frame is refused with kNotDone and a log line rather than waiting. After release the read
// completes, and the frame's packet was never sent, which leaves one packet.
TEST_F(ChannelTest, LightFrameIsDroppedWhileATransactionIsInProgress) {
    open(ConnectionMode::Cable);
    device.firmware->holdNextWrite();
    // The read runs on its own thread because it blocks until release(); get() waits for it.
    auto pending = std::async(std::launch::async, [&] {
        std::array<uint8_t, 1> value{};
        return channel.ReadSettings(0, value);
    });
    device.firmware->waitUntilHeld();
    {
        log::Capture capture;
        const std::vector<uint8_t> frame(3, 0x10);
        EXPECT_EQ(channel.StreamLightFrame(frame), kNotDone);
        EXPECT_TRUE(capture.contains("放弃灯光数据"));
    }
    device.firmware->release();
    EXPECT_EQ(pending.get(), kSuccess);
    EXPECT_EQ(device.firmware->received().size(), 1u);
}

// A failed write used to leave the channel busy, and every light frame after
// it was dropped.
TEST_F(ChannelTest, FailedWriteLeavesTheChannelIdle) {
    open(ConnectionMode::Cable);
    // With the node unplugged the read's write fails, and the channel must not stay busy after
    // that failure.
    device.bus.unplug("node");
    std::array<uint8_t, 1> value{};
    EXPECT_EQ(channel.ReadSettings(0, value), kWriteFailed);
    EXPECT_FALSE(channel.IsBusy());

    // After replugging and reattaching, a light frame goes out at once: length 3, checksum 0x12 +
    // 3 + 0x10 + 0x20 + 0x30 = 0x75.
    device.plug();
    open(ConnectionMode::Cable);
    const std::vector<uint8_t> frame{0x10, 0x20, 0x30};
    EXPECT_EQ(channel.StreamLightFrame(frame), kSuccess);
    EXPECT_EQ(device.firmware->received(),
              std::vector<Report>{report({0x04, 0x75, 0x00, 0x12, 0x03, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30})});
}

TEST_F(ChannelTest, QueryOnline) {
    open(ConnectionMode::Cable);
    // On the cable the device counts as online without any packet being sent.
    EXPECT_TRUE(channel.QueryOnline());
    EXPECT_TRUE(device.firmware->received().empty());

    // Here the mode is set before Attach, the reverse of open().
    channel.SetConnectionMode(ConnectionMode::Receiver);
    ASSERT_TRUE(channel.Attach(ConnectionMode::Receiver, device.path));
    const struct {
        Report answer;
        bool online;
    } cases[] = {
        {reply(0xAA, 0, {255}), true},
        {reply(0xAA, 0, {0}), false},
        {reply(0xAA, 254, {255}), false},
        {reply(0xAA, 255, {255}), false},
    };
    // The 0xAA query (checksum 0xAA) gives true only for a success status with first data byte
    // 255. A 0 byte, or status 254 or 255, gives false.
    for (const auto& c : cases) {
        device.firmware->script({c.answer});
        EXPECT_EQ(channel.QueryOnline(), c.online);
    }
    EXPECT_EQ(device.firmware->received().front(), report({0x04, 0xAA, 0x00, 0xAA}));
}

// WriteBulk keeps 56-byte chunks through the receiver, unlike ReadDeviceInfo's 24. Command 0x17
// sends 56 bytes at 0, then 4 at 0x38, with checksums 0x17 + 0x38 = 0x4F and 0x17 + 4 + 0x38 =
// 0x53.
TEST_F(ChannelTest, BulkWritesTakeFiftySixBytesEvenThroughTheReceiver) {
    open(ConnectionMode::Receiver);
    EXPECT_EQ(channel.WriteBulk(std::vector<uint8_t>(60)), kSuccess);
    const std::vector<Report> expected{report({0x04, 0x4F, 0x00, 0x17, 0x38, 0x00, 0x00}),
                                       report({0x04, 0x53, 0x00, 0x17, 0x04, 0x38, 0x00})};
    EXPECT_EQ(device.firmware->received(), expected);
}

TEST_F(ChannelTest, LightPageGoesToItsPageAddress) {
    open(ConnectionMode::Cable);
    const std::vector<uint8_t> colours{1, 2, 3};
    // Page 2 of 512 bytes starts at 2 × 512 = 1024 = 0x0400; checksum 0x0B + 3 + 0x04 + 1 + 2 + 3
    // = 0x18.
    EXPECT_EQ(channel.WriteLightPage(2, 512, colours), kSuccess);
    EXPECT_EQ(device.firmware->received(),
              std::vector<Report>{report({0x04, 0x18, 0x00, 0x0B, 0x03, 0x00, 0x04, 0x00, 1, 2, 3})});
}

TEST_F(ChannelTest, DataBeyondTheAddressSpaceIsRefusedUnsent) {
    open(ConnectionMode::Cable);
    // 0xFFF0 + 32 = 0x10010 does not fit the 16-bit address, and a 57-byte read is one more than a
    // packet's 56 data bytes; both are refused unsent.
    EXPECT_EQ(channel.WriteSettings(0xFFF0, std::vector<uint8_t>(32)), kNotDone);
    std::array<uint8_t, 57> tooLong{};
    EXPECT_EQ(channel.ReadStatus(0, tooLong), kNotDone);
    EXPECT_TRUE(device.firmware->received().empty());
}

TEST_F(ChannelTest, PacketsAndRepliesAreLoggedInHexadecimal) {
    open(ConnectionMode::Cable);
    log::Capture capture;
    EXPECT_EQ(channel.BeginSession(), kSuccess);
    // Each packet is logged as a header line, then two lines of 32 bytes in groups of four
    // separated by two spaces; the reply is logged the same way.
    const std::string zeros = "00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  "
                              "00 00 00 00  00 00 00 00  00 00 00 00";
    const std::vector<std::string> expected{
        "命令", "04 01 00 01  " + zeros, "00 00 00 00  " + zeros,
        "返回", "04 00 00 01  " + zeros, "00 00 00 00  " + zeros,
    };
    EXPECT_EQ(capture.lines(), expected);
}

}  // namespace
}  // namespace viremo::devices
