/*
 * Builds the stamp from stat, which follows symlinks, with the modification time in nanoseconds; a
 * failed stat gives nothing.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace viremo {

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return FileStamp{int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec, int64_t(status.st_size),
                     status.st_ino};
}

}  // namespace viremo
