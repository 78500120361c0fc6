/*
 * Turns a key number into a display name. It takes the key's factory three-byte code and looks
 * that code up in the key table to get a short name; where the table has no such row, the code is
 * described instead. Numbers outside 0 to kKeyNumbers - 1 give an empty string.
 */
#include "devices/keyboard/key_names.h"

#include "devices/keyboard/keyboard_layout.h"
#include "macros/assignment_text.h"
#include "macros/key_table.h"

namespace viremo::devices::keyboard {

std::string factoryKeyName(int key) {
    if (key < 0 || key >= kKeyNumbers) return {};
    const KeyCode& factory = factoryKeyCodes()[size_t(key)];
    const macros::AssignmentCode code{factory[0], factory[1], factory[2]};
    if (const auto row = macros::keyRowByCode(code)) return std::string(macros::shortKeyName(macros::keyTable()[*row].nameId));
    return macros::describeAssignment(code);
}

}  // namespace viremo::devices::keyboard
