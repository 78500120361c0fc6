/*
 * Converts assignment codes to and from the short text forms listed in the header.
 * describeAssignment first tries the named tables, choosing each by its category. It then formats
 * move, wheel, rapid fire, keyboard, macro and gun codes by their own rules, and falls back to a
 * device key name and finally to hexCode. parseAssignment runs the other way: it tries a
 * hexadecimal form, then colon-separated forms chosen by their first part, then keyboard text,
 * then the device's own key names. Both directions use the same table functions and key table.
 */
#include "macros/assignment_text.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

#include "macros/code_tables.h"
#include "macros/key_table.h"
#include "macros/text.h"

namespace viremo::macros {
namespace {

using namespace category;

// One modifier bit of a keyboard code's first parameter and a name for it; several names may share
// a bit.
struct ModifierName {
    uint8_t bit;
    std::string_view name;
};

// Left-hand modifiers are written plainly; "L" names are read too.
constexpr std::array<ModifierName, 12> kModifierNames{{
    {0x01, "Ctrl"}, {0x02, "Shift"}, {0x04, "Alt"}, {0x08, "Win"},
    {0x10, "RCtrl"}, {0x20, "RShift"}, {0x40, "RAlt"}, {0x80, "RWin"},
    {0x01, "LCtrl"}, {0x02, "LShift"}, {0x04, "LAlt"}, {0x08, "LWin"},
}};
// Only the first eight entries are written, so a left-hand modifier comes out as "Ctrl" and never
// as "LCtrl"; parsing walks all twelve.
constexpr size_t kWrittenModifierNames = 8;

// Pairs a text prefix with the function that returns its table; describeAssignment uses the
// table's first row to know which category the table covers.
struct Prefixed {
    std::string_view prefix;
    std::span<const NamedCode> (*table)();
};

// Shortcuts are not listed here because they are keyboard codes, written and read as keyboard
// text.
constexpr std::array<Prefixed, 4> kNamedTables{{
    {"mouse", mouseButtonCodes},
    {"dpi", dpiCodes},
    {"media", mediaCodes},
    {"system", systemCodes},
}};

// Splits at every separator and keeps empty parts: "a::b" gives "a", "", "b". Text without the
// separator gives one part, so the result is never empty.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Reads the whole text as a decimal integer. Empty text, trailing characters or a value outside
// int64 give nullopt; a leading minus is accepted and left for the caller to check.
std::optional<int64_t> number(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Accepts 0 to `high`, so negatives and numbers over the limit fail; for example, "16" with high
// 15 gives nullopt.
std::optional<uint8_t> byteNumber(std::string_view text, int64_t high = 255) {
    const auto value = number(text);
    if (!value || *value < 0 || *value > high) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

// Writes the set modifier bits in table order, joined by '+', then the key. For example, first
// 0x03 and second 0 give "Ctrl+Shift". A usage with no ordinary key row is written as "0x" and two
// hex digits, and a code with no bits and no key reads "none".
std::string keyboardText(const AssignmentCode& code) {
    std::string text;
    for (size_t i = 0; i < kWrittenModifierNames; ++i) {
        if (!(code.first & kModifierNames[i].bit)) continue;
        if (!text.empty()) text += '+';
        text += kModifierNames[i].name;
    }
    if (code.second != 0) {
        if (!text.empty()) text += '+';
        const auto row = ordinaryKeyRowByUsage(code.second);
        char usage[8];
        std::snprintf(usage, sizeof usage, "0x%02X", code.second);
        text += row ? std::string(shortKeyName(keyTable()[*row].nameId)) : std::string(usage);
    }
    return text.empty() ? "none" : text;
}

// The count comes first, then the delay step from the high nibble and the speed from the low
// nibble: count 3 with steps 0x25 gives ":3:2:5" after the kind and direction.
std::string motionText(std::string_view kind, std::string_view direction, int count, uint8_t steps) {
    return std::string(kind) + ":" + std::string(direction) + ":" + std::to_string(count) + ":" +
           std::to_string(steps >> 4) + ":" + std::to_string(steps & 0x0F);
}

// A repeated macro always writes its count as ":x<count>". A played macro omits mode 0, so
// {kMacro, 2, 0} gives "macro:2" and {kMacro, 2, 1} gives "macro:2:1".
std::string macroText(const AssignmentCode& code) {
    std::string text = "macro:" + std::to_string(code.first);
    if (code.category == kMacroRepeated) return text + ":x" + std::to_string(code.second);
    if (code.second != 0) text += ":" + std::to_string(code.second);
    return text;
}

// Strips leading "name+" modifiers, in any case and order, until none match, then reads the rest
// as a lone modifier, as "none", or as an ordinary key's short name. For example, "ctrl+RShift"
// strips "ctrl+" for bit 0x01, then matches "RShift" whole for 0x20, giving {0x20, 0x21, 0}.
std::optional<AssignmentCode> parseKeyboard(std::string_view text) {
    uint8_t modifiers = 0;
    for (bool more = true; more;) {
        more = false;
        for (const auto& modifier : kModifierNames) {
            const std::string_view name = modifier.name;
            if (text.size() > name.size() && text[name.size()] == '+' &&
                equalsIgnoringAsciiCase(text.substr(0, name.size()), name)) {
                modifiers |= modifier.bit;
                text.remove_prefix(name.size() + 1);
                more = true;
                break;
            }
        }
    }
    for (const auto& modifier : kModifierNames)
        if (equalsIgnoringAsciiCase(text, modifier.name)) return AssignmentCode{kKeyboard, uint8_t(modifiers | modifier.bit), 0};
    // "none" counts only without modifiers; "Ctrl+none" goes on to the key search.
    if (modifiers == 0 && equalsIgnoringAsciiCase(text, "none")) return AssignmentCode{kKeyboard, 0, 0};
    const auto keys = keyTable();
    // Rows before kFirstOrdinaryKeyRow and rows of other categories are skipped, so only ordinary
    // keys match by name here.
    for (size_t row = kFirstOrdinaryKeyRow; row < keys.size(); ++row) {
        if (keys[row].code.category == kKeyboard && equalsIgnoringAsciiCase(shortKeyName(keys[row].nameId), text))
            return AssignmentCode{kKeyboard, modifiers, keys[row].code.second};
    }
    return std::nullopt;
}

// move:<left|right>:count[:delay[:speed]], wheel:<up|down>:count[:delay[:speed]]
std::optional<AssignmentCode> parseMotion(uint8_t category, const std::vector<std::string_view>& parts) {
    // Expects kind, direction and count, plus up to two optional steps. A missing delay or speed
    // counts as 0, but an empty one, as in "move:left:3:", fails.
    if (parts.size() < 3 || parts.size() > 5) return std::nullopt;
    const bool isMove = category == kMouseMove;
    bool second;
    if (equalsIgnoringAsciiCase(parts[1], isMove ? "left" : "up")) second = false;
    else if (equalsIgnoringAsciiCase(parts[1], isMove ? "right" : "down")) second = true;
    else return std::nullopt;
    // The counts the byte gives back as they were: 0-127, and for the
    // wheel's second direction, a negative count in a signed byte, 1-128.
    const bool wheelDown = !isMove && second;
    const auto count = byteNumber(parts[2], wheelDown ? 128 : 127);
    const auto delay = parts.size() > 3 ? byteNumber(parts[3], 15) : uint8_t{0};
    const auto speed = parts.size() > 4 ? byteNumber(parts[4], 15) : uint8_t{0};
    // Wheel down with count 0 is refused: 256 - 0 wraps to 0, which reads back as up with count 0.
    if (!count || !delay || !speed || (wheelDown && *count == 0)) return std::nullopt;
    // Delay 2 and speed 5 give 0x25.
    const auto steps = static_cast<uint8_t>(*delay << 4 | *speed);
    if (!second) return AssignmentCode{category, steps, *count};
    // Move stores the direction in bit 7 above a 7-bit count, so right with count 3 gives 0x83.
    if (isMove) return AssignmentCode{category, steps, static_cast<uint8_t>(*count | 0x80)};
    // Wheel down stores 256 - count. Count 3 gives 0xFD, which describeAssignment reads back as
    // 128 - 0x7D = 3; count 128 gives 0x80.
    return AssignmentCode{category, steps, static_cast<uint8_t>(128 - *count + 128)};
}

// A third part starting with x or X is a repeat count from 0 to 255; any other third part is a
// play mode from 0 to 3. The macro number can be any byte value.
std::optional<AssignmentCode> parseMacro(const std::vector<std::string_view>& parts) {
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    const auto macro = byteNumber(parts[1]);
    if (!macro) return std::nullopt;
    if (parts.size() == 2) return AssignmentCode{kMacro, *macro, 0};
    if (parts[2].starts_with('x') || parts[2].starts_with('X')) {
        const auto repeat = byteNumber(parts[2].substr(1));
        if (!repeat) return std::nullopt;
        return AssignmentCode{kMacroRepeated, *macro, *repeat};
    }
    const auto mode = byteNumber(parts[2], 3);
    if (!mode) return std::nullopt;
    return AssignmentCode{kMacro, *macro, *mode};
}

std::optional<AssignmentCode> parseHex(std::string_view text) {
    // Takes "0x" or "0X" with one to six hex digits, so the value fits 24 bits. For example,
    // "0x200004" gives category 0x20, first 0 and second 4. from_chars reads no sign for an
    // unsigned value, so "0x-1" fails.
    if (text.size() < 3 || text.size() > 8 || !(text.starts_with("0x") || text.starts_with("0X"))) return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return AssignmentCode::fromProfileInteger(value);
}

}  // namespace

// Always writes six uppercase hex digits after 0x, category first: {0x20, 0, 4} gives "0x200004".
std::string hexCode(const AssignmentCode& code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", code.category, code.first, code.second);
    return text;
}

std::string describeAssignment(const AssignmentCode& code) {
    for (const auto& named : kNamedTables) {
        const auto table = named.table();
        // Each named table holds one category, so a table whose first row differs is skipped. A
        // code of a matching category that has no row, such as an unlisted mouse button bit, goes
        // on to the switch and then the fallbacks.
        if (table.front().code.category != code.category) continue;
        if (const auto row = findCodeRow(table, code))
            return std::string(named.prefix) + ":" + std::string(table[size_t(*row)].name);
    }
    switch (code.category) {
    case kMouseMove:
        return motionText("move", (code.second & 0x80) ? "right" : "left", code.second & 0x7F, code.first);
    case kWheel:
        // Wheel down decodes the negative byte: second 0xFD has bit 7 set, so the count is 128 -
        // 0x7D = 3.
        return motionText("wheel", (code.second & 0x80) ? "down" : "up",
                          (code.second & 0x80) ? 128 - (code.second & 0x7F) : code.second, code.first);
    case kRapidFire:
        return "fire:" + std::to_string(code.first) + ":" + std::to_string(code.second);
    case kKeyboard:
        return keyboardText(code);
    case kMacro:
    case kMacroRepeated:
        return macroText(code);
    case kGunKey:
        return "gun:" + std::to_string(code.first);
    default:
        break;
    }
    // Other categories, such as the device's own keys, are named from the key table; anything left
    // over is written in hex, which parseAssignment reads back.
    if (const auto row = keyRowByCode(code)) return std::string(shortKeyName(keyTable()[*row].nameId));
    return hexCode(code);
}

std::optional<AssignmentCode> parseAssignment(std::string_view text) {
    // Hex is tried first, so "0x..." text never reaches the name lookups.
    if (const auto code = parseHex(text)) return code;
    const auto parts = split(text, ':');
    if (parts.size() >= 2) {
        for (const auto& named : kNamedTables) {
            // A matching prefix with the wrong number of parts skips its table and falls through
            // to the later forms and keyboard parsing. A matching prefix with two parts and an
            // unknown name fails at once.
            if (!equalsIgnoringAsciiCase(parts[0], named.prefix) || parts.size() != 2) continue;
            const auto table = named.table();
            if (const auto row = findCodeRow(table, parts[1])) return table[size_t(*row)].code;
            return std::nullopt;
        }
        if (equalsIgnoringAsciiCase(parts[0], "move")) return parseMotion(kMouseMove, parts);
        if (equalsIgnoringAsciiCase(parts[0], "wheel")) return parseMotion(kWheel, parts);
        if (equalsIgnoringAsciiCase(parts[0], "macro")) return parseMacro(parts);
        if (equalsIgnoringAsciiCase(parts[0], "fire") && parts.size() == 3) {
            const auto interval = byteNumber(parts[1]);
            const auto count = byteNumber(parts[2]);
            if (interval && count) return AssignmentCode{kRapidFire, *interval, *count};
            return std::nullopt;
        }
        if (equalsIgnoringAsciiCase(parts[0], "gun") && parts.size() == 2) {
            if (const auto gun = byteNumber(parts[1], 3)) return AssignmentCode{kGunKey, *gun, 0};
            return std::nullopt;
        }
    }
    // Text without a colon, or a colon form the checks above did not return from, is tried as
    // keyboard text.
    if (const auto code = parseKeyboard(text)) return code;
    // The device's own keys by name: FN, GM, M1 ... M5.
    const auto keys = keyTable();
    for (const auto& row : keys)
        if (row.code.category != kKeyboard && equalsIgnoringAsciiCase(shortKeyName(row.nameId), text)) return row.code;
    return std::nullopt;
}

}  // namespace viremo::macros
