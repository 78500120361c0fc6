#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace viremo {
namespace {

// Sets or unsets a variable for one test and puts it back afterwards.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Variable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, RelativeXdgPathsAreIgnoredAndAMissingHomeComesFromThePasswordDatabase) {
    const auto scratch = std::filesystem::temp_directory_path() / ("viremo-folders-" + std::to_string(::getpid()));
    {
        const Variable home("HOME", scratch.c_str());
        const Variable data("XDG_DATA_HOME", "relative/data");
        const Variable config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(folders::homeProblem(), std::nullopt);
        EXPECT_EQ(folders::applicationData(), scratch / ".local/share/VIREMO VR-TKL");
        EXPECT_EQ(folders::settings(), scratch / ".config/VIREMO VR-TKL");
    }
    {
        // Nothing is created here: the folders would be the user's own.
        const Variable home("HOME", nullptr);
        const Variable data("XDG_DATA_HOME", nullptr);
        const struct passwd* entry = ::getpwuid(::getuid());
        ASSERT_NE(entry, nullptr);
        if (std::string(entry->pw_dir) == "/") EXPECT_NE(folders::homeProblem(), std::nullopt);
        else EXPECT_EQ(folders::homeProblem(), std::nullopt);
    }
    std::filesystem::remove_all(scratch);
}

// A program finds the data installed beside it first (an unpacked package
// inside the build tree too), a program of the build tree the source tree's
// even when a copy is installed in the configured prefix.
TEST(Folders, ResourcesBesideTheProgramThenTheBuildTreesThenTheInstalled) {
    const auto scratch = std::filesystem::temp_directory_path() / ("viremo-resources-" + std::to_string(::getpid()));
    const auto build = scratch / "build";
    const auto unpacked = build / "package/root/usr";
    const auto prefix = scratch / "prefix/share/viremo";
    for (const auto& data : {unpacked / "share/viremo/DefaultData", prefix / "DefaultData"})
        std::filesystem::create_directories(data);
    const folders::ResourcePlaces places{build, prefix, scratch / "source/resources"};
    const std::pair<std::filesystem::path, std::filesystem::path> cases[] = {
        {unpacked / "bin", unpacked / "share/viremo"},
        {build / "tools/viremoctl", places.source},
        {scratch / "build-other/tools", prefix},
        {"/opt/elsewhere/bin", prefix},
    };
    for (const auto& [program, found] : cases) EXPECT_EQ(folders::resourcesFor(program, places), found) << program;
    std::filesystem::remove_all(prefix);
    EXPECT_EQ(folders::resourcesFor("/opt/elsewhere/bin", places), places.source);
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace viremo
