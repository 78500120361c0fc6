#pragma once
// The writing thread of one HidDevice. A hidraw write to a USB device goes
// to the interrupt OUT endpoint, or as SET_REPORT to the control endpoint
// when there is none, and blocks in the kernel until the device takes the
// report or the kernel's own USB time-out of 5000 ms ends; neither poll()
// nor a signal cuts it short. So the write itself runs on this thread and
// the caller waits for it no longer than its own time-out, or until Close
// cancels the wait. A report whose write has not started when its caller
// gives up is never written; one already in the kernel ends there in its own
// time and only this thread waits for it (and the destructor, which joins
// this thread, for at most that kernel time-out).
//
// A light frame is handed over whole: this thread writes each report, reads
// its answer and judges it before the next report goes, and the caller
// waits once for the frame. A read ends by its own time-out, so only a write
// ever outlives a caller that gave up.
//
// A connection whose writes never wait (the emulated bus's firmware answers
// on the spot) is written on the caller's thread while no other write is
// queued or running, where a thread hand-off would cost more than the write
// itself. Writes of one HidDevice still never overlap.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "hid/backend.h"

namespace viremo::hid {

// Judges one answer of a frame on the writing thread: false ends the frame.
using AnswerCheck = std::function<bool(std::span<const uint8_t> answer)>;

// How a frame ended. `accepted` reports were written, answered and judged
// good. `status` is Done when all were; otherwise the next one failed at
// `stage`: its write, its read, or its answer (Failed, the answer then in
// `answer`).
struct FrameResult {
    enum class Stage { Write, Read, Answer };
    size_t accepted = 0;
    IoStatus status = IoStatus::Done;
    Stage stage = Stage::Write;
    std::vector<uint8_t> answer;
};

class ReportWriter {
public:
    ReportWriter() = default;
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Counts the cancels: a write carries the count it was started under and
    // returns Cancelled as soon as the count moves on.
    uint64_t cancelCount() const;
    // Wakes every waiting write, which then returns Cancelled.
    void cancel();

    // Writes `report` through `connection` on the writing thread and waits
    // up to timeoutMs (negative: no limit) for the result.
    IoStatus write(std::shared_ptr<Connection> connection, uint64_t cancelCountAtStart,
                   std::span<const uint8_t> report, size_t& transferred, int timeoutMs);

    // Writes `reports` (back to back, `reportLength` bytes each) one after
    // another, each followed by reading its answer of `answerLength` bytes
    // and judging it with `accept`, and waits for the whole frame. Each write
    // and each read waits up to timeoutMs (negative: no limit); a write that
    // outlasts it ends the frame as TimedOut.
    FrameResult writeFrame(std::shared_ptr<Connection> connection, uint64_t cancelCountAtStart,
                           std::span<const uint8_t> reports, size_t reportLength, size_t answerLength,
                           AnswerCheck accept, int timeoutMs);

private:
    struct Request;

    void run(std::stop_token stop);
    // Runs `request` on the calling thread; the lock is released meanwhile.
    void perform(Request& request, std::unique_lock<std::mutex>& lock);
    // Runs `request` here or on the writing thread and waits for its end,
    // a cancel or the time-out of a write; `transferred` gets the count of
    // the last write when all went.
    FrameResult submit(Request& request, uint64_t cancelCountAtStart, size_t& transferred);
    FrameResult wait(Request& request, std::unique_lock<std::mutex>& lock, uint64_t cancelCountAtStart);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;  // the thread: a request or a stop
    std::condition_variable done_;      // the callers: a result or a cancel
    std::deque<std::shared_ptr<Request>> queue_;
    uint64_t cancels_ = 0;
    bool writing_ = false;  // a write is running, on this thread or a caller's
    std::jthread thread_;  // started with the first write; last, so it stops first
};

}  // namespace viremo::hid
