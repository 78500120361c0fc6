#include "hid/report_writer.h"

#include "platform/thread_name.h"

namespace viremo::hid {
namespace {

using Clock = std::chrono::steady_clock;

// How often a caller looks again at a read that has run past its time-out:
// the read ends by its own poll() time-out, rounded up to a millisecond.
constexpr std::chrono::milliseconds kOverdueReadRecheck{1};

}  // namespace

struct ReportWriter::Request {
    std::shared_ptr<Connection> connection;
    // The caller's bytes while it waits on its own thread; a copy of its own
    // once queued, as a caller that gives up no longer holds them.
    std::span<const uint8_t> reports;
    std::vector<uint8_t> ownReports;
    size_t reportLength = 0;
    size_t answerLength = 0;  // 0: reports without answers
    AnswerCheck accept;
    int timeoutMs = 0;

    // The rest under the writer's mutex.
    bool queued = false;     // on the writing thread: its caller watches the step deadlines
    bool abandoned = false;  // its caller gave up; no further report is written
    bool finished = false;
    bool reading = false;  // the step under way is a read, which ends by itself
    Clock::time_point stepDeadline;
    size_t transferred = 0;  // by the last write
    FrameResult result;

    void startStep(bool read) {
        reading = read;
        if (queued) stepDeadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    void fail(IoStatus status, FrameResult::Stage stage) {
        result.status = status;
        result.stage = stage;
    }
};

ReportWriter::~ReportWriter() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

uint64_t ReportWriter::cancelCount() const {
    std::lock_guard lock(mutex_);
    return cancels_;
}

void ReportWriter::cancel() {
    {
        std::lock_guard lock(mutex_);
        ++cancels_;
    }
    done_.notify_all();
}

IoStatus ReportWriter::write(std::shared_ptr<Connection> connection, uint64_t cancelCountAtStart,
                             std::span<const uint8_t> report, size_t& transferred, int timeoutMs) {
    transferred = 0;
    Request request;
    request.connection = std::move(connection);
    request.reports = report;
    request.reportLength = report.size();
    request.timeoutMs = timeoutMs;
    const FrameResult result = submit(request, cancelCountAtStart, transferred);
    return result.status;
}

FrameResult ReportWriter::writeFrame(std::shared_ptr<Connection> connection, uint64_t cancelCountAtStart,
                                     std::span<const uint8_t> reports, size_t reportLength, size_t answerLength,
                                     AnswerCheck accept, int timeoutMs) {
    Request request;
    request.connection = std::move(connection);
    request.reports = reports;
    request.reportLength = reportLength;
    request.answerLength = answerLength;
    request.accept = std::move(accept);
    request.timeoutMs = timeoutMs;
    size_t transferred = 0;
    return submit(request, cancelCountAtStart, transferred);
}

// Most writes run at once on the caller's thread, from the caller's own
// request; only a queued one is moved to the heap, shared with the writing
// thread, which may outlive the caller's wait.
FrameResult ReportWriter::submit(Request& local, uint64_t cancelCountAtStart, size_t& transferred) {
    std::unique_lock lock(mutex_);
    if (cancels_ != cancelCountAtStart || local.reportLength == 0) {
        FrameResult result;
        result.status = local.reportLength == 0 ? IoStatus::Failed : IoStatus::Cancelled;
        return result;
    }
    if (local.connection->writeReturnsAtOnce() && !writing_ && queue_.empty()) {
        perform(local, lock);
        if (local.result.status == IoStatus::Done) transferred = local.transferred;
        return std::move(local.result);
    }
    auto request = std::make_shared<Request>(std::move(local));
    request->ownReports.assign(request->reports.begin(), request->reports.end());
    request->reports = request->ownReports;
    request->queued = true;
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    request->startStep(false);  // the wait in the queue counts against the first write
    queue_.push_back(request);
    wake_.notify_one();
    FrameResult result = wait(*request, lock, cancelCountAtStart);
    if (result.status == IoStatus::Done) transferred = request->transferred;
    return result;
}

FrameResult ReportWriter::wait(Request& request, std::unique_lock<std::mutex>& lock, uint64_t cancelCountAtStart) {
    for (;;) {
        if (request.finished) return request.result;
        if (cancels_ != cancelCountAtStart) break;
        if (request.timeoutMs < 0) {
            done_.wait(lock);
            continue;
        }
        // The writing thread moves the deadline on with every step without
        // waking this thread; only a step that outlasts it is looked at.
        const Clock::time_point deadline = request.stepDeadline;
        if (done_.wait_until(lock, deadline) == std::cv_status::no_timeout) continue;
        if (request.finished || cancels_ != cancelCountAtStart || request.stepDeadline != deadline) continue;
        if (!request.reading) break;
        done_.wait_for(lock, kOverdueReadRecheck);
    }
    request.abandoned = true;
    FrameResult result = request.result;
    result.status = cancels_ != cancelCountAtStart ? IoStatus::Cancelled : IoStatus::TimedOut;
    result.stage = request.reading ? FrameResult::Stage::Read : FrameResult::Stage::Write;
    return result;
}

void ReportWriter::perform(Request& request, std::unique_lock<std::mutex>& lock) {
    writing_ = true;
    std::vector<uint8_t> answer(request.answerLength);
    for (size_t offset = 0; offset + request.reportLength <= request.reports.size() && !request.abandoned;
         offset += request.reportLength) {
        const auto report = request.reports.subspan(offset, request.reportLength);
        request.startStep(false);
        lock.unlock();
        size_t transferred = 0;
        const IoStatus written = request.connection->write(report, transferred, request.timeoutMs);
        lock.lock();
        request.transferred = transferred;
        if (written != IoStatus::Done) {
            request.fail(written, FrameResult::Stage::Write);
            break;
        }
        if (request.answerLength > 0) {
            request.startStep(true);
            lock.unlock();
            size_t count = 0;
            const IoStatus read = request.connection->read(answer, count, request.timeoutMs);
            const bool accepted = read == IoStatus::Done && request.accept(answer);
            lock.lock();
            if (read != IoStatus::Done) {
                request.fail(read, FrameResult::Stage::Read);
                break;
            }
            if (!accepted) {
                request.result.answer = answer;
                request.fail(IoStatus::Failed, FrameResult::Stage::Answer);
                break;
            }
        }
        ++request.result.accepted;
    }
    lock.unlock();
    request.connection.reset();  // a closed device's node is released here
    lock.lock();
    writing_ = false;
    request.reading = false;
    request.finished = true;
    done_.notify_all();
    if (!queue_.empty()) wake_.notify_one();  // queued meanwhile
}

void ReportWriter::run(std::stop_token stop) {
    nameThisThread("hid writer");
    std::unique_lock lock(mutex_);
    while (wake_.wait(lock, stop, [this] { return !writing_ && !queue_.empty(); })) {
        const auto request = queue_.front();
        queue_.pop_front();
        if (!request->abandoned) perform(*request, lock);
    }
}

}  // namespace viremo::hid
