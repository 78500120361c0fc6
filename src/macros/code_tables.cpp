/*
 * Holds the fixed code tables behind the key panel's combo boxes and the command-line names, as
 * constexpr arrays exposed through span accessors. Lookups by code or by name walk a table in
 * order and return the first matching row index, so a row number also serves as the combo-box row.
 */
#include "macros/code_tables.h"

#include <array>

#include "macros/text.h"

namespace viremo::macros {
namespace {

using namespace category;

// Consumer usages are 16-bit: the low byte goes to first and the high byte to second, so 0x0183
// becomes first 0x83 and second 0x01.
constexpr NamedCode media(uint16_t usage, std::string_view name, std::string_view textId) {
    return {{kConsumer, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)}, name, textId};
}

// The first parameter is a button bit, not the row number; the rows follow combo-box order, so
// middle (0x04) comes before right (0x02).
constexpr std::array<NamedCode, 5> kMouseButtonRows{{
    {{kMouseButton, 0x01, 0}, "left", "mouse_key_left"},
    {{kMouseButton, 0x04, 0}, "middle", "mouse_key_middle"},
    {{kMouseButton, 0x02, 0}, "right", "mouse_key_right"},
    {{kMouseButton, 0x10, 0}, "forward", "mouse_key_forward"},
    {{kMouseButton, 0x08, 0}, "back", "mouse_key_back"},
}};

constexpr std::array<NamedCode, 3> kDpiRows{{
    {{kDpi, 1, 0}, "up", "mouse_key_DPI_add"},
    {{kDpi, 2, 0}, "down", "mouse_key_DPI_sub"},
    {{kDpi, 3, 0}, "cycle", "mouse_key_DPI_loop"},
}};

constexpr std::array<NamedCode, 18> kMediaRows{{
    media(0x0183, "media-select", "media_text"),
    media(0x00CD, "play-pause", "media_play"),
    media(0x00B7, "stop", "media_stop"),
    media(0x00B6, "previous", "media_prev"),
    media(0x00B5, "next", "media_next"),
    media(0x00EA, "volume-down", "media_vol_sub"),
    media(0x00E9, "volume-up", "media_vol_add"),
    media(0x00E2, "mute", "media_mute"),
    media(0x0223, "home", "web_text"),
    media(0x0227, "refresh", "web_refresh"),
    media(0x0226, "web-stop", "wed_stop"),
    media(0x0224, "back", "wed_back"),
    media(0x0225, "forward", "wed_forward"),
    media(0x022A, "favorites", "wed_favorite"),
    media(0x0221, "search", "web_search"),
    media(0x0194, "computer", "media_mypc"),
    media(0x0192, "calculator", "media_calc"),
    media(0x018A, "mail", "media_mail"),
}};

constexpr std::array<NamedCode, 3> kSystemRows{{
    {{kSystem, 1, 0}, "power", "system_power"},
    {{kSystem, 2, 0}, "sleep", "system_sleep"},
    {{kSystem, 4, 0}, "wake", "system_wake_up"},
}};

// Shortcuts are keyboard-category codes with Ctrl (0x01) as the modifier and a key usage as the
// second parameter, so the keyboard page can also express the same codes.
constexpr std::array<NamedCode, 11> kShortcutRows{{
    {{kKeyboard, 0x01, 0x12}, "Ctrl+O", "keyset_shortcut_0"},
    {{kKeyboard, 0x01, 0x11}, "Ctrl+N", "keyset_shortcut_1"},
    {{kKeyboard, 0x01, 0x1D}, "Ctrl+Z", "keyset_shortcut_2"},
    {{kKeyboard, 0x01, 0x16}, "Ctrl+S", "keyset_shortcut_3"},
    {{kKeyboard, 0x01, 0x06}, "Ctrl+C", "keyset_shortcut_4"},
    {{kKeyboard, 0x01, 0x1B}, "Ctrl+X", "keyset_shortcut_5"},
    {{kKeyboard, 0x01, 0x19}, "Ctrl+V", "keyset_shortcut_6"},
    {{kKeyboard, 0x01, 0x09}, "Ctrl+F", "keyset_shortcut_7"},
    {{kKeyboard, 0x01, 0x04}, "Ctrl+A", "keyset_shortcut_8"},
    {{kKeyboard, 0x01, 0x2D}, "Ctrl+-", "keyset_shortcut_9"},
    {{kKeyboard, 0x01, 0x2E}, "Ctrl+=", "keyset_shortcut_10"},
}};

}  // namespace

// Each accessor views a namespace-scope constexpr array, so the spans stay valid for the whole
// program.
std::span<const NamedCode> mouseButtonCodes() { return kMouseButtonRows; }
std::span<const NamedCode> dpiCodes() { return kDpiRows; }
std::span<const NamedCode> mediaCodes() { return kMediaRows; }
std::span<const NamedCode> systemCodes() { return kSystemRows; }
std::span<const NamedCode> shortcutCodes() { return kShortcutRows; }

// Compares all three bytes. If codes repeat, the earliest row wins; an empty table gives nullopt.
std::optional<int> findCodeRow(std::span<const NamedCode> table, const AssignmentCode& code) {
    for (size_t row = 0; row < table.size(); ++row)
        if (table[row].code == code) return static_cast<int>(row);
    return std::nullopt;
}

// Names are compared whole, ignoring ASCII case, so "Play-Pause" finds the media row "play-pause"
// but "play" finds nothing.
std::optional<int> findCodeRow(std::span<const NamedCode> table, std::string_view name) {
    for (size_t row = 0; row < table.size(); ++row)
        if (equalsIgnoringAsciiCase(table[row].name, name)) return static_cast<int>(row);
    return std::nullopt;
}

}  // namespace viremo::macros
