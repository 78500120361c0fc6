#pragma once
// The companion's end of the link: listens on the companion socket, serves
// several programs at once, passes their commands and style colour to the
// handlers and sends sample and band blocks to the program that announced
// itself last with command 0. A program that goes away counts as one that
// sent command 2 (stop).
//
// Anyone who may write into the runtime folder may connect, so no
// connection can hold the others up: a connection must announce itself
// within kAnnounceDeadline, a frame begun must be complete within
// kFrameDeadline, and at most kMaxConnections are served at once (more are
// closed as they come).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "companion/companion_blocks.h"
#include "companion/companion_socket.h"
#include "platform/clock.h"

namespace viremo {

class AudioCompanionServer {
public:
    static constexpr size_t kMaxConnections = 8;
    static constexpr std::chrono::milliseconds kAnnounceDeadline{2000};
    static constexpr std::chrono::milliseconds kFrameDeadline{1000};

    struct Handlers {
        std::function<void(companion::Command, int64_t argument)> command;
        std::function<void(const companion::StyleColour&)> styleColour;
    };

    // Nothing when the socket cannot be bound or another companion answers;
    // `problem` then says why.
    static std::unique_ptr<AudioCompanionServer> Listen(const std::filesystem::path& socket, Handlers handlers,
                                                        std::string* problem = nullptr,
                                                        const Clock& clock = systemClock());

    // Serves programs until `stop` is requested; returns within 100 ms of it.
    void Serve(std::stop_token stop);

    // False when no program is there to take the block in time.
    bool SendSamples(const companion::SampleBlock& samples);
    bool SendBands(const companion::BandBlock& bands);

private:
    struct Client;

    AudioCompanionServer(std::unique_ptr<companion::SocketListener> listener, Handlers handlers, const Clock& clock)
        : listener_(std::move(listener)), handlers_(std::move(handlers)), clock_(clock) {}
    void AcceptAll(std::vector<Client>& clients);
    // False when the client is to be closed.
    bool ServeClient(Client& client);
    bool Overdue(const Client& client) const;
    void Drop(const Client& client);
    void OnFrame(const companion::Frame& frame, Client& client);
    bool SendBlock(companion::DataKind kind, std::span<const int32_t> words);

    std::unique_ptr<companion::SocketListener> listener_;
    Handlers handlers_;
    const Clock& clock_;
    std::mutex mutex_;
    std::shared_ptr<companion::SocketConnection> program_;
};

}  // namespace viremo
