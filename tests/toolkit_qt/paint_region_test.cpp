#include <QRegion>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/fixed_metric_renderer.h"
#include "toolkit/paint_manager.h"
#include "toolkit/dirty_areas.h"
#include "toolkit/qt/host_widget.h"

namespace viremo::toolkit::qt::testing {
namespace {

// Three keys in a row, the outer two asked for: each is painted on its own
// and the one between them not at all; a region of more than a few
// rectangles is painted as its box.
TEST(PaintRegionTest, AreasFarApartArePaintedAloneManyAsTheirBox) {
    FakeClock clock;
    CPaintManagerUI pm{clock};
    CDialogBuilder builder;
    auto root = builder.Create(R"(<HorizontalLayout>
                                    <Control width="10" bkcolor="#FF000001"/>
                                    <Control width="10" bkcolor="#FF000002"/>
                                    <Control width="10" bkcolor="#FF000003"/>
                                  </HorizontalLayout>)",
                               nullptr, &pm);
    ASSERT_TRUE(root) << builder.GetLastError();
    pm.AttachDialog(std::move(root));
    pm.OnSize({30, 10});

    CFixedMetricRenderer renderer;
    PaintRegion(pm, renderer, QRegion(0, 0, 10, 10) + QRegion(20, 0, 10, 10));
    EXPECT_EQ(renderer.CallsOf("fill"), (std::vector<std::string>{"fill 0,0,10,10 #FF000001", "fill 20,0,30,10 #FF000003"}));

    QRegion many;
    for (int x = 0; x <= 2 * CDirtyAreas::kSeparate; x += 2) many += QRect(x % 30, x / 30, 1, 1);
    renderer.Clear();
    PaintRegion(pm, renderer, many);
    EXPECT_EQ(renderer.CallsOf("fill").size(), 3u);
}

}  // namespace
}  // namespace viremo::toolkit::qt::testing
