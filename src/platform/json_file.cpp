/*
 * Wraps JsonCpp to read the program's JSON files through a size-capped read, sort them into read,
 * absent, unreadable or broken, and write them atomically only when their styled text changes.
 * Parsing allows comments and turns library exceptions into nullopt, just like parse errors. The
 * typed accessors check a member's kind before converting, so a value of the wrong type reads as
 * absent instead of throwing.
 */
#include "platform/json_file.h"

#include <cerrno>
#include <cmath>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "platform/atomic_file.h"
#include "platform/bounded_file.h"
#include "platform/log.h"

namespace viremo::json {

std::optional<Json::Value> parse(std::string_view text) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        // An exception thrown by the reader is treated like a parse error.
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return root;
}

Document readDocument(const std::filesystem::path& file) {
    CappedFile read = ReadFileCapped(file, kJsonFileCap);
    log::linef("readjsonFile 错误吗：：%d\n", read.state == CappedFile::State::Absent ? ENOENT : 0);
    if (read.state == CappedFile::State::Absent) return {FileState::Absent, Json::Value(), read.reason};
    if (read.state == CappedFile::State::Unreadable) return {FileState::Unreadable, Json::Value(), read.reason};
    // Any other failure of the capped read counts as broken, and its own reason becomes the
    // problem.
    if (!read.read()) return {FileState::Broken, Json::Value(), read.reason};
    std::string& text = read.text;
    // The text ends at its first zero byte, as the files have always been read.
    if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    if (text.empty()) {
        log::line(file.string());
        return {FileState::Broken, Json::Value(), file.string() + ": empty"};
    }
    auto root = parse(text);
    if (!root) return {FileState::Broken, Json::Value(), file.string() + ": not JSON"};
    return {FileState::Read, std::move(*root), {}};
}

// Absent, unreadable and broken files all give a null value here, so callers cannot tell them
// apart.
Json::Value readFile(const std::filesystem::path& file) { return readDocument(file).root; }

std::string styledText(const Json::Value& root) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = true;
    // The line end is appended after the library's text, and writeFile compares against this exact
    // form.
    return Json::writeString(builder, root) + "\n";
}

bool writeFile(const std::filesystem::path& file, const Json::Value& root) {
    // Nothing is written that the readers would refuse.
    const std::string text = styledText(root);
    // The same cap that readDocument uses, so every file written here can be read back.
    if (text.size() > kJsonFileCap) return false;
    // A file that holds the text already stays as it is: rewriting it would
    // cost a flush to the disk for nothing. What may not be replaced (a
    // link, a file the user may not write) is refused as before.
    if (!replaceRefusal(file) && readWholeFile(file, kJsonFileCap) == text) return true;
    return writeFileAtomically(file, text);
}

const Json::Value* member(const Json::Value& object, std::string_view key) {
    if (!object.isObject()) return nullptr;
    // The key is passed as a range, so a string_view need not end with a zero byte; the result is
    // null when the key is missing.
    return object.find(key.data(), key.data() + key.size());
}

std::optional<int64_t> asInt(const Json::Value& value) {
    if (value.isInt64()) return value.asInt64();
    if (value.isUInt64()) return static_cast<int64_t>(value.asUInt64());
    if (value.isDouble()) {
        const double number = value.asDouble();
        // 9.2e18 lies just below 2^63, so the cast stays in range: 3.0 gives 3, 2.5 and 1e19 give
        // nullopt.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.2e18)
            return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

std::optional<int64_t> intMember(const Json::Value& object, std::string_view key) {
    const Json::Value* value = member(object, key);
    return value ? asInt(*value) : std::nullopt;
}

std::optional<std::string> stringMember(const Json::Value& object, std::string_view key) {
    const Json::Value* value = member(object, key);
    if (!value || !value->isString()) return std::nullopt;
    return value->asString();
}

std::optional<bool> boolMember(const Json::Value& object, std::string_view key) {
    const Json::Value* value = member(object, key);
    // No conversion is made: a number such as 1 reads as absent, not as true.
    if (!value || !value->isBool()) return std::nullopt;
    return value->asBool();
}

const Json::Value* arrayMember(const Json::Value& object, std::string_view key) {
    const Json::Value* value = member(object, key);
    return value && value->isArray() ? value : nullptr;
}

const Json::Value* objectMember(const Json::Value& object, std::string_view key) {
    const Json::Value* value = member(object, key);
    return value && value->isObject() ? value : nullptr;
}

}  // namespace viremo::json
