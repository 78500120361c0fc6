#pragma once
// The firmware of one USB interface on the emulated bus. The output reports
// the host writes are kept in a log (the bytes exactly as written; the last
// kLoggedReports of them, as a running program streams light frames for
// hours); reports for
// the command collection go to the interface's command target, whose replies
// are sent back at once. Interfaces without a target (the boot keyboard or
// mouse) only log what they are sent.
//
// Tests reach the wire here: the packet log, faults to commit on the next
// command packets, and input reports or notifications to send to the host.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "emulator/command_packet.h"
#include "emulator/command_target.h"
#include "emulator/fault.h"
#include "hid/emulated_bus.h"

namespace viremo::emulator {

inline constexpr size_t kLoggedReports = 8192;

class InterfaceFirmware : public hid::EmulatedInterface {
public:
    // `notificationReportId`: the report id of the interface's consumer-control
    // collection, 0 when it has none.
    explicit InterfaceFirmware(std::shared_ptr<CommandTarget> target = nullptr,
                               uint8_t notificationReportId = 0);

    void connect(hid::InputReportSender send) override;
    void disconnect() override;
    void onOutputReport(std::span<const uint8_t> report) override;
    bool takesReportsAtOnce() const override { return true; }

    bool connected() const;
    bool hasCommandTarget() const { return target_ != nullptr; }
    // False when the interface is not plugged in.
    bool sendInputReport(std::span<const uint8_t> report);
    // A consumer-control report carrying a 16-bit event code, e.g. 0x0401
    // (asks the host to synchronise).
    bool sendNotification(uint16_t code);

    // The fault is committed on the next `times` command packets whose code
    // matches (kForever: until cleared), then dropped.
    void injectFault(const Fault& fault, int times = 1);
    void clearFaults();
    // A slow device: the replies to command packets with this code
    // (kAnyCommand: every one) come `delay` late; zero: at once again. The
    // host's writing thread waits, as it waits for a real device.
    void setReplyDelay(std::chrono::milliseconds delay, int command = kAnyCommand);

    // Oldest first.
    std::vector<Report> receivedReports() const;
    void clearLog();

private:
    struct PendingFault {
        Fault fault;
        int remaining = 1;
    };

    void keepInLog(std::span<const uint8_t> report);
    std::vector<Report> answer(std::span<const uint8_t> report);
    std::optional<Fault> takeFault(uint8_t commandCode);
    void delayReply(uint8_t commandCode) const;

    const std::shared_ptr<CommandTarget> target_;
    const uint8_t notificationReportId_;

    mutable std::mutex sendMutex_;  // held while sending, so disconnect waits for a send in flight
    hid::InputReportSender send_;

    mutable std::mutex stateMutex_;
    std::vector<Report> log_;  // a ring once full: its entries are reused
    size_t oldestLogged_ = 0;
    std::deque<PendingFault> faults_;
    std::chrono::milliseconds replyDelay_{0};
    int delayedCommand_ = kAnyCommand;
};

}  // namespace viremo::emulator
