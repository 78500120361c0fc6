/*
 * Checks painting through CFixedMetricRenderer, which records each draw as a text line, so that
 * tests can compare the order and content of fills, images, text and borders. Layouts are painted
 * through pm over a dirty rectangle. The tests cover hidden controls, hot state, tinted and faded
 * images, images kept between paints, and disabled selections. The last test uses a real
 * CWindowWnd on the headless host to see invalidation, cursor, capture and the edit overlay.
 */
#include "toolkit_fixture.h"

#include "toolkit/fixed_metric_renderer.h"
#include "toolkit/headless_window_system.h"
#include "toolkit/edit.h"
#include "toolkit/progress.h"
#include "toolkit/window.h"

namespace viremo::toolkit::testing {
namespace {

using Calls = std::vector<std::string>;
using PaintTest = ToolkitTest;

TEST_F(PaintTest, PaintWalksVisibleControlsInOrderWithTheirState) {
    Load(R"(<VerticalLayout bkcolor="#FF101010">
              <Button name="b" height="20" text="OK" normalimage="n.png" hotimage="file='h.png' dest='2,2,18,18'"
                      textcolor="#FF000001" hottextcolor="#FF000002" bordersize="1" bordercolor="#FF00FF00"/>
              <Label name="gone" height="20" text="hidden" visible="false"/>
              <Progress name="p" height="10" value="25" forecolor="#FFFF0000"/>
            </VerticalLayout>)",
         {100, 40});
    CFixedMetricRenderer renderer;
    pm.Paint(renderer, {0, 0, 100, 40});
    // The root's fill comes first and the button's image, text and border follow in that order.
    // The hidden label draws nothing. The progress, at value 25, fills x 0 to 25 of its 100-pixel
    // row.
    EXPECT_EQ(renderer.Calls(), (Calls{
                                    "fill 0,0,100,40 #FF101010",
                                    "image 0,0,100,20 file=n.png",
                                    "text 0,0,100,20 'OK' font=12 #FF000001 format=37",
                                    "border 0,0,100,20 size=1 #FF00FF00",
                                    "fill 0,20,25,30 #FFFF0000",
                                }));
    // Every clip pushed during the paint has been popped again.
    EXPECT_EQ(renderer.ClipDepth(), 0);

    // The button is now hot, so it draws its hot image at its dest, relative to the button at the
    // origin, and its hot text colour.
    pm.OnMouseMove({50, 10});
    renderer.Clear();
    pm.Paint(renderer, {0, 0, 100, 20});
    EXPECT_EQ(renderer.CallsOf("image"), (Calls{"image 2,2,18,18 file=h.png"}));
    EXPECT_EQ(renderer.CallsOf("text"), (Calls{"text 0,0,100,20 'OK' font=12 #FF000002 format=37"}));
    // The single fill left is the root's background.
    EXPECT_TRUE(renderer.CallsOf("fill").size() == 1);  // the progress lies outside the dirty area
}

TEST_F(PaintTest, TintedImagesCarryColourAndLevel) {
    Load(R"(<HorizontalLayout><Control name="key"/></HorizontalLayout>)", {30, 30});
    CFixedMetricRenderer renderer;
    Find("key")->DrawImage(renderer, "file='light.png' dest='40,40,50,50'", 0xFF00FF00, 200);
    // The dest lies outside the 30 by 30 control, so nothing is drawn.
    EXPECT_TRUE(renderer.Calls().empty());  // dest entirely outside the control
    Find("key")->DrawImage(renderer, "file='light.png' source='0,0,8,8'", 0xFF00FF00, 300);
    // Without a dest the image covers the whole control, and level 300 is recorded as 255.
    EXPECT_EQ(renderer.Calls(),
              (Calls{"image 0,0,30,30 file=light.png source=0,0,8,8 tint=#FF00FF00 level=255"}));
}

// A control keeps its images parsed and resolved between paints; what it
// draws still follows a new attribute and a new skin folder, and a light
// drawn tinted leaves no tint on the next plain draw of the same picture.
TEST_F(PaintTest, KeptImagesFollowTheAttributeAndTheSkinFolder) {
    // Records only the resolved path of each image, plus " tinted" when a tint is applied.
    struct PathRenderer : CFixedMetricRenderer {
        void DrawImage(const ImageDraw& draw) override {
            paths.push_back(draw.path + (draw.tinted ? " tinted" : ""));
        }
        std::vector<std::string> paths;
    } renderer;
    // The resource path belongs to CPaintManagerUI as a whole, so it is saved here and put back
    // before the checks.
    const std::filesystem::path skin = CPaintManagerUI::GetResourcePath();
    Load(R"(<HorizontalLayout><Control name="c" bkimage="a.png"/></HorizontalLayout>)", {20, 20});
    CControlUI* control = Find("c");
    CPaintManagerUI::SetResourcePath("/skin/one");
    pm.Paint(renderer, {0, 0, 20, 20});
    control->SetBkImage("b.png");
    pm.Paint(renderer, {0, 0, 20, 20});
    CPaintManagerUI::SetResourcePath("/skin/two");
    pm.Paint(renderer, {0, 0, 20, 20});
    control->DrawImage(renderer, "b.png", 0xFF00FF00, 255);
    control->DrawImage(renderer, "b.png");
    CPaintManagerUI::SetResourcePath(skin);
    // Each paint resolves against the folder current at that time. The tinted draw of b.png is
    // followed by a plain one with no tint.
    EXPECT_EQ(renderer.paths, (Calls{"/skin/one/a.png", "/skin/one/b.png", "/skin/two/b.png", "/skin/two/b.png tinted",
                                     "/skin/two/b.png"}));
}

// A selected option of a disabled group keeps showing its selection, dimmed
// to 40 % (alpha 0x66) so that its disabled text stays readable on it.
TEST_F(PaintTest, SelectedOptionOfADisabledGroupIsDimmed) {
    Load(R"(<HorizontalLayout name="group">
              <Option name="o" width="40" selected="true" selectedbkcolor="#FF19C3E6"/>
            </HorizontalLayout>)",
         {40, 20});
    CFixedMetricRenderer renderer;
    pm.Paint(renderer, {0, 0, 40, 20});
    EXPECT_EQ(renderer.CallsOf("fill"), (Calls{"fill 0,0,40,20 #FF19C3E6"}));
    Find("group")->SetEnabled(false);
    renderer.Clear();
    pm.Paint(renderer, {0, 0, 40, 20});
    // Only the alpha byte changes, from FF to 66.
    EXPECT_EQ(renderer.CallsOf("fill"), (Calls{"fill 0,0,40,20 #6619C3E6"}));
}

// A locked check box that is checked shows its check, dimmed to 40 %.
TEST_F(PaintTest, ADisabledCheckedBoxShowsItsCheckDimmed) {
    Load(R"(<HorizontalLayout>
              <CheckBox name="c" width="16" selected="true" normalimage="off.png"
                        selectedimage="file='on.png' dest='0,0,16,16'"/>
            </HorizontalLayout>)",
         {16, 16});
    CFixedMetricRenderer renderer;
    Find("c")->SetEnabled(false);
    pm.Paint(renderer, {0, 0, 16, 16});
    // fade=102 is the same 40 % as alpha 0x66.
    EXPECT_EQ(renderer.CallsOf("image"), (Calls{"image 0,0,16,16 file=on.png fade=102"}));
}

TEST_F(PaintTest, HostSeesInvalidationCaptureCursorAndTheEditOverlay) {
    CWindowWnd window;
    ASSERT_TRUE(window.Create({WindowKind::Normal, nullptr, "test", {0, 0, 200, 50}}));
    auto* host = dynamic_cast<CHeadlessHost*>(window.GetHost());
    ASSERT_TRUE(host);
    CPaintManagerUI& wpm = window.GetPaintManager();
    CDialogBuilder builder;
    wpm.AttachDialog(builder.Create(R"(<HorizontalLayout><Edit name="e" width="100"/><Button name="b" cursor="hand"/></HorizontalLayout>)"));
    wpm.OnSize({200, 50});
    // The first layout invalidates the whole 200 by 50 client.
    EXPECT_EQ(host->Invalidated(), (Rect{0, 0, 200, 50}));

    wpm.OnMouseMove({150, 10});
    EXPECT_EQ(host->Cursor(), "hand");
    wpm.OnMouseMove({50, 10});
    // The edit's own cursor is the I-beam; the button asks for "hand".
    EXPECT_EQ(host->Cursor(), "ibeam");
    wpm.OnButtonDown({50, 10});
    EXPECT_TRUE(host->Captured());
    // A press on the edit captures the mouse and puts the edit in the host's overlay.
    EXPECT_EQ(static_cast<CControlUI*>(host->Overlay()), wpm.FindControl("e"));
    wpm.OnButtonUp({50, 10});
    EXPECT_FALSE(host->Captured());
    wpm.OnButtonDown({150, 10});
    // A press on the button takes the overlay away from the edit.
    EXPECT_EQ(host->Overlay(), nullptr);
    wpm.OnButtonUp({150, 10});
}

}  // namespace
}  // namespace viremo::toolkit::testing
