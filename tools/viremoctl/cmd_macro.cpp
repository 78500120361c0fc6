// viremoctl macro: the macro library of a keyboard or mouse.
//
//   macro <keyboard|mouse> list
//   macro <keyboard|mouse> show <macro>
//   macro <keyboard|mouse> add
//   macro <keyboard|mouse> rename <macro> <new name>
//   macro <keyboard|mouse> delete <macro>
//   macro <keyboard|mouse> import <file.mac>
//   macro <keyboard|mouse> export <macro> <file.mac>
//
// A macro is its number (as "list" shows it) or its name. Deleting a macro
// renumbers the key bindings of every profile of the device.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "macros/key_table.h"
#include "macros/macro_event.h"
#include "macros/macro_event_list.h"
#include "macros/macro_library.h"
#include "macros/macro_renumbering.h"
#include "macros/text.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "whole_number.h"

namespace viremoctl {
namespace {

using viremo::macros::MacroLibrary;
using viremo::macros::MacroResult;

// Runs the macro subcommands against the macro library kept in the data folder of the device named
// by the first argument. runMacro checks the device kind, then handles add and import before the
// library's list is read, since neither names an existing macro. Every other verb reads the list
// once and turns the third argument into an index through findMacro. That index and its entry then
// go to show, remove, rename or export. Refusals from the library pass through refused, and
// single-entry results through reportEntry, as JSON or as one text line.
bool isMacroDevice(std::string_view kind) { return kind == "keyboard" || kind == "mouse"; }

// An all-digit word is taken only as a number, never as a name. With three entries, "2" gives
// index 2, and "7" gives nullopt even if a macro is named "7". Any other word is compared with the
// names ignoring case, and when names repeat the lowest index wins.
std::optional<int> findMacro(const std::vector<viremo::macros::MacroEntry>& entries, const std::string& word) {
    if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) {
        const auto index = viremo::macros::readDecimal(word);
        if (index < int64_t(entries.size())) return int(index);
        return std::nullopt;
    }
    for (size_t index = 0; index < entries.size(); ++index)
        if (viremo::text::equalsIgnoringCase(entries[index].name, word)) return int(index);
    return std::nullopt;
}

// Joins the result's description with the library's last problem text, in parentheses when there
// is one. It returns fail's exit code, so callers can return it directly.
int refused(const MacroLibrary& library, MacroResult result) {
    const std::string& problem = library.problem();
    return fail(std::string(viremo::macros::describe(result)) + (problem.empty() ? "" : " (" + problem + ")"));
}

// The verb is shown only in text mode; the JSON row carries the index, name and guid without it.
int reportEntry(const Options& options, std::string_view what, int index, const viremo::macros::MacroEntry& entry) {
    if (options.json) {
        Json::Value row(Json::objectValue);
        row["macro"] = index;
        row["name"] = entry.name;
        row["guid"] = entry.guid;
        printJson(row);
    } else {
        std::printf("%.*s macro %d: %s\n", int(what.size()), what.data(), index,
                    viremo::text::displayable(entry.name).c_str());
    }
    return kSuccess;
}

// The list is read once; an event file that cannot be read is named, never
// counted as a macro without events.
int list(const Options& options, const MacroLibrary& library, const viremo::macros::MacroConfig& config) {
    Json::Value rows(Json::arrayValue);
    std::vector<std::string> problems;
    for (size_t index = 0; index < config.entries.size(); ++index) {
        // Each entry's event file is read on its own. A missing file gives 0 events and "not
        // saved"; a broken one gives "unreadable", and its problem is kept for after the table.
        const auto events = library.readEventDocument(config, int(index));
        const Json::Value* array = viremo::json::arrayMember(events.root, "Events");
        Json::Value row(Json::objectValue);
        row["macro"] = Json::UInt64(index);
        row["name"] = config.entries[index].name;
        row["guid"] = config.entries[index].guid;
        // A document without an Events array counts as 0 events.
        row["events"] = array ? array->size() : 0u;
        row["state"] = events.state == viremo::json::FileState::Read     ? "saved"
                       : events.state == viremo::json::FileState::Absent ? "not saved"
                                                                        : "unreadable";
        if (events.state == viremo::json::FileState::Broken) problems.push_back(events.problem);
        rows.append(row);
    }
    if (options.json) printJson(rows);
    else
        for (const auto& row : rows)
            std::printf("%3u  %-24s %4u events  %s%s\n", row["macro"].asUInt(),
                        viremo::text::displayable(row["name"].asString()).c_str(), row["events"].asUInt(),
                        viremo::text::displayable(row["guid"].asString()).c_str(),
                        row["state"].asString() == "unreadable" ? "  (event file unreadable)" : "");
    // Problems are printed only after the whole table, so one broken file does not hide the other
    // rows; any of them makes the exit code kFailure.
    for (const auto& problem : problems) fail("cannot read " + problem);
    return problems.empty() ? kSuccess : kFailure;
}

// "A", "LShift", "mouse left", "move up": the name identifiers made short.
std::string eventName(const Json::Value& event) {
    // The name id is shortened first. Ids beginning "mouse_key_" or "mouse_move_to_" lose that
    // prefix and a trailing "_text", then gain "mouse " or "move "; "mouse_key_left_text" becomes
    // "mouse left".
    const auto view = viremo::macros::describeMacroEvent(event);
    std::string_view name = viremo::macros::shortKeyName(view.nameId);
    for (const std::string_view prefix : {"mouse_key_", "mouse_move_to_"}) {
        if (!name.starts_with(prefix)) continue;
        name.remove_prefix(prefix.size());
        if (name.ends_with("_text")) name.remove_suffix(5);
        return std::string(prefix == "mouse_key_" ? "mouse " : "move ") + std::string(name);
    }
    // When no short name is known, the raw type and button numbers label the event, so no row is
    // printed without a name.
    if (!name.empty()) return std::string(name);
    const auto fields = viremo::macros::readMacroEvent(event);
    return "type " + std::to_string(fields.type) + " button " + std::to_string(fields.button);
}

int show(const Options& options, const MacroLibrary& library, const viremo::macros::MacroConfig& config, int index) {
    // A missing event file is not an error here: the macro shows as zero events.
    const auto document = library.readEventDocument(config, index);
    if (document.state == viremo::json::FileState::Broken) return fail("cannot read " + document.problem);
    // Every event of the file, also past the 4000 rows the macro panel holds.
    static const Json::Value kNoEvents(Json::arrayValue);
    const Json::Value* events = viremo::json::arrayMember(document.root, "Events");
    Json::Value rows(Json::arrayValue);
    // kNoEvents is static, so the reference the loop ranges over stays valid when the document has
    // no Events array.
    for (const Json::Value& event : events ? *events : kNoEvents) {
        const auto fields = viremo::macros::readMacroEvent(event);
        Json::Value row(Json::objectValue);
        row["name"] = eventName(event);
        row["action"] = viremo::macros::describeMacroEvent(event).actionText;
        row["type"] = Json::Int64(fields.type);
        row["button"] = Json::Int64(fields.button);
        row["delay"] = Json::Int64(fields.delay);
        rows.append(row);
    }
    if (options.json) printJson(rows);
    else
        for (Json::ArrayIndex i = 0; i < rows.size(); ++i)
            std::printf("%4u  %-28s %-5s %6lld ms\n", i, rows[i]["name"].asCString(), rows[i]["action"].asCString(),
                        static_cast<long long>(rows[i]["delay"].asInt64()));
    return kSuccess;
}

// The whole deletion holds the folder's lock: the list, the event file and
// the renumbering of every profile. Profiles that cannot be read would keep
// stale macro numbers, so nothing is deleted while one is broken.
int remove(const Options& options, MacroLibrary& library, const viremo::macros::MacroEntry& entry, int index) {
    // The lock is held until the function returns, covering every step below.
    const viremo::FolderLock lock(library.folder());
    if (const auto problem = viremo::macros::unreadableProfileFile(library.folder()))
        return fail("the macro is kept: profiles cannot be renumbered (" + *problem + ")");
    // The profiles are checked before this call, so a refusal from the library leaves both the
    // list and the profiles unchanged.
    if (const auto result = library.remove(index); result != MacroResult::Done) return refused(library, result);
    // The profiles are renumbered only after the library has removed the entry at index.
    const auto profiles = viremo::macros::renumberProfileFiles(library.folder(), index);
    // Only the first profile that failed is named. The macro is already gone at this point, so the
    // failure exit code reports a partial change.
    if (!profiles.failed.empty())
        return fail("macro deleted, but the profile " + profiles.failed.front().string() + " could not be rewritten");
    if (options.json) {
        Json::Value row(Json::objectValue);
        row["macro"] = index;
        row["name"] = entry.name;
        row["profilesChanged"] = Json::UInt64(profiles.changed.size());
        printJson(row);
    } else {
        std::printf("deleted macro %d: %s (%zu profiles renumbered)\n", index,
                    viremo::text::displayable(entry.name).c_str(),
                    profiles.changed.size());
    }
    return kSuccess;
}

}  // namespace

int runMacro(const Options& options, Arguments arguments) {
    // The device kind and a verb are both required before the library folder is chosen from the
    // kind.
    if (arguments.size() < 2 || !isMacroDevice(arguments[0])) return failUsage(options);
    MacroLibrary library(viremo::folders::deviceData(arguments[0]));
    const std::string& verb = arguments[1];

    // Add and import run before the list is read below; the library reports any refusal itself.
    if (verb == "add" && arguments.size() == 2) {
        const auto added = library.add();
        if (added.result != MacroResult::Done) return refused(library, added.result);
        return reportEntry(options, "added", added.index, added.entry);
    }
    if (verb == "import" && arguments.size() == 3) {
        const auto added = library.importFile(arguments[2]);
        if (added.result != MacroResult::Done) return refused(library, added.result);
        return reportEntry(options, "imported", added.index, added.entry);
    }
    const auto config = library.read();
    if (config.state == viremo::json::FileState::Broken) return fail("cannot read " + config.problem);
    const auto& entries = config.entries;
    if (verb == "list" && arguments.size() == 2) return list(options, library, config);
    // show and delete take exactly three arguments, rename and export four. Any other verb or
    // count, including list with extra words, is a usage error.
    const bool takesMacro = (verb == "show" || verb == "delete") ? arguments.size() == 3
                            : (verb == "rename" || verb == "export") ? arguments.size() == 4
                                                                     : false;
    if (!takesMacro) return failUsage(options);
    // An empty library gets its own message, since numbersOf has no range to offer.
    if (entries.empty())
        return fail("no macro '" + arguments[2] + "': the " + arguments[0] + "'s macro library is empty");
    const auto index = findMacro(entries, arguments[2]);
    if (!index)
        return fail("no macro '" + arguments[2] + "' (" + numbersOf(entries.size()) +
                    ", or a name: see viremoctl macro " + arguments[0] + " list)");
    const viremo::macros::MacroEntry& entry = entries[size_t(*index)];
    if (verb == "show") return show(options, library, config, *index);
    if (verb == "delete") return remove(options, library, entry, *index);
    if (verb == "rename") {
        const auto result = library.rename(*index, arguments[3]);
        if (result != MacroResult::Done) return refused(library, result);
        // The reported entry is built from the new name and the old guid, without reading the
        // library again.
        return reportEntry(options, "renamed", *index, {arguments[3], entry.guid});
    }
    // Only export is left here, because takesMacro admits no other verb.
    const auto result = library.exportFile(*index, arguments[3]);
    if (result != MacroResult::Done) return refused(library, result);
    return reportEntry(options, "exported", *index, entry);
}

}  // namespace viremoctl
