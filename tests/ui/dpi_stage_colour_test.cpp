// The colour of a mouse's DPI stage put into its stage list.
#include "ui/panels/dpi_stage_colour.h"

#include <gtest/gtest.h>

namespace viremo::ui {
namespace {

// Growing the list from three stages to five makes index 4 exist. The new stage 3 equals a default
// stage, and stage 0 keeps its 800 DPI.
TEST(DpiStageColourTest, ShortListGrowsToTheStageAndTakesTheColour) {
    std::vector<profiles::DpiStage> stages(3);
    stages[0].dpiX = 800;
    ASSERT_TRUE(SetDpiStageColour(stages, 4, 0xFF123456));
    ASSERT_EQ(stages.size(), 5u);
    // The top byte 0xFF of the colour is dropped: only 12 34 56 land in the last three of the
    // stage's nine bytes.
    EXPECT_EQ(stages[4].toBytes(), (std::array<uint8_t, 9>{0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56}));
    EXPECT_EQ(stages[3], profiles::DpiStage{});
    EXPECT_EQ(stages[0].dpiX, 800);
}

TEST(DpiStageColourTest, NoStageBeyondTheFifth) {
    std::vector<profiles::DpiStage> stages(3);
    // Indices 5, 6 and -1 are refused, and the list stays at three stages.
    for (int stage : {5, 6, -1}) {
        EXPECT_FALSE(SetDpiStageColour(stages, stage, 0xFFFFFFFF)) << stage;
        EXPECT_EQ(stages.size(), 3u) << stage;
    }
}

}  // namespace
}  // namespace viremo::ui
