/*
 * Tests MacroRecorder, which turns captured keyboard and mouse hook records into rows of a
 * MacroEventList, and recordingTrigger, which maps a clicked control to a timing mode and a
 * capture mode. start needs a selected macro and no recording already running. Each recordKeyEvent
 * or recordMouseEvent call then reports whether it added or changed a row. Waits come from the
 * shared FakeClock. Measured mode writes the time since the previous event into the row above the
 * new one, Fixed writes the fixed delay, and NoDelay writes "0". Rows are compared as
 * Type/Action/Button/Delay text.
 */
#include "macros/macro_recorder.h"
#include "macros/macro_recording.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "macros/macro_event.h"
#include "platform/json_file.h"

namespace viremo::macros {
namespace {

using namespace std::chrono_literals;

// Set-1 scan codes: A 0x1E, B 0x30, Ctrl 0x1D (right Ctrl extended).
constexpr KeyboardHookRecord kKeyA{0x41, 0x1E, 0};
constexpr KeyboardHookRecord kKeyB{0x42, 0x30, 0};
constexpr KeyboardHookRecord kRightCtrl{0xA3, 0x1D, kKeyFlagExtended};

constexpr int kDown = key_message::kKeyDown;
constexpr int kUp = key_message::kKeyUp;

// "Type/Action/Button/Delay", the delay as JSON writes it ("80" or 0).
std::string rowText(const MacroEventList& list, size_t index) {
    // The quotes around the delay show whether it is stored as a string or as a number, which the
    // tests tell apart.
    const Json::Value& event = list.row(index).event;
    const Json::Value& delay = event["Delay"];
    const std::string delayText = delay.isString() ? '"' + delay.asString() + '"' : std::to_string(delay.asInt64());
    return std::to_string(event["Type"].asInt()) + "/" + event["Action"].asString() + "/" +
           std::to_string(event["Button"].asInt()) + "/" + delayText;
}

std::vector<std::string> rows(const MacroEventList& list) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.size(); ++i) texts.push_back(rowText(list, i));
    return texts;
}

// Three key events X, Y, Z with their own delays.
void loadThreeEvents(MacroEventList& list) {
    // value() assumes the literal parses.
    list.load(json::parse(R"({"Events": [
        {"Type": 10, "Action": "down", "Button": 27, "Delay": "10"},
        {"Type": 10, "Action": "down", "Button": 28, "Delay": "20"},
        {"Type": 10, "Action": "down", "Button": 29, "Delay": "30"}]})").value());
}

class MacroRecorderTest : public ::testing::Test {
protected:
    FakeClock clock;
    MacroEventList list;
    // recorder is built after clock and list, which it is handed, because members are made in
    // declaration order.
    MacroRecorder recorder{list, clock};
};

// Worked case: after 120 ms, A goes down as button 4. 300 ms later, A up is added and the 300 ms
// lands on the down row, while the new last row holds "0". The wait before the first event is not
// kept.
TEST_F(MacroRecorderTest, MeasuresTheWaitIntoTheRowBeforeTheNextEvent) {
    ASSERT_EQ(recorder.start(TimingMode::Measured, capture_mode::kMacroAppend, true), RecordingStart::Started);
    clock.advance(120ms);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA);
    clock.advance(300ms);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kUp, kKeyA);
    // The first row of a list stores its delay as the integer 0 until the
    // next event gives it the wait; the last row keeps "0".
    EXPECT_EQ(rows(list), (std::vector<std::string>{R"(10/down/4/"300")", R"(10/up/4/"0")"}));
    EXPECT_EQ(list.row(0).delayText, "300");
    EXPECT_EQ(list.selected(), 1);

    // 70,000 ms is beyond 65535, so row 1 gets "65535". The right Ctrl record sent as a sys-key
    // press is expected as type 9, button 16.
    clock.advance(70000ms);  // capped
    recorder.recordKeyEvent(capture_mode::kMacroAppend, key_message::kSysKeyDown, kRightCtrl);
    EXPECT_EQ(rowText(list, 1), R"(10/up/4/"65535")");
    EXPECT_EQ(rowText(list, 2), R"(9/down/16/"0")");
}

// A lone event in an empty list has no following event, so its delay stays the integer 0 rather
// than a string.
TEST_F(MacroRecorderTest, FirstEventIntoAnEmptyListHasTheIntegerDelayZero) {
    recorder.start(TimingMode::Measured, capture_mode::kMacroAppend, true);
    clock.advance(500ms);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA);
    EXPECT_EQ(rows(list), (std::vector<std::string>{"10/down/4/0"}));
}

// Fixed mode writes 80 into the old last row too, so row 2's "30" becomes "80", and each new row
// gets "80".
TEST_F(MacroRecorderTest, FixedAndNoDelayTimings) {
    loadThreeEvents(list);
    ASSERT_EQ(recorder.readFixedDelay("80"), "80");
    recorder.start(TimingMode::Fixed, capture_mode::kMacroAppend, true, "80");
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kUp, kKeyA);
    EXPECT_EQ(rows(list), (std::vector<std::string>{R"(10/down/27/"10")", R"(10/down/28/"20")", R"(10/down/29/"80")",
                                                    R"(10/down/4/"80")", R"(10/up/4/"80")"}));
    recorder.stop();

    // NoDelay drops the 900 ms wait. The earlier last row's delay becomes "0", and B is recorded
    // as button 5.
    recorder.start(TimingMode::NoDelay, capture_mode::kMacroAppend, true);
    clock.advance(900ms);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyB);
    EXPECT_EQ(rowText(list, 4), R"(10/up/4/"0")");
    EXPECT_EQ(rowText(list, 5), R"(10/down/5/"0")");
}

TEST_F(MacroRecorderTest, FixedDelayIsReadFromItsEdit) {
    EXPECT_EQ(recorder.readFixedDelay("50"), std::nullopt);  // the default, unchanged
    // Leading spaces are skipped, digits are read up to the first other character, and the value
    // is held to 0..65535. So " 99999ms" gives "65535" and "12x" gives "12". The last value read
    // becomes fixedDelay.
    EXPECT_EQ(recorder.readFixedDelay(" 99999ms"), "65535");
    EXPECT_EQ(recorder.readFixedDelay("-5"), "0");
    EXPECT_EQ(recorder.readFixedDelay("12x"), "12");
    EXPECT_EQ(recorder.fixedDelay(), 12);
}

TEST_F(MacroRecorderTest, InsertModesPlaceBeforeAfterOrInPlaceOfTheSelectedRow) {
    struct Case {
        int mode;
        int selected;
        std::vector<std::string> rows;
        int selectedAfter;
    };
    // Each case presses A 40 ms after start into a fresh three-row list. The measured 40 ms goes
    // to the row just above the new one, if there is one.
    const Case cases[] = {
        // Before row 1: row 0 gets the wait; the old row 1 stays selected.
        {capture_mode::kMacroBefore, 1,
         {R"(10/down/27/"40")", R"(10/down/4/"0")", R"(10/down/28/"20")", R"(10/down/29/"30")"}, 2},
        // After row 1: row 1 gets the wait; the new row is selected.
        {capture_mode::kMacroAfter, 1,
         {R"(10/down/27/"10")", R"(10/down/28/"40")", R"(10/down/4/"0")", R"(10/down/29/"30")"}, 2},
        // Before the first row: no row above gets the wait.
        {capture_mode::kMacroBefore, 0,
         {"10/down/4/0", R"(10/down/27/"10")", R"(10/down/28/"20")", R"(10/down/29/"30")"}, 1},
        // In place of row 1: key and button change; action and delay stay.
        {capture_mode::kMacroEdit, 1, {R"(10/down/27/"10")", R"(10/down/4/"20")", R"(10/down/29/"30")"}, 1},
        // Nothing selected: nothing recorded.
        {capture_mode::kMacroAfter, -1, {R"(10/down/27/"10")", R"(10/down/28/"20")", R"(10/down/29/"30")"}, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << test.mode << " selected " << test.selected);
        // A fresh list and recorder for each case, so no selection or remembered key carries over
        // between cases.
        MacroEventList events;
        loadThreeEvents(events);
        events.select(test.selected);
        MacroRecorder insertion(events, clock);
        insertion.start(TimingMode::Measured, test.mode, true);
        clock.advance(40ms);
        // The edit mode keeps the row's "down" whatever the key does.
        insertion.recordKeyEvent(test.mode, test.mode == capture_mode::kMacroEdit ? kUp : kDown, kKeyA);
        EXPECT_EQ(rows(events), test.rows);
        EXPECT_EQ(events.selected(), test.selectedAfter);
    }
}

// Auto-repeat sends A down five times, and only the first becomes a row until A goes up.
TEST_F(MacroRecorderTest, HeldKeyRecordsOneDownAndOneUp) {
    recorder.start(TimingMode::NoDelay, capture_mode::kMacroAppend, true);
    for (int i = 0; i < 5; ++i) recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kUp, kKeyA);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA);  // pressed again
    EXPECT_EQ(rows(list), (std::vector<std::string>{R"(10/down/4/"0")", R"(10/up/4/"0")", R"(10/down/4/"0")"}));
}

TEST_F(MacroRecorderTest, RememberedKeyStartsEmptyWithEveryRecording) {
    // A recording that ended with A held (the capture was lost) must not
    // swallow the next recording's first A.
    recorder.start(TimingMode::NoDelay, capture_mode::kMacroAppend, true);
    recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA);
    recorder.recordMouseEvent(capture_mode::kMacroAppend, mouse_message::kRightDown, {});
    recorder.stop();
    recorder.start(TimingMode::NoDelay, capture_mode::kMacroAppend, true);
    // After a fresh start, both the A press and the right-button press are recorded again, giving
    // four rows.
    EXPECT_TRUE(recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA));
    EXPECT_TRUE(recorder.recordMouseEvent(capture_mode::kMacroAppend, mouse_message::kRightDown, {}));
    EXPECT_EQ(list.size(), 4u);
}

// The test expects the high word of mouseData to pick the extra button. 0x0001 records button 8
// and 0x0002 button 16, while 0x0003 records nothing.
TEST_F(MacroRecorderTest, MouseButtonsByMessageAndExtraButtonWord) {
    recorder.start(TimingMode::NoDelay, capture_mode::kMacroAppend, true);
    // A left press inside this rectangle is the stop click. Neither it nor its release is
    // recorded.
    recorder.setStopButtonArea({700, 500, 780, 530});
    const MouseHookRecord back{10, 10, 0x00010000};
    const MouseHookRecord forward{10, 10, 0x00020000};
    const MouseHookRecord onStop{710, 510, 0};
    struct Step {
        int message;
        MouseHookRecord record;
        bool recorded;
    };
    const Step steps[] = {
        {mouse_message::kExtraDown, back, true},
        {mouse_message::kExtraDown, forward, true},  // same message, other button
        {mouse_message::kExtraDown, forward, false}, // repeated
        {mouse_message::kExtraUp, {10, 10, 0x00030000}, false},  // neither back nor forward
        {mouse_message::kMiddleDown, {}, true},
        {522, {}, false},  // the wheel: macros have no wheel event
        {mouse_message::kLeftDown, onStop, false},  // the click that stops recording
        {mouse_message::kLeftUp, onStop, false},
        {mouse_message::kLeftDown, {}, true},
    };
    for (const Step& step : steps)
        EXPECT_EQ(recorder.recordMouseEvent(capture_mode::kMacroAppend, step.message, step.record), step.recorded)
            << step.message << " " << step.record.mouseData;
    // Back 8, forward 16, middle 4 and left 1, all type 1 presses with no wait.
    EXPECT_EQ(rows(list), (std::vector<std::string>{R"(1/down/8/"0")", R"(1/down/16/"0")", R"(1/down/4/"0")",
                                                    R"(1/down/1/"0")"}));
}

TEST_F(MacroRecorderTest, RefusedWithoutASelectedMacroOrWhileRecording) {
    // Without a selected macro, start refuses and later events are ignored.
    EXPECT_EQ(recorder.start(TimingMode::Measured, capture_mode::kMacroAppend, false), RecordingStart::NoMacroSelected);
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA));
    EXPECT_EQ(list.size(), 0u);

    recorder.start(TimingMode::Measured, capture_mode::kMacroAppend, true);
    // A second start while recording is refused and keeps the first capture mode.
    EXPECT_EQ(recorder.start(TimingMode::Fixed, capture_mode::kMacroAfter, true), RecordingStart::AlreadyRecording);
    EXPECT_EQ(recorder.captureMode(), capture_mode::kMacroAppend);
}

TEST_F(MacroRecorderTest, StopsTakingEventsAtFourThousandRows) {
    Json::Value document;
    // Loads one row fewer than kMaxRows, so the next event fills the list and the one after is
    // refused.
    for (size_t i = 0; i + 1 < MacroEventList::kMaxRows; ++i) document["Events"].append(makeMacroEvent(10, true, 4, 1));
    list.load(document);
    recorder.start(TimingMode::NoDelay, capture_mode::kMacroAppend, true);
    EXPECT_TRUE(recorder.recordKeyEvent(capture_mode::kMacroAppend, kDown, kKeyA));
    EXPECT_FALSE(recorder.recordKeyEvent(capture_mode::kMacroAppend, kUp, kKeyA));
    EXPECT_EQ(list.size(), MacroEventList::kMaxRows);
}

}  // namespace
}  // namespace viremo::macros

namespace viremo::macros {
namespace {

// For the record button, the Fixed checkbox picks Fixed or Measured. The other cases pin down each
// menu item's own timing and place, which can differ from the checkbox.
TEST(RecordingTrigger, RecordButtonAndMenuItemsChooseTimingAndPlace) {
    struct Case {
        const char* control;
        bool fixedChecked;
        TimingMode timing;
        int mode;
    };
    const Case cases[] = {
        {"macro_btn_starredio", false, TimingMode::Measured, capture_mode::kMacroAppend},
        {"macro_btn_starredio", true, TimingMode::Fixed, capture_mode::kMacroAppend},
        {"redio_previous_constant_time", false, TimingMode::Fixed, capture_mode::kMacroBefore},
        {"redio_later_ignore_time", true, TimingMode::NoDelay, capture_mode::kMacroAfter},
        {"redio_later_record_time", true, TimingMode::Fixed, capture_mode::kMacroAfter},
        {"macro_action_edit", false, TimingMode::NoDelay, capture_mode::kMacroEdit},
    };
    for (const Case& test : cases) {
        const auto trigger = recordingTrigger(test.control, test.fixedChecked);
        ASSERT_TRUE(trigger) << test.control;
        EXPECT_EQ(trigger->timing, test.timing) << test.control;
        EXPECT_EQ(trigger->captureMode, test.mode) << test.control;
    }
    // The stop control starts nothing, so no trigger comes back.
    EXPECT_FALSE(recordingTrigger("macro_btn_stopredio", false));
}

}  // namespace
}  // namespace viremo::macros
