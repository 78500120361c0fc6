/*
 * Reads a kind's mode names, visibility and device codes from the mode file's JSON, and translates
 * between mode index and device code. Entries are pushed by position so that list index equals
 * mode index.
 */
#include "devices/lighting/mode_list.h"

#include "platform/json_file.h"

namespace viremo::devices {

uint8_t ModeList::codeOf(int index) const {
    // An index outside 0 to 30 falls back to mode 0. An index inside that range but beyond the
    // list is returned as the code, so with an empty list codeOf(5) is 5.
    if (index < 0 || index >= kModeCount) index = 0;
    if (size_t(index) >= modes.size()) return uint8_t(index);
    return modes[size_t(index)].code;
}

// The first match wins when two modes share a code. An unknown code passes through unchanged,
// mirroring codeOf.
uint8_t ModeList::indexOf(uint8_t code) const {
    for (size_t index = 0; index < modes.size(); ++index)
        if (modes[index].code == code) return uint8_t(index);
    return code;
}

// A document that is not an object, or a kind code outside either array, yields empty lists rather
// than an error.
ModeList parseModeList(const Json::Value& document, int kindCode) {
    ModeList list;
    if (!document.isObject()) return list;
    if (const Json::Value* kinds = json::arrayMember(document, "DefaultLightName");
        kinds && kindCode >= 0 && Json::ArrayIndex(kindCode) < kinds->size()) {
        const Json::Value& modes = (*kinds)[Json::ArrayIndex(kindCode)];
        for (Json::ArrayIndex i = 0; modes.isArray() && i < modes.size(); ++i) {
            const Json::Value& entry = modes[i];
            LightingMode mode;
            // A non-object entry is still pushed with an empty name, not visible and code 0, so
            // later modes keep their indices.
            if (entry.isObject()) {
                mode.name = json::stringMember(entry, "LightName").value_or("");
                mode.visible =
                    json::boolMember(entry, "visible").value_or(json::intMember(entry, "visible").value_or(0) != 0);
                // The code is cut to its low byte, so a value of 257 becomes 1.
                mode.code = uint8_t(json::intMember(entry, "value").value_or(0));
            }
            list.modes.push_back(std::move(mode));
        }
    }
    if (const Json::Value* kinds = json::arrayMember(document, "AreaLightName");
        kinds && kindCode >= 0 && Json::ArrayIndex(kindCode) < kinds->size()) {
        const Json::Value& areas = (*kinds)[Json::ArrayIndex(kindCode)];
        for (Json::ArrayIndex i = 0; areas.isArray() && i < areas.size(); ++i)
            list.areaNames.push_back(areas[i].isObject() ? json::stringMember(areas[i], "LightName").value_or("") : "");
    }
    return list;
}

ModeList readModeList(const std::filesystem::path& file, int kindCode) {
    return parseModeList(json::readFile(file), kindCode);
}

}  // namespace viremo::devices
