#pragma once
// What lies where a program's socket is to be bound. Only a socket of this
// user that no one answers on any more (left by a process that died) is ever
// removed; anything else (another user's socket, a file, a folder, a link)
// is left alone and named in the refusal.
#include <filesystem>
#include <string>

namespace viremo {

enum class SocketPathUse {
    Free,              // nothing there
    OwnSocket,         // a socket of this user: alive, or stale when nobody answers
    OtherUsersSocket,  // a socket of another user
    InTheWay,          // anything else
};

struct SocketPathOccupant {
    SocketPathUse use = SocketPathUse::Free;
    std::string what;  // "a regular file", "a folder", ...
};

SocketPathOccupant inspectSocketPath(const std::filesystem::path& path);

// Removes the socket at `path` when it is still one of this user's; false
// when something else lies there or it cannot be removed.
bool removeStaleSocket(const std::filesystem::path& path);

// "<path>: a folder is in the way; remove it", "<path>: a socket of another
// user is in the way".
std::string inTheWay(const std::filesystem::path& path, const SocketPathOccupant& occupant);

}  // namespace viremo
