/*
 * Runs a single-threaded poll loop over the listener and up to kMaxConnections clients, each with
 * its own FrameReader and timestamps. SendSamples and SendBands may be called from another thread;
 * the only state the two sides share is program_, guarded by mutex_. A client is read when poll
 * flags it, its complete frames go to OnFrame, and it is dropped when it closes, sends an
 * unreadable frame or misses a deadline. The Connect command makes a client the program that
 * receives blocks, and dropping that client clears program_ and reports Stop to the command
 * handler.
 */
#include "companion/audio_companion_server.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/log.h"

namespace viremo {

using companion::Command;

namespace {

// This poll timeout bounds how late a stop request or an overdue client is noticed.
constexpr int kWaitMs = 50;
// A slow program holds up the caller of SendSamples or SendBands for at most this long per block.
constexpr auto kBlockSendTimeout = std::chrono::milliseconds(100);

}  // namespace

struct AudioCompanionServer::Client {
    std::shared_ptr<companion::SocketConnection> connection;
    companion::FrameReader reader;
    Clock::Monotonic connectedAt;
    // This is when the frame now partly read began to arrive.
    Clock::Monotonic frameBegunAt;
    bool announced = false;  // it sent command 0
};

std::unique_ptr<AudioCompanionServer> AudioCompanionServer::Listen(const std::filesystem::path& socket,
                                                                   Handlers handlers, std::string* problem,
                                                                   const Clock& clock) {
    auto result = companion::SocketListener::Listen(socket);
    if (!result.listener) {
        log::linef("audio companion: %s", result.problem.c_str());
        if (problem) *problem = result.problem;
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<AudioCompanionServer>(
        new AudioCompanionServer(std::move(result.listener), std::move(handlers), clock));
}

void AudioCompanionServer::Serve(std::stop_token stop) {
    std::vector<Client> clients;
    std::vector<pollfd> waits;
    while (!stop.stop_requested()) {
        // The waits are rebuilt on each pass: waits[0] is the listener and waits[i + 1] belongs to
        // clients[i].
        waits.assign(1, pollfd{listener_->fd(), POLLIN, 0});
        for (const Client& client : clients) waits.push_back({client.connection->fd(), POLLIN, 0});
        if (::poll(waits.data(), waits.size(), kWaitMs) < 0 && errno != EINTR) break;
        // Clients accepted here have no entry in waits yet, so below they count as not ready but
        // are still checked by Overdue.
        if (waits[0].revents != 0) AcceptAll(clients);
        for (size_t i = 0; i < clients.size();) {
            const bool ready = i + 1 < waits.size() && waits[i + 1].revents != 0;
            if ((ready && !ServeClient(clients[i])) || Overdue(clients[i])) {
                Drop(clients[i]);
                clients.erase(clients.begin() + std::ptrdiff_t(i));
                // The matching waits entry is erased too, so waits[i + 1] stays paired with
                // clients[i].
                if (i + 1 < waits.size()) waits.erase(waits.begin() + std::ptrdiff_t(i + 1));
                continue;
            }
            ++i;
        }
    }
    // On stop, every client is dropped so that an announced program still yields Stop.
    for (const Client& client : clients) Drop(client);
}

void AudioCompanionServer::AcceptAll(std::vector<Client>& clients) {
    // A 0 ms wait takes every pending connection and ends the loop when none is left.
    while (auto connection = listener_->Accept(std::chrono::milliseconds(0))) {
        if (clients.size() >= kMaxConnections) {
            log::line("audio companion: too many connections, one closed");
            // The surplus connection is not kept and goes out of scope here.
            continue;
        }
        const auto now = clock_.now();
        clients.push_back({std::move(connection), {}, now, now, false});
    }
}

bool AudioCompanionServer::ServeClient(Client& client) {
    // This is noted before reading, so that the frame timer below can tell a new frame from one
    // still arriving.
    const bool wasMidFrame = client.reader.midFrame();
    if (client.connection->ReadAvailable(client.reader) == companion::SocketConnection::ReadResult::Closed)
        return false;
    bool completed = false;
    while (auto frame = client.reader.next()) {
        OnFrame(*frame, client);
        completed = true;
    }
    if (client.reader.broken()) {
        log::line("audio companion: unreadable frame from the program, connection closed");
        return false;
    }
    // The timer restarts only for a frame that has just begun, after complete frames in this read
    // or from a position between frames; a frame arriving over several reads keeps its first
    // start, so kFrameDeadline counts from its first byte.
    if (client.reader.midFrame() && (completed || !wasMidFrame)) client.frameBegunAt = clock_.now();
    return true;
}

// A connection that never announces itself, or that stops in the middle of
// a frame, would hold a place for nothing.
bool AudioCompanionServer::Overdue(const Client& client) const {
    const auto now = clock_.now();
    if (!client.announced && now - client.connectedAt > kAnnounceDeadline) {
        log::line("audio companion: a connection did not announce itself in time, closed");
        return true;
    }
    if (client.reader.midFrame() && now - client.frameBegunAt > kFrameDeadline) {
        log::line("audio companion: a frame was not completed in time, connection closed");
        return true;
    }
    return false;
}

void AudioCompanionServer::Drop(const Client& client) {
    {
        std::lock_guard lock(mutex_);
        // Only the announced program's departure reports Stop; other clients leave silently.
        if (program_ != client.connection) return;
        program_.reset();
    }
    // The handler is called after the lock is released.
    if (handlers_.command) handlers_.command(Command::Stop, 0);
}

void AudioCompanionServer::OnFrame(const companion::Frame& frame, Client& client) {
    if (frame.type == companion::FrameType::Data) {
        // StyleColour is the only data kind a program may send; any other kind or a malformed
        // colour block is logged and dropped.
        const auto colour = frame.code == uint32_t(companion::DataKind::StyleColour)
                                ? companion::readStyleColourBlock(frame.body)
                                : std::nullopt;
        if (!colour) {
            companion::logDroppedBlock(frame.code, frame.body.size());
            return;
        }
        if (handlers_.styleColour) handlers_.styleColour(*colour);
        return;
    }
    const auto argument = companion::commandArgument(frame);
    // No argument means a malformed command frame; codes above kLastCommand are unknown.
    if (!argument || frame.code > companion::kLastCommand) {
        log::linef("audio companion: dropped command %u", frame.code);
        return;
    }
    const auto command = static_cast<Command>(frame.code);
    if (command == Command::Connect) {
        client.announced = true;
        std::lock_guard lock(mutex_);
        // A later Connect takes over program_; the earlier program stays connected but gets no
        // more blocks, and its later drop does not report Stop.
        program_ = client.connection;
    }
    if (handlers_.command) handlers_.command(command, *argument);
}

bool AudioCompanionServer::SendSamples(const companion::SampleBlock& samples) {
    return SendBlock(companion::DataKind::Samples, samples);
}

bool AudioCompanionServer::SendBands(const companion::BandBlock& bands) {
    return SendBlock(companion::DataKind::Bands, bands);
}

bool AudioCompanionServer::SendBlock(companion::DataKind kind, std::span<const int32_t> words) {
    std::shared_ptr<companion::SocketConnection> program;
    {
        std::lock_guard lock(mutex_);
        // The pointer is copied under the lock, so the send, up to 100 ms, runs without the mutex
        // and the connection stays alive even if Serve drops it meanwhile.
        program = program_;
    }
    return program && program->Send(companion::dataFrame(uint32_t(kind), companion::wordBlock(words)),
                                    kBlockSendTimeout);
}

}  // namespace viremo
