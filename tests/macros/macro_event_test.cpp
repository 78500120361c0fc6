/*
 * Checks three things about macro events: how an event object packs into four bytes, which events
 * macroEventProblem refuses with which message, and how makeMacroEvent lays out a new event. The
 * packing cases cover string and integer delays, clamping, oversized type and button values, and
 * members of the wrong JSON type. The problem cases show which members are checked and which may
 * be missing.
 */
#include "macros/macro_event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/json_file.h"

namespace viremo::macros {
namespace {

// Parses the text and packs it. Text that fails to parse fails the test but is packed as a null
// value, so the remaining cases still run.
PackedMacroEvent packed(const char* text) {
    const auto event = json::parse(text);
    EXPECT_TRUE(event.has_value()) << text;
    return packMacroEvent(event.value_or(Json::Value()));
}

TEST(MacroEvent, PacksDelayTypeWithPressBitAndButton) {
    struct Case {
        const char* event;
        PackedMacroEvent bytes;
    };
    // Worked case: a delay of 300 is 0x012C, stored low byte first as 2C 01. Type 10 with "down"
    // sets the press bit, 0x0A | 0x80 = 0x8A. Type 138 and button 300 keep only their low bits:
    // 138 & 0x7F = 10 and 300 & 0xFF = 0x2C. "12ms" reads as 12, and members of the wrong JSON
    // type pack as zero.
    const Case cases[] = {
        {R"({"Type": 10, "Action": "down", "Button": 4, "Delay": "300"})", {0x2C, 0x01, 0x8A, 0x04}},
        {R"({"Type": 10, "Action": "up", "Button": 4, "Delay": "0"})", {0x00, 0x00, 0x0A, 0x04}},
        {R"({"Type": 5, "Action": "up", "Button": 7, "Delay": 85})", {0x55, 0x00, 0x05, 0x07}},      // recoil files: integers
        {R"({"Type": 9, "Action": "down", "Button": 32, "Delay": " 65535"})", {0xFF, 0xFF, 0x89, 0x20}},
        {R"({"Type": 1, "Action": "down", "Button": 1, "Delay": "70000"})", {0xFF, 0xFF, 0x81, 0x01}},  // clamped, not wrapped
        {R"({"Type": 1, "Action": "up", "Button": 1, "Delay": -5})", {0x00, 0x00, 0x01, 0x01}},
        {R"({"Type": 138, "Action": "up", "Button": 300, "Delay": "12ms"})", {0x0C, 0x00, 0x0A, 0x2C}},  // 7-bit type, one byte
        {R"({"Type": "10", "Action": 1, "Button": [4], "Delay": {}})", {0x00, 0x00, 0x00, 0x00}},
        {R"([1, 2, 3])", {0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& test : cases) EXPECT_EQ(packed(test.event), test.bytes) << test.event;
}

// What the packed form cannot hold faithfully is refused, not cut to its
// bytes; a delay out of range is held to 0..65535 as the panel shows it.
TEST(MacroEvent, EventsThatCannotBePlayedAreNamed) {
    struct Case {
        const char* event;
        std::optional<std::string> problem;
    };
    // Missing Action and Delay members pass, and so does a delay beyond 65535, since packing
    // clamps it. Only Type and Button lead to a refusal in these cases.
    const Case cases[] = {
        {R"({"Type": 10, "Action": "down", "Button": 255, "Delay": "70000"})", std::nullopt},
        {R"({"Type": 1, "Button": 0})", std::nullopt},
        {R"({"Type": 2})", std::nullopt},  // shown without a name, played as it is
        {R"({"Type": 138, "Action": "up", "Button": 4})", "type 138 is no event type"},
        {R"({"Type": 11, "Button": 4})", "type 11 is no event type"},
        {R"({"Type": 0, "Button": 4})", "type 0 is no event type"},
        {R"({"Type": "10", "Button": 4})", "no \"Type\" number"},
        {R"({"Button": 4})", "no \"Type\" number"},
        {R"({"Type": 10, "Button": 300})", "button 300 is not 0-255"},
        {R"({"Type": 4, "Button": -1})", "button -1 is not 0-255"},
        {R"([10, 4])", "not an event object"},
    };
    for (const Case& c : cases) EXPECT_EQ(macroEventProblem(*json::parse(c.event)), c.problem) << c.event;
}

// The delay passed as the number 80 is written as the string "80", and Action is written as "down"
// for a press.
TEST(MacroEvent, NewEventsWriteTheDelayAsAString) {
    const Json::Value event = makeMacroEvent(5, true, 44, 80);
    EXPECT_EQ(json::styledText(event),
              "{\n   \"Action\" : \"down\",\n   \"Button\" : 44,\n   \"Delay\" : \"80\",\n   \"Type\" : 5\n}\n");
}

}  // namespace
}  // namespace viremo::macros
