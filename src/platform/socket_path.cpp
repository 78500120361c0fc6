/*
 * Classifies what sits at a socket path with lstat, so a link is judged as itself and never
 * followed. The refusal text is built from that classification, and removal is limited to a socket
 * owned by the process's real user id.
 */
#include "platform/socket_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace viremo {
namespace {

const char* kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device node";
    if (S_ISSOCK(mode)) return "a socket";
    return "a file of unknown kind";
}

}  // namespace

SocketPathOccupant inspectSocketPath(const std::filesystem::path& path) {
    struct stat status {};
    // Any lstat failure, not only a missing path, reads as Free.
    if (::lstat(path.c_str(), &status) != 0) return {SocketPathUse::Free, {}};
    if (!S_ISSOCK(status.st_mode)) return {SocketPathUse::InTheWay, kindOf(status.st_mode)};
    // Ownership is compared against getuid(), the real user id.
    if (status.st_uid != ::getuid()) return {SocketPathUse::OtherUsersSocket, "a socket of another user"};
    return {SocketPathUse::OwnSocket, "a socket"};
}

bool removeStaleSocket(const std::filesystem::path& path) {
    // Checks the occupant anew and unlinks only this user's own socket; it does not itself test
    // whether anyone still answers on it.
    return inspectSocketPath(path).use == SocketPathUse::OwnSocket && ::unlink(path.c_str()) == 0;
}

std::string inTheWay(const std::filesystem::path& path, const SocketPathOccupant& occupant) {
    std::string text = path.string() + ": " + occupant.what + " is in the way";
    // Only the InTheWay kind gets the advice to remove it; another user's socket is merely named.
    if (occupant.use == SocketPathUse::InTheWay) text += "; remove it";
    return text;
}

}  // namespace viremo
