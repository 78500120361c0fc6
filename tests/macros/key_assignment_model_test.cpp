/*
 * Drives KeyAssignmentModel the way a key panel would. setAssignment picks a page from a code and
 * fills KeyPanelControls. The tests then edit those controls, and read() turns them back into a
 * code that current() also reports. The cases cover every page, showing codes on their pages, and
 * how shortcuts and modifier bits map onto the keyboard page. They also cover functions a device
 * model lacks, rows out of range, and keystroke capture by scan code or Linux key.
 */
#include "macros/key_assignment_model.h"

#include "macros/code_tables.h"
#include "macros/device_functions.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

namespace viremo::macros {
namespace {

// Each helper call passes this as the factory code, so setting it selects the Factory page rather
// than the Keyboard page.
constexpr AssignmentCode kFactoryA{0x20, 0x00, 0x04};
constexpr AssignmentCode kMiddleButton{0x10, 0x04, 0x00};

// The macro count is set before the code is shown, so a macro code is checked against it. With the
// default of 3, macro numbers 0 to 2 have rows.
KeyAssignmentModel modelWithKey(AssignmentCode current = kFactoryA, int macros = 3) {
    KeyAssignmentModel model;
    model.setMacroCount(macros);
    model.setAssignment(current, kFactoryA);
    return model;
}

// Each case sets the controls of one page and reads the code back.
TEST(KeyAssignmentModel, ReadsEveryPageIntoItsCode) {
    struct Case {
        const char* what;
        void (*set)(KeyPanelControls&);
        AssignmentCode expected;
    };
    const Case cases[] = {
        {"factory page", [](KeyPanelControls& c) { c.page = FunctionPage::Factory; }, kFactoryA},
        {"mouse right", [](KeyPanelControls& c) { c.page = FunctionPage::MouseButton; c.mouseButtonRow = 2; }, {0x10, 0x02, 0}},
        {"move count 200 mod 128", [](KeyPanelControls& c) {
             // A move count wraps to seven bits: 200 - 128 = 72 in the third byte. Delay 2 and
             // speed 5 pack as the nibbles 0x25.
             c.page = FunctionPage::MouseMove; c.move = {0, 200, 2, 5}; }, {0x11, 0x25, 72}},
        {"move second direction", [](KeyPanelControls& c) {
             // Delay 18 and speed 21 keep only their low nibbles, 2 and 5. The second direction
             // sets bit 7, so count 3 becomes 0x83.
             c.page = FunctionPage::MouseMove; c.move = {1, 3, 18, 21}; }, {0x11, 0x25, 0x83}},
        {"wheel second direction", [](KeyPanelControls& c) {
             // The second wheel direction stores the count negated as a byte: -3 is 0xFD.
             c.page = FunctionPage::Wheel; c.wheel = {1, 3, 2, 5}; }, {0x12, 0x25, 0xFD}},
        {"wheel second direction count 128", [](KeyPanelControls& c) {
             c.page = FunctionPage::Wheel; c.wheel = {1, 128, 2, 5}; }, {0x12, 0x25, 0x80}},
        {"wheel second direction count 200 wraps", [](KeyPanelControls& c) {
             // -200 wraps to 256 - 200 = 56, which is 0x38, so the direction is lost for counts
             // above 128.
             c.page = FunctionPage::Wheel; c.wheel = {1, 200, 2, 5}; }, {0x12, 0x25, 0x38}},
        {"wheel first direction", [](KeyPanelControls& c) { c.page = FunctionPage::Wheel; c.wheel = {0, 7, 0, 1}; }, {0x12, 0x01, 7}},
        {"dpi cycle", [](KeyPanelControls& c) { c.page = FunctionPage::Dpi; c.dpiRow = 2; }, {0x13, 3, 0}},
        {"rapid fire bytes", [](KeyPanelControls& c) {
             // The interval keeps only its low byte: 300 - 256 = 44.
             c.page = FunctionPage::RapidFire; c.fireInterval = 300; c.fireCount = 5; }, {0x14, 44, 5}},
        {"keyboard Alt+A", [](KeyPanelControls& c) {
             c.page = FunctionPage::Keyboard; c.modifierOption = 3; c.keyNameId = "keyboard_key_A"; c.keyUsage = 4; }, {0x20, 0x04, 0x04}},
        {"keyboard empty edit", [](KeyPanelControls& c) {
             // With no key name the usage is ignored and the code is nothing assigned, even with a
             // usage of 4 still set.
             c.page = FunctionPage::Keyboard; c.modifierOption = 0; c.keyNameId = {}; c.keyUsage = 4; }, {0x20, 0, 0}},
        {"media mute", [](KeyPanelControls& c) { c.page = FunctionPage::Media; c.mediaRow = 7; }, {0x30, 0xE2, 0x00}},
        {"media select", [](KeyPanelControls& c) { c.page = FunctionPage::Media; c.mediaRow = 0; }, {0x30, 0x83, 0x01}},
        {"system wake", [](KeyPanelControls& c) { c.page = FunctionPage::System; c.systemRow = 2; }, {0x40, 4, 0}},
        {"macro play mode 3", [](KeyPanelControls& c) {
             c.page = FunctionPage::Macro; c.macroRow = 1; c.macroPlayItem = 3; }, {0x70, 1, 3}},
        {"macro repeated", [](KeyPanelControls& c) {
             // Play item 4 is the repeat item. It switches the category to 0x71, and the repeat
             // count takes the third byte.
             c.page = FunctionPage::Macro; c.macroRow = 2; c.macroPlayItem = 4; c.macroRepeat = 5; }, {0x71, 2, 5}},
        {"gun key", [](KeyPanelControls& c) { c.page = FunctionPage::GunKey; c.gunItem = 3; }, {0x72, 3, 0}},
        {"shortcut Ctrl+V", [](KeyPanelControls& c) { c.page = FunctionPage::Shortcut; c.shortcutRow = 6; }, {0x20, 0x01, 0x19}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Starting from the middle button means a page that fails to read keeps that code and
        // shows up as a mismatch.
        auto model = modelWithKey(kMiddleButton);
        test.set(model.controls());
        EXPECT_EQ(model.read(), test.expected);
        EXPECT_EQ(model.current(), test.expected);
    }
}

TEST(KeyAssignmentModel, ThirdPageCodeMatchesTheProfileInteger) {
    auto model = modelWithKey();
    model.controls().page = FunctionPage::Wheel;
    model.controls().wheel = {1, 3, 2, 5};
    // The profile integer is the three bytes read big-endian: 0x1225FD is 1189373.
    EXPECT_EQ(model.read().toProfileInteger(), 1189373);
    EXPECT_EQ(AssignmentCode::fromProfileInteger(1189373), (AssignmentCode{0x12, 0x25, 0xFD}));
}

TEST(KeyAssignmentModel, ShowsEachCodeOnItsPage) {
    auto model = modelWithKey();
    auto& c = model.controls();

    model.show({0x12, 0x25, 0xFD});
    EXPECT_EQ(c.page, FunctionPage::Wheel);
    EXPECT_EQ(c.wheel.directionItem, 1);
    EXPECT_EQ(c.wheel.count, 3);
    EXPECT_EQ(c.wheel.delay, 2);
    EXPECT_EQ(c.wheel.speed, 5);

    // High nibble 0xF is delay 15. Bit 7 of 0x83 is the second direction, with count 3.
    model.show({0x11, 0xF0, 0x83});
    EXPECT_EQ(c.page, FunctionPage::MouseMove);
    EXPECT_EQ(c.move.directionItem, 1);
    EXPECT_EQ(c.move.count, 3);
    EXPECT_EQ(c.move.delay, 15);

    model.show({0x30, 0xCD, 0x00});
    EXPECT_EQ(c.page, FunctionPage::Media);
    EXPECT_EQ(c.mediaRow, 1);

    model.show({0x20, 0x01, 0x3D});  // Ctrl+F4 is no shortcut row
    EXPECT_EQ(c.page, FunctionPage::Keyboard);
    EXPECT_EQ(c.modifierOption, 1);
    EXPECT_EQ(c.keyNameId, "keyboard_key_F4");

    model.show({0x71, 2, 5});
    EXPECT_EQ(c.page, FunctionPage::Macro);
    EXPECT_EQ(c.macroRow, 2);
    EXPECT_EQ(c.macroPlayItem, KeyAssignmentModel::kRepeatItem);
    EXPECT_EQ(c.macroRepeat, 5);
    EXPECT_TRUE(c.macroRepeatVisible);

    // A code of no page leaves the page unset rather than falling back to any page.
    model.show({0xA0, 0x01, 0x00});  // FN: the device's own code
    EXPECT_FALSE(c.page.has_value());
}

// The shortcuts are Ctrl plus a key: one saved from the shortcut page shows
// on the keyboard page the next time and reads back as the same code.
TEST(KeyAssignmentModel, ShortcutsShowOnTheKeyboardPageAsCtrlPlusTheirKey) {
    const struct {
        AssignmentCode code;
        std::string_view keyName;
    } rows[] = {
        {{0x20, 0x01, 0x12}, "keyboard_key_O"}, {{0x20, 0x01, 0x11}, "keyboard_key_N"},
        {{0x20, 0x01, 0x1D}, "keyboard_key_Z"}, {{0x20, 0x01, 0x16}, "keyboard_key_S"},
        {{0x20, 0x01, 0x06}, "keyboard_key_C"}, {{0x20, 0x01, 0x1B}, "keyboard_key_X"},
        {{0x20, 0x01, 0x19}, "keyboard_key_V"}, {{0x20, 0x01, 0x09}, "keyboard_key_F"},
        {{0x20, 0x01, 0x04}, "keyboard_key_A"}, {{0x20, 0x01, 0x2D}, "keyboard_key_-"},
        {{0x20, 0x01, 0x2E}, "keyboard_key_="},
    };
    // The shortcut page's rows are checked in order, and their count must match this table.
    ASSERT_EQ(shortcutCodes().size(), std::size(rows));
    for (size_t row = 0; row < std::size(rows); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(shortcutCodes()[row].code, rows[row].code) << "the shortcut page's row";
        auto model = modelWithKey(rows[row].code);
        EXPECT_EQ(model.controls().page, FunctionPage::Keyboard);
        EXPECT_EQ(model.controls().modifierOption, 1) << "Ctrl";
        EXPECT_EQ(model.controls().keyNameId, rows[row].keyName);
        EXPECT_EQ(model.read(), rows[row].code);
    }
}

// A first parameter of 129 or more is no single modifier: it goes to the
// shortcut page, where no row has it, and the key keeps its code.
TEST(KeyAssignmentModel, FirstParametersAbove128GoToTheShortcutPage) {
    for (const AssignmentCode code : {AssignmentCode{0x20, 0x81, 0x04}, AssignmentCode{0x20, 0xFF, 0x19}}) {
        SCOPED_TRACE(int(code.first));
        auto model = modelWithKey(code);
        EXPECT_EQ(model.controls().page, FunctionPage::Shortcut);
        // Row -1 means no row is selected. As later tests show, read() then keeps the current code
        // instead of inventing one.
        EXPECT_EQ(model.controls().shortcutRow, -1);
        EXPECT_EQ(model.read(), code);
    }
}

TEST(KeyAssignmentModel, RightHandModifiersKeepTheirBit) {
    const AssignmentCode codes[] = {{0x20, 0x10, 0x04}, {0x20, 0x20, 0x05}, {0x20, 0x40, 0x3D}, {0x20, 0x80, 0x00}};
    for (size_t right = 0; right < std::size(codes); ++right) {
        SCOPED_TRACE(right);
        auto model = modelWithKey(codes[right]);
        EXPECT_EQ(model.controls().page, FunctionPage::Keyboard);
        // The right-hand bits 0x10 to 0x80 map to options 5 to 8, after the four left-hand
        // options.
        EXPECT_EQ(model.controls().modifierOption, static_cast<int>(right) + 5);
        EXPECT_EQ(model.read(), codes[right]);
    }
    // A key captured while right Ctrl is chosen: RCtrl+B.
    auto model = modelWithKey(kMiddleButton);
    model.choosePage(FunctionPage::Keyboard);
    model.controls().modifierOption = 5;
    // Scan code 0x30 is B (usage 0x05), not extended, and pressed down. The chosen RCtrl option
    // supplies the 0x10 bit.
    EXPECT_TRUE(model.captureScanCode(0x30, false, true));
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0x10, 0x05}));
}

// The keyboard (cable 1, receiver 9) has no DPI or gun functions; the mouse
// (cable 2, receiver 6) has every function.
TEST(KeyAssignmentModel, AKindNeverShowsChoosesOrReadsAFunctionItLacks) {
    struct Case {
        int modelId;
        AssignmentCode code;
        FunctionPage page;
        bool offered;
    };
    const Case cases[] = {
        {1, {0x13, 1, 0}, FunctionPage::Dpi, false},    {9, {0x13, 3, 0}, FunctionPage::Dpi, false},
        {1, {0x72, 2, 0}, FunctionPage::GunKey, false}, {9, {0x72, 0, 0}, FunctionPage::GunKey, false},
        {2, {0x13, 1, 0}, FunctionPage::Dpi, true},     {6, {0x72, 2, 0}, FunctionPage::GunKey, true},
        {1, {0x14, 30, 5}, FunctionPage::RapidFire, true}, {9, {0x40, 2, 0}, FunctionPage::System, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "model " << test.modelId << " page " << static_cast<int>(test.page));
        // An empty refusal text means the device model offers the function.
        EXPECT_EQ(refusalOf(test.modelId, test.code).empty(), test.offered);
        KeyAssignmentModel model;
        model.setDeviceModel(test.modelId);
        model.setAssignment(test.code, kFactoryA);
        // A refused code selects no page, so the panel never shows a function the device lacks.
        EXPECT_EQ(model.controls().page, test.offered ? std::optional(test.page) : std::nullopt);

        model.setAssignment(kMiddleButton, kFactoryA);
        // choosePage refuses the same pages. If the page is forced anyway, read() keeps the
        // middle-button code.
        EXPECT_EQ(model.choosePage(test.page), test.offered);
        model.controls().page = test.page;
        model.controls().dpiRow = 0;
        model.controls().gunItem = 1;
        EXPECT_EQ(model.read() == kMiddleButton, !test.offered);
    }
}

TEST(KeyAssignmentModel, TheFactoryCodeShowsTheFactoryPageWhateverItIs) {
    KeyAssignmentModel model;
    model.setAssignment({0x30, 0xCD, 0x00}, {0x30, 0xCD, 0x00});
    EXPECT_EQ(model.controls().page, FunctionPage::Factory);
}

TEST(KeyAssignmentModel, UnknownKeyboardUsageBecomesNothingAssigned) {
    auto model = modelWithKey({0x20, 0x00, 0xF0});
    EXPECT_EQ(model.controls().page, FunctionPage::Keyboard);
    // Usage 0xF0 has no key row, so no modifier option is chosen and the code drops to nothing
    // assigned.
    EXPECT_EQ(model.controls().modifierOption, -1);
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0, 0}));
}

TEST(KeyAssignmentModel, MacroNumberEqualToTheMacroCountIsOutOfRange) {
    auto model = modelWithKey({0x70, 3, 0}, 3);
    // Macro 3 with a count of 3 is past the last row, so both the row and the play item stay at
    // -1.
    EXPECT_EQ(model.controls().macroRow, -1);
    EXPECT_EQ(model.controls().macroPlayItem, -1);
    // Reading the page keeps the code instead of inventing a macro.
    EXPECT_EQ(model.read(), (AssignmentCode{0x70, 3, 0}));
}

TEST(KeyAssignmentModel, APageWithNoSelectedRowKeepsTheCurrentCode) {
    const FunctionPage pages[] = {FunctionPage::MouseButton, FunctionPage::Dpi, FunctionPage::Media,
                                  FunctionPage::System, FunctionPage::GunKey, FunctionPage::Shortcut};
    for (const auto page : pages) {
        auto model = modelWithKey(kMiddleButton);
        // Default controls leave every row of these pages unselected.
        model.controls() = KeyPanelControls{};
        model.controls().page = page;
        EXPECT_EQ(model.read(), kMiddleButton) << static_cast<int>(page);
    }
}

TEST(KeyAssignmentModel, ChoosingTheKeyboardPageStoresNothingAssignedAtOnce) {
    auto model = modelWithKey(kMiddleButton);
    model.choosePage(FunctionPage::Keyboard);
    // choosePage writes nothing assigned before any key is captured.
    EXPECT_EQ(model.read(), (AssignmentCode{0x20, 0, 0}));
    EXPECT_TRUE(model.captureScanCode(0x30, false, true));  // B
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0, 0x05}));
}

TEST(KeyAssignmentModel, CapturesKeystrokesOnKeyDownOnly) {
    auto model = modelWithKey(kMiddleButton);
    model.choosePage(FunctionPage::Keyboard);

    // Right Shift alone: left and right collapse to the Shift bit.
    EXPECT_TRUE(model.captureScanCode(0x36, true, true));
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0x02, 0}));
    EXPECT_EQ(model.controls().modifierOption, 2);
    EXPECT_TRUE(model.controls().keyNameId.empty());

    // Then A: Shift+A. Releasing A and Shift changes nothing.
    EXPECT_TRUE(model.captureScanCode(0x1E, false, true));
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0x02, 0x04}));
    // Key-up events return false and leave the code as it was.
    EXPECT_FALSE(model.captureScanCode(0x1E, false, false));
    EXPECT_FALSE(model.captureScanCode(0x36, true, false));
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0x02, 0x04}));
    EXPECT_EQ(model.read(), (AssignmentCode{0x20, 0x02, 0x04}));
}

TEST(KeyAssignmentModel, CapturesAWithTheAltOptionChosen) {
    auto model = modelWithKey(kMiddleButton);
    model.choosePage(FunctionPage::Keyboard);
    model.controls().modifierOption = 3;
    // The Linux key path gives the same result as a scan code: the chosen Alt option plus usage
    // 0x04.
    EXPECT_TRUE(model.captureLinuxKey(KEY_A, true));
    EXPECT_EQ(model.current(), (AssignmentCode{0x20, 0x04, 0x04}));
    EXPECT_EQ(model.controls().keyNameId, "keyboard_key_A");
}

TEST(KeyAssignmentModel, CaptureIgnoresUnknownKeysAndNonKeyboardRows) {
    auto model = modelWithKey(kMiddleButton);
    // 0x7F matches no scan code. KEY_PLAYPAUSE's row carries a media code rather than a keyboard
    // one, so neither capture changes the code.
    EXPECT_FALSE(model.captureScanCode(0x7F, false, true));
    EXPECT_FALSE(model.captureLinuxKey(KEY_PLAYPAUSE, true));
    EXPECT_EQ(model.current(), kMiddleButton);
}

}  // namespace
}  // namespace viremo::macros
