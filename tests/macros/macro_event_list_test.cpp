/*
 * Exercises the macro event editor. describeMacroEvent turns one JSON event into a name, styles
 * and action text. MacroEventList keeps rows that pair an event with its delay text. The rows are
 * loaded from an "Events" array, edited by insertions, moves and deletes around a selection, and
 * written back by eventsForSave. Delays are capped at 65535 on load and on save, and the list
 * holds at most kMaxRows rows.
 */
#include "macros/macro_event_list.h"

#include <gtest/gtest.h>

#include "macros/macro_event.h"
#include "platform/json_file.h"

namespace viremo::macros {
namespace {

Json::Value document(const char* text) { return json::parse(text).value_or(Json::Value()); }

TEST(MacroEventList, ShowsNamesStylesAndActionsOfEachEventType) {
    struct Case {
        const char* event;
        std::string_view nameId, nameStyle, actionStyle, actionText;
    };
    // For types 10 and 9 the Button is a key usage or modifier bit: 4 is A and 32 is 0x20, RShift.
    // For moves of types 4 and 5 the Button value itself becomes the action text. Type 2 gets no
    // name id.
    const Case cases[] = {
        {R"({"Type": 10, "Action": "down", "Button": 4})", "keyboard_key_A", "macro_label_keyboard_style", "macro_label_down_style", "down"},
        {R"({"Type": 9, "Action": "up", "Button": 32})", "keyboard_key_RShift", "macro_label_keyboard_style", "macro_label_up_style", "up"},
        {R"({"Type": 1, "Action": "down", "Button": 8})", "mouse_key_back", "macro_label_mouse_style", "macro_label_down_style", "down"},
        {R"({"Type": 4, "Action": "up", "Button": 44})", "mouse_move_to_right_text", "macro_label_mouse_style", "macro_label_text_style", "44"},
        {R"({"Type": 5, "Action": "down", "Button": 3})", "mouse_move_to_up_text", "macro_label_mouse_style", "macro_label_text_style", "3"},
        {R"({"Type": 2, "Action": "down", "Button": 3})", "", "macro_label_mouse_style", "macro_label_down_style", "down"},
    };
    for (const auto& test : cases) {
        const MacroEventView view = describeMacroEvent(document(test.event));
        EXPECT_EQ(view.nameId, test.nameId) << test.event;
        EXPECT_EQ(view.nameStyle, test.nameStyle) << test.event;
        EXPECT_EQ(view.actionStyle, test.actionStyle) << test.event;
        EXPECT_EQ(view.actionText, test.actionText) << test.event;
    }
}

TEST(MacroEventList, LoadShowsDelaysCappedAndSaveNormalisesThem) {
    MacroEventList list;
    list.load(document(R"({"Events": [
        {"Type": 10, "Action": "down", "Button": 4, "Delay": "70000"},
        {"Type": 10, "Action": "up", "Button": 4, "Delay": 20},
        {"Type": 10, "Action": "down", "Button": 5, "Delay": "1"},
        null,
        {"Type": 10, "Action": "up", "Button": 5, "Delay": "1"}]})"));
    // The null entry still takes a row, so all five survive load.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list.row(0).delayText, "65535");
    list.setDelayText(0, "99999");
    list.setDelayText(1, "");
    // Save keeps a leading number and drops what follows: " 12abc" becomes 12, an empty text 0 and
    // 99999 the cap.
    list.setDelayText(2, " 12abc");
    const Json::Value events = list.eventsForSave();
    ASSERT_EQ(events.size(), 3u);  // ends at the row without an event
    EXPECT_EQ(events[0]["Delay"], "65535");
    EXPECT_EQ(events[1]["Delay"], "0");
    EXPECT_EQ(events[2]["Delay"], "12");
    // Save writes the normalised delay back into both the row's text and its event.
    EXPECT_EQ(list.row(1).delayText, "0");
    EXPECT_EQ(list.row(1).event["Delay"], "0");
}

TEST(MacroEventList, InsertsMouseEventsAfterTheSelection) {
    MacroEventList list;
    // Inserting into an empty list puts the event at row 0. With no selection the next insert goes
    // after it. Default delays are 50.
    ASSERT_TRUE(list.insertMouseAction(513, 0, ""));  // left down into the empty list
    ASSERT_TRUE(list.insertMouseAction(514, 0, ""));  // after it
    list.select(0);
    ASSERT_TRUE(list.insertMouseAction(512, 2, "300", 80));  // move up, after row 0
    EXPECT_EQ(list.selected(), 1);
    // Row 1 is now selected, so back-button up goes to row 2 and pushes left-up to row 3, the
    // order checked below.
    ASSERT_TRUE(list.insertMouseAction(524, 1, ""));  // back button up
    // Code 600 has no mouse action, and 523 is refused with a second argument of 2.
    EXPECT_FALSE(list.insertMouseAction(600, 0, ""));
    EXPECT_FALSE(list.insertMouseAction(523, 2, ""));

    const Json::Value events = list.eventsForSave();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(json::styledText(events[0]), json::styledText(makeMacroEvent(1, true, 1, 50)));
    EXPECT_EQ(json::styledText(events[1]), json::styledText(makeMacroEvent(5, true, 255, 80)));  // 300 clamped
    EXPECT_EQ(json::styledText(events[2]), json::styledText(makeMacroEvent(1, false, 8, 50)));
    EXPECT_EQ(json::styledText(events[3]), json::styledText(makeMacroEvent(1, false, 1, 50)));
}

TEST(MacroEventList, MovesRebuildRowsFromTheirEvents) {
    MacroEventList list;
    list.load(document(R"({"Events": [{"Type": 10, "Button": 4, "Delay": "1"},
        {"Type": 10, "Button": 5, "Delay": "2"}, {"Type": 10, "Button": 6, "Delay": "3"}]})"));
    list.select(2);
    list.setDelayText(2, "777");  // typed, not saved: lost by the move
    EXPECT_TRUE(list.moveToTop());
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(list.row(0).event["Button"], 6);
    // The moved row is rebuilt from its event, so its delay text is the event's 3, not the typed
    // 777.
    EXPECT_EQ(list.row(0).delayText, "3");
    EXPECT_FALSE(list.moveUp());
    EXPECT_TRUE(list.moveDown());
    EXPECT_TRUE(list.moveToBottom());
    // Moves fail at the ends: up from the top and down from the bottom return false.
    EXPECT_FALSE(list.moveDown());
    EXPECT_EQ(list.row(2).event["Button"], 6);
    EXPECT_TRUE(list.deleteSelected());
    EXPECT_EQ(list.size(), 2u);
    // Deleting clears the selection, and every move needs one.
    EXPECT_EQ(list.selected(), -1);
    EXPECT_FALSE(list.moveUp());
}

TEST(MacroEventList, HoldsAtMostFourThousandRows) {
    MacroEventList list;
    // Filling the list through insert reaches the cap. After that, a mouse insert is refused and
    // the size stays at kMaxRows.
    for (size_t i = 0; i < MacroEventList::kMaxRows; ++i) ASSERT_TRUE(list.insert(i, makeMacroEvent(10, true, 4, 0)));
    EXPECT_FALSE(list.insertMouseAction(513, 0, ""));
    EXPECT_EQ(list.size(), MacroEventList::kMaxRows);
}

}  // namespace
}  // namespace viremo::macros
