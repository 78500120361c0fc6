/*
 * Checks which notifications the paint manager sends, in what order and under what conditions, for
 * focus, clicks, typing, option groups, check boxes, combos, sliders, the wheel and list rows.
 * Each test loads an XML layout at a client size through the fixture, then drives input through
 * pm. It reads notes.events, where each entry is "type:name", and "type:name:w:l" once withParams
 * is set. It also checks the state the controls end in, such as focus, selection, value and scroll
 * position.
 */
#include "toolkit_fixture.h"

#include "toolkit/check_box.h"
#include "toolkit/combo.h"
#include "toolkit/edit.h"
#include "toolkit/list.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "toolkit/tab_layout.h"

namespace viremo::toolkit::testing {
namespace {

using Events = std::vector<std::string>;
using NotifyTest = ToolkitTest;

// In a 300 by 100 client the row spans y 0 to 30, with edit at x 0 to 100, ok at 100 to 160 and
// caption at 160 to 220; the bare Control takes the rest of the height. So (130, 15) is over ok
// and (130, 80) is below the row.
constexpr const char* kForm = R"(
<VerticalLayout>
  <HorizontalLayout name="row" height="30">
    <Edit name="edit" width="100"/>
    <Button name="ok" width="60"/>
    <Label name="caption" width="60"/>
  </HorizontalLayout>
  <Control/>
</VerticalLayout>)";

TEST_F(NotifyTest, KillFocusOfTheEditComesBeforeTheClickThatTookIt) {
    Load(kForm, {300, 100});
    Click(Find("edit"));
    pm.OnChar(U'4');
    pm.OnChar(U'2');
    Click(Find("ok"));
    // Each typed character gives its own textchanged:edit. The edit's killfocus comes ahead of
    // both ok's setfocus and its click.
    EXPECT_EQ(notes.events, (Events{"setfocus:edit", "textchanged:edit", "textchanged:edit", "killfocus:edit",
                                    "setfocus:ok", "click:ok"}));
    EXPECT_EQ(Find("edit")->GetText(), "42");
}

// Every case must make the edit lose the focus, and the first event it causes must be the edit's
// killfocus.
TEST_F(NotifyTest, FocusIsLostWhenTheControlHidesOrTheWindowDeactivates) {
    struct Case {
        const char* what;
        std::function<void(NotifyTest&)> act;
    };
    const Case cases[] = {
        {"edit hidden", [](NotifyTest& t) { t.Find("edit")->SetVisible(false); }},
        {"container hidden", [](NotifyTest& t) { t.Find("row")->SetVisible(false); }},
        {"container disabled", [](NotifyTest& t) { t.Find("row")->SetEnabled(false); }},
        {"window deactivated", [](NotifyTest& t) { t.pm.OnActivate(false); }},
        {"label clicked", [](NotifyTest& t) { t.Click(t.Find("caption")); }},
    };
    Load(kForm, {300, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is reset before every case so that no case depends on what the previous one
        // hid, disabled or deactivated.
        Find("row")->SetVisible(true);
        Find("row")->SetEnabled(true);
        Find("edit")->SetVisible(true);
        pm.OnActivate(true);
        Find("edit")->SetFocus();
        // Clearing after SetFocus leaves only the events caused by c.act, so front() is the first
        // of them.
        notes.events.clear();
        c.act(*this);
        // ASSERT rather than EXPECT, because front() on an empty vector must not be reached.
        ASSERT_FALSE(notes.events.empty());
        EXPECT_EQ(notes.events.front(), "killfocus:edit");
        EXPECT_NE(pm.GetFocus(), Find("edit"));
    }
}

TEST_F(NotifyTest, ButtonClicksOnlyWhenReleasedOverItAndEnabled) {
    Load(kForm, {300, 100});
    auto* ok = Find("ok");
    // The press lands on ok, and the drag leaves the row. The button is no longer pushed, and
    // releasing outside it gives no click.
    pm.OnButtonDown({130, 15});
    pm.OnMouseMove({130, 80});
    EXPECT_FALSE(ok->IsPushed());
    pm.OnButtonUp({130, 80});
    Find("row")->SetEnabled(false);
    // Disabling the row disables ok with it, and a click on a disabled button is not reported.
    EXPECT_FALSE(ok->IsEnabled());
    Click(ok);
    // A count of 0 here covers both the release outside and the click while disabled.
    EXPECT_EQ(std::count(notes.events.begin(), notes.events.end(), "click:ok"), 0);
    Find("row")->SetEnabled(true);
    Click(ok);
    EXPECT_EQ(std::count(notes.events.begin(), notes.events.end(), "click:ok"), 1);
}

// The dialog is attached by hand instead of through Load, so that the notifier is in place before
// the first OnSize. The window's events carry an empty name, hence "windowinit:".
TEST_F(NotifyTest, WindowInitComesOnceAfterTheFirstLayout) {
    CDialogBuilder builder;
    pm.AttachDialog(builder.Create(kForm));
    pm.AddNotifier(&notes);
    // Only the first layout gives windowinit, and it comes before that layout's windowsize; the
    // second resize adds only a windowsize.
    pm.OnSize({300, 100});
    pm.OnSize({400, 100});
    EXPECT_EQ(notes.events, (Events{"windowinit:", "windowsize:", "windowsize:"}));
}

TEST_F(NotifyTest, EditFiltersTypingAndReturnLeavesIt) {
    Load(R"(<HorizontalLayout><Edit name="n" numberonly="true" maxchar="4"/><Edit name="ro" readonly="true" text="x"/></HorizontalLayout>)",
         {200, 20});
    auto* number = Find<CEditUI>("n");
    // "12a345" loses the letter to numberonly, giving "12345", and maxchar="4" then cuts it to
    // "1234". This change records the first textchanged:n.
    EXPECT_EQ(number->ApplyNativeText("12a345"), "1234");
    // The same text again changes nothing, so no second event is recorded before setfocus:n.
    EXPECT_EQ(number->ApplyNativeText("1234"), "1234");
    number->SetFocus();
    // Backspace on the focused edit records the second textchanged:n.
    pm.OnKeyDown(kKeyBackspace);
    pm.OnKeyDown(kKeyReturn);
    auto* readOnly = Find<CEditUI>("ro");
    // The read-only edit keeps "x" and records nothing.
    EXPECT_EQ(readOnly->ApplyNativeText("changed"), "x");
    number->SetText("99");  // the program's own change is silent
    // Return leaves the edit, so that it applies the value as leaving does.
    EXPECT_EQ(notes.events, (Events{"textchanged:n", "setfocus:n", "textchanged:n", "return:n", "killfocus:n"}));
    EXPECT_FALSE(number->IsFocused());
}

// The three options share group "g" and each is bound to the page of "pages" at its bindtabindex.
// o0 starts selected, so page 0 shows.
constexpr const char* kOptions = R"(
<VerticalLayout>
  <HorizontalLayout height="20">
    <Option name="o0" group="g" bindtab="pages" bindtabindex="0" selected="true"/>
    <Option name="o1" group="g" bindtab="pages" bindtabindex="1"/>
    <Option name="o2" group="g" bindtab="pages" bindtabindex="2"/>
    <CheckBox name="check"/>
  </HorizontalLayout>
  <TabLayout name="pages"><Control/><Control/><Control/></TabLayout>
</VerticalLayout>)";

TEST_F(NotifyTest, OptionGroupsAreExclusiveAndShowTheirBoundPage) {
    Load(kOptions, {200, 100});
    auto* pages = Find<CTabLayoutUI>("pages");
    EXPECT_EQ(pages->GetCurSel(), 0);

    Click(Find("o1"));
    // One click gives, in order: o1's focus and click, o0's deselect, the page switch, and only
    // then o1's own selectchanged.
    EXPECT_EQ(notes.events, (Events{"setfocus:o1", "click:o1", "selectchanged:o0", "tabselect:pages",
                                    "selectchanged:o1"}));
    EXPECT_FALSE(Find<COptionUI>("o0")->IsSelected());
    EXPECT_EQ(pages->GetCurSel(), 1);

    // Clicking the selected option of a group keeps it selected.
    notes.events.clear();
    Click(Find("o1"));
    EXPECT_EQ(notes.events, (Events{"click:o1"}));

    // Selecting without notifying still clears the group and shows the page.
    notes.events.clear();
    // The second argument false suppresses notifications.
    Find<COptionUI>("o2")->Selected(true, false);
    EXPECT_TRUE(notes.events.empty());
    EXPECT_FALSE(Find<COptionUI>("o1")->IsSelected());
    EXPECT_EQ(pages->GetCurSel(), 2);
}

// Two panels of one window, each with its own group "g"; the options beside
// them share the window's "g".
TEST_F(NotifyTest, AGroupScopeKeepsItsOptionsGroupsToItself) {
    // Each groupscope container makes its own group "g", so three separate groups are tested here.
    Load(R"(
<VerticalLayout>
  <HorizontalLayout name="first" groupscope="true" height="20">
    <Option name="a0" group="g"/><Option name="a1" group="g"/>
  </HorizontalLayout>
  <HorizontalLayout name="second" groupscope="true" height="20">
    <Option name="b0" group="g"/><Option name="b1" group="g"/>
  </HorizontalLayout>
  <HorizontalLayout height="20">
    <Option name="w0" group="g"/><Option name="w1" group="g"/>
  </HorizontalLayout>
</VerticalLayout>)", {200, 100});
    // These are selected in this order. w1 clears w0 because both are in the window's group, while
    // a1 and b0 sit in scopes of their own.
    for (const char* name : {"a1", "b0", "w0", "w1"}) Find<COptionUI>(name)->Selected(true, false);
    EXPECT_TRUE(Find<COptionUI>("a1")->IsSelected());
    EXPECT_TRUE(Find<COptionUI>("b0")->IsSelected());
    EXPECT_FALSE(Find<COptionUI>("w0")->IsSelected());
    EXPECT_TRUE(Find<COptionUI>("w1")->IsSelected());
    // a0 clears only its own scope's a1; b0 and w1 are untouched.
    Find<COptionUI>("a0")->Selected(true, false);
    EXPECT_FALSE(Find<COptionUI>("a1")->IsSelected());
    EXPECT_TRUE(Find<COptionUI>("b0")->IsSelected());
    EXPECT_TRUE(Find<COptionUI>("w1")->IsSelected());
}

TEST_F(NotifyTest, CheckBoxTogglesOnEachClick) {
    Load(kOptions, {200, 100});
    auto* check = Find<CCheckBoxUI>("check");
    Click(check);
    EXPECT_TRUE(check->GetCheck());
    Click(check);
    EXPECT_FALSE(check->GetCheck());
    check->SetCheck(true);
    // The two clicks give two selectchanged events; SetCheck(true) from the program adds none.
    EXPECT_EQ(std::count(notes.events.begin(), notes.events.end(), "selectchanged:check"), 2);
}

TEST_F(NotifyTest, ComboSelectsWithAndWithoutNotification) {
    // Item 1 is hidden and item 2 starts selected.
    Load(R"(<HorizontalLayout><Combo name="combo">
              <ListLabelElement text="zero" userdata="a"/>
              <ListLabelElement text="one" visible="false"/>
              <ListLabelElement text="two" selected="true"/>
              <ListLabelElement text="three"/>
            </Combo></HorizontalLayout>)",
         {200, 20});
    // From here on each event also carries two numbers; for itemselect they are the new and the
    // previous index.
    notes.withParams = true;
    auto* combo = Find<CComboUI>("combo");
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetCurItemText(), "two");

    // With both flags false the selection changes and nothing is recorded.
    EXPECT_TRUE(combo->SelectItem(0, false, false));
    EXPECT_TRUE(notes.events.empty());
    EXPECT_TRUE(combo->SelectItem(3));
    // Index 9 is past the four items, so the call fails.
    EXPECT_FALSE(combo->SelectItem(9));
    combo->SetFocus();
    notes.events.clear();
    pm.OnKeyDown(kKeyUp);  // skips the hidden item
    // Up from item 3 selects item 2, reported as new 2 and previous 3.
    EXPECT_EQ(notes.events, (Events{"itemselect:combo:2:3"}));
    EXPECT_EQ(combo->GetItemAt(0)->GetUserData(), "a");
}

TEST_F(NotifyTest, SliderReportsMovesWhileDraggingAndTheValueOnRelease) {
    // Track 100 pixels (110 less a 10-pixel thumb): one pixel per unit.
    Load(R"(<HorizontalLayout><Slider name="s" width="110" min="0" max="100" thumbsize="10,10"/><Control/></HorizontalLayout>)",
         {200, 20});
    notes.withParams = true;
    auto* slider = Find<CSliderUI>("s");
    // The thumb's centre is 5 pixels in, so a pointer at x = 5 + v maps to value v: the press
    // gives 30, the move gives 50 and the release gives 60.
    pm.OnButtonDown({5 + 30, 10});
    pm.OnMouseMove({5 + 50, 10});
    pm.OnMouseMove({5 + 50, 12});  // same value: nothing new
    pm.OnButtonUp({5 + 60, 10});
    EXPECT_EQ(slider->GetValue(), 60);
    // The press and the first move each give a movevaluechanged. The release gives only
    // valuechanged, and every parameter is 0.
    EXPECT_EQ(notes.events, (Events{"setfocus:s:0:0", "movevaluechanged:s:0:0", "movevaluechanged:s:0:0",
                                    "valuechanged:s:0:0"}));

    notes.events.clear();
    slider->SetValue(10);
    // SetValue without a second argument is silent, and 500 is clamped to max 100.
    slider->SetValue(500);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_TRUE(notes.events.empty());
    // The slider still has the focus from the drag, so SetValue(40, true) and the wheel each
    // notify. One wheel notch down (-120) takes 40 to 39.
    slider->SetValue(40, true);
    pm.OnMouseWheel({50, 10}, -120);
    EXPECT_EQ(slider->GetValue(), 39);
    EXPECT_EQ(notes.events, (Events{"valuechanged:s:0:0", "valuechanged:s:0:0"}));
}

// A slider or combo under the pointer of a scrolled panel takes the wheel
// only with the focus; without it the panel scrolls. A value label beside a
// slider follows its value.
TEST_F(NotifyTest, TheWheelScrollsThePanelUnlessTheSliderOrComboHasTheFocus) {
    // The 200-pixel filler pushes the content past the 100-pixel client height, so the panel can
    // scroll. The row holds y 0 to 30 and the combo y 30 to 60. The slider writes its value plus
    // valuesuffix into label "v".
    Load(R"(<VerticalLayout name="panel" vscrollbar="true">
              <HorizontalLayout height="30">
                <Slider name="s" width="110" min="0" max="100" value="40" thumbsize="10,10" valuelabel="v" valuesuffix=" ms"/>
                <Label name="v"/>
              </HorizontalLayout>
              <Combo name="c" height="30"><ListLabelElement text="a"/><ListLabelElement text="b"/></Combo>
              <Control height="200"/>
            </VerticalLayout>)",
         {200, 100});
    auto* panel = Find<CContainerUI>("panel");
    auto* slider = Find<CSliderUI>("s");
    auto* combo = Find<CComboUI>("c");
    // No flags are passed, so choosing item 0 is not recorded.
    combo->SelectItem(0, false, false);
    EXPECT_EQ(Find("v")->GetText(), "40 ms");

    pm.OnMouseWheel({50, 10}, -120);  // over the slider
    pm.OnMouseWheel({50, 40}, 120);   // over the combo, now higher up
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_EQ(combo->GetCurSel(), 0);
    // Wheel up at the top has nowhere to scroll, and the controls without the focus ignore both
    // notches.
    EXPECT_EQ(panel->GetScrollPos(), (Size{0, 0}));
    pm.OnMouseWheel({50, 40}, -120);
    // The same notch down over the unfocused combo scrolls the panel instead.
    EXPECT_GT(panel->GetScrollPos().cy, 0);

    // Scrolling back puts the slider at y 10 and the combo at y 40 again.
    panel->SetScrollPos({0, 0});
    slider->SetFocus();
    pm.OnMouseWheel({50, 10}, -120);
    EXPECT_EQ(slider->GetValue(), 39);
    EXPECT_EQ(Find("v")->GetText(), "39 ms");
    combo->SetFocus();
    pm.OnMouseWheel({50, 40}, -120);
    // A focused combo takes the notch down as "next item", 0 to 1, and the panel does not scroll.
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(panel->GetScrollPos(), (Size{0, 0}));
}

TEST_F(NotifyTest, ListRowsClickSelectActivateAndOfferMenus) {
    Load(R"(<VerticalLayout><List name="list" itemheight="20">
              <ListLabelElement name="r0" text="first"/>
              <ListContainerElement name="r1" menu="true"><Label name="inner" text="second"/></ListContainerElement>
              <ListLabelElement name="r2" text="third"/>
            </List></VerticalLayout>)",
         {100, 100});
    notes.withParams = true;
    auto* list = Find<CListUI>("list");
    // itemheight 20 puts row 1 at y 20 to 40.
    EXPECT_EQ(Find("r1")->GetPos(), (Rect{0, 20, 100, 40}));

    Click(Find("inner"));  // a press on a row's child selects the row
    EXPECT_EQ(list->GetCurSel(), 1);
    Click(Find("r0"));  // a host reports a double click after a first click
    pm.OnDoubleClick({10, 10});
    pm.OnButtonUp({10, 10});
    pm.OnContextMenu({30, 25});
    pm.OnContextMenu({30, 5});  // r0 uses no menu
    pm.OnKeyDown(kKeyDown);
    // The first itemselect reports -1 as the previous index because nothing was selected before.
    // The double click adds itemactivate but no second itemclick, and the release after it adds
    // nothing. Only r1 has menu="true", so only the press at (30, 25) gives a menu event, carrying
    // its point. Down then moves the focus and the selection from r0 to r1.
    EXPECT_EQ(notes.events, (Events{"setfocus:inner:0:0", "itemclick:r1:0:0", "itemselect:list:1:-1",
                                    "killfocus:inner:0:0", "setfocus:r0:0:0", "itemclick:r0:0:0",
                                    "itemselect:list:0:1", "itemactivate:r0:0:0", "menu:r1:30:25",
                                    "killfocus:r0:0:0", "setfocus:r1:0:0", "itemselect:list:1:0"}));
}

}  // namespace
}  // namespace viremo::toolkit::testing
