// The program's own controls as layouts name them: the ring progress, the
// key buttons of a device picture, the selection panel around them, the
// picture button and the list row with a hover frame.
#include <gtest/gtest.h>

#include "toolkit/fixed_metric_renderer.h"
#include "toolkit/list.h"
#include "toolkit_fixture.h"
#include "ui/controls/circle_progress.h"
#include "ui/controls/hand_img_button.h"
#include "ui/controls/program_controls.h"
#include "ui/pages/device_key_button.h"
#include "ui/pages/select_panel.h"
#include "ui/windows/cloud_share_list_item.h"

namespace viremo::ui {
namespace {

using toolkit::CFixedMetricRenderer;
using toolkit::Point;
using toolkit::Rect;

// Loads inline layout XML into a headless window and records what the controls send in
// notes.events; Load, Find and that log come from ToolkitTest.
class CustomControlsTest : public toolkit::testing::ToolkitTest {
protected:
    // Registers the program's control classes so tags such as CircleProgress and DeviceKeyButton
    // in these layouts can be built.
    void SetUp() override { RegisterProgramControls(); }

    // The fixed-metric renderer records each draw call as a text line, so a test compares exact
    // call lists and coordinates.
    std::vector<std::string> PaintCalls(toolkit::CControlUI* control) {
        CFixedMetricRenderer renderer;
        control->DoPaint(renderer, control->GetPos());
        return renderer.Calls();
    }

    // What the controls sent, focus changes left out.
    std::vector<std::string> Sent() const {
        // Pressing moves focus, so focus lines are dropped and only clicks and selection events
        // remain.
        std::vector<std::string> sent;
        for (const std::string& line : notes.events)
            if (!line.starts_with("setfocus:") && !line.starts_with("killfocus:")) sent.push_back(line);
        return sent;
    }
};

TEST_F(CustomControlsTest, RingSweepsTheFilledShareFromTheBottom) {
    Load(R"(<Window><CircleProgress name="ring" bkcolor="#FF202020" forecolor="#FF19C3E6"/></Window>)", {60, 60});
    auto* ring = Find<CCircleProgressUI>("ring");
    ASSERT_TRUE(ring);
    struct Case { int min, max, value, sweep; };
    // Sweep is the filled share of the range times 360: 50 in 0..200 gives 90, 1 in 0..7 gives
    // 51.4 shown as 51, 150 in 100..200 gives 180, and the empty range 5..5 gives 0.
    for (const Case& c : {Case{0, 200, 50, 90}, Case{0, 7, 1, 51}, Case{100, 200, 150, 180}, Case{5, 5, 5, 0}}) {
        ring->SetMaxValue(c.max);
        ring->SetMinValue(c.min);
        ring->SetValue(c.value);
        EXPECT_EQ(ring->SweepDegrees(), c.sweep) << c.min << ".." << c.max << " at " << c.value;
    }

    ring->SetMinValue(0);
    ring->SetMaxValue(200);
    ring->SetValue(50);
    // Background disc, then the filled sector from 90 degrees, then a white disc inset 10 pixels
    // that hollows out the ring.
    EXPECT_EQ(PaintCalls(ring), (std::vector<std::string>{
                                    "pie 0,0,60,60 start=0 sweep=360 #FF202020",
                                    "pie 0,0,60,60 start=90 sweep=90 #FF19C3E6",
                                    "ellipse 10,10,50,50 #FFFFFFFF",
                                }));
}

TEST_F(CustomControlsTest, EmptyRangeDrawsAnEmptyRing) {
    Load(R"(<Window><CircleProgress name="ring" min="3" max="3" value="3" forecolor="#FF19C3E6"/></Window>)",
         {40, 40});
    // With no background colour and a zero sweep only the inner disc is drawn; its inset is 10
    // pixels here too, so it does not scale with the control's 40 x 40.
    EXPECT_EQ(PaintCalls(Find("ring")), (std::vector<std::string>{"ellipse 10,10,30,30 #FFFFFFFF"}));
}

TEST_F(CustomControlsTest, KeyButtonDrawsItsLightAndItsKeySetMark) {
    Load(R"(<Window><DeviceKeyButton name="key_1" lightimage="light.png" keysetimage="mark.png"
              gmnametextcolor="#FF00FF"/></Window>)",
         {30, 30});
    auto* key = Find<CDeviceKeyButtonUI>("key_1");
    ASSERT_TRUE(key);
    EXPECT_TRUE(PaintCalls(key).empty()) << "no light shown and the mark hidden at first";

    key->SetLight(0xFF112233, 128, true);
    // Passing 0 shows the mark; the light covers the whole button, tinted with the colour at level
    // 128.
    key->SetKeySetMarkHidden(0);
    EXPECT_EQ(PaintCalls(key), (std::vector<std::string>{
                                   "image 0,0,30,30 file=light.png tint=#FF112233 level=128",
                                   "image 22,2,28,8 file=mark.png",  // 6 x 6, 2 in from the top-right corner
                               }));
}

TEST_F(CustomControlsTest, DoubleClickOnAKeySendsDbclick) {
    Load(R"(<Window><DeviceKeyButton name="key_1"/></Window>)", {30, 30});
    // Double click then release; the first thing sent is dbclick, not click.
    pm.OnDoubleClick({10, 10});
    pm.OnButtonUp({10, 10});
    EXPECT_EQ(Sent().front(), "dbclick:key_1");
}

// A picture of three keys in a row and a label; a fourth key sits one level
// deeper, inside another container.
constexpr const char* kPicture = R"(
<Window><SelectPanel name="SelectPanel">
  <DeviceKeyButton name="key_0" float="true" pos="10,10,30,30"/>
  <DeviceKeyButton name="key_1" float="true" pos="40,10,60,30"/>
  <DeviceKeyButton name="key_2" float="true" pos="70,10,90,30"/>
  <Label name="caption" float="true" pos="10,40,90,60"/>
  <HorizontalLayout float="true" pos="10,70,90,90">
    <DeviceKeyButton name="key_3"/>
  </HorizontalLayout>
</SelectPanel></Window>)";

// The band spans x 35..65: key_1 at 40..60 lies within it, key_0 ends at 30 and key_2 starts at
// 70; key_3's row also crosses the band but sits inside a nested layout.
TEST_F(CustomControlsTest, RubberBandMarksTheKeysItTouches) {
    Load(kPicture, {100, 100});
    pm.OnButtonDown({35, 5});
    pm.OnMouseMove({65, 95}, toolkit::kButtonLeft);
    pm.OnButtonUp({65, 95});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"click_select_end:SelectPanel"}));
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_0")->GetSelectMark(), 0);
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_1")->GetSelectMark(), 1);
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_2")->GetSelectMark(), 0);
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_3")->GetSelectMark(), 0) << "only keys directly in the panel";

    // A band over nothing clears every mark and still ends the selection.
    notes.events.clear();
    // 92..98 lies past every key, which all end at 90.
    pm.OnButtonDown({92, 92});
    pm.OnMouseMove({98, 98}, toolkit::kButtonLeft);
    pm.OnButtonUp({98, 98});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"click_select_end:SelectPanel"}));
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_1")->GetSelectMark(), 0);
}

TEST_F(CustomControlsTest, PressWithoutMovingSelectsNothing) {
    Load(kPicture, {100, 100});
    // A mark set beforehand survives a press without movement, and nothing is sent.
    Find<CDeviceKeyButtonUI>("key_2")->SetSelectMark(1);
    pm.OnButtonDown({35, 5});
    pm.OnButtonUp({35, 5});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_2")->GetSelectMark(), 1);
}

TEST_F(CustomControlsTest, RubberBandIsDrawnOverTheKeysWhileTheButtonIsHeld) {
    Load(kPicture, {100, 100});
    auto* panel = Find<CSelectPanelUI>("SelectPanel");
    const auto bandCalls = [&] {
        std::vector<std::string> band;
        for (const std::string& call : PaintCalls(panel))
            if (call.find("19C3E6") != std::string::npos) band.push_back(call);
        return band;
    };
    pm.OnButtonDown({35, 5});
    pm.OnMouseMove({65, 95}, toolkit::kButtonLeft);
    const std::vector<std::string> calls = PaintCalls(panel);
    ASSERT_GE(calls.size(), 2u);
    // The band is a fill with alpha 0x33 of the border colour plus a 1-pixel border, the last two
    // calls of the panel's paint.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"fill 35,5,65,95 #3319C3E6", "border 35,5,65,95 size=1 #FF19C3E6"}))
        << "drawn last, over the keys";

    pm.OnMouseMove({150, 150}, toolkit::kButtonLeft);  // out of the picture: the band stops at its edge
    EXPECT_EQ(bandCalls(), (std::vector<std::string>{"fill 35,5,100,100 #3319C3E6",
                                                      "border 35,5,100,100 size=1 #FF19C3E6"}));
    // Releasing the button takes the band out of the paint.
    pm.OnButtonUp({150, 150});
    EXPECT_TRUE(bandCalls().empty());
}

// A drag that starts on a key is a band once it has moved a few pixels; a
// press that moves less is still the key's click.
TEST_F(CustomControlsTest, DragFromAKeySpansABandAndAShortMoveStillClicks) {
    Load(kPicture, {100, 100});
    pm.OnButtonDown({15, 15});
    // A move of 3 by 2 pixels stays a click on key_0.
    pm.OnMouseMove({18, 17}, toolkit::kButtonLeft);
    pm.OnButtonUp({18, 17});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"click:key_0"}));

    notes.events.clear();
    pm.OnButtonDown({15, 15});
    // A 30-pixel move turns the press into a band and the key drops its pushed state; the band
    // 15..45 across covers key_0 at 10..30 and key_1 at 40..60 but not key_2 at 70.
    pm.OnMouseMove({45, 20}, toolkit::kButtonLeft);
    EXPECT_TRUE(Find<CSelectPanelUI>("SelectPanel")->IsSelecting());
    EXPECT_FALSE(Find<CDeviceKeyButtonUI>("key_0")->IsPushed()) << "the key let go of the press";
    pm.OnButtonUp({45, 20});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"click_select_end:SelectPanel"}));
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_0")->GetSelectMark(), 1);
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_1")->GetSelectMark(), 1);
    EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_2")->GetSelectMark(), 0);
}

TEST_F(CustomControlsTest, HandImageTakesAnAbsolutePathAsItIs) {
    // The absolute path reaches the renderer unchanged as the image file.
    Load(R"(<Window><HandImgButton name="picture" handimage="/home/user/Pictures/me.png"/></Window>)", {50, 50});
    EXPECT_EQ(PaintCalls(Find("picture")),
              (std::vector<std::string>{"image 0,0,50,50 file=/home/user/Pictures/me.png"}));

    // Entering and leaving the picture send msenter and msleave, with nothing else logged.
    pm.OnMouseMove({10, 10});
    pm.OnMouseLeave();
    EXPECT_EQ(notes.events, (std::vector<std::string>{"msenter:picture", "msleave:picture"}));
}

TEST_F(CustomControlsTest, ListRowFramesItselfWhileHoveredAndNotSelected) {
    Load(R"(<Window><List name="list" itemhotbkcolor="#FF232833">
              <CloudShareListItemUI name="row_0" height="30"/>
              <CloudShareListItemUI name="row_1" height="30"/>
            </List></Window>)",
         {100, 100});
    auto* row = Find<CCloudShareListItemUI>("row_0");
    ASSERT_TRUE(row);
    // A row counts as framed when drawing its background issues any border call.
    auto framed = [&] {
        CFixedMetricRenderer renderer;
        row->DrawItemBk(renderer);
        return !renderer.CallsOf("border").empty();
    };
    EXPECT_FALSE(framed());
    // Hovering row_0, which spans y 0..30, frames it; selecting it removes the frame, and after
    // the mouse leaves and the row is unselected there is still none.
    pm.OnMouseMove({50, 10});
    EXPECT_TRUE(framed());
    row->Select();
    EXPECT_FALSE(framed());
    pm.OnMouseLeave();
    row->Select(false);
    EXPECT_FALSE(framed());
}

}  // namespace
}  // namespace viremo::ui
