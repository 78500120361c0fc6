/*
 * Applies the deletion of a macro to key assignments, both in memory (KeyListEntry vectors) and in
 * a device folder's JSON profile files. codeAfterMacroDelete holds the only rule; the other
 * functions read codes from their source, apply the rule and write back just the keys it touches.
 * unreadableProfileFile walks the same profile list as renumberProfileFiles and reports the first
 * file that reads as Broken. renumberProfileFiles rewrites each file whose key list changed and
 * sorts it into written or failed.
 */
#include "macros/macro_renumbering.h"

#include <algorithm>

#include "platform/json_file.h"
#include "profiles/profile_store.h"

namespace viremo::macros {
namespace {

// The profile entry of a profile file that the devices use.
constexpr Json::ArrayIndex kProfileIndex = 0;

AssignmentCode codeOf(const profiles::KeyAssignment& assignment) {
    return {assignment.category, assignment.first, assignment.second};
}

void setCode(profiles::KeyAssignment& assignment, const AssignmentCode& code) {
    assignment.category = code.category;
    assignment.first = code.first;
    assignment.second = code.second;
}

// A missing member is read as profile integer 0 and decoded from that.
AssignmentCode codeMember(const Json::Value& key, const char* name) {
    return AssignmentCode::fromProfileInteger(json::intMember(key, name).value_or(0));
}

// A pointer into the entry is returned only when "KeyList" is an array, so the caller can edit it
// in place.
Json::Value* keyListOf(Json::Value& profileEntry) {
    return json::arrayMember(profileEntry, "KeyList") ? &profileEntry["KeyList"] : nullptr;
}

}  // namespace

std::optional<AssignmentCode> codeAfterMacroDelete(const AssignmentCode& current, const AssignmentCode& factory,
                                                   int deleted) {
    // Example: deleting macro 3 resets a key on macro 3 to its factory code, moves a key on macro
    // 5 to 4, and leaves macro 2 and any non-macro code untouched.
    if (!current.isMacro() || current.first < deleted) return std::nullopt;
    if (current.first == deleted) return factory;
    AssignmentCode lowered = current;
    --lowered.first;
    return lowered;
}

bool keysUseMacro(const std::vector<profiles::KeyListEntry>& keys, int macro) {
    return std::any_of(keys.begin(), keys.end(), [&](const profiles::KeyListEntry& key) {
        const AssignmentCode code = codeOf(key.current);
        return code.isMacro() && code.first == macro;
    });
}

bool renumberKeys(std::vector<profiles::KeyListEntry>& keys, int deleted) {
    bool changed = false;
    for (auto& key : keys) {
        if (const auto code = codeAfterMacroDelete(codeOf(key.current), codeOf(key.factory), deleted)) {
            setCode(key.current, *code);
            changed = true;
        }
    }
    return changed;
}

bool keyListUsesMacro(const Json::Value& profileEntry, int macro) {
    const Json::Value* list = json::arrayMember(profileEntry, "KeyList");
    if (!list) return false;
    return std::any_of(list->begin(), list->end(), [&](const Json::Value& key) {
        const AssignmentCode code = codeMember(key, "Assignment");
        return code.isMacro() && code.first == macro;
    });
}

bool renumberKeyList(Json::Value& profileEntry, int deleted) {
    Json::Value* list = keyListOf(profileEntry);
    if (!list) return false;
    bool changed = false;
    for (Json::Value& key : *list) {
        // Keys without an integer "Assignment" are skipped, so codeMember's fallback to 0 never
        // writes a member into them.
        if (!json::intMember(key, "Assignment")) continue;
        const auto code = codeAfterMacroDelete(codeMember(key, "Assignment"), codeMember(key, "DefaultAssignment"), deleted);
        if (!code) continue;
        // Only "Assignment" is rewritten; "DefaultAssignment" is read as the factory code and
        // kept.
        key["Assignment"] = code->toProfileInteger();
        changed = true;
    }
    return changed;
}

std::optional<std::string> unreadableProfileFile(const std::filesystem::path& deviceFolder) {
    profiles::ProfileStore store(deviceFolder, {}, 0);
    const json::Document list = json::readDocument(store.ListFile());
    // Only the Broken state stops the walk; a missing list or profile file counts as readable.
    if (list.state == json::FileState::Broken) return list.problem;
    const int count = store.GetProfileCount();
    for (int index = 0; index < count; ++index) {
        const auto file = store.GetProfileFilePath(index);
        if (file.empty()) continue;
        const json::Document document = json::readDocument(file);
        if (document.state == json::FileState::Broken) return document.problem;
    }
    return std::nullopt;
}

ProfileRenumbering renumberProfileFiles(const std::filesystem::path& deviceFolder, int deleted,
                                        const std::filesystem::path& skip) {
    ProfileRenumbering result;
    profiles::ProfileStore store(deviceFolder, {}, 0);
    const int count = store.GetProfileCount();
    for (int index = 0; index < count; ++index) {
        const auto file = store.GetProfileFilePath(index);
        // `skip` is compared only when it is given, so the profile the caller holds in memory is
        // left to renumberKeys.
        if (file.empty() || (!skip.empty() && file == skip)) continue;
        Json::Value document = json::readFile(file);
        const Json::Value* devices = json::arrayMember(document, "Device");
        // Only the first "Device" element is renumbered. A file without one, or whose key list
        // needs no change, is neither written nor listed.
        if (!devices || devices->size() <= kProfileIndex) continue;
        if (!renumberKeyList(document["Device"][kProfileIndex], deleted)) continue;
        // Each file that changed ends up in exactly one of the two lists.
        if (json::writeFile(file, document)) result.changed.push_back(file);
        else result.failed.push_back(file);
    }
    return result;
}

}  // namespace viremo::macros
