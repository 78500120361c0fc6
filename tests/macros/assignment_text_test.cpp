/*
 * Checks that assignment codes and their text convert both ways. Each code in the first table must
 * describe as its text, and that text must parse back to the same three bytes. The second test
 * gives only the parser lowercase names, hex forms and short forms, which it must accept, and
 * malformed or out-of-range strings, which it must refuse.
 */
#include "macros/assignment_text.h"

#include <gtest/gtest.h>

namespace viremo::macros {
namespace {

TEST(AssignmentText, DescribesAndReadsBackEveryKindOfCode) {
    struct Case {
        AssignmentCode code;
        const char* text;
    };
    // Wheel counts are the third byte read as signed: 0xFD describes as down 3, 0x07 as up 7, 0x80
    // as down 128 and 0xFF as down 1. For moves, bit 7 of the third byte picks the direction and
    // the low seven bits are the count, so 0x83 is right 3. The second byte's nibbles give the
    // last two fields, so 0x25 gives 2 and 5. A code with no name falls back to six hex digits.
    const Case cases[] = {
        {{0x20, 0x01, 0x04}, "Ctrl+A"},
        {{0x20, 0x22, 0x00}, "Shift+RShift"},
        {{0x20, 0x10, 0x04}, "RCtrl+A"},
        {{0x20, 0x81, 0x3D}, "Ctrl+RWin+F4"},
        {{0x20, 0x00, 0x57}, "Num +"},
        {{0x20, 0x05, 0x57}, "Ctrl+Alt+Num +"},
        {{0x20, 0x00, 0x00}, "none"},
        {{0x10, 0x01, 0x00}, "mouse:left"},
        {{0x11, 0x25, 0x83}, "move:right:3:2:5"},
        {{0x12, 0x25, 0xFD}, "wheel:down:3:2:5"},
        {{0x12, 0x01, 0x07}, "wheel:up:7:0:1"},
        {{0x12, 0x00, 0x80}, "wheel:down:128:0:0"},
        {{0x12, 0x00, 0xFF}, "wheel:down:1:0:0"},
        {{0x13, 0x01, 0x00}, "dpi:up"},
        {{0x14, 0x78, 0x02}, "fire:120:2"},
        {{0x30, 0xCD, 0x00}, "media:play-pause"},
        {{0x30, 0x83, 0x01}, "media:media-select"},
        {{0x40, 0x02, 0x00}, "system:sleep"},
        {{0x70, 0x02, 0x00}, "macro:2"},
        {{0x70, 0x02, 0x03}, "macro:2:3"},
        {{0x71, 0x02, 0x05}, "macro:2:x5"},
        {{0x72, 0x01, 0x00}, "gun:1"},
        {{0xA0, 0x01, 0x00}, "FN"},
        {{0xD0, 0xA2, 0x03}, "M3"},
        {{0x16, 0x90, 0x01}, "0x169001"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(describeAssignment(test.code), test.text);
        // The streamed text names the failing row, because a mismatched code alone would not say
        // which case it was.
        EXPECT_EQ(parseAssignment(test.text), test.code) << test.text;
    }
}

TEST(AssignmentText, ReadsLooseFormsAndRefusesNonsense) {
    EXPECT_EQ(parseAssignment("ctrl+a"), (AssignmentCode{0x20, 0x01, 0x04}));
    EXPECT_EQ(parseAssignment("LAlt+F4"), (AssignmentCode{0x20, 0x04, 0x3D}));
    EXPECT_EQ(parseAssignment("0x700100"), (AssignmentCode{0x70, 0x01, 0x00}));
    EXPECT_EQ(parseAssignment("move:left:5"), (AssignmentCode{0x11, 0x00, 0x05}));
    // Each range edge is refused here: wheel down stops at 128 and wheel up stops below 128, as a
    // signed byte does. A count of 0, a nibble field of 16, gun 4, macro 256 and a hex value wider
    // than three bytes are also refused.
    for (const char* text : {"", "Ctrl+", "Ctrl+Nope", "media:loud", "macro:", "macro:1:4", "macro:256",
                             "move:up:1", "wheel:down:129", "wheel:down:0", "wheel:up:128", "move:left:1:16", "gun:4", "0x", "0x1000000", "0xZZ"})
        EXPECT_FALSE(parseAssignment(text)) << text;
}

}  // namespace
}  // namespace viremo::macros
