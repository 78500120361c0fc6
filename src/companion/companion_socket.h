#pragma once
// The Unix stream sockets under the companion link: one connected socket,
// and the listening socket of the companion. Nothing here blocks: connecting
// either succeeds at once or fails (a companion whose backlog is full counts
// as not there for now), and waits are short and bounded so that the threads
// that use them stop promptly.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "companion/companion_frame.h"

namespace viremo::companion {

class SocketConnection {
public:
    explicit SocketConnection(int fd) : fd_(fd) {}
    ~SocketConnection();
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    int fd() const { return fd_; }

    // Writes the whole of `bytes` within `timeout`; false when it could not.
    // Safe from several threads: frames never interleave.
    bool Send(std::span<const uint8_t> bytes, std::chrono::milliseconds timeout);

    enum class ReadResult { Data, Idle, Closed };
    // Waits up to `wait` for bytes and feeds what came to `reader`.
    ReadResult Receive(FrameReader& reader, std::chrono::milliseconds wait);
    // Feeds what has arrived to `reader`, without waiting.
    ReadResult ReadAvailable(FrameReader& reader);

private:
    int fd_;
    std::mutex sending_;
};

// Connects without waiting; nothing when no one listens there (or not now).
std::unique_ptr<SocketConnection> connectTo(const std::filesystem::path& path);

class SocketListener {
public:
    struct Result {
        std::unique_ptr<SocketListener> listener;
        std::string problem;  // without a listener: why, naming the path
    };
    // Binds `path`, taking over a socket of this user that no one answers on
    // any more. Refused when the path is empty or too long, another process
    // listens there, anything other than such a socket lies there, or
    // binding fails.
    static Result Listen(const std::filesystem::path& path);
    ~SocketListener();
    SocketListener(const SocketListener&) = delete;
    SocketListener& operator=(const SocketListener&) = delete;

    int fd() const { return fd_; }

    // Waits up to `wait` for a connection.
    std::unique_ptr<SocketConnection> Accept(std::chrono::milliseconds wait);

private:
    SocketListener(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::filesystem::path path_;
};

}  // namespace viremo::companion
