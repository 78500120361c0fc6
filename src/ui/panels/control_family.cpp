/*
 * Splits a control name into a family prefix and a number, and builds a name back from them;
 * familyNumber is splitFamily plus a check of the prefix.
 */
#include "ui/panels/control_family.h"

#include <charconv>

namespace viremo::ui {

std::optional<FamilyMember> splitFamily(std::string_view name) {
    const size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    const std::string_view digits = name.substr(underscore + 1);
    FamilyMember member{name.substr(0, underscore + 1)};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), member.number);
    // from_chars would take a leading '-', so the first digit is checked: "key_-3" and "key_" are
    // refused, "key_12a" fails on end, and a number too large for int fails on error.
    const bool decimal = !digits.empty() && digits.front() >= '0' && digits.front() <= '9';
    if (!decimal || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return member;
}

std::optional<int> familyNumber(std::string_view name, std::string_view prefix) {
    const auto member = splitFamily(name);
    if (!member || member->prefix != prefix) return std::nullopt;
    return member->number;
}

std::string familyName(std::string_view prefix, int number) { return std::string(prefix) + std::to_string(number); }

}  // namespace viremo::ui
