#pragma once
// What the fuzz targets share: a scratch folder of the process on /dev/shm
// (the targets write files whole, as the program does, and memory-backed
// files keep them fast), pointed to by the data and settings variables so
// that nothing of the user's is touched, and the input as text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace viremo::fuzzing {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name)
        : root_(std::filesystem::path("/dev/shm") /
                ("viremo-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "config");
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // An empty folder `name` in the scratch folder, whatever an earlier
    // input left there.
    std::filesystem::path fresh(std::string_view name) const {
        const auto folder = root_ / name;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::filesystem::path operator/(std::string_view name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

inline std::string_view textOf(const uint8_t* bytes, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(bytes), size);
}

}  // namespace viremo::fuzzing
