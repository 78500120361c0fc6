/*
 * Maps the macro numbers in the keys' codes to the compact numbering of the device's macro memory.
 * usedMacros builds the list once from all current codes, and deviceKeyCode then looks each key up
 * in that same list.
 */
#include "macros/used_macros.h"

#include <algorithm>

namespace viremo::macros {

std::vector<int> usedMacros(std::span<const AssignmentCode> currents, int macroCount) {
    std::vector<int> used;
    for (const auto& code : currents) {
        if (!code.isMacro() || code.first >= macroCount) continue;
        // A linear search keeps first-use order. Example: macro codes 5, 2, 5 give {5, 2}, and a
        // key on macro 2 then gets position 1.
        if (std::find(used.begin(), used.end(), code.first) == used.end()) used.push_back(code.first);
    }
    return used;
}

AssignmentCode deviceKeyCode(const AssignmentCode& current, const AssignmentCode& factory,
                             const std::vector<int>& used, int macroCount) {
    if (!current.isMacro()) return current;
    if (current.first >= macroCount) return factory;
    const auto found = std::find(used.begin(), used.end(), current.first);
    // The position is stored as a uint8_t, so a position above 255 takes the factory code.
    if (found == used.end() || found - used.begin() > 0xFF) return factory;
    AssignmentCode compact = current;
    compact.first = static_cast<uint8_t>(found - used.begin());
    return compact;
}

}  // namespace viremo::macros
