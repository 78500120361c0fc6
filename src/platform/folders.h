#pragma once
// Where the program keeps and finds its files.
//
//   application data  $XDG_DATA_HOME/VIREMO VR-TKL/   (default ~/.local/share)
//   device data       application data + kind folder name + "/"
//   settings          $XDG_CONFIG_HOME/VIREMO VR-TKL/ (default ~/.config)
//   autostart         $XDG_CONFIG_HOME/autostart/, the desktop's own folder
//                     of programs started with the session
//   resources         the install data folder, or resources/ of the source
//                     tree when run from a build tree; "DefaultData" and
//                     "skin" lie there and are only read (resourcesFor).
//
// Folders are created when missing, each time they are asked for.
//
// XDG paths that are not absolute are ignored; without $HOME the home comes
// from the password database. With no home at all there is no private place
// for the data: the program says so and stops rather than use a shared one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace viremo::folders {

inline constexpr std::string_view kApplicationFolderName = "VIREMO VR-TKL";

// Why the data and settings folders cannot be found, nothing when they can.
// Call it at start; the folder functions below throw std::runtime_error
// with this reason when asked anyway.
std::optional<std::string> homeProblem();

std::filesystem::path applicationData();
std::filesystem::path deviceData(std::string_view kindFolderName);
std::filesystem::path settings();
// Not created: the program writes there only when the user asks it to start
// with the session.
std::filesystem::path autostart();
std::filesystem::path resources();
std::filesystem::path defaultData();
// The folder of the running program; empty when it cannot be told.
std::filesystem::path executableFolder();

// Where a program in `programFolder` finds its resources: installed, in
// <prefix>/share/viremo beside its <prefix>/bin (wherever the prefix lies,
// an unpacked package too); built, in the source tree of its build tree,
// even when a copy is installed; otherwise in the configured install
// prefix, else in the source tree. A folder counts when it holds
// "DefaultData".
struct ResourcePlaces {
    std::filesystem::path buildTree;
    std::filesystem::path installed;
    std::filesystem::path source;
};
std::filesystem::path resourcesFor(const std::filesystem::path& programFolder, const ResourcePlaces& places);

// Removes the temporaries that writes killed before their rename left in the
// application data and settings folders (viremo::removeStaleTemporaries);
// returns them. Nothing without a home.
std::vector<std::filesystem::path> cleanUpInterruptedWrites();

// Tests and the demo mode point the resources somewhere else.
void setResourcesOverride(std::filesystem::path folder);

}  // namespace viremo::folders
