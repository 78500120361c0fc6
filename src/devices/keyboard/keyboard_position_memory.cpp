/*
 * Reads and writes the remembered key positions of a keyboard as a JSON file in its device folder.
 * `readRememberedPositions` tells apart a missing file (quiet nullopt), a broken or malformed one
 * (moved aside by `keepAsBad`, `problem` filled in, nullopt), one of another key count (quiet
 * nullopt, file left in place) and a usable one, which becomes a `PositionMap`.
 * `writeRememberedPositions` builds the same two members, "KeyCount" and "Positions", and hands
 * the document to `json::writeFile`.
 */
#include "devices/keyboard/keyboard_position_memory.h"

#include "platform/atomic_file.h"
#include "platform/json_file.h"

namespace viremo::devices::keyboard {

namespace {

// Why a file read as JSON is no position file; nothing when it is one.
std::optional<std::string> unusable(const Json::Value& document) {
    // Only the shape is checked here; the "KeyCount" value is compared by the caller, so a file of
    // another keyboard is not kept as bad.
    if (!document.isObject()) return "not a JSON object";
    if (!json::intMember(document, "KeyCount")) return "\"KeyCount\" is not a number";
    const Json::Value* list = json::arrayMember(document, "Positions");
    if (!list || list->size() != kKeyNumbers)
        return "\"Positions\" is not a list of " + std::to_string(kKeyNumbers) + " positions";
    return std::nullopt;
}

}  // namespace

std::optional<PositionMap> readRememberedPositions(const std::filesystem::path& folder, int keyCount,
                                                   std::string* problem) {
    const auto file = folder / kPositionFileName;
    const json::Document read = json::readDocument(file);
    if (read.state == json::FileState::Absent) return std::nullopt;
    // A broken read already carries its own problem text; a parsed file is checked for shape
    // instead.
    const auto why = read.state == json::FileState::Broken ? std::optional(read.problem) : unusable(read.root);
    if (why) {
        const auto kept = keepAsBad(file);
        // A shape problem gets the file path put in front; a broken read's problem is used as it
        // comes, and the kept copy's name is added when the move worked.
        const std::string text = (read.state == json::FileState::Broken ? *why : file.string() + ": " + *why) +
                                 (kept ? "; kept as " + kept->filename().string() : "");
        if (problem) *problem = text;
        return std::nullopt;
    }
    const Json::Value& document = read.root;
    // A file of another key count gives no problem text and stays where it is.
    if (json::intMember(document, "KeyCount") != keyCount) return std::nullopt;
    const Json::Value* list = json::arrayMember(document, "Positions");
    PositionMap positions;
    for (Json::ArrayIndex key = 0; key < kKeyNumbers; ++key) {
        const auto position = json::asInt((*list)[key]);
        // `list` is not null here because `unusable` passed. With keyCount 128, 37 is kept while
        // 200, -1 or a non-integer all become kAbsent.
        positions[key] = position && *position >= 0 && *position < keyCount ? uint8_t(*position) : kAbsent;
    }
    return positions;
}

bool writeRememberedPositions(const std::filesystem::path& folder, int keyCount, const PositionMap& positions) {
    Json::Value document(Json::objectValue);
    document["KeyCount"] = keyCount;
    Json::Value& list = document["Positions"] = Json::Value(Json::arrayValue);
    for (const uint8_t position : positions) list.append(position);
    return json::writeFile(folder / kPositionFileName, document);
}

}  // namespace viremo::devices::keyboard
