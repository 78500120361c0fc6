/*
 * Exercises the emulated HID bus through HidDevice, the class that also drives real devices. A
 * firmware object plugged on a node is listed as one path per top-level collection. Output reports
 * written to the command collection reach the firmware, and its input reports reach only the
 * reader of the collection they belong to. The fixture plugs an EchoFirmware on emu/hidraw0 with
 * the composite descriptor before each test, so each fixture test starts with four paths and one
 * connect. Other tests cover unplug and replug, a full input queue, endpoint pacing and
 * interrupting a change monitor.
 */
#include "hid/emulated_bus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "descriptors.h"
#include "hid/hid_device.h"

namespace viremo::hid {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// Answers every command report at once with the same bytes and the status
// byte 7 set to 1. It asks the bus questions from each of its calls: that
// would dead-lock if the bus held its lock while calling the firmware.
class EchoFirmware : public EmulatedInterface {
public:
    explicit EchoFirmware(EmulatedBus& bus) : bus_(bus) {}
    // Enumerating from inside connect makes plug dead-lock if it connects while holding the bus
    // lock; the sender stored here is the firmware's only way to send input reports.
    void connect(InputReportSender send) override {
        (void)bus_.enumeratePaths();
        send_ = std::move(send);
        ++connects;
    }
    // The isPlugged call checks the same for unplug, which must call disconnect without its lock
    // held.
    void disconnect() override {
        (void)bus_.isPlugged("emu/hidraw0");
        send_ = nullptr;
        ++disconnects;
    }
    // Example: the 64-byte command report with byte 3 = 0x11 comes back with byte 3 = 0x11 and
    // byte 7 = 1, while a 3-byte report such as {0x00, 0x12, 0x34} is echoed unchanged because the
    // size check skips it.
    void onOutputReport(std::span<const uint8_t> report) override {
        written.assign(report.begin(), report.end());
        // Recorded so a test can see that the node still counts as plugged while the firmware
        // handles a write.
        sawPlugged = bus_.isPlugged("emu/hidraw0");
        Bytes reply(report.begin(), report.end());
        if (reply.size() > 7) reply[7] = 1;
        // The reply is sent from within the write, so the bus must accept input reports while it
        // delivers an output report.
        send_(reply);
    }
    // Lets a test push an input report as if the device had sent it unasked.
    void send(const Bytes& report) { send_(report); }

    // Counted so tests can assert how many plugs and unplugs reached this object; a replug of the
    // same object raises connects to 2.
    std::atomic<int> connects = 0;
    std::atomic<int> disconnects = 0;
    // Stays empty until a report arrives, which the write-only unplug test relies on.
    Bytes written;
    bool sawPlugged = false;

private:
    EmulatedBus& bus_;
    InputReportSender send_;
};

class EmulatedBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyboard = std::make_shared<EchoFirmware>(bus);
        // Arguments in order: node, vendor id, product id, version, interface number, descriptor,
        // firmware, as the checks in the first test confirm.
        ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0x0102, 1, testing::kCompositeDescriptor, keyboard}));
    }

    // Report id 4 in byte 0 is the command collection's output id (id 3 is refused there), and the
    // length of 64 matches its output report length.
    static Bytes commandReport() {
        Bytes report(64, 0);
        report[0] = 4;
        report[3] = 0x11;
        return report;
    }

    EmulatedBus bus;
    std::shared_ptr<EchoFirmware> keyboard;
    // Paths are the node, '#', lowercase hex vendor and product ids, the interface number and the
    // collection number, both in two digits.
    const std::string consumerPath = "emu/hidraw0#vid_320f&pid_5078&mi_01&col03";
    const std::string commandPath = "emu/hidraw0#vid_320f&pid_5078&mi_01&col04";
};

TEST_F(EmulatedBusTest, ListsOneInterfacePerCollectionWithItsRecord) {
    EXPECT_EQ(keyboard->connects, 1);
    const std::vector<std::string> expected = {
        "emu/hidraw0#vid_320f&pid_5078&mi_01&col01", "emu/hidraw0#vid_320f&pid_5078&mi_01&col02",
        consumerPath, commandPath};
    HidDevice device(bus);
    ASSERT_TRUE(device.EnumerateInterfaces());
    // Paths come back in collection order, then nullopt once they run out.
    for (const auto& path : expected) EXPECT_EQ(device.NextInterfacePath(), path);
    EXPECT_EQ(device.NextInterfacePath(), std::nullopt);

    // The comments further down show the first two flags are read and write access.
    ASSERT_TRUE(device.Open(commandPath, true, true, true, false));
    EXPECT_EQ(device.VendorId(), 0x320F);
    EXPECT_EQ(device.ProductId(), 0x5078);
    EXPECT_EQ(device.VersionNumber(), 0x0102);
    EXPECT_EQ(device.UsagePage(), 0xFF1C);
    EXPECT_EQ(device.Usage(), 0x92);
    EXPECT_EQ(device.InputReportByteLength(), 64);
    EXPECT_EQ(device.OutputReportByteLength(), 64);
    EXPECT_EQ(device.InterfaceNumber(), 1u);
    // Matches the col04 suffix of the path that was opened.
    EXPECT_EQ(device.CollectionNumber(), 4u);
    EXPECT_EQ(device.InputReportBuffer().size(), 64u);
}

TEST_F(EmulatedBusTest, WriteReachesTheFirmwareAndTheReplyOnlyItsCollection) {
    HidDevice command(bus), consumer(bus);
    ASSERT_TRUE(command.Open(commandPath, true, true, true, false));
    ASSERT_TRUE(consumer.Open(consumerPath, true, false, true, false));

    const Bytes report = commandReport();
    size_t written = 0;
    ASSERT_TRUE(command.Write(report.data(), report.size(), &written, 1000));
    EXPECT_EQ(written, 64u);
    EXPECT_EQ(keyboard->written, report);
    // The write returns only after the firmware ran, so written and sawPlugged are already set
    // here.
    EXPECT_TRUE(keyboard->sawPlugged);

    Bytes reply(64);
    size_t read = 0;
    ASSERT_TRUE(command.Read(reply.data(), reply.size(), &read, 1000));
    EXPECT_EQ(read, 64u);
    EXPECT_EQ(reply[3], 0x11);
    EXPECT_EQ(reply[7], 1);
    // The consumer collection saw nothing of it.
    Bytes other(3);
    // A 50 ms time-out is enough to show that nothing waits for the consumer reader.
    EXPECT_FALSE(consumer.Read(other.data(), other.size(), &read, 50));

    // A consumer report (id 3) reaches only the consumer reader, at its
    // collection's length.
    keyboard->send({0x03, 0x01, 0x04});
    ASSERT_TRUE(consumer.Read(other.data(), other.size(), &read, 1000));
    EXPECT_EQ(other, (Bytes{0x03, 0x01, 0x04}));
    EXPECT_FALSE(command.Read(reply.data(), reply.size(), &read, 50));
    // A failed read sets the count to 0.
    EXPECT_EQ(read, 0u);
}

TEST_F(EmulatedBusTest, RefusesReportsThatDoNotFitTheCollection) {
    HidDevice command(bus), consumer(bus);
    ASSERT_TRUE(command.Open(commandPath, true, true, true, false));
    ASSERT_TRUE(consumer.Open(consumerPath, true, false, true, false));
    Bytes report = commandReport();
    // Starts at 7 so that the check below shows a refused write resets the count.
    size_t written = 7;
    EXPECT_FALSE(command.Write(report.data(), 63, &written, 100));  // shorter than the output report
    EXPECT_EQ(written, 0u);
    report[0] = 3;                                                   // not an output id of this collection
    EXPECT_FALSE(command.Write(report.data(), report.size(), &written, 100));
    EXPECT_FALSE(consumer.Write(report.data(), report.size(), &written, 100));  // opened without write
    Bytes small(10);
    // The buffer is 10 bytes, below the 64-byte input report of the collection.
    EXPECT_FALSE(command.Read(small.data(), small.size(), &written, 10));  // buffer below the input length
}

TEST_F(EmulatedBusTest, TimedOutReadFailsAfterItsTimeAndTheNextStartsClean) {
    HidDevice command(bus);
    ASSERT_TRUE(command.Open(commandPath, true, true, true, false));
    Bytes reply(64);
    // Starts at 99 so the check below shows the timed-out read reset it.
    size_t read = 99;
    const auto start = Clock::now();
    EXPECT_FALSE(command.Read(reply.data(), reply.size(), &read, 1000));
    const auto waited = Clock::now() - start;
    // The lower bound leaves 10 ms for clock rounding.
    EXPECT_GE(waited, 990ms);
    EXPECT_LT(waited, 2000ms);  // generous: the machine may be busy
    EXPECT_EQ(read, 0u);

    Bytes late = commandReport();
    late[3] = 0x22;
    // Sent after the time-out; the read below gets it whole, so the timed-out read left nothing
    // half-taken.
    keyboard->send(late);
    ASSERT_TRUE(command.Read(reply.data(), reply.size(), &read, 1000));
    EXPECT_EQ(reply, late);
}

TEST_F(EmulatedBusTest, CloseWakesABlockedReadAtOnce) {
    HidDevice command(bus);
    ASSERT_TRUE(command.Open(commandPath, true, true, true, false));
    std::atomic<bool> result = true;
    // Kept as a raw tick count so it fits an atomic; it is rebuilt into a time point below.
    std::atomic<int64_t> returnedAt = 0;
    std::jthread reader([&] {
        Bytes reply(64);
        size_t read = 0;
        result = command.Read(reply.data(), reply.size(), &read, kInfinite);
        returnedAt = Clock::now().time_since_epoch().count();
    });
    // Gives the reader time to block before Close.
    std::this_thread::sleep_for(100ms);
    const auto closedAt = Clock::now();
    command.Close();
    reader.join();
    EXPECT_FALSE(result);
    // Closing must end the endless read within 500 ms.
    EXPECT_LT(Clock::time_point(Clock::duration(returnedAt.load())) - closedAt, 500ms);
    EXPECT_FALSE(command.IsOpen());
}

TEST_F(EmulatedBusTest, UnplugFailsTransfersAndPlugAgainComesBack) {
    auto monitor = bus.monitorChanges();
    // With a zero wait it returns false at once, as nothing has changed yet.
    EXPECT_FALSE(monitor->waitForChange(0));

    HidDevice command(bus);
    ASSERT_TRUE(command.Open(commandPath, true, true, true, false));
    std::atomic<bool> result = true;
    std::jthread reader([&] {
        Bytes reply(64);
        size_t read = 0;
        result = command.Read(reply.data(), reply.size(), &read, kInfinite);
    });
    std::this_thread::sleep_for(50ms);
    // Ends the endless read on the other thread, calls the firmware's disconnect and signals the
    // monitor.
    bus.unplug("emu/hidraw0");
    reader.join();
    EXPECT_FALSE(result);
    EXPECT_EQ(keyboard->disconnects, 1);
    EXPECT_TRUE(monitor->waitForChange(1000));
    EXPECT_TRUE(bus.enumeratePaths().empty());

    const Bytes report = commandReport();
    size_t written = 0;
    // The old connection stays dead after unplug; a new Open on the same path fails with NotFound.
    EXPECT_FALSE(command.Write(report.data(), report.size(), &written, 100));
    HidDevice probe(bus);
    EXPECT_FALSE(probe.Open(commandPath, true, false, true, false));
    EXPECT_EQ(probe.LastOpenError(), OpenError::NotFound);

    ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0, 1, testing::kCompositeDescriptor, keyboard}));
    EXPECT_TRUE(monitor->waitForChange(1000));
    // The same firmware object is connected again, so the count reaches 2.
    EXPECT_EQ(keyboard->connects, 2);
    // Neither read nor write access, yet the open succeeds and the device counts as open.
    ASSERT_TRUE(probe.Open(commandPath, false, false, true, false));  // a presence query
    EXPECT_TRUE(probe.IsOpen());
}

// A connection opened for writing only is cut off by an unplug too: its
// report never reaches the firmware, nor the firmware plugged again.
TEST_F(EmulatedBusTest, AWriteOnlyConnectionFailsOnceUnplugged) {
    HidDevice command(bus);
    ASSERT_TRUE(command.Open(commandPath, false, true, true, false));
    bus.unplug("emu/hidraw0");
    ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0x0102, 1, testing::kCompositeDescriptor, keyboard}));
    const Bytes report = commandReport();
    size_t written = 0;
    EXPECT_FALSE(command.Write(report.data(), report.size(), &written, 100));
    // The report reached neither the unplugged firmware nor the replugged one.
    EXPECT_TRUE(keyboard->written.empty());
}

// The queue keeps the latest 64 reports; a short report that lands where a
// longer one lay is padded with zeros, not with the old bytes.
TEST_F(EmulatedBusTest, AFullQueueDropsTheOldestAndPadsEachReportAfresh) {
    HidDevice consumer(bus);
    ASSERT_TRUE(consumer.Open(consumerPath, true, false, true, false));
    // 64 reports fill the queue; the 65th, two bytes long, pushes out the report with n = 1.
    for (uint8_t n = 1; n <= 64; ++n) keyboard->send({0x03, n, 0x04});
    keyboard->send({0x03, 0xEE});
    Bytes event(3);
    size_t count = 0;
    for (uint8_t n = 2; n <= 64; ++n) {
        ASSERT_TRUE(consumer.Read(event.data(), event.size(), &count, 100));
        // So the reads give n = 2 through 64, then the short report.
        ASSERT_EQ(event, (Bytes{0x03, n, 0x04}));
    }
    ASSERT_TRUE(consumer.Read(event.data(), event.size(), &count, 100));
    EXPECT_EQ(event, (Bytes{0x03, 0xEE, 0x00}));
    // After 64 reads the queue is empty, so a 10 ms read fails.
    EXPECT_FALSE(consumer.Read(event.data(), event.size(), &count, 10));
}

TEST_F(EmulatedBusTest, RefusesATakenNodeAndABrokenDescriptor) {
    auto other = std::make_shared<EchoFirmware>(bus);
    // The node is taken, so a second plug fails even with another product id.
    EXPECT_FALSE(bus.plug({"emu/hidraw0", 0x320F, 0x221C, 0, 1, testing::kCompositeDescriptor, other}));
    EXPECT_FALSE(bus.plug({"emu/hidraw1", 0x320F, 0x221C, 0, 1, {0xA1, 0x01}, other}));
    // A refused plug never connects its firmware.
    EXPECT_EQ(other->connects, 0);
    // The first device is unharmed by both refusals.
    EXPECT_EQ(bus.enumeratePaths().size(), 4u);
}

TEST(EmulatedBus, ReportsWithoutIdsCarryIdZeroBothWays) {
    EmulatedBus bus;
    auto headset = std::make_shared<EchoFirmware>(bus);
    ASSERT_TRUE(bus.plug({"emu/hidraw1", 0x0C76, 0x1630, 0, 3, testing::kHeadsetDescriptor, headset}));
    // A single collection gives a path with no collection suffix, and collection number 0.
    const std::string path = "emu/hidraw1#vid_0c76&pid_1630&mi_03";
    ASSERT_EQ(bus.enumeratePaths(), std::vector<std::string>{path});

    HidDevice device(bus);
    ASSERT_TRUE(device.Open(path, true, true, true, false));
    EXPECT_EQ(device.InterfaceNumber(), 3u);
    EXPECT_EQ(device.CollectionNumber(), 0u);
    const Bytes report = {0x00, 0x12, 0x34};
    size_t count = 0;
    // The id-0 byte is written and reaches the firmware as part of the report.
    ASSERT_TRUE(device.Write(report.data(), report.size(), &count, 100));
    EXPECT_EQ(headset->written, report);

    bus.sendInputReport("emu/hidraw1", Bytes{0x00, 0x08});  // mute (CD) pressed
    Bytes input(2);
    // The first read takes the firmware's echo of the write; the second gets the report sent from
    // the bus.
    ASSERT_TRUE(device.Read(input.data(), input.size(), &count, 100));
    ASSERT_TRUE(device.Read(input.data(), input.size(), &count, 100));
    EXPECT_EQ(input, (Bytes{0x00, 0x08}));
    ASSERT_TRUE(device.UnpackInputReport(input.data(), input.size()));
    // The bit set in 0x08 maps to usage 0xCD through the headset descriptor.
    EXPECT_EQ(device.InputUsageData().at(0).usagesOn.at(0), 0xCD);
}

// Paced, each answer still comes after its own request, and a burst of
// reports from the device reaches the host whole and in order, each waiting
// for its turn on the IN endpoint.
TEST(EmulatedBus, PacedExchangesAndBurstsArriveWholeAndInOrder) {
    // Endpoint pacing spaces out transfers, as the test's comment says.
    EmulatedBus bus(Pacing::Endpoint);
    auto keyboard = std::make_shared<EchoFirmware>(bus);
    ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0x0102, 1, testing::kCompositeDescriptor, keyboard}));
    HidDevice command(bus), consumer(bus);
    ASSERT_TRUE(command.Open("emu/hidraw0#vid_320f&pid_5078&mi_01&col04", true, true, true, false));
    ASSERT_TRUE(consumer.Open("emu/hidraw0#vid_320f&pid_5078&mi_01&col03", true, false, true, false));

    Bytes report(64, 0), reply(64);
    report[0] = 4;
    size_t count = 0;
    for (uint8_t code = 1; code <= 10; ++code) {
        report[3] = code;
        ASSERT_TRUE(command.Write(report.data(), report.size(), &count, 1000));
        ASSERT_TRUE(command.Read(reply.data(), reply.size(), &count, 1000));
        // Each reply carries the code of its own request, so the replies neither reorder nor
        // merge.
        EXPECT_EQ(reply[3], code);
    }
    for (uint8_t n = 1; n <= 3; ++n) keyboard->send({0x03, n, 0x04});
    Bytes event(3);
    for (uint8_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(consumer.Read(event.data(), event.size(), &count, 1000));
        EXPECT_EQ(event, (Bytes{0x03, n, 0x04}));
    }
    // Only three reports were sent, so a fourth read times out.
    EXPECT_FALSE(consumer.Read(event.data(), event.size(), &count, 20));
}

// A waiter for changes is woken without one, so that it needs no time-out to
// see a stop request; an interrupt that comes first ends the next wait.
TEST(EmulatedBus, InterruptEndsAWaitForChangesWithoutAChange) {
    EmulatedBus bus;
    auto monitor = bus.monitorChanges();
    monitor->interrupt();
    // A wait of -1 has no limit here, so only the earlier interrupt can end it.
    EXPECT_FALSE(monitor->waitForChange(-1));
    // This interrupt comes 20 ms later, while the second wait is already blocked.
    std::jthread interrupter([&] {
        std::this_thread::sleep_for(20ms);
        monitor->interrupt();
    });
    EXPECT_FALSE(monitor->waitForChange(-1));
}

}  // namespace
}  // namespace viremo::hid
