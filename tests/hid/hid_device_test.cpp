#include "hid/hid_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "descriptors.h"
#include "hid/emulated_bus.h"

namespace viremo::hid {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

// A device that takes no report until it is released, as a USB device whose
// endpoint stalls keeps a hidraw write in the kernel.
class StalledFirmware : public EmulatedInterface {
public:
    void connect(InputReportSender) override {}
    void disconnect() override {}
    void onOutputReport(std::span<const uint8_t> report) override {
        std::unique_lock lock(mutex_);
        taken_.emplace_back(report.begin(), report.end());
        released_.wait(lock, [this] { return released; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }
    std::vector<Bytes> taken() {
        std::lock_guard lock(mutex_);
        return taken_;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
    std::vector<Bytes> taken_;
};

class StalledWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0, 1, testing::kCompositeDescriptor, firmware}));
        ASSERT_TRUE(device.Open(commandPath, true, true, true, false));
    }
    // Before the device goes: its destructor waits for the write in progress.
    void TearDown() override { firmware->release(); }

    static Bytes report(uint8_t command) {
        Bytes bytes(64, 0);
        bytes[0] = 4;
        bytes[3] = command;
        return bytes;
    }

    EmulatedBus bus;
    std::shared_ptr<StalledFirmware> firmware = std::make_shared<StalledFirmware>();
    HidDevice device{bus};
    const std::string commandPath = "emu/hidraw0#vid_320f&pid_5078&mi_01&col04";
};

TEST_F(StalledWriteTest, AWriteEndsAtItsTimeOutAndOneNotYetStartedIsNeverWritten) {
    const Bytes first = report(0x11), second = report(0x22), third = report(0x33);
    size_t written = 9;
    const auto start = Clock::now();
    EXPECT_FALSE(device.Write(first.data(), first.size(), &written, 200));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 190ms);
    EXPECT_LT(waited, 1000ms);
    EXPECT_EQ(written, 0u);

    // Queued behind the stuck one, it times out too and is dropped.
    EXPECT_FALSE(device.Write(second.data(), second.size(), &written, 50));
    firmware->release();
    ASSERT_TRUE(device.Write(third.data(), third.size(), &written, 1000));
    EXPECT_EQ(written, 64u);
    EXPECT_EQ(firmware->taken(), (std::vector<Bytes>{first, third}));
}

TEST_F(StalledWriteTest, CloseWakesAWriteStuckInTheDeviceAtOnce) {
    std::atomic<bool> result = true;
    std::atomic<int64_t> returnedAt = 0;
    std::jthread writer([&] {
        const Bytes bytes = report(0x11);
        size_t written = 0;
        result = device.Write(bytes.data(), bytes.size(), &written, kInfinite);
        returnedAt = Clock::now().time_since_epoch().count();
    });
    std::this_thread::sleep_for(100ms);
    const auto closedAt = Clock::now();
    device.Close();
    EXPECT_LT(Clock::now() - closedAt, 100ms);
    writer.join();
    EXPECT_FALSE(result);
    EXPECT_LT(Clock::time_point(Clock::duration(returnedAt.load())) - closedAt, 500ms);

    // Opened again, the device writes as soon as it takes reports.
    firmware->release();
    ASSERT_TRUE(device.Open(commandPath, true, true, true, false));
    const Bytes bytes = report(0x22);
    size_t written = 0;
    EXPECT_TRUE(device.Write(bytes.data(), bytes.size(), &written, 1000));
}

// Firmware that says whether it may wait, and notes the thread each report
// was written on.
class ThreadNotingFirmware : public EmulatedInterface {
public:
    explicit ThreadNotingFirmware(bool atOnce) : atOnce_(atOnce) {}
    void connect(InputReportSender) override {}
    void disconnect() override {}
    void onOutputReport(std::span<const uint8_t>) override { writtenOn.push_back(std::this_thread::get_id()); }
    bool takesReportsAtOnce() const override { return atOnce_; }

    std::vector<std::thread::id> writtenOn;

private:
    bool atOnce_;
};

// Only a device that never keeps a write waiting is written on the caller's
// thread; any other goes through the writing thread, so that the caller's
// time-out and Close still end the wait.
TEST(HidDeviceWrite, RunsOnTheCallersThreadOnlyForDevicesThatNeverWait) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce);
        EmulatedBus bus;
        auto firmware = std::make_shared<ThreadNotingFirmware>(atOnce);
        ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0, 1, testing::kCompositeDescriptor, firmware}));
        HidDevice device{bus};
        ASSERT_TRUE(device.Open("emu/hidraw0#vid_320f&pid_5078&mi_01&col04", true, true, true, false));
        Bytes report(64, 0);
        report[0] = 4;
        size_t written = 0;
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(device.Write(report.data(), report.size(), &written, 1000));
        EXPECT_EQ(written, 64u);
        ASSERT_EQ(firmware->writtenOn.size(), 2u);
        EXPECT_EQ(firmware->writtenOn[0] == std::this_thread::get_id(), atOnce);
        EXPECT_EQ(firmware->writtenOn[1] == std::this_thread::get_id(), atOnce);
    }
}

// Firmware that answers each report with the report itself, byte 1 set to
// 1 for the command it refuses and 0 for the others, and notes the thread
// each report came on.
class AnsweringFirmware : public EmulatedInterface {
public:
    explicit AnsweringFirmware(uint8_t refused) : refused_(refused) {}
    void connect(InputReportSender send) override { send_ = std::move(send); }
    void disconnect() override { send_ = nullptr; }
    void onOutputReport(std::span<const uint8_t> report) override {
        taken.emplace_back(report.begin(), report.end());
        writtenOn.push_back(std::this_thread::get_id());
        Bytes answer = taken.back();
        answer[1] = answer[3] == refused_ ? 1 : 0;
        send_(answer);
    }

    std::vector<Bytes> taken;
    std::vector<std::thread::id> writtenOn;

private:
    uint8_t refused_;
    InputReportSender send_;
};

// A frame goes to the writing thread in one piece: each report is written
// and its answer judged before the next goes, and the first refused answer
// ends the frame with the reports after it never written.
TEST(HidDeviceWriteFrame, WritesEachReportAfterTheLastWasAnsweredAndStopsAtARefusal) {
    struct Case {
        uint8_t refused;
        size_t taken, accepted;
        IoStatus status;
    };
    for (const Case& c : {Case{0x7F, 4, 4, IoStatus::Done}, Case{0x33, 3, 2, IoStatus::Failed}}) {
        SCOPED_TRACE(int(c.refused));
        EmulatedBus bus;
        auto firmware = std::make_shared<AnsweringFirmware>(c.refused);
        ASSERT_TRUE(bus.plug({"emu/hidraw0", 0x320F, 0x5078, 0, 1, testing::kCompositeDescriptor, firmware}));
        HidDevice device{bus};
        ASSERT_TRUE(device.Open("emu/hidraw0#vid_320f&pid_5078&mi_01&col04", true, true, true, false));
        Bytes frame;
        std::vector<Bytes> reports;
        for (const uint8_t command : {0x11, 0x22, 0x33, 0x44}) {
            Bytes report(64, 0);
            report[0] = 4;
            report[3] = command;
            reports.push_back(report);
            frame.insert(frame.end(), report.begin(), report.end());
        }
        const auto goodAnswer = [](std::span<const uint8_t> answer) { return answer[1] == 0; };
        const FrameResult result = device.WriteFrame(frame, 64, 64, goodAnswer, 1000);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.accepted, c.accepted);
        EXPECT_EQ(firmware->taken, std::vector<Bytes>(reports.begin(), reports.begin() + c.taken));
        for (const std::thread::id thread : firmware->writtenOn) EXPECT_NE(thread, std::this_thread::get_id());
        if (c.status == IoStatus::Done) continue;
        EXPECT_EQ(result.stage, FrameResult::Stage::Answer);
        ASSERT_EQ(result.answer.size(), 64u);
        EXPECT_EQ(result.answer[3], c.refused);
    }
}

// A write stuck in the device ends the frame at the write's own time-out;
// the reports after it are never written.
TEST_F(StalledWriteTest, AFrameEndsAtTheTimeOutOfAStuckWrite) {
    const Bytes first = report(0x11), second = report(0x22);
    Bytes frame = first;
    frame.insert(frame.end(), second.begin(), second.end());
    const auto start = Clock::now();
    const FrameResult result = device.WriteFrame(frame, 64, 64, [](std::span<const uint8_t>) { return true; }, 200);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 190ms);
    EXPECT_LT(waited, 1000ms);
    EXPECT_EQ(result.status, IoStatus::TimedOut);
    EXPECT_EQ(result.stage, FrameResult::Stage::Write);
    EXPECT_EQ(result.accepted, 0u);

    firmware->release();
    const Bytes third = report(0x33);
    size_t written = 0;
    ASSERT_TRUE(device.Write(third.data(), third.size(), &written, 1000));
    EXPECT_EQ(firmware->taken(), (std::vector<Bytes>{first, third}));
}

// A backend whose enumeration cannot run, as when udev cannot be reached.
class UnreachableBackend : public Backend {
public:
    bool enumerate(std::vector<std::string>& paths) override {
        paths = {"stale"};
        return false;
    }
    std::unique_ptr<Connection> open(const std::string&, const OpenFlags&) override { return nullptr; }
    std::unique_ptr<ChangeMonitor> monitorChanges() override { return nullptr; }
};

TEST(HidDeviceEnumeration, AnEnumerationThatCannotRunFailsWithNoPaths) {
    UnreachableBackend backend;
    HidDevice probe(backend);
    EXPECT_FALSE(probe.EnumerateInterfaces());
    EXPECT_EQ(probe.NextInterfacePath(), std::nullopt);
}

}  // namespace
}  // namespace viremo::hid
