/*
 * Fills a device key table from a profile's key list. Only keys whose position is not the `absent`
 * marker are visited. Their current assignments, in key order, fix the order of used macros. Each
 * placed key's three bytes are then written at position × 3 after deviceKeyCode maps them.
 * resetUnknownMacros is a separate pass over every key that puts back factory codes for macro
 * numbers the config does not have.
 */
#include "devices/key_table_writer.h"

#include "macros/used_macros.h"

namespace viremo::devices {
namespace {

macros::AssignmentCode codeOf(const profiles::KeyAssignment& assignment) {
    return {assignment.category, assignment.first, assignment.second};
}

template <typename Visit>
void forEachPlacedKey(const std::vector<profiles::KeyListEntry>& keys, std::span<const uint8_t> keyPositions,
                      uint8_t absent, Visit visit) {
    // Stops at the shorter of the two lists, so keys without a position entry and positions
    // without a key are both skipped.
    for (size_t key = 0; key < keyPositions.size() && key < keys.size(); ++key)
        if (keyPositions[key] != absent) visit(keys[key], keyPositions[key]);
}

}  // namespace

std::vector<int> usedMacrosOfKeys(const std::vector<profiles::KeyListEntry>& keys,
                                  std::span<const uint8_t> keyPositions, uint8_t absent, int macroCount) {
    // Gathered in the same key order that placeKeyAssignments writes, so first references count in
    // that order.
    std::vector<macros::AssignmentCode> currents;
    forEachPlacedKey(keys, keyPositions, absent,
                     [&](const profiles::KeyListEntry& key, uint8_t) { currents.push_back(codeOf(key.current)); });
    return macros::usedMacros(currents, macroCount);
}

void placeKeyAssignments(std::span<uint8_t> table, const std::vector<profiles::KeyListEntry>& keys,
                         std::span<const uint8_t> keyPositions, uint8_t absent, int macroCount) {
    // Computed once, before any byte is written, so every macro code is renumbered against the
    // same list.
    const std::vector<int> used = usedMacrosOfKeys(keys, keyPositions, absent, macroCount);
    forEachPlacedKey(keys, keyPositions, absent, [&](const profiles::KeyListEntry& key, uint8_t position) {
        const size_t at = size_t(position) * 3;
        // Position 5 writes bytes 15 to 17; a position whose three bytes would run past the table
        // end is skipped whole.
        if (at + 3 > table.size()) return;
        const macros::AssignmentCode code =
            macros::deviceKeyCode(codeOf(key.current), codeOf(key.factory), used, macroCount);
        table[at] = code.category;
        table[at + 1] = code.first;
        table[at + 2] = code.second;
    });
}

bool resetUnknownMacros(std::vector<profiles::KeyListEntry>& keys, int macroCount) {
    bool changed = false;
    for (profiles::KeyListEntry& key : keys) {
        // Only macro assignments numbered at or above macroCount are reset: with macroCount 4,
        // macro 4 returns to the factory code and macro 3 stays.
        if (!codeOf(key.current).isMacro() || key.current.first < macroCount) continue;
        key.current = key.factory;
        changed = true;
    }
    return changed;
}

}  // namespace viremo::devices
