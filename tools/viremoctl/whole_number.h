#pragma once
// Numbers given on the command line: an optional '-' and decimal digits,
// nothing else (no blanks, no '+', no number too large to hold), so that a
// number typed wrong is refused rather than read as another one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace viremoctl {

std::optional<int64_t> wholeNumber(std::string_view word);
// The number when it lies in [lowest, highest].
std::optional<int> wholeNumberIn(std::string_view word, int lowest, int highest);

// The numbers of `count` things numbered from 0, as a refusal names them:
// "0 to 9", "0" for one thing, "none" for nothing.
std::string numbersOf(size_t count);

}  // namespace viremoctl
