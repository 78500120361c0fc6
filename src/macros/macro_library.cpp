/*
 * Edits the macro list and its event files in a device data folder. Each change takes the folder
 * lock, reads the list through readForChange, checks its rules, and then writes the list with
 * writeMacroConfig. Refusals go through refuse, which leaves a one-line reason in problem_.
 * importFile writes the event file before the list entry, and remove deletes it after. Names are
 * compared ignoring case, and newGuid chooses identifiers that are neither listed nor already
 * present as an event file.
 */
#include "macros/macro_library.h"

#include <algorithm>

#include "macros/event_image.h"
#include "macros/text.h"
#include "platform/file_name.h"
#include "platform/text.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "profiles/time_stamp_id.h"

namespace viremo::macros {
namespace {

// Compares names ignoring case, so "Macro_1" counts as using "macro_1".
bool nameInUse(const std::vector<MacroEntry>& entries, std::string_view name) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const MacroEntry& entry) { return text::equalsIgnoringCase(entry.name, name); });
}

bool inRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Replaces a missing or non-array "MacroInfo" with an empty array inside root, so that the callers
// can append to it and index it.
Json::Value& macroInfo(Json::Value& root) {
    Json::Value& list = root["MacroInfo"];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

Json::Value entryObject(const MacroEntry& entry) {
    Json::Value object(Json::objectValue);
    object["MacroName"] = entry.name;
    object["Guid"] = entry.guid;
    return object;
}

}  // namespace

std::string_view describe(MacroResult result) {
    switch (result) {
    case MacroResult::Done: return "done";
    case MacroResult::Full: return "the library already holds 50 macros";
    case MacroResult::ListBroken: return "macro.config cannot be read";
    case MacroResult::ListUnreadable: return "macro.config cannot be read now";
    case MacroResult::FolderBusy: return "another program holds the data folder";
    case MacroResult::NameTaken: return "a macro with that name exists";
    case MacroResult::NameBlank: return "the name is blank";
    case MacroResult::NameInvalid: return "the name is not UTF-8 text or holds control characters";
    case MacroResult::NoSuchMacro: return "no such macro";
    case MacroResult::NoEventFile: return "the macro has no event file yet";
    case MacroResult::SourceUnreadable: return "the file cannot be read";
    case MacroResult::SourceInvalid: return "the file is not a macro file";
    case MacroResult::WriteFailed: return "a file could not be written";
    }
    // Reached only for a value outside the listed enumerators.
    return "unknown result";
}

// Counts up from 1 and returns the first free number. This ends because the list is finite: with
// "macro_1" and "MACRO_2" present it returns "macro_3".
std::string nextMacroName(const std::vector<MacroEntry>& entries) {
    for (int number = 1;; ++number) {
        std::string name = "macro_" + std::to_string(number);
        if (!nameInUse(entries, name)) return name;
    }
}

std::optional<std::string> macroFileProblem(const Json::Value& document) {
    const Json::Value* events = json::arrayMember(document, "Events");
    if (!events) return "not a macro file";
    return eventsProblem(*events, NullEvents::Refused);
}

MacroLibrary::MacroLibrary(std::filesystem::path folder, const Clock& clock)
    : folder_(std::move(folder)), clock_(clock) {}

std::vector<MacroEntry> MacroLibrary::entries() const { return readMacroConfig(folder_).entries; }

MacroConfig MacroLibrary::read() const { return readMacroConfig(folder_); }

// Stores the reason and passes the result through, so a caller can return both in one expression.
MacroResult MacroLibrary::refuse(MacroResult result, std::string problem) {
    problem_ = std::move(problem);
    return result;
}

MacroResult MacroLibrary::folderBusy() {
    return refuse(MacroResult::FolderBusy, folder_.string() + ": " + std::string(describe(MacroResult::FolderBusy)));
}

// Prefers the reason that replaceRefusal gives for the file, and falls back to a generic line.
MacroResult MacroLibrary::listNotWritten() {
    const auto file = folder_ / kMacroConfigName;
    return refuse(MacroResult::WriteFailed, replaceRefusal(file).value_or(file.string() + ": cannot be written"));
}

// The config is returned in every case, so callers must check `refusal` before they use it. A
// Broken list is also moved aside by keepAsBad, and the kept file's name is added to the problem
// when the move succeeds.
MacroConfig MacroLibrary::readForChange(MacroResult& refusal) {
    MacroConfig config = readMacroConfig(folder_);
    refusal = MacroResult::Done;
    // A list that cannot be read now is no broken list and no empty one.
    if (config.state == json::FileState::Unreadable) refusal = refuse(MacroResult::ListUnreadable, config.problem);
    if (config.state == json::FileState::Broken) {
        const auto kept = keepAsBad(folder_ / kMacroConfigName);
        refusal = refuse(MacroResult::ListBroken,
                         config.problem + (kept ? "; kept as " + kept->filename().string() : ""));
    }
    return config;
}

// An identifier is taken only when no entry lists it and no event file of that name exists. An
// error from exists counts as no file, because that overload returns false on error.
std::string MacroLibrary::newGuid(const std::vector<MacroEntry>& entries) const {
    // When the clock repeats a millisecond, the next free one is taken.
    for (auto time = clock_.wallNow();; time += std::chrono::milliseconds(1)) {
        const std::string guid = profiles::timeStampIdentifier(time);
        const bool listed =
            std::any_of(entries.begin(), entries.end(), [&](const MacroEntry& entry) { return entry.guid == guid; });
        std::error_code ignored;
        if (!listed && !std::filesystem::exists(*macroEventFile(folder_, guid), ignored)) return guid;
    }
}

// The lock is held from the read through the write. The returned index is the old entry count,
// which is the position of the appended entry: 3 entries give index 3.
MacroLibrary::Added MacroLibrary::add() {
    const FolderLock lock(folder_);
    if (lock.busy()) return {folderBusy(), -1, {}};
    MacroResult refusal;
    MacroConfig config = readForChange(refusal);
    if (refusal != MacroResult::Done) return {refusal, -1, {}};
    if (config.entries.size() >= kMaxMacros) return {MacroResult::Full, -1, {}};
    MacroEntry entry{nextMacroName(config.entries), newGuid(config.entries)};
    macroInfo(config.root).append(entryObject(entry));
    if (!writeMacroConfig(folder_, config.root)) return {listNotWritten(), -1, {}};
    return {MacroResult::Done, static_cast<int>(config.entries.size()), std::move(entry)};
}

// The checks run in this order: index, blank, control characters, then taken. The entry being
// renamed counts in nameInUse, so renaming it to itself in another case is refused. A non-object
// slot is replaced with an object before the name is written.
MacroResult MacroLibrary::rename(int index, std::string_view newName) {
    const FolderLock lock(folder_);
    if (lock.busy()) return folderBusy();
    MacroResult refusal;
    MacroConfig config = readForChange(refusal);
    if (refusal != MacroResult::Done) return refusal;
    if (!inRange(index, config.entries.size())) return MacroResult::NoSuchMacro;
    if (text::trimmed(newName).empty()) return MacroResult::NameBlank;
    if (!text::isDisplayableName(newName)) return MacroResult::NameInvalid;
    if (nameInUse(config.entries, newName)) return MacroResult::NameTaken;
    Json::Value& entry = macroInfo(config.root)[static_cast<Json::ArrayIndex>(index)];
    if (!entry.isObject()) entry = Json::Value(Json::objectValue);
    entry["MacroName"] = std::string(newName);
    if (!isPlainFileName(config.entries[static_cast<size_t>(index)].guid)) entry["Guid"] = newGuid(config.entries);
    return writeMacroConfig(folder_, config.root) ? MacroResult::Done : listNotWritten();
}

// The guid is copied before the entry is removed. sharers counts the entries read before the
// removal, including this one, so 1 means no other entry shares the file. A failed delete is
// ignored because the list has already been written.
MacroResult MacroLibrary::remove(int index) {
    const FolderLock lock(folder_);
    if (lock.busy()) return folderBusy();
    MacroResult refusal;
    MacroConfig config = readForChange(refusal);
    if (refusal != MacroResult::Done) return refusal;
    if (!inRange(index, config.entries.size())) return MacroResult::NoSuchMacro;
    const std::string guid = config.entries[static_cast<size_t>(index)].guid;
    Json::Value removed;
    macroInfo(config.root).removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    if (!writeMacroConfig(folder_, config.root)) return listNotWritten();
    const auto sharers = std::count_if(config.entries.begin(), config.entries.end(),
                                       [&](const MacroEntry& entry) { return entry.guid == guid; });
    if (const auto file = macroEventFile(folder_, guid); file && sharers == 1) {
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
    }
    return MacroResult::Done;
}

// Reading and checking the source happen before the lock is taken. Only the library steps run
// while the folder is locked.
MacroLibrary::Added MacroLibrary::importFile(const std::filesystem::path& source) {
    const CappedFile content = ReadFileCapped(source, kJsonFileCap);
    if (!content.read()) return {refuse(MacroResult::SourceUnreadable, content.reason), -1, {}};
    const auto document = json::parse(content.text);
    const auto problem = document ? macroFileProblem(*document) : "not a macro file";
    if (problem) return {refuse(MacroResult::SourceInvalid, source.string() + ": " + *problem), -1, {}};

    const FolderLock lock(folder_);
    if (lock.busy()) return {folderBusy(), -1, {}};
    MacroResult refusal;
    MacroConfig config = readForChange(refusal);
    if (refusal != MacroResult::Done) return {refusal, -1, {}};
    if (config.entries.size() >= kMaxMacros) return {MacroResult::Full, -1, {}};
    MacroEntry entry{nextMacroName(config.entries), newGuid(config.entries)};
    // The event file first: a list entry never points at a missing copy.
    const auto file = *macroEventFile(folder_, entry.guid);
    if (!writeFileAtomically(file, content.text)) return {MacroResult::WriteFailed, -1, {}};
    macroInfo(config.root).append(entryObject(entry));
    // If the list cannot be written, the new event file is deleted again so that no unlisted copy
    // is left behind.
    if (!writeMacroConfig(folder_, config.root)) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return {listNotWritten(), -1, {}};
    }
    return {MacroResult::Done, static_cast<int>(config.entries.size()), std::move(entry)};
}

// Takes no lock and reads the list once. Only a regular event file is copied.
MacroResult MacroLibrary::exportFile(int index, const std::filesystem::path& destination) {
    const auto entries = this->entries();
    if (!inRange(index, entries.size())) return MacroResult::NoSuchMacro;
    const auto file = macroEventFile(folder_, entries[static_cast<size_t>(index)].guid);
    std::error_code ignored;
    if (!file || !std::filesystem::is_regular_file(*file, ignored)) return MacroResult::NoEventFile;
    if (copyFileAtomically(*file, destination)) return MacroResult::Done;
    return refuse(MacroResult::WriteFailed,
                  replaceRefusal(destination).value_or(destination.string() + ": cannot be written"));
}

// A missing entry or file leaves a default document, whose root is returned.
Json::Value MacroLibrary::readEventFile(int index) const {
    return readEventDocument(readMacroConfig(folder_), index).root;
}

// Returns a default Document for an out-of-range index or an identifier with no event file path. A
// file that parses but is no macro file comes back Broken with a null root.
json::Document MacroLibrary::readEventDocument(const MacroConfig& config, int index) const {
    if (!inRange(index, config.entries.size())) return {};
    const auto file = macroEventFile(folder_, config.entries[static_cast<size_t>(index)].guid);
    if (!file) return {};
    json::Document document = json::readDocument(*file);
    if (document.state != json::FileState::Read) return document;
    if (const auto problem = macroFileProblem(document.root))
        return {json::FileState::Broken, Json::Value(), file->string() + ": " + *problem};
    return document;
}

// The name and Guid come from the list, not from `events`, and a non-array `events` is saved as an
// empty array. problem_ is left unchanged here.
MacroResult MacroLibrary::writeEventFile(int index, const Json::Value& events) const {
    const FolderLock lock(folder_);
    if (lock.busy()) return MacroResult::FolderBusy;
    const auto entries = this->entries();
    if (!inRange(index, entries.size())) return MacroResult::NoSuchMacro;
    const MacroEntry& entry = entries[static_cast<size_t>(index)];
    const auto file = macroEventFile(folder_, entry.guid);
    if (!file) return MacroResult::NoSuchMacro;
    Json::Value document(Json::objectValue);
    document["MacroName"] = entry.name;
    document["Guid"] = entry.guid;
    document["Events"] = events.isArray() ? events : Json::Value(Json::arrayValue);
    document["Version"] = kFileVersion;
    return json::writeFile(*file, document) ? MacroResult::Done : MacroResult::WriteFailed;
}

}  // namespace viremo::macros
