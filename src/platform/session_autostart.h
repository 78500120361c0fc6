#pragma once
// Starting with the desktop session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/org.viremo.Viremo.desktop, that starts the
// program in the tray ("viremo --hidden").
//
// The state is the file's own, read anew each time: the program starts with
// the session while the entry is there and does not turn itself off
// ("Hidden=true", or "X-GNOME-Autostart-enabled=false" as a desktop's own
// settings write it), so that deleting the file by hand turns it off too.
#include <filesystem>
#include <string>
#include <string_view>

namespace viremo::autostart {

inline constexpr std::string_view kEntryName = "org.viremo.Viremo.desktop";

// folders::autostart() / kEntryName.
std::filesystem::path entryFile();

// The entry the program writes.
std::string entryText();

bool isOn(const std::filesystem::path& entry = entryFile());

// Writes the entry (creating the autostart folder when missing) or removes
// it. False when that could not be done, for instance when something other
// than a file or a link stands in the entry's place; nothing is changed then.
bool turn(bool on, const std::filesystem::path& entry = entryFile());

}  // namespace viremo::autostart
