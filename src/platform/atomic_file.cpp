/*
 * Replaces files through a uniquely named temporary beside the target. The temporary is written,
 * given the old mode, synced and closed before it is renamed over the target, and is unlinked on
 * any failure. Files that fail to parse are moved aside under a free numbered name, by hard link
 * and unlink or else by rename. Temporaries left by dead processes are recognised by the pid in
 * their name and removed from a folder and its direct subfolders.
 */
#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace viremo {
namespace {

// Created with mode 0666, so the umask applies as for any new file.
int createTemporary(const std::filesystem::path& file, std::string& name) {
    // Static and atomic, so threads of one process never build the same name.
    static std::atomic<unsigned> counter{0};
    // O_EXCL fails with EEXIST on a name already taken, and then the next counter value is tried.
    // Any other error returns -1 at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = file.string() + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view content) {
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure; otherwise the loop could spin forever.
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> replaceRefusal(const std::filesystem::path& file) {
    struct stat existing {};
    // lstat examines a symlink itself, not its target. A missing file is no refusal, because it
    // may be created.
    if (::lstat(file.c_str(), &existing) != 0) return std::nullopt;
    if (!S_ISREG(existing.st_mode)) return file.string() + ": not a regular file";
    if (::access(file.c_str(), W_OK) != 0) return file.string() + ": read-only";
    return std::nullopt;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view content) {
    if (replaceRefusal(file)) return false;
    struct stat existing {};
    const bool replacing = ::lstat(file.c_str(), &existing) == 0;

    std::string temporary;
    const int fd = createTemporary(file, temporary);
    if (fd < 0) return false;
    const bool complete = writeAll(fd, content) &&
                          (!replacing || ::fchmod(fd, existing.st_mode & 07777) == 0) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the target has not been touched, and the temporary is removed.
    if (!complete || !closed || std::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, size_t maxBytes) {
    CappedFile read = ReadFileCapped(file, maxBytes);
    if (!read.read()) return std::nullopt;
    return std::move(read.text);
}

std::optional<std::filesystem::path> keepAsBad(const std::filesystem::path& file) { return keepAside(file, ".bad"); }

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file, std::string_view ending) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // Number 1 gives "<name><ending>" and 2 gives "<name>.2<ending>", up to 999 tries.
    for (int number = 1; number < 1000; ++number) {
        const std::filesystem::path kept =
            file.string() + (number == 1 ? "" : "." + std::to_string(number)) + std::string(ending);
        // A hard link never replaces an older kept file, as a rename would.
        if (::link(file.c_str(), kept.c_str()) == 0) {
            ::unlink(file.c_str());
            return kept;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename onto a free name.
        std::error_code error;
        // The existence check and the rename are separate steps, unlike link, which refuses an
        // existing name by itself.
        if (std::filesystem::exists(kept, error)) continue;
        std::filesystem::rename(file, kept, error);
        if (error) return std::nullopt;
        return kept;
    }
    return std::nullopt;
}

namespace {

// The process id in a temporary's name, "<name>.tmp<pid>.<n>"; 0 when the
// name is not one of a temporary.
pid_t writerOf(const std::string& name) {
    // Example: "keys.json.tmp1234.7" has its counter dot before "7" and ".tmp" before "1234", so
    // it yields 1234. Names with more than nine digits in either part yield 0.
    const size_t counter = name.rfind('.');
    const size_t tmp = counter == std::string::npos ? std::string::npos : name.rfind(".tmp", counter);
    if (tmp == std::string::npos || counter == name.size() - 1) return 0;
    const std::string pid = name.substr(tmp + 4, counter - tmp - 4);
    const std::string number = name.substr(counter + 1);
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    return digits(pid) && digits(number) ? pid_t(std::stol(pid)) : 0;
}

// Alive, or of another user (kill then says EPERM): not ours to clean.
bool isRunning(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

void removeStaleIn(const std::filesystem::path& folder, std::vector<std::filesystem::path>& removed, bool descend) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        // Only one level down: the recursive call passes descend as false, and symlinked folders
        // are not followed.
        if (descend && entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            removeStaleIn(entry.path(), removed, false);
            continue;
        }
        const pid_t writer = writerOf(entry.path().filename().string());
        // Only regular, non-symlink temporaries whose writer is gone are unlinked.
        if (writer <= 0 || isRunning(writer) || !entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
        if (::unlink(entry.path().c_str()) == 0) removed.push_back(entry.path());
    }
}

}  // namespace

std::vector<std::filesystem::path> removeStaleTemporaries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed;
    removeStaleIn(folder, removed, true);
    return removed;
}

bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to, size_t maxBytes) {
    std::error_code error;
    // When both paths name the same file, nothing is read or written.
    if (std::filesystem::equivalent(from, to, error)) return !error;
    const auto content = readWholeFile(from, maxBytes);
    return content && writeFileAtomically(to, *content);
}

}  // namespace viremo
