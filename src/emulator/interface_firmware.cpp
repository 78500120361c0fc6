/*
 * Runs one emulated USB interface. Every output report from the host is logged in a bounded ring.
 * When there is a command target, the report then passes through an optional delay and any
 * injected fault to that target, and each reply goes back through the sender installed by connect.
 * sendMutex_ guards only the sender, so disconnect waits for a send in flight; stateMutex_ guards
 * the log, the faults and the delay settings. The target's answer and the delay's sleep run with
 * neither mutex held.
 */
#include "emulator/interface_firmware.h"

#include <array>
#include <thread>

namespace viremo::emulator {

InterfaceFirmware::InterfaceFirmware(std::shared_ptr<CommandTarget> target, uint8_t notificationReportId)
    : target_(std::move(target)), notificationReportId_(notificationReportId) {}

void InterfaceFirmware::connect(hid::InputReportSender send) {
    std::lock_guard lock(sendMutex_);
    send_ = std::move(send);
}

void InterfaceFirmware::disconnect() {
    std::lock_guard lock(sendMutex_);
    send_ = nullptr;
}

bool InterfaceFirmware::connected() const {
    std::lock_guard lock(sendMutex_);
    return bool(send_);
}

void InterfaceFirmware::onOutputReport(std::span<const uint8_t> report) {
    // Logged before answering, so the log holds the packet even when a fault drops the reply or
    // there is no target.
    keepInLog(report);
    for (const auto& reply : answer(report)) sendInputReport(reply);
}

void InterfaceFirmware::keepInLog(std::span<const uint8_t> report) {
    std::lock_guard lock(stateMutex_);
    // The log grows until it holds kLoggedReports entries; after that oldestLogged_ is the slot to
    // overwrite next, and then it advances. E.g. with 8192 entries and oldestLogged_ 8191, the
    // report goes to slot 8191 and the index wraps to 0.
    if (log_.size() < kLoggedReports) {
        log_.emplace_back(report.begin(), report.end());
        return;
    }
    log_[oldestLogged_].assign(report.begin(), report.end());
    oldestLogged_ = (oldestLogged_ + 1) % kLoggedReports;
}

std::vector<Report> InterfaceFirmware::answer(std::span<const uint8_t> report) {
    // Without a target the report is only logged.
    if (!target_) return {};
    const auto command = commandOf(report);
    // The delay comes before the fault is taken, so even a NoReply fault waits first. Reports that
    // decode to no command are neither delayed nor faulted and go straight to the target.
    if (command) delayReply(command->code);
    const auto fault = command ? takeFault(command->code) : std::nullopt;
    if (!fault) return target_->answer(report);

    switch (fault->kind) {
    case FaultKind::NoReply:
        return {};
    case FaultKind::Status:
        // The target never sees this packet, so its memory and counters stay as they were.
        return {buildReply(*command, fault->status)};
    case FaultKind::StaleReply: {
        auto replies = target_->answer(report);
        // The target still answers, but a reply to fault->staleCommand is sent ahead of its
        // replies.
        replies.insert(replies.begin(), buildBareReply(fault->staleCommand, kStatusAccepted));
        return replies;
    }
    }
    return {};
}

void InterfaceFirmware::setReplyDelay(std::chrono::milliseconds delay, int command) {
    std::lock_guard lock(stateMutex_);
    replyDelay_ = delay;
    delayedCommand_ = command;
}

void InterfaceFirmware::delayReply(uint8_t commandCode) const {
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard lock(stateMutex_);
        // A specific code limits the delay to that code; other codes are answered at once.
        if (delayedCommand_ == kAnyCommand || delayedCommand_ == commandCode) delay = replyDelay_;
    }
    // The sleep is outside the lock, so setReplyDelay and the log stay usable meanwhile.
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
}

std::optional<Fault> InterfaceFirmware::takeFault(uint8_t commandCode) {
    std::lock_guard lock(stateMutex_);
    for (auto pending = faults_.begin(); pending != faults_.end(); ++pending) {
        // Faults are matched in the order they were injected; the first one whose code matches, or
        // that is kAnyCommand, is used.
        if (pending->fault.command != kAnyCommand && pending->fault.command != commandCode) continue;
        const Fault fault = pending->fault;
        // kForever entries are never counted down; others are erased when their count reaches
        // zero, and the return right after keeps the erased iterator unused.
        if (pending->remaining != kForever && --pending->remaining == 0) faults_.erase(pending);
        return fault;
    }
    return std::nullopt;
}

bool InterfaceFirmware::sendInputReport(std::span<const uint8_t> report) {
    std::lock_guard lock(sendMutex_);
    if (!send_) return false;
    // The sender runs with sendMutex_ held, so it must not call connect or disconnect.
    send_(report);
    return true;
}

bool InterfaceFirmware::sendNotification(uint16_t code) {
    // An interface without a consumer-control collection cannot notify.
    if (notificationReportId_ == 0) return false;
    // The report id, then the code low byte first: 0x0401 gives id, 0x01, 0x04.
    const std::array<uint8_t, 3> report{notificationReportId_, uint8_t(code & 0xFF), uint8_t(code >> 8)};
    return sendInputReport(report);
}

void InterfaceFirmware::injectFault(const Fault& fault, int times) {
    // Zero times adds nothing.
    if (times == 0) return;
    std::lock_guard lock(stateMutex_);
    faults_.push_back({fault, times});
}

void InterfaceFirmware::clearFaults() {
    std::lock_guard lock(stateMutex_);
    faults_.clear();
}

std::vector<Report> InterfaceFirmware::receivedReports() const {
    std::lock_guard lock(stateMutex_);
    // Once the ring has wrapped, the entries from oldestLogged_ to the end are older than those
    // before it, so the two halves are joined in that order; before wrapping oldestLogged_ is 0
    // and the log is copied as it is.
    std::vector<Report> reports(log_.begin() + std::ptrdiff_t(oldestLogged_), log_.end());
    reports.insert(reports.end(), log_.begin(), log_.begin() + std::ptrdiff_t(oldestLogged_));
    return reports;
}

void InterfaceFirmware::clearLog() {
    std::lock_guard lock(stateMutex_);
    log_.clear();
    // Resetting the index lets keepInLog grow the log again from empty.
    oldestLogged_ = 0;
}

}  // namespace viremo::emulator
