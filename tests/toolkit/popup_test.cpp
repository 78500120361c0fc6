/*
 * Checks the popups a window opens: the combo's drop-down window and menus shown with
 * CMenuWnd::Show. PopupTest is itself the notifier and records each event as "type:wParam". The
 * tests check the popup's screen bounds, its rows, its scroll bar, the choice it delivers and its
 * closing. Closing, and for a menu the callback, happen only when window.GetQueue() dispatches
 * pending work.
 */
#include <gtest/gtest.h>

#include "toolkit/combo.h"
#include "toolkit/combo_wnd.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/headless_window_system.h"
#include "toolkit/list.h"
#include "toolkit/menu.h"
#include "toolkit/scroll_bar.h"

namespace viremo::toolkit {
namespace {

// A window at (100, 50) on the screen with a combo at (10, 10)-(110, 30).
class PopupTest : public ::testing::Test, public INotifyUI {
protected:
    void SetUp() override {
        // The window sits at (100, 50) on the screen with a 300 by 200 client.
        ASSERT_TRUE(window.Create({WindowKind::Normal, nullptr, "main", {100, 50, 400, 250}}));
        CDialogBuilder builder;
        // The inset of 10 puts the combo at (10, 10)-(110, 30). dropboxsize limits the drop-down
        // to 60 pixels high, and item "one" is hidden.
        auto root = builder.Create(R"(<VerticalLayout inset="10,10,10,10">
              <Combo name="combo" height="20" width="100" dropboxsize="0,60">
                <ListLabelElement text="zero"/><ListLabelElement text="one" visible="false"/>
                <ListLabelElement text="two"/><ListLabelElement text="three"/>
              </Combo><Control/></VerticalLayout>)");
        ASSERT_TRUE(root) << builder.GetLastError();
        window.GetPaintManager().AttachDialog(std::move(root));
        window.GetPaintManager().AddNotifier(this);
        window.GetPaintManager().OnSize({300, 200});
        // The events of the first layout are dropped, so each test sees only its own.
        events.clear();
    }
    void Notify(TNotifyUI& msg) override { events.push_back(msg.sType + ":" + std::to_string(msg.wParam)); }
    static void ClickAt(CPaintManagerUI& pm, Point p) {
        pm.OnButtonDown(p);
        pm.OnButtonUp(p);
    }

    CWindowWnd window;
    std::vector<std::string> events;
};

TEST_F(PopupTest, ComboDropDownListsVisibleItemsAndPicksOne) {
    auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("combo"));
    // The number of live hosts before opening, compared after closing, shows whether the drop
    // window's host was released.
    std::size_t before = HeadlessWindowSystem().LiveHosts().size();
    ClickAt(window.GetPaintManager(), {50, 20});
    CComboWnd* drop = combo->GetDropWindow();
    ASSERT_TRUE(drop);
    EXPECT_EQ(HeadlessWindowSystem().LiveHosts().size(), before + 1);
    // Below the combo, as wide as it, three rows of 22 plus the frame cut to 60.
    EXPECT_EQ(drop->GetHost()->GetBounds(), (Rect{110, 80, 210, 140}));
    ASSERT_EQ(drop->GetList()->GetCount(), 3);

    // The second row is the combo's item 2 ("one" is hidden).
    ClickAt(drop->GetPaintManager(), {50, 1 + 22 + 5});
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"setfocus:0", "dropdown:0", "itemselect:2"}));
    // The drop window is still there until the queue runs.
    window.GetQueue().DispatchPending();
    EXPECT_EQ(combo->GetDropWindow(), nullptr);
    EXPECT_EQ(HeadlessWindowSystem().LiveHosts().size(), before);
}

TEST_F(PopupTest, DropDownClosesWithoutAChoiceWhenItLosesActivation) {
    auto* combo = dynamic_cast<CComboUI*>(window.GetPaintManager().FindControl("combo"));
    ClickAt(window.GetPaintManager(), {50, 20});
    ASSERT_TRUE(combo->GetDropWindow());
    combo->GetDropWindow()->GetPaintManager().OnActivate(false);
    window.GetQueue().DispatchPending();
    EXPECT_EQ(combo->GetDropWindow(), nullptr);
    // The fixture selects nothing, so the combo stays at -1.
    EXPECT_EQ(combo->GetCurSel(), -1);
}

// At every scale the drop-down is as high as its rows: a scroll bar shows
// only when the drop box cuts them.
TEST_F(PopupTest, DropDownScrollsOnlyWhenItsRowsDoNotFit) {
    CPaintManagerUI& pm = window.GetPaintManager();
    pm.SetDPIScale(1.5);
    // At 1.5 the combo spans y 15 to 45, so the click at y 30 still opens it.
    pm.OnSize({450, 300});
    auto* combo = dynamic_cast<CComboUI*>(pm.FindControl("combo"));
    for (const auto& [box, scrolls] : {std::pair{Size{0, 300}, false}, std::pair{Size{0, 60}, true}}) {
        combo->SetDropBoxSize(box);
        ClickAt(pm, {50, 30});
        CComboWnd* drop = combo->GetDropWindow();
        ASSERT_TRUE(drop);
        // The drop window is laid out here so that the scroll bar's visibility is settled before
        // it is checked.
        drop->GetPaintManager().Layout();
        const CScrollBarUI* bar = drop->GetList()->GetVerticalScrollBar();
        EXPECT_EQ(bar && bar->IsVisible(), scrolls) << box.cy;
        // Each drop-down is closed before the next box size, so every pass opens a fresh one.
        drop->GetPaintManager().OnActivate(false);
        window.GetQueue().DispatchPending();
    }
}

TEST_F(PopupTest, MenuPopsAtThePointWithItsAlignmentAndDeliversTheChoice) {
    const char* layout = R"(<Menu>
        <MenuElement name="copy" text="Copy" userdata="7"/>
        <MenuElement name="sync" text="Sync lights" checkable="true"/>
        <MenuElement name="gone" text="Hidden" visible="false"/>
      </Menu>)";
    std::vector<MenuCommand> chosen;
    // Text "Sync lights" is 66 pixels; with the check column and padding the
    // menu is 66 + 20 + 8 + 2 = 96 wide; two rows of 24 and the frame: 50.
    CMenuWnd* menu = CMenuWnd::Show(window, layout, {500, 400}, kMenuAlignRight | kMenuAlignBottom,
                                    [&](const MenuCommand& c) { chosen.push_back(c); });
    ASSERT_TRUE(menu);
    // Aligned right and bottom at (500, 400), the 96 by 50 menu runs from 500 - 96 = 404 and 400 -
    // 50 = 350.
    EXPECT_EQ(menu->GetHost()->GetBounds(), (Rect{404, 350, 500, 400}));

    // One frame pixel and the first 24-pixel row are skipped, so this hits "sync"; the hidden item
    // takes no row.
    ClickAt(menu->GetPaintManager(), {20, 1 + 24 + 10});
    EXPECT_TRUE(chosen.empty()) << "handed on once the menu has ended";
    window.GetQueue().DispatchPending();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].name, "sync");
    EXPECT_EQ(chosen[0].text, "Sync lights");
    // A checkable item is toggled by the click, so it arrives checked.
    EXPECT_TRUE(chosen[0].checked);

    CMenuWnd* second = CMenuWnd::Show(window, layout, {10, 10}, kMenuAlignLeft | kMenuAlignTop,
                                      [&](const MenuCommand& c) { chosen.push_back(c); });
    ASSERT_TRUE(second);
    // Aligned left and top, the same 96 by 50 menu starts at the point itself.
    EXPECT_EQ(second->GetHost()->GetBounds(), (Rect{10, 10, 106, 60}));
    ClickAt(second->GetPaintManager(), {20, 10});
    window.GetQueue().DispatchPending();
    EXPECT_EQ(chosen.back().name, "copy");
    EXPECT_EQ(chosen.back().userData, "7");
    EXPECT_FALSE(chosen.back().checked);
    window.GetQueue().DispatchPending();

    // A layout whose root is not a Menu shows nothing, and the call returns null.
    EXPECT_FALSE(CMenuWnd::Show(window, "<VerticalLayout/>", {0, 0}, 0, nullptr));
}

}  // namespace
}  // namespace viremo::toolkit
