/*
 * Reads and writes the keyboard's members of the profile entry: the SystemStages words, the
 * per-key colours of the custom lighting groups and the selected group index. Each getter
 * refreshes its cache from the entry and each setter writes both the entry in memory and the
 * cache. Colour reads write a zero colour into the entry for each key that lacks one, so a read
 * can change what the next save writes.
 */
#include "profiles/keyboard_profile_data.h"

#include <algorithm>

#include "profiles/profile_fields.h"

namespace viremo::profiles {
namespace {

// The 0 to 1023 bound of kMaxArrayIndex, used for both group and key indices.
bool indexInRange(int index) { return index >= 0 && index <= CBasicProfiledata::kMaxArrayIndex; }

void writeColor(Json::Value& slot, const KeyColor& color) {
    fields::setNumber(slot, "Red", color.red);
    fields::setNumber(slot, "Green", color.green);
    fields::setNumber(slot, "Blue", color.blue);
    fields::setNumber(slot, "Alpha", color.alpha);
}

// Creates CustomLightMode, its LightColorInfo array and the group element as needed, so writes
// work on an entry that has none of them.
Json::Value& groupForWrite(Json::Value& entry, int group) {
    Json::Value& custom = fields::objectForWrite(entry, "CustomLightMode");
    return fields::elementForWrite(fields::arrayForWrite(custom, "LightColorInfo"), group);
}

}  // namespace

std::array<uint32_t, 3> CKeyboardProfiledata::GetSystemStages() {
    // Reset first, so an entry without SystemStages yields three zero words.
    systemStages_ = {};
    if (const Json::Value* stages = fields::object(mainEntry(), "SystemStages")) {
        // Each word is built by fields::halves from the named pair of members; SetSystemStages
        // splits the words back into the same pairs.
        systemStages_[0] = fields::halves(*stages, "Repeat", "RepeatDelay");
        systemStages_[1] = fields::halves(*stages, "Key6Flag", "PollingRate");
        systemStages_[2] = fields::halves(*stages, "WFlag", "WinFlag");
    }
    return systemStages_;
}

void CKeyboardProfiledata::SetSystemStages(uint32_t word0, uint32_t word1, uint32_t word2) {
    Json::Value& stages = fields::objectForWrite(mainEntry(), "SystemStages");
    fields::setHalves(stages, "Repeat", "RepeatDelay", word0);
    fields::setHalves(stages, "Key6Flag", "PollingRate", word1);
    fields::setHalves(stages, "WFlag", "WinFlag", word2);
    systemStages_ = {word0, word1, word2};
}

std::vector<KeyColor> CKeyboardProfiledata::GetCustomLightColors(int group, int keyCount) {
    // Clamped to 0..1024: a count of 2000 gives 1024 keys, a count of -3 an empty list.
    keyCount = std::clamp(keyCount, 0, kMaxArrayIndex + 1);
    std::vector<KeyColor> colors(size_t(keyCount), KeyColor{});
    // An out-of-range group returns all zero colours and writes nothing, yet the cache below is
    // still replaced.
    if (indexInRange(group)) {
        // Keys without a colour get a zero colour in the entry as well.
        for (int key = 0; key < keyCount; ++key) {
            // Looked up again for each key because a write in an earlier iteration may have
            // created CustomLightMode or the group, which a pointer taken before the loop would
            // miss.
            const Json::Value* custom = fields::object(mainEntry(), "CustomLightMode");
            const Json::Value* groups = custom ? fields::array(*custom, "LightColorInfo") : nullptr;
            const Json::Value* keys = fields::element(groups, group);
            const Json::Value* stored = keys && keys->isArray() ? fields::element(keys, key) : nullptr;
            if (stored) {
                colors[size_t(key)] = {fields::byte(*stored, "Red"), fields::byte(*stored, "Green"),
                                       fields::byte(*stored, "Blue"), fields::byte(*stored, "Alpha")};
            } else {
                writeColor(fields::elementForWrite(groupForWrite(mainEntry(), group), key), KeyColor{});
            }
        }
    }
    customColors_ = colors;
    return colors;
}

void CKeyboardProfiledata::SetCustomLightColors(int group, const std::vector<KeyColor>& colors) {
    // The cache takes the whole list even when the group is out of range and nothing is written.
    customColors_ = colors;
    if (!indexInRange(group)) return;
    // Stops at key 1023, so colours past the 1024th are kept in the cache but never written.
    for (size_t key = 0; key < colors.size() && indexInRange(int(key)); ++key)
        writeColor(fields::elementForWrite(groupForWrite(mainEntry(), group), int(key)), colors[key]);
}

int32_t CKeyboardProfiledata::GetCustomLightGroup() {
    const Json::Value* custom = fields::object(mainEntry(), "CustomLightMode");
    // 0 when CustomLightMode is absent.
    customGroup_ = custom ? fields::int32(*custom, "CustomLightModeGroupIndex") : 0;
    return customGroup_;
}

void CKeyboardProfiledata::SetCustomLightGroup(int32_t group) {
    fields::setNumber(fields::objectForWrite(mainEntry(), "CustomLightMode"), "CustomLightModeGroupIndex", group);
    customGroup_ = group;
}

}  // namespace viremo::profiles
