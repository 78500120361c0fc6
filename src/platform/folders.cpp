/*
 * Resolves the folders the program uses from environment variables, the password database and the
 * location of the running executable. Data and settings paths go through xdgFolder, which prefers
 * an absolute XDG variable, falls back below the home and throws when there is no home.
 * homeProblem runs the same lookups so that reason can be reported before any folder is asked for.
 * The folder getters create their folder on each call. Resources come from a mutex-guarded
 * override when one is set, else from resourcesFor with the places fixed at build time.
 */
#include "platform/folders.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/atomic_file.h"

#ifndef VIREMO_RESOURCES_DIR
// Empty when the build does not define it; resourcesFor never finds data in an empty place.
#define VIREMO_RESOURCES_DIR ""
#endif
#ifndef VIREMO_INSTALLED_RESOURCES_DIR
#define VIREMO_INSTALLED_RESOURCES_DIR ""
#endif
#ifndef VIREMO_BUILD_DIR
#define VIREMO_BUILD_DIR ""
#endif

namespace viremo::folders {
namespace {

std::mutex overrideMutex;
// Empty means no override; setResourcesOverride with an empty path switches it off again.
std::filesystem::path resourcesOverride;

// An absolute path, or empty: relative XDG paths and homes are ignored.
std::filesystem::path absoluteOrEmpty(const char* value) {
    return value && *value == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path passwordHome() {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A failed lookup, a too small buffer or no entry for this uid gives an empty home, as does a
    // relative pw_dir.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return absoluteOrEmpty(found->pw_dir);
}

// $HOME, else the home of the password database. A root folder ("/") as home
// would put the data in a folder shared by every user: refused like none.
std::filesystem::path home() {
    std::filesystem::path folder = absoluteOrEmpty(std::getenv("HOME"));
    if (folder.empty()) folder = passwordHome();
    // Normalizing first means that, for example, "/usr/.." is refused as well as "/".
    return folder.lexically_normal() == "/" ? std::filesystem::path() : folder;
}

std::filesystem::path xdgFolder(const char* variable, const char* fallbackBelowHome) {
    if (auto folder = absoluteOrEmpty(std::getenv(variable)); !folder.empty()) return folder;
    const auto base = home();
    // The message names the variable, so the user knows which one would also do.
    if (base.empty())
        throw std::runtime_error(std::string("no home folder for the data: set HOME or ") + variable +
                                 " to an absolute path");
    return base / fallbackBelowHome;
}

std::filesystem::path created(std::filesystem::path folder) {
    std::error_code ignored;
    // A failure to create is ignored: the caller still gets the path and meets the error when it
    // reads or writes there.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace

std::filesystem::path executableFolder() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Example: a link to /opt/x/bin/viremo gives /opt/x/bin; when /proc cannot be read the result
    // is empty.
    return error ? std::filesystem::path() : self.parent_path();
}

std::optional<std::string> homeProblem() {
    try {
        // The paths are thrown away; only whether either lookup throws matters.
        xdgFolder("XDG_DATA_HOME", ".local/share");
        xdgFolder("XDG_CONFIG_HOME", ".config");
    } catch (const std::runtime_error& problem) {
        return problem.what();
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> cleanUpInterruptedWrites() {
    // Returning early here keeps applicationData and settings from throwing below.
    if (homeProblem()) return {};
    std::vector<std::filesystem::path> removed = removeStaleTemporaries(applicationData());
    for (auto& file : removeStaleTemporaries(settings())) removed.push_back(std::move(file));
    return removed;
}

std::filesystem::path applicationData() {
    return created(xdgFolder("XDG_DATA_HOME", ".local/share") / kApplicationFolderName);
}

std::filesystem::path deviceData(std::string_view kindFolderName) {
    return created(applicationData() / kindFolderName);
}

std::filesystem::path settings() {
    return created(xdgFolder("XDG_CONFIG_HOME", ".config") / kApplicationFolderName);
}

std::filesystem::path autostart() { return xdgFolder("XDG_CONFIG_HOME", ".config") / "autostart"; }

std::filesystem::path resources() {
    {
        std::lock_guard lock(overrideMutex);
        // The override is returned while the lock is held, and the lock is released before
        // resourcesFor runs.
        if (!resourcesOverride.empty()) return resourcesOverride;
    }
    return resourcesFor(executableFolder(), {VIREMO_BUILD_DIR, VIREMO_INSTALLED_RESOURCES_DIR, VIREMO_RESOURCES_DIR});
}

std::filesystem::path resourcesFor(const std::filesystem::path& programFolder, const ResourcePlaces& places) {
    std::error_code error;
    const auto holdsData = [&](const std::filesystem::path& folder) {
        // is_directory reports its errors through `error` instead of throwing, so an unreadable
        // place simply does not count.
        return !folder.empty() && std::filesystem::is_directory(folder / "DefaultData", error);
    };
    // Example: a program in /opt/viremo/bin looks in /opt/viremo/share/viremo.
    const auto installed = (programFolder / "../share/viremo").lexically_normal();
    if (!programFolder.empty() && holdsData(installed)) return installed;
    // std::mismatch compares path elements, so the build tree must be a leading part of the
    // program folder: /src/build holds /src/build/bin, but not /src/build2, whose element "build2"
    // differs from "build". An empty program folder never matches.
    const bool inBuildTree = !places.buildTree.empty() &&
                             std::mismatch(places.buildTree.begin(), places.buildTree.end(), programFolder.begin(),
                                           programFolder.end()).first == places.buildTree.end();
    if (inBuildTree) return places.source;
    // The configured install place must hold DefaultData; the source tree is the last resort and
    // is returned unchecked.
    if (holdsData(places.installed)) return places.installed;
    return places.source;
}

std::filesystem::path defaultData() { return resources() / "DefaultData"; }

void setResourcesOverride(std::filesystem::path folder) {
    std::lock_guard lock(overrideMutex);
    resourcesOverride = std::move(folder);
}

}  // namespace viremo::folders
