// The controls that show sound data: the level trace and the chart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/fixed_metric_renderer.h"
#include "ui/controls/audio_record.h"
#include "ui/controls/chart_view.h"

namespace viremo::ui {
namespace {

using ::testing::ElementsAre;

TEST(AudioRecordTest, BarsEveryTwoPixelsReachTheirShareOf8192AndStayInside) {
    CAudioRecordUI trace;
    trace.SetPos({0, 0, 10, 80});
    // Sample i is drawn at x = 2i as a one-pixel bar whose height is its share of 8192 of the 80
    // pixels. So 4096 starts at 40 and 1024 at 70. A sample of 0 draws nothing, and 16384 is held
    // at the full height.
    trace.SetSamples(std::vector<int32_t>{8192, 4096, 0, 16384, 1024, 8192});
    toolkit::CFixedMetricRenderer renderer;
    trace.DoPaint(renderer, trace.GetPos());
    // Sample 5 would stand at x 10, outside a control 10 pixels wide.
    EXPECT_THAT(renderer.CallsOf("fill"),
                ElementsAre("fill 0,0,1,80 #FF000000", "fill 2,40,3,80 #FF000000", "fill 6,0,7,80 #FF000000",
                            "fill 8,70,9,80 #FF000000"));

    // 600 samples across 2000 pixels still give only 500 bars.
    trace.SetSamples(std::vector<int32_t>(600, 8192));
    trace.SetPos({0, 0, 2000, 80});
    renderer.Clear();
    trace.DoPaint(renderer, trace.GetPos());
    EXPECT_EQ(renderer.CallsOf("fill").size(), 500u);
}

TEST(ChartViewTest, BarsShareTheWidthAndTheHighestReachesTheTop) {
    CChartViewUI chart;
    chart.SetAttribute("view", "histpgram");
    chart.SetAttribute("pillarimagewidth", "10");
    chart.SetPos({0, 0, 90, 100});
    // 90 pixels over 3 items give 30-pixel slots, each with a centred 10-pixel bar: 10-20, 40-50
    // and 70-80. Heights are relative to the highest item, 100, so 25 starts at 75 and -3 draws a
    // bar of zero height at 100.
    chart.AddItem("low", 25);
    chart.AddItem("high", 100);
    chart.AddItem("none", -3);
    toolkit::CFixedMetricRenderer renderer;
    chart.DoPaint(renderer, chart.GetPos());
    EXPECT_TRUE(chart.IsBarView());
    EXPECT_THAT(renderer.CallsOf("fill"),
                ElementsAre("fill 10,75,20,100 #FF19C3E6", "fill 40,0,50,100 #FF19C3E6", "fill 70,100,80,100 #FF19C3E6"));

    chart.SetAttribute("view", "pie");
    renderer.Clear();
    chart.DoPaint(renderer, chart.GetPos());
    // The pie view draws one pie call per item.
    EXPECT_EQ(renderer.CallsOf("pie").size(), 3u);
}

TEST(ChartViewTest, LiveValuesOnAFixedScaleKeepTheirItems) {
    CChartViewUI chart;
    chart.SetAttribute("view", "histpgram");
    chart.SetAttribute("maxvalue", "200");
    chart.SetPos({0, 0, 40, 100});
    chart.SetValues(std::vector<int32_t>{50, 400});
    // The second call replaces the values of the same two items instead of adding more. With 40
    // pixels the slots are 20 wide, and the bars are 10 wide at 5-15 and 25-35.
    chart.SetValues(std::vector<int32_t>{100, 400});
    EXPECT_EQ(chart.GetItemCount(), 2);
    toolkit::CFixedMetricRenderer renderer;
    chart.DoPaint(renderer, chart.GetPos());
    // Half of 200 reaches half way; above 200 stays at the top.
    EXPECT_THAT(renderer.CallsOf("fill"), ElementsAre("fill 5,50,15,100 #FF19C3E6", "fill 25,0,35,100 #FF19C3E6"));
}

}  // namespace
}  // namespace viremo::ui
