#pragma once
// Scratch folders for the profile tests, their JSON documents read back,
// and file handles used up.
#include <ostream>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

#include "platform/json_file.h"
#include "support/scratch_folder.h"

// Documents print as their JSON text when an expectation fails.
namespace Json {
inline void PrintTo(const Value& value, std::ostream* out) { *out << viremo::json::styledText(value); }
}  // namespace Json

namespace viremo::testing {

// A scratch folder whose JSON documents the tests read back.
class JsonFolder : public ScratchFolder {
public:
    Json::Value read(std::string_view name) const { return json::readFile(path() / name); }
};

inline Json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Json::Value());
}

// Every file handle of the process in use while it lives (a soft limit
// lowered and filled up), as when the program runs out of them: no file can
// be opened, for a reason that is no file's content.
class FileHandlesUsedUp {
public:
    FileHandlesUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    }
    ~FileHandlesUsedUp() {
        for (int fd : taken_) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    FileHandlesUsedUp(const FileHandlesUsedUp&) = delete;
    FileHandlesUsedUp& operator=(const FileHandlesUsedUp&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

}  // namespace viremo::testing
