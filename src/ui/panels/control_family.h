#pragma once
// Numbered control families: "key_" + 12, "bullet_op_" + 29.
#include <optional>
#include <string>
#include <string_view>

namespace viremo::ui {

// A control name split at its last underscore: "key_12" is "key_" and 12.
struct FamilyMember {
    std::string_view prefix;
    int number = 0;
};
// Empty unless the name ends in "_" and a decimal number without a sign.
std::optional<FamilyMember> splitFamily(std::string_view name);
// The number of a control of the family `prefix`.
std::optional<int> familyNumber(std::string_view name, std::string_view prefix);
// The name of member `number` of the family `prefix`.
std::string familyName(std::string_view prefix, int number);

}  // namespace viremo::ui
