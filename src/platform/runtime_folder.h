#pragma once
// The user's runtime folder, where the program's sockets live (the single
// instance's lock and the audio companion's socket): $XDG_RUNTIME_DIR, or,
// when the session sets none, a folder of our own below the temporary folder
// ("viremo-<uid>", made with mode 0700). Either must be a directory of this
// user, not a link, that no other user may write into; anything else is
// refused with a reason, never used: a socket in a shared folder could be
// another user's.
#include <filesystem>
#include <string>

namespace viremo::folders {

struct RuntimeFolder {
    std::filesystem::path path;  // empty when refused
    std::string problem;         // why it was refused, naming the folder
};

RuntimeFolder runtimeFolder();

}  // namespace viremo::folders
