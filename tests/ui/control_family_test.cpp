#include "ui/panels/control_family.h"

#include <gtest/gtest.h>

namespace viremo::ui {
namespace {

// The routing of the window and the panels finds a control's family and
// number from its name alone; a name that merely looks numbered belongs to
// no family, so that it never reaches a handler with a made-up index.
TEST(ControlFamily, ANameSplitsAtItsLastUnderscoreIntoPrefixAndDecimalNumber) {
    struct Case {
        const char* name;
        const char* prefix;  // null: no family
        int number;
    };
    const Case cases[] = {
        {"key_12", "key_", 12},
        {"bullet_op_29", "bullet_op_", 29},
        {"DPI_color_option_0", "DPI_color_option_", 0},
        {"key_", nullptr, 0},
        {"key", nullptr, 0},
        {"key_1a", nullptr, 0},
        {"key_-1", nullptr, 0},
        {"key_+1", nullptr, 0},
        {"key_99999999999", nullptr, 0},
        {"key_butt_keysave", nullptr, 0},
    };
    for (const Case& c : cases) {
        const auto member = splitFamily(c.name);
        if (!c.prefix) {
            EXPECT_FALSE(member) << c.name;
            continue;
        }
        ASSERT_TRUE(member) << c.name;
        EXPECT_EQ(member->prefix, c.prefix);
        EXPECT_EQ(member->number, c.number) << c.name;
    }
    EXPECT_EQ(familyNumber("color_option_3", "color_option_"), 3);
    EXPECT_EQ(familyNumber("audiocolor_option_3", "color_option_"), std::nullopt);
    EXPECT_EQ(familyName("key_", 7), "key_7");
}

}  // namespace
}  // namespace viremo::ui
