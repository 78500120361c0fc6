#pragma once
// What tells that a file changed without reading it: its modification time,
// size and inode (a file written whole and renamed into place is a new
// inode). Nothing when the file is not there.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace viremo {

struct FileStamp {
    int64_t modifiedNs = 0;
    int64_t size = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& file);

}  // namespace viremo
