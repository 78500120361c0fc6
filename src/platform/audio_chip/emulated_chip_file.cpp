/*
 * Loads and saves an emulated chip's writable settings as JSON, with one object per direction
 * named in kSections. Loading reads the file through ReadFileCapped, then passes each value whose
 * name the chip's settings list knows, converted by valueLike, to restoreSetting, which applies
 * the chip's own type and range checks. A file that cannot be read or parsed goes through refuse,
 * which keeps it aside and logs why. Saving writes every setting back with writeFileAtomically.
 */
#include "platform/audio_chip/emulated_chip_file.h"

#include <array>
#include <cmath>
#include <utility>

#include <json/writer.h>

#include "platform/atomic_file.h"
#include "platform/json_file.h"
#include "platform/log.h"

namespace viremo::audio_chip {
namespace {

constexpr std::array<std::pair<const char*, Direction>, 2> kSections{{
    {"playback", Direction::Playback},
    {"recording", Direction::Recording},
}};

// A stored number as the property's binary type: integers must be whole.
std::optional<PropertyValue> valueLike(const PropertyValue& current, const Json::Value& stored) {
    // Integer properties take whole numbers only: 3.0 gives 3, while 3.5 or 3e10 give nothing. A
    // float property takes any finite number, narrowed to float, and restoreSetting checks the
    // range.
    if (!stored.isNumeric()) return std::nullopt;
    const double number = stored.asDouble();
    if (!std::isfinite(number)) return std::nullopt;
    if (std::holds_alternative<float>(current)) return PropertyValue(float(number));
    if (number != std::trunc(number) || std::abs(number) > 2147483647.0) return std::nullopt;
    return PropertyValue(int32_t(number));
}

Json::Value numberOf(const PropertyValue& value) {
    if (std::holds_alternative<float>(value)) return double(std::get<float>(value));
    return std::get<int32_t>(value);
}

// A file there that cannot be taken is kept aside before the state saved at
// the end of the run replaces it.
bool refuse(const std::filesystem::path& file, const std::string& why, std::string* problem) {
    const auto kept = keepAsBad(file);
    const std::string text = why + (kept ? "; kept as " + kept->filename().string() : "; left as it is") +
                             ", the emulated chip starts from its factory values";
    log::linef("emulated audio chip: %s", text.c_str());
    if (problem) *problem = text;
    return false;
}

}  // namespace

bool loadEmulatedChip(EmulatedAudioChip& chip, const std::filesystem::path& file, std::string* problem) {
    const CappedFile read = ReadFileCapped(file, kJsonFileCap);
    // A missing file, as on the first demo run, returns false and leaves problem unset.
    if (read.state == CappedFile::State::Absent) return false;
    if (!read.read()) return refuse(file, read.reason, problem);
    const auto root = json::parse(read.text);
    if (!root || !root->isObject()) return refuse(file, file.string() + ": not a JSON object", problem);
    for (const auto& [key, direction] : kSections) {
        const Json::Value& section = (*root)[key];
        if (!section.isObject()) continue;
        for (const auto& [name, current] : chip.settings(direction)) {
            if (!section.isMember(name)) continue;
            // restoreSetting refuses a value out of range, and that property keeps its factory
            // value.
            if (const auto value = valueLike(current, section[name])) chip.restoreSetting(direction, name, *value);
        }
    }
    return true;
}

bool saveEmulatedChip(const EmulatedAudioChip& chip, const std::filesystem::path& file) {
    Json::Value root(Json::objectValue);
    for (const auto& [key, direction] : kSections) {
        Json::Value section(Json::objectValue);
        for (const auto& [name, value] : chip.settings(direction)) section[name] = numberOf(value);
        root[key] = section;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    return writeFileAtomically(file, Json::writeString(builder, root) + "\n");
}

}  // namespace viremo::audio_chip
