#pragma once
// The key positions of the last complete read of a keyboard, kept in its
// device data folder, so that a key whose factory code is no longer in the
// key table (because it was reassigned) is still found after a restart:
//
//   "KeyPositions.json": {"KeyCount": 128, "Positions": [37, 48, 255, ...]}
//
// "KeyCount" is the keyboard's number of key positions; positions of a
// keyboard with another count are not used. A file that cannot be taken
// (not JSON, "KeyCount" not a number, "Positions" not an array of one
// position per key) is kept as "KeyPositions.json.bad" before the next read
// replaces it, and the problem names it.
#include <filesystem>
#include <optional>
#include <string>

#include "devices/keyboard/keyboard_layout.h"

namespace viremo::devices::keyboard {

inline constexpr std::string_view kPositionFileName = "KeyPositions.json";

// Nullopt when there is no file, it is broken or it is of another keyboard;
// for a broken one `problem` says so, naming the file and where it is kept.
std::optional<PositionMap> readRememberedPositions(const std::filesystem::path& folder, int keyCount,
                                                   std::string* problem = nullptr);
bool writeRememberedPositions(const std::filesystem::path& folder, int keyCount, const PositionMap& positions);

}  // namespace viremo::devices::keyboard
