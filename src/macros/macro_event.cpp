/*
 * Reads, checks, packs and builds single macro events held as JSON objects. readEventNumber and
 * readDelay accept numbers given as integers or decimal strings. readMacroEvent gathers the four
 * fields, with 0 or "up" where a member is missing. macroEventProblem validates the type and
 * button, and packMacroEvent squeezes the fields into the four device bytes.
 */
#include "macros/macro_event.h"

#include <algorithm>
#include <string>

#include "macros/text.h"
#include "platform/json_file.h"

namespace viremo::macros {
int64_t readEventNumber(const Json::Value& event, std::string_view key) {
    const Json::Value* value = json::member(event, key);
    if (!value) return 0;
    if (value->isString()) return readDecimal(value->asString());
    return json::asInt(*value).value_or(0);
}

int64_t readDelay(const Json::Value& event) { return clampTo(readEventNumber(event, "Delay"), 0, kMaxDelay); }

MacroEventFields readMacroEvent(const Json::Value& event) {
    MacroEventFields fields;
    fields.type = json::intMember(event, "Type").value_or(0);
    fields.down = equalsIgnoringAsciiCase(json::stringMember(event, "Action").value_or(""), "down");
    fields.button = json::intMember(event, "Button").value_or(0);
    fields.delay = readDelay(event);
    return fields;
}

std::optional<std::string> macroEventProblem(const Json::Value& event) {
    static constexpr int64_t kEventTypes[] = {macro_type::kMouseButton, 2, 3, macro_type::kHorizontalMove,
                                              macro_type::kVerticalMove, macro_type::kModifier, macro_type::kKey};
    if (!event.isObject()) return "not an event object";
    const auto type = json::intMember(event, "Type");
    if (!type) return "no \"Type\" number";
    if (std::find(std::begin(kEventTypes), std::end(kEventTypes), *type) == std::end(kEventTypes))
        return "type " + std::to_string(*type) + " is no event type";
    // The button is read with its default of 0, so an event with no "Button" passes this check.
    const int64_t button = readMacroEvent(event).button;
    if (button < 0 || button > 0xFF) return "button " + std::to_string(button) + " is not 0-255";
    return std::nullopt;
}

PackedMacroEvent packMacroEvent(const Json::Value& event) {
    const MacroEventFields fields = readMacroEvent(event);
    // The delay is already clamped to 0..65535, so the 16-bit cast loses nothing. For example, 300
    // (0x12C) packs as the bytes 0x2C, 0x01.
    const auto delay = static_cast<uint16_t>(fields.delay);
    // Only the low 7 bits of the type are kept, and bit 7 carries the press. For example, type 10
    // down packs as 0x0A | 0x80 = 0x8A. A button above 255 keeps only its low byte.
    return {static_cast<uint8_t>(delay & 0xFF), static_cast<uint8_t>(delay >> 8),
            static_cast<uint8_t>((fields.type & 0x7F) | (fields.down ? 0x80 : 0)),
            static_cast<uint8_t>(fields.button & 0xFF)};
}

Json::Value makeMacroEvent(int type, bool down, int button, int64_t delay) {
    Json::Value event(Json::objectValue);
    event["Action"] = std::string(actionText(down));
    event["Button"] = button;
    event["Type"] = type;
    // The delay is clamped and then written as a decimal string, which is a form readEventNumber
    // accepts when the file is read back.
    event["Delay"] = std::to_string(clampTo(delay, 0, kMaxDelay));
    return event;
}

std::string_view actionText(bool down) { return down ? "down" : "up"; }

}  // namespace viremo::macros
