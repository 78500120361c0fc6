#include <QImage>
#include <QLineEdit>

#include "qt_test_support.h"
#include "toolkit/edit.h"

namespace viremo::toolkit::qt::testing {
namespace {

class EditOverlayTest : public QtHostTest, public ::testing::WithParamInterface<double> {};

// Taking the focus lays the native edit over the toolkit's one: the inside
// of the border must look the same before and after, with nothing of the
// edit's own text showing beside the native text and the text not moving.
TEST_P(EditOverlayTest, FocusingAnEditLeavesItsInsideAsItWas) {
    CWindowWnd window;
    CHostWidget* widget = ShowLayout(window, "padded_edit.xml");
    ASSERT_TRUE(widget);
    CPaintManagerUI& manager = window.GetPaintManager();
    manager.SetDPIScale(GetParam());
    auto* edit = static_cast<CEditUI*>(manager.FindControl("value"));
    ASSERT_TRUE(edit);
    ASSERT_TRUE(RunUntil([&] { return edit->GetPos().Width() == manager.ScaleValue(80); }));
    const QImage before = widget->grab().toImage();

    Click(window, *edit);
    QLineEdit* line = widget->Overlay()->LineEdit();
    ASSERT_TRUE(RunUntil([&] { return line->isVisible(); }));
    const QImage after = widget->grab().toImage();

    const int border = manager.ScaleValue(edit->GetBorderSize());
    const Rect inside = edit->GetPos().Deflated({border, border, border, border});
    int differing = 0;
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) differing += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, EditOverlayTest, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace viremo::toolkit::qt::testing
