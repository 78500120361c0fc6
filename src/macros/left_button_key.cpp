/*
 * Tells whether a key alone holds the left mouse button, by counting the entries whose current
 * code is that button.
 */
#include "macros/left_button_key.h"

#include <algorithm>

#include "macros/assignment_code.h"

namespace viremo::macros {
namespace {

constexpr uint8_t kLeftButton = 0x01;

bool isLeftButton(const profiles::KeyListEntry& entry) {
    // The second byte must also be 0 for the code to count.
    return entry.current.category == category::kMouseButton && entry.current.first == kLeftButton &&
           entry.current.second == 0;
}

}  // namespace

bool isOnlyLeftButtonKey(std::span<const profiles::KeyListEntry> keys, int key) {
    if (key < 0 || size_t(key) >= keys.size() || !isLeftButton(keys[size_t(key)])) return false;
    return std::ranges::count_if(keys, isLeftButton) == 1;
}

}  // namespace viremo::macros
