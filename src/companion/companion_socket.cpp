/*
 * Wraps Unix stream sockets for the companion link. connectTo and SocketListener::Listen turn a
 * path into an address through addressOf. Listen first inspects what occupies the path, and takes
 * over an own stale socket only when a trial connection is refused. SocketConnection serialises
 * Send through a mutex and loops over partial non-blocking writes until a deadline. Receive and
 * ReadAvailable each push at most one 8 KiB chunk into a FrameReader. The listener's destructor
 * removes its socket file.
 */
#include "companion/companion_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/socket_path.h"

namespace viremo::companion {

namespace {

using Clock = std::chrono::steady_clock;

std::optional<sockaddr_un> addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = path.native();
    // The copy includes the null terminator, so the name must be at least one byte shorter than
    // sun_path.
    if (name.empty() || name.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return address;
}

// True when the socket became ready for `events` within `wait`.
bool waitFor(int fd, short events, std::chrono::milliseconds wait) {
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
    } while (ready < 0 && errno == EINTR);
    // Both a timeout (0) and an error (-1) count as not ready.
    return ready > 0;
}

// A connected non-blocking socket, or -1 with errno from connect(): a Unix
// socket connects at once or fails at once (EAGAIN while the listener's
// backlog is full, ECONNREFUSED when no one listens).
int connectedSocket(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // errno is saved across close() so that Listen's EAGAIN check sees connect's error.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

SocketConnection::~SocketConnection() { ::close(fd_); }

bool SocketConnection::Send(std::span<const uint8_t> bytes, std::chrono::milliseconds timeout) {
    std::lock_guard lock(sending_);
    const auto deadline = Clock::now() + timeout;
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of SIGPIPE, and
        // MSG_DONTWAIT keeps each call from blocking.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // The time left is recomputed after each stall, so the timeout covers the whole message:
        // with 100 ms and 60 ms already spent, the next poll gets about 40 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !waitFor(fd_, POLLOUT, left)) return false;
    }
    return true;
}

SocketConnection::ReadResult SocketConnection::Receive(FrameReader& reader, std::chrono::milliseconds wait) {
    if (!waitFor(fd_, POLLIN, wait)) return ReadResult::Idle;
    return ReadAvailable(reader);
}

SocketConnection::ReadResult SocketConnection::ReadAvailable(FrameReader& reader) {
    std::array<uint8_t, 8192> chunk;
    ssize_t n;
    do {
        n = ::recv(fd_, chunk.data(), chunk.size(), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::Idle;
    // A zero-byte read is the peer's orderly shutdown, and any other error also ends the
    // connection.
    if (n <= 0) return ReadResult::Closed;
    reader.feed(std::span(chunk.data(), size_t(n)));
    return ReadResult::Data;
}

std::unique_ptr<SocketConnection> connectTo(const std::filesystem::path& path) {
    const auto address = addressOf(path);
    if (!address) return nullptr;
    const int fd = connectedSocket(*address);
    return fd < 0 ? nullptr : std::make_unique<SocketConnection>(fd);
}

SocketListener::Result SocketListener::Listen(const std::filesystem::path& path) {
    const auto address = addressOf(path);
    if (!address) return {nullptr, "no usable socket path (" + path.string() + ")"};
    const SocketPathOccupant occupant = inspectSocketPath(path);
    if (occupant.use == SocketPathUse::OwnSocket) {
        // A trial connection tells a live companion from a leftover file. Success or a full
        // backlog means someone listens; a refusal lets the file be removed and rebound.
        const int other = connectedSocket(*address);
        // A full backlog is a companion alive but busy.
        if (other >= 0 || errno == EAGAIN) {
            if (other >= 0) ::close(other);
            return {nullptr, path.string() + ": another companion is running there"};
        }
        removeStaleSocket(path);
    } else if (occupant.use != SocketPathUse::Free) {
        return {nullptr, inTheWay(path, occupant)};
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return {nullptr, std::string("no socket: ") + std::strerror(errno)};
    // The backlog of 16 bounds the pending connections before a connecting peer gets EAGAIN.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 16) != 0) {
        const std::string problem = path.string() + ": " + std::strerror(errno);
        ::close(fd);
        return {nullptr, problem};
    }
    return {std::unique_ptr<SocketListener>(new SocketListener(fd, path)), {}};
}

SocketListener::~SocketListener() {
    ::close(fd_);
    removeStaleSocket(path_);
}

std::unique_ptr<SocketConnection> SocketListener::Accept(std::chrono::milliseconds wait) {
    if (!waitFor(fd_, POLLIN, wait)) return nullptr;
    const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return fd < 0 ? nullptr : std::make_unique<SocketConnection>(fd);
}

}  // namespace viremo::companion
