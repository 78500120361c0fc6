/*
 * Parses command-line integers strictly, refusing empty, partial or overflowing text;
 * wholeNumberIn adds a range check, and numbersOf phrases valid indexes for refusals.
 */
#include "whole_number.h"

#include <charconv>
#include <system_error>

namespace viremoctl {

std::optional<int64_t> wholeNumber(std::string_view word) {
    int64_t number = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number);
    // Overflow yields an error, and stop != end refuses trailing text such as "12x".
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

std::optional<int> wholeNumberIn(std::string_view word, int lowest, int highest) {
    const auto number = wholeNumber(word);
    if (!number || *number < lowest || *number > highest) return std::nullopt;
    // The range check against int bounds keeps this narrowing exact.
    return int(*number);
}

std::string numbersOf(size_t count) {
    if (count == 0) return "none";
    if (count == 1) return "0";
    // With count 10, this gives "0 to 9".
    return "0 to " + std::to_string(count - 1);
}

}  // namespace viremoctl
