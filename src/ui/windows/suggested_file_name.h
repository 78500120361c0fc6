#pragma once
// The file name a save dialog proposes for something the user named (a
// profile, a macro, a gun): the name made safe for one path component, with
// the first extension of the dialog's pattern list.
#include <string>
#include <string_view>

namespace viremo::ui {

// "Profile 1", "*.json;" -> "Profile 1.json". Slashes and control
// characters become "_"; a name that ends in the extension keeps it once;
// an empty name proposes nothing ("").
std::string SuggestedFileName(std::string_view name, std::string_view patterns);

}  // namespace viremo::ui
