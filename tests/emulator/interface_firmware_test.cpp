/*
 * Tests the emulated HID interface that hands a device firmware the output reports a host writes.
 * The firmware's replies go out through the connected sender, and every received report goes into
 * a log of bounded length. Faults injected into the interface change or hold back the replies.
 * Each test writes reports and compares what the testing::Sent sink collected with expected
 * frames.
 */
#include "emulator/interface_firmware.h"

#include <gtest/gtest.h>

#include "emulator/products.h"
#include "emulator/report_descriptors.h"
#include "wire.h"

namespace viremo::emulator {
namespace {

using testing::Bytes;
using testing::frame;
using testing::packet;

// The reply that packet(1) gets when no fault is pending; the tests use it to tell a normal answer
// from a faulted one.
const Bytes kBeginSessionAccepted = frame({4, 2, 0, 1, 0, 0, 0, 1});

class InterfaceFirmwareTest : public ::testing::Test {
protected:
    // Replies are collected only once the port is connected to the sink; see
    // NothingIsSentOnceDisconnected.
    void SetUp() override { port.connect(sent.sender()); }

    // Sends one output report and returns only the replies it produced, because take() empties the
    // sink each time.
    std::vector<Bytes> write(const Bytes& report) {
        port.onOutputReport(report);
        return sent.take();
    }

    std::shared_ptr<DeviceFirmware> keyboard = keyboardFirmware();
    InterfaceFirmware port{keyboard, kConsumerReportId};
    testing::Sent sent;
};

TEST_F(InterfaceFirmwareTest, LogsEveryReportExactlyAsWritten) {
    const Bytes ledReport{0x01, 0x02};
    EXPECT_EQ(write(packet(1)), std::vector<Bytes>{kBeginSessionAccepted});
    EXPECT_TRUE(write(ledReport).empty());
    EXPECT_EQ(port.receivedReports(), (std::vector<Bytes>{packet(1), ledReport}));
    port.clearLog();
    EXPECT_TRUE(port.receivedReports().empty());
}

// A program streaming light frames writes thousands of reports a second: the
// log keeps the latest, oldest first, and stops growing.
TEST_F(InterfaceFirmwareTest, TheLogKeepsOnlyTheLatestReports) {
    // The report number goes in two bytes, low byte first, so each report stays distinct up to
    // 65535.
    const auto numbered = [](size_t n) { return Bytes{0x01, uint8_t(n & 0xFF), uint8_t(n >> 8)}; };
    for (size_t n = 0; n < kLoggedReports + 3; ++n) port.onOutputReport(numbered(n));
    const std::vector<Bytes> log = port.receivedReports();
    ASSERT_EQ(log.size(), kLoggedReports);
    // Reports 0, 1 and 2 were dropped, so entry i holds report i + 3, and entry kLoggedReports - 4
    // holds report kLoggedReports - 1.
    EXPECT_EQ(log.front(), numbered(3));
    EXPECT_EQ(log[kLoggedReports - 4], numbered(kLoggedReports - 1));
    EXPECT_EQ(log.back(), numbered(kLoggedReports + 2));
    port.clearLog();
    port.onOutputReport(numbered(7));
    EXPECT_EQ(port.receivedReports(), std::vector<Bytes>{numbered(7)});
}

TEST_F(InterfaceFirmwareTest, FaultsOnTheNextPacket) {
    struct Case {
        const char* what;
        Fault fault;
        std::vector<Bytes> replies;
        bool sessionOpened;
    };
    const Case cases[] = {
        {"no reply", {FaultKind::NoReply}, {}, false},
        // 1 + 255 = 0x100 and 1 + 254 = 0xFF
        {"refused", {FaultKind::Status, kAnyCommand, 255}, {frame({4, 0x00, 0x01, 1, 0, 0, 0, 255})}, false},
        {"error", {FaultKind::Status, kAnyCommand, 254}, {frame({4, 0xFF, 0, 1, 0, 0, 0, 254})}, false},
        {"stale reply first",
         {FaultKind::StaleReply, kAnyCommand, 0, 5},
         {frame({4, 6, 0, 5, 0, 0, 0, 1}), kBeginSessionAccepted},
         true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh firmware, so a session opened in one case cannot show up as
        // sessionOpen in the next.
        keyboard = keyboardFirmware();
        InterfaceFirmware faulty{keyboard};
        faulty.connect(sent.sender());
        faulty.injectFault(c.fault);
        faulty.onOutputReport(packet(1));
        EXPECT_EQ(sent.take(), c.replies) << c.what;
        EXPECT_EQ(keyboard->sessionOpen(), c.sessionOpened) << c.what;
        faulty.onOutputReport(packet(1));
        EXPECT_EQ(sent.take(), std::vector<Bytes>{kBeginSessionAccepted}) << c.what << ": the fault is used up";
    }
}

TEST_F(InterfaceFirmwareTest, FaultWaitsForItsCommandAndRepeats) {
    // The fault waits for command 3 and hits its first two packets, so packet(1) and the third
    // packet(3, 34) are still answered.
    port.injectFault({FaultKind::NoReply, 3}, 2);
    EXPECT_EQ(write(packet(1)).size(), 1u);
    EXPECT_TRUE(write(packet(3, 34)).empty());
    EXPECT_TRUE(write(packet(3, 34)).empty());
    EXPECT_EQ(write(packet(3, 34)).size(), 1u);

    // With kForever the fault never runs out; only clearFaults() brings the replies back.
    port.injectFault({FaultKind::NoReply}, kForever);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(write(packet(1)).empty());
    port.clearFaults();
    EXPECT_EQ(write(packet(1)).size(), 1u);
}

TEST_F(InterfaceFirmwareTest, NotificationsCarryTheEventCode) {
    EXPECT_TRUE(port.sendNotification(0x0401));
    // The event code follows the first byte, low byte first: 0x0401 is sent as 0x01, 0x04.
    EXPECT_EQ(sent.take(), (std::vector<Bytes>{{3, 0x01, 0x04}}));

    InterfaceFirmware headsetPort{headsetFirmware(), kHeadsetConsumerReportId};
    headsetPort.connect(sent.sender());
    EXPECT_TRUE(headsetPort.sendNotification(0x1103));
    EXPECT_EQ(sent.take(), (std::vector<Bytes>{{1, 0x03, 0x11}}));

    // A default-built interface has no consumer-control collection, so it has nowhere to put a
    // notification and reports false.
    InterfaceFirmware bootKeyboard;
    bootKeyboard.connect(sent.sender());
    EXPECT_FALSE(bootKeyboard.sendNotification(0x0401)) << "no consumer-control collection";
}

TEST_F(InterfaceFirmwareTest, NothingIsSentOnceDisconnected) {
    // Once disconnected, the port sends neither notifications nor replies to output reports.
    port.disconnect();
    EXPECT_FALSE(port.connected());
    EXPECT_FALSE(port.sendNotification(0x0401));
    port.onOutputReport(packet(1));
    EXPECT_TRUE(sent.take().empty());
}

}  // namespace
}  // namespace viremo::emulator
