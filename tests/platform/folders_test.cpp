#include "platform/folders.h"

#include <sys/stat.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime_folder.h"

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
}

// Without XDG_RUNTIME_DIR the sockets go to a folder of our own below the
// temporary folder; one that another could have prepared is refused.
TEST(Folders, TheRuntimeFolderIsPrivateOrRefused) {
    const auto scratch = std::filesystem::temp_directory_path() / ("viremo-runtime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const Variable temporary("TMPDIR", scratch.c_str());
    const Variable runtime("XDG_RUNTIME_DIR", nullptr);
    const auto own = scratch / ("viremo-" + std::to_string(::getuid()));

    const folders::RuntimeFolder made = folders::runtimeFolder();
    EXPECT_EQ(made.path, own) << made.problem;
    struct stat status {};
    ASSERT_EQ(::lstat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    ::chmod(own.c_str(), 0755);
    EXPECT_TRUE(folders::runtimeFolder().path.empty());
    EXPECT_NE(folders::runtimeFolder().problem.find("open to other users"), std::string::npos);

    std::filesystem::remove(own);
    std::filesystem::create_directory(scratch / "elsewhere");
    std::filesystem::create_directory_symlink(scratch / "elsewhere", own);
    const folders::RuntimeFolder linked = folders::runtimeFolder();
    EXPECT_TRUE(linked.path.empty());
    EXPECT_NE(linked.problem.find(own.string() + " is a symbolic link"), std::string::npos) << linked.problem;

    const Variable set("XDG_RUNTIME_DIR", (scratch / "elsewhere").c_str());
    ::chmod((scratch / "elsewhere").c_str(), 0700);
    EXPECT_EQ(folders::runtimeFolder().path, scratch / "elsewhere");
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace viremo
