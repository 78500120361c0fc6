/*
 * Checks the text helpers: name comparison without regard to case in Latin, Cyrillic and Greek,
 * UTF-8 to UTF-32 conversion with U+FFFD for bad input, replacing characters that would change how
 * text prints, and trimming outer blanks.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

namespace viremo::profiles {
namespace {

TEST(Text, NamesCompareWithoutRegardToCaseInAnyScript) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Profile1", "pROFILE1", true}, {"Ärger", "äRGER", true}, {"Профиль", "пРОФИЛЬ", true},
        {"ΣΟΦΙΑ", "σοφια", true},       {"profile1", "profile2", false}, {"abc", "abcd", false},
        {"a", "á", false},              {"", "", true},
    };
    // Accents are not folded, so a and á differ; two empty strings are equal.
    for (const auto& c : cases) EXPECT_EQ(text::equalsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Text, Utf8RoundTripsAndInvalidBytesBecomeReplacements) {
    EXPECT_EQ(text::toWide("a\xC3\xA4\xE6\x96\x87\xF0\x9F\x8E\xAE"), U"aä文🎮");
    EXPECT_EQ(text::toUtf8(U"aä文🎮"), "a\xC3\xA4\xE6\x96\x87\xF0\x9F\x8E\xAE");
    // A lone continuation byte, an overlong form and a cut-off sequence.
    EXPECT_EQ(text::toWide("\x80x\xC0\xAFy\xE6\x96"), U"\uFFFDx\uFFFD\uFFFDy\uFFFD\uFFFD");
}

TEST(Text, NamesFromFilesPrintWithoutControlCharacters) {
    // Escape and bell become U+FFFD, so the rest prints as plain text instead of acting on the
    // terminal.
    EXPECT_EQ(text::displayable("\x1b[31mred\x07"), "\uFFFD[31mred\uFFFD");
    EXPECT_EQ(text::displayable("a\xC2\x9B" "b\x7F\xFF"), "a\uFFFDb\uFFFD\uFFFD");  // C1 CSI, DEL, a bad byte
    EXPECT_EQ(text::displayable("Профиль 1"), "Профиль 1");
    EXPECT_EQ(text::displayable("exe.\u202Etxt\u2066x"), "exe.\uFFFDtxt\uFFFDx");  // right-to-left override, isolate
}

TEST(Text, TrimmedRemovesOuterBlanksOnly) {
    EXPECT_EQ(text::trimmed("  a b \t\n"), "a b");
    // All blanks gives the empty string.
    EXPECT_EQ(text::trimmed(" \t "), "");
}

}  // namespace
}  // namespace viremo::profiles
