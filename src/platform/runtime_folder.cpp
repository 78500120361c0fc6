/*
 * Picks the folder for the program's sockets: XDG_RUNTIME_DIR when it is set, else a per-user
 * folder that it makes below TMPDIR or /tmp. Each candidate must pass privacyProblem. Any failure
 * comes back as an empty path with a reason that ends by telling the user to set the variable.
 */
#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace viremo::folders {
namespace {

constexpr const char* kSetVariable = "; set XDG_RUNTIME_DIR to a folder of your own";

// Why `folder` is no private folder of this user; empty when it is one.
// `exclusive`: no one else may even look into it (a folder we made).
std::string privacyProblem(const std::filesystem::path& folder, bool exclusive) {
    struct stat status {};
    // lstat does not follow a symbolic link, so a link is reported as one instead of being judged
    // by its target.
    if (::lstat(folder.c_str(), &status) != 0) return folder.string() + ": " + std::strerror(errno);
    if (S_ISLNK(status.st_mode)) return folder.string() + " is a symbolic link";
    if (!S_ISDIR(status.st_mode)) return folder.string() + " is not a folder";
    if (status.st_uid != ::getuid()) return folder.string() + " belongs to another user";
    // Example: mode 0755 passes for XDG_RUNTIME_DIR, which only needs the write bits of group and
    // others clear, but is refused for the folder made here, which needs all of their bits clear.
    const mode_t others = exclusive ? 077 : 022;
    if ((status.st_mode & others) != 0) return folder.string() + " is open to other users";
    return {};
}

RuntimeFolder refused(std::string problem) { return {{}, std::move(problem) + kSetVariable}; }

}  // namespace

RuntimeFolder runtimeFolder() {
    // An empty variable counts as unset and falls through to the folder made here.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (*runtime != '/') return refused(std::string("XDG_RUNTIME_DIR (") + runtime + ") is not an absolute path");
        if (auto problem = privacyProblem(runtime, false); !problem.empty()) return refused(std::move(problem));
        return {runtime, {}};
    }
    const char* temporary = std::getenv("TMPDIR");
    // A relative TMPDIR is ignored in favour of /tmp.
    const std::filesystem::path base = temporary && *temporary == '/' ? temporary : "/tmp";
    const auto folder = base / ("viremo-" + std::to_string(::getuid()));
    // An existing folder is accepted here and judged by privacyProblem, which refuses one that
    // belongs to another user or is open to others.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return refused("XDG_RUNTIME_DIR is not set and " + folder.string() + " cannot be made: " + std::strerror(errno));
    if (auto problem = privacyProblem(folder, true); !problem.empty())
        return refused("XDG_RUNTIME_DIR is not set and " + problem);
    return {folder, {}};
}

}  // namespace viremo::folders
