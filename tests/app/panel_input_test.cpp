// The wheel over the window's panels: a scrolled panel scrolls under the
// pointer, and the slider or combo that passes under it keeps its value
// unless the user gave it the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "ui/pages/device_page.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;
using toolkit::qt::testing::WidgetOf;

class PanelInputTest : public MainWindowTest {
protected:
    // One notch of the wheel at the middle of the control, down or up.
    void Wheel(const toolkit::CControlUI& control, int delta) {
        const toolkit::Rect& pos = control.GetPos();
        const QPointF point((pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2);
        QWidget* widget = WidgetOf(*window);
        QWheelEvent wheel(point, widget->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        window->GetPaintManager().Layout();
    }

    // The nearest container above the control that can scroll.
    static toolkit::CContainerUI* ScrolledPanelOf(toolkit::CControlUI* control) {
        for (toolkit::CControlUI* up = control->GetParent(); up; up = up->GetParent())
            if (auto* panel = dynamic_cast<toolkit::CContainerUI*>(up); panel && panel->GetScrollRange().cy > 0)
                return panel;
        return nullptr;
    }
};

TEST_F(PanelInputTest, TheWheelScrollsTheLightingPanelPastItsSliderAndCombo) {
    ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
    ui::CDevicePage* page = window->CurrentDevice();
    dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("deng_Op_tab"))->Selected(true);
    window->GetPaintManager().Layout();
    auto* speed = dynamic_cast<toolkit::CSliderUI*>(page->FindSubControl("deng_speed_slider"));
    auto* effect = dynamic_cast<toolkit::CComboUI*>(page->FindSubControl("light_combo_modeSelect"));
    ASSERT_TRUE(speed && effect);
    toolkit::CContainerUI* panel = ScrolledPanelOf(speed);
    ASSERT_TRUE(panel) << "the lighting panel does not scroll at this size";
    const int speedBefore = speed->GetValue();
    const int effectBefore = effect->GetCurSel();

    Wheel(*effect, -120);
    const int scrolled = panel->GetScrollPos().cy;
    EXPECT_GT(scrolled, 0);
    Wheel(*speed, -120);
    EXPECT_GE(panel->GetScrollPos().cy, scrolled);
    EXPECT_EQ(speed->GetValue(), speedBefore);
    EXPECT_EQ(effect->GetCurSel(), effectBefore);

    // Clicked, the slider has the focus and takes the wheel.
    Click(*window, *speed);
    const int clicked = speed->GetValue();
    const int scrollAfterClick = panel->GetScrollPos().cy;
    Wheel(*speed, 120);
    EXPECT_EQ(speed->GetValue(), std::min(clicked + 1, speed->GetMaxValue()));
    EXPECT_EQ(panel->GetScrollPos().cy, scrollAfterClick);
}

}  // namespace
}  // namespace viremo::app::testing
