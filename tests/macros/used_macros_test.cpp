/*
 * Checks that usedMacros lists macro numbers in order of first use, and that deviceKeyCode
 * renumbers a key's macro by its place in that list or falls back to the factory code.
 */
#include "macros/used_macros.h"

#include <gtest/gtest.h>

namespace viremo::macros {
namespace {

TEST(UsedMacros, ListsMacrosInOrderOfFirstUseAndCompactsTheirNumbers) {
    const AssignmentCode factory{0x20, 0, 0x04};
    const std::vector<AssignmentCode> keys = {
        {0x70, 9, 0}, {0x20, 0, 0x05}, {0x71, 4, 3}, {0x70, 9, 1}, {0x70, 12, 0},
    };
    const auto used = usedMacros(keys, 10);
    EXPECT_EQ(used, (std::vector<int>{9, 4}));
    // Macro 9 comes first in the list and becomes 0, macro 4 becomes 1, and the other two fields
    // are kept; macro 12 is not below the count of 10 and is left out of the list.
    EXPECT_EQ(deviceKeyCode(keys[0], factory, used, 10), (AssignmentCode{0x70, 0, 0}));
    EXPECT_EQ(deviceKeyCode(keys[1], factory, used, 10), keys[1]);
    EXPECT_EQ(deviceKeyCode(keys[2], factory, used, 10), (AssignmentCode{0x71, 1, 3}));
    EXPECT_EQ(deviceKeyCode(keys[3], factory, used, 10), (AssignmentCode{0x70, 0, 1}));
    EXPECT_EQ(deviceKeyCode(keys[4], factory, used, 10), factory);  // beyond the library
    EXPECT_EQ(deviceKeyCode({0x70, 10, 0}, factory, used, 10), factory);  // equal to the count
}

}  // namespace
}  // namespace viremo::macros
