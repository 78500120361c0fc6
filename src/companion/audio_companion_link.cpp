/*
 * Keeps one socket connection to the audio companion alive from a background thread. The public
 * calls only change state shared under mutex_ (wanted_, connection_, outbox_, colour_) and poke
 * the eventfd, while Run does every write, read, reconnect and back-off. Connect marks the link
 * wanted, starts the thread and tries once itself, and TryConnect puts the greeting at the head of
 * a cleared outbox. Run loops: it flushes the outbox, waits on the eventfd and the socket, reads
 * frames with a reader tied to the current connection, and passes data frames to the receiver. A
 * send timeout, a closed socket or a broken frame closes the connection and schedules the next
 * attempt; Disconnect queues the goodbye, stops the thread, which flushes it, and clears the
 * state.
 */
#include "companion/audio_companion_link.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/log.h"
#include "platform/thread_name.h"

namespace viremo {

using companion::Command;

namespace {

// The whole outbox shares this time in one Flush, not each frame, because the deadline is fixed
// before the first send.
constexpr auto kSendTimeout = std::chrono::milliseconds(1500);
// At shutdown the goodbye gets this long in all.
constexpr auto kGoodbyeTimeout = std::chrono::milliseconds(500);

using SteadyClock = std::chrono::steady_clock;

}  // namespace

// If eventfd fails, wake_ stays -1; Wake then does nothing and poll ignores the fd, so the thread
// notices work only when its poll timeout passes.
AudioCompanionLink::AudioCompanionLink(AudioDataReceiver::Handlers handlers, std::filesystem::path socket)
    : socket_(std::move(socket)), receiver_(std::move(handlers)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

AudioCompanionLink::~AudioCompanionLink() {
    // This must come before the eventfd is closed, since the thread polls and reads wake_ until it
    // is joined.
    Disconnect();
    if (wake_ >= 0) ::close(wake_);
}

bool AudioCompanionLink::Connect() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = true;
    }
    // A thread joined by Disconnect is no longer joinable, so a later Connect starts a fresh one.
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    const bool connected = TryConnect();
    // TryConnect may have queued the greeting, and the wake makes the thread flush it without
    // sleeping out its poll.
    Wake();
    return connected;
}

// A companion found gets the greeting (and the style colour, once known)
// before anything else queued.
bool AudioCompanionLink::TryConnect() {
    // The whole attempt runs under the mutex, so the thread and a Connect caller cannot both
    // connect and overwrite each other's connection.
    std::lock_guard lock(mutex_);
    if (connection_) return true;
    // A TryConnect from the thread after Disconnect finds wanted_ false and does not reconnect.
    if (!wanted_) return false;
    connection_ = companion::connectTo(socket_);
    if (!connection_) return false;
    // Leftover frames are dropped so that the greeting is the first thing a new companion reads.
    outbox_.clear();
    // The program's process id is the argument of the Connect command.
    outbox_.push_back(companion::commandFrame(uint32_t(Command::Connect), ::getpid()));
    outbox_.push_back(companion::commandFrame(uint32_t(Command::Reset), 0));
    outbox_.push_back(companion::commandFrame(uint32_t(Command::Start), 0));
    if (colour_) {
        log::line("2222222222");
        outbox_.push_back(
            companion::dataFrame(uint32_t(companion::DataKind::StyleColour), companion::styleColourBlock(*colour_)));
    }
    // connected_ is atomic so that IsConnected can read it without the mutex.
    connected_ = true;
    return true;
}

void AudioCompanionLink::Disconnect() {
    {
        std::lock_guard lock(mutex_);
        wanted_ = false;
        if (connection_) {
            // The goodbye is queued only onto a live connection, past the kMaxQueuedFrames cap,
            // and Run flushes it after the stop within kGoodbyeTimeout.
            for (const Command command : {Command::Stop, Command::Release, Command::Quit})
                outbox_.push_back(companion::commandFrame(uint32_t(command), 0));
        }
    }
    if (thread_.joinable()) {
        // The stop is requested before the wake, so the thread sees it as soon as poll returns;
        // join then waits for the goodbye flush in Run's last line.
        thread_.request_stop();
        Wake();
        thread_.join();
    }
    // This is cleared after the join, when no other thread touches the state.
    std::lock_guard lock(mutex_);
    connection_.reset();
    outbox_.clear();
    connected_ = false;
}

bool AudioCompanionLink::SendCommand(Command command, int64_t argument) {
    return Queue(companion::commandFrame(uint32_t(command), argument));
}

bool AudioCompanionLink::SendStyleColour(companion::StyleColour colour) {
    // The colour is stored even when the Queue below is refused, so the next greeting still
    // carries it.
    SetGreetingColour(colour);
    log::line("2222222222");
    return Queue(companion::dataFrame(uint32_t(companion::DataKind::StyleColour), companion::styleColourBlock(colour)));
}

void AudioCompanionLink::SetGreetingColour(companion::StyleColour colour) {
    std::lock_guard lock(mutex_);
    colour_ = colour;
}

bool AudioCompanionLink::Queue(Frame frame) {
    {
        std::lock_guard lock(mutex_);
        // With no connection there is nothing to queue for, because a later connection rebuilds
        // its greeting; the cap bounds the frames held while the companion is slow.
        if (!connection_ || outbox_.size() >= kMaxQueuedFrames) return false;
        outbox_.push_back(std::move(frame));
    }
    Wake();
    return true;
}

void AudioCompanionLink::Wake() {
    const uint64_t one = 1;
    // Each write adds 1 to the eventfd counter, so several wakes before the thread reads collapse
    // into one read.
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) log::line("audio companion: the link's thread cannot be woken");
}

AudioCompanionLink::Connection AudioCompanionLink::Current() {
    std::lock_guard lock(mutex_);
    // The thread gets its own shared_ptr, so it can use the connection outside the lock even after
    // Close resets connection_.
    return connection_;
}

// Writes what is queued; false when the companion did not take a frame in
// time (the connection is then of no more use: a frame may be cut).
bool AudioCompanionLink::Flush(const Connection& connection, std::chrono::milliseconds timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        Frame frame;
        {
            std::lock_guard lock(mutex_);
            // Flushing stops when the connection was closed or replaced meanwhile, so frames for a
            // new companion are never written to the old socket.
            if (outbox_.empty() || connection_ != connection) return true;
            // A frame is popped before it is sent; one that fails is lost, and the caller then
            // closes that connection.
            frame = std::move(outbox_.front());
            outbox_.pop_front();
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        // Time already spent is clamped to zero: with 1500 ms given and 1600 ms spent, the next
        // frame gets 0 ms.
        if (!connection->Send(frame, std::max(left, std::chrono::milliseconds(0)))) return false;
    }
}

void AudioCompanionLink::Close(const Connection& connection) {
    std::lock_guard lock(mutex_);
    // Only the connection that failed is closed; one made meanwhile is left alone.
    if (connection_ != connection) return;
    connection_.reset();
    outbox_.clear();
    connected_ = false;
}

// Sleeps until the companion sends something, something is queued, the
// link is stopped or `wait` has passed.
void AudioCompanionLink::WaitForWork(const Connection& connection, std::chrono::milliseconds wait) {
    // Without a connection the second fd is -1, which poll skips, so only the eventfd or the
    // timeout ends the wait.
    pollfd waits[2] = {{wake_, POLLIN, 0}, {connection ? connection->fd() : -1, POLLIN, 0}};
    // EINTR counts as an early wake; other poll errors return without draining.
    if (::poll(waits, 2, int(wait.count())) < 0 && errno != EINTR) return;
    uint64_t count = 0;
    // The counter is drained so the next poll blocks again; EAGAIN only means it was already
    // empty.
    if (waits[0].revents != 0 && ::read(wake_, &count, sizeof count) < 0 && errno != EAGAIN)
        log::line("audio companion: the link's wake-up cannot be read");
}

void AudioCompanionLink::Run(std::stop_token stop) {
    nameThisThread("audio link");
    companion::FrameReader reader;
    Connection reading;  // the connection `reader` belongs to
    auto connectedAt = SteadyClock::now();
    auto retry = kFirstRetry;
    auto nextAttempt = SteadyClock::now();
    // The next attempt waits, longer after each failure; a connection that
    // lasted starts the waits over.
    const auto backOff = [&](SteadyClock::time_point now) {
        nextAttempt = now + retry;
        // The waits run 100, 200, 400, 800, 1600, 3200, then 5000 ms, because 6400 is capped at
        // kLongestRetry.
        retry = std::min(retry * 2, kLongestRetry);
    };
    const auto lose = [&](const Connection& connection, const char* why) {
        log::linef("audio companion: %s, link closed", why);
        Close(connection);
        const auto now = SteadyClock::now();
        // A connection that lasted longer than kLongestRetry restarts the waits at 100 ms; a quick
        // failure keeps the grown wait.
        if (now - connectedAt > kLongestRetry) retry = kFirstRetry;
        backOff(now);
    };
    while (!stop.stop_requested()) {
        Connection connection = Current();
        if (!connection) {
            const auto now = SteadyClock::now();
            if (now >= nextAttempt) {
                // continue goes straight to the connected branch, which flushes the greeting in
                // the same turn.
                if (TryConnect()) continue;
                backOff(now);
            }
            // The 1 ms added covers the truncation of duration_cast: 99.6 ms left would give a 99
            // ms wait that ends just before nextAttempt and a run of 0 ms waits.
            WaitForWork(nullptr, std::chrono::duration_cast<std::chrono::milliseconds>(nextAttempt - now) +
                                     std::chrono::milliseconds(1));
            continue;
        }
        // A new connection gets a fresh reader, since bytes half-read from the old socket belong
        // to no frame of the new one.
        if (connection != reading) {
            reader = companion::FrameReader();
            reading = connection;
            connectedAt = SteadyClock::now();
        }
        if (!Flush(connection, kSendTimeout)) {
            lose(connection, "the companion does not take what is sent");
            continue;
        }
        // The timeout only bounds one turn of the loop; queued frames and a stop request wake it
        // through the eventfd.
        WaitForWork(connection, kLongestRetry);
        if (connection->ReadAvailable(reader) == companion::SocketConnection::ReadResult::Closed) {
            lose(connection, "the companion went away");
            continue;
        }
        while (auto frame = reader.next()) {
            // Command frames from the companion are read and ignored; only data frames reach the
            // receiver.
            if (frame->type == companion::FrameType::Data) receiver_.OnData(frame->code, frame->body);
        }
        if (reader.broken()) lose(connection, "unreadable frame");
    }
    // After the stop, everything still queued, including Disconnect's goodbye, gets
    // kGoodbyeTimeout in all.
    if (const Connection connection = Current()) Flush(connection, kGoodbyeTimeout);
}

}  // namespace viremo
