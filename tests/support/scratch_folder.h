#pragma once
// A fresh folder per test under the system's temporary folder, removed with
// the object. Its name is short (pid and a counter), so that a socket's path
// inside it fits.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace viremo::testing {

class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("viremo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `text` to the file `name` (folders on its way made) and
    // returns its path.
    std::filesystem::path put(std::string_view name, std::string_view text) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(writeFileAtomically(file, text)) << file;
        return file;
    }
    std::string text(std::string_view name) const { return readWholeFile(path_ / name).value_or("<absent>"); }
    bool exists(std::string_view name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace viremo::testing
