/*
 * Builds a popup menu from a layout, sizes it and places it at a screen point, then reports the
 * clicked element through a callback once the window is gone. Show creates the window and builds
 * the tree into the window's own paint manager. It measures the menu with MeasureMenu, clamps the
 * position to the work area and shows the window. Notify turns an itemclick into a stored
 * MenuCommand, while HandleMessage closes the menu without one when the popup loses activation.
 * Finish uses m_bClosing so the window closes only once, and OnFinalMessage deletes the window
 * before calling the callback with the stored choice.
 */
#include "toolkit/menu.h"

#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"

namespace viremo::toolkit {

namespace {
// Unscaled width kept free left of the text; DrawItemText puts the check dot in it and MeasureMenu
// adds it to the width.
constexpr int kCheckColumn = 20;  // room on the left for the check mark
// Unscaled lower bound on the measured width when the menu has no fixed width; it is scaled before
// use.
constexpr int kMinWidth = 80;
}  // namespace

CMenuElementUI::CMenuElementUI() {
    // Unscaled; MeasureMenu scales it and prefers it over the list's item height.
    SetFixedHeight(24);
}

std::string_view CMenuElementUI::GetClass() const { return "MenuElement"; }

void CMenuElementUI::SetChecked(bool checked) {
    m_bChecked = checked;
    // Repaints so the check dot appears or vanishes.
    Invalidate();
}

void CMenuElementUI::DrawItemText(IRenderer& renderer) {
    // The check is a dot Scale(6) wide, centred in the check column and drawn in the row's text
    // colour. At scale 1 with left 0, top 0 and bottom 24, the centre is (10,12) and the dot fills
    // {7,9,13,15}.
    if (m_bChecked) {
        int size = Scale(6);
        int cx = m_rcItem.left + Scale(kCheckColumn) / 2;
        int cy = (m_rcItem.top + m_rcItem.bottom) / 2;
        renderer.FillEllipse({cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2},
                             ListRowTextColor(*this, {GetIndex(), GetOwner(), IsSelected(), IsMenuUsed()}));
    }
    // The base class draws text inside m_rcItem, so the rect is narrowed by the check column for
    // that call and then restored, leaving the element's rectangle unchanged afterwards.
    Rect whole = m_rcItem;
    m_rcItem.left += Scale(kCheckColumn);
    CListLabelElementUI::DrawItemText(renderer);
    m_rcItem = whole;
}

void CMenuElementUI::SetAttribute(std::string_view name, std::string_view value) {
    // Only checkable and checked are handled here; every other attribute goes to the list label
    // element.
    if (name == "checkable") SetCheckable(ParseBool(value));
    else if (name == "checked") SetChecked(ParseBool(value));
    else CListLabelElementUI::SetAttribute(name, value);
}

CMenuUI::CMenuUI() {
    // White background with a grey one-pixel border; the inset of 1 keeps items inside the border
    // and is counted by MeasureMenu.
    SetBkColor(0xFFFFFFFF);
    SetBorderColor(0xFF808080);
    SetBorderSize(1);
    SetInset({1, 1, 1, 1});
}

std::string_view CMenuUI::GetClass() const { return "Menu"; }

CMenuWnd::CMenuWnd(CWindowWnd& owner, Callback onChoose)
    : CWindowWnd(owner.GetQueue(), owner.GetPaintManager().GetClock()), m_onChoose(std::move(onChoose)) {
    m_pm.SetDPIScale(owner.GetPaintManager().GetDPIScale());
    m_pm.SetTextMeasurer(&owner.GetPaintManager().GetTextMeasurer());
}

CMenuWnd* CMenuWnd::Show(CWindowWnd& owner, std::string_view layout, Point screenPoint, unsigned align,
                         Callback onChoose, IDialogBuilderCallback* callback) {
    // Allocated with new because the window deletes itself in OnFinalMessage; on a failed build it
    // is deleted here, before any window is created.
    auto* window = new CMenuWnd(owner, std::move(onChoose));
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root = builder.Create(layout, callback, &window->m_pm);
    // Null when the builder failed or the root is of another class.
    window->m_pMenu = dynamic_cast<CMenuUI*>(root.get());
    if (!window->m_pMenu) {
        delete window;
        return nullptr;
    }
    window->m_pm.AttachDialog(std::move(root));
    // Lets the window hear the menu's itemclick notifications through Notify.
    window->m_pm.AddNotifier(window);
    Size size = window->MeasureMenu();
    // The alignment picks which corner sits at the point. For example, point (500,300), a size of
    // 120x96 and align right|bottom give left 380 and top 204.
    int left = (align & kMenuAlignRight) ? screenPoint.x - size.cx : screenPoint.x;
    int top = (align & kMenuAlignBottom) ? screenPoint.y - size.cy : screenPoint.y;
    // Keep the menu on the screen.
    Rect work = GetWindowSystem().WorkArea();
    // The max keeps the clamp range valid when the menu is larger than the work area, pinning the
    // menu to the left or top edge.
    left = std::clamp(left, work.left, std::max(work.left, work.right - size.cx));
    top = std::clamp(top, work.top, std::max(work.top, work.bottom - size.cy));
    window->Create({WindowKind::Popup, &owner, "", {left, top, left + size.cx, top + size.cy}});
    // Lays out the tree at the measured size straight away.
    window->m_pm.OnSize(size);
    window->ShowWindow(true, true);
    return window;
}

// Height sums the scaled insets and each visible item's height, using the item's own fixed height
// or else the list's item height. Width is the fixed width, or when that is 0, the widest text
// plus the check column, padding and insets, but never below kMinWidth.
Size CMenuWnd::MeasureMenu() {
    ITextMeasurer& measurer = m_pm.GetTextMeasurer();
    const TListInfoUI& info = m_pMenu->GetListInfo();
    FontInfo font = CPaintManagerUI::GetFont(info.font);
    // The font size is scaled so measured text widths follow the DPI scale.
    font.size = m_pm.ScaleValue(font.size);
    int width = m_pm.ScaleValue(m_pMenu->GetFixedWidth());
    int height = m_pm.ScaleValue(m_pMenu->GetInset().top + m_pMenu->GetInset().bottom);
    int textWidth = 0;
    for (int i = 0; i < m_pMenu->GetCount(); ++i) {
        CControlUI* item = m_pMenu->GetItemAt(i);
        // Hidden items take no room, in height or width.
        if (!item->IsOwnVisible()) continue;
        Size text = measurer.MeasureText(item->GetDisplayText(), font, info.textStyle, 0);
        textWidth = std::max(textWidth, text.cx);
        int itemHeight = item->GetFixedHeight() > 0 ? item->GetFixedHeight() : info.itemHeight;
        height += m_pm.ScaleValue(itemHeight);
    }
    // Example at scale 1: widest text 60, padding 4+4 and insets 1+1 give 60+30=90, which is above
    // the 80 minimum.
    if (width == 0) {
        width = textWidth + m_pm.ScaleValue(kCheckColumn + info.textPadding.left + info.textPadding.right +
                                            m_pMenu->GetInset().left + m_pMenu->GetInset().right);
        width = std::max(width, m_pm.ScaleValue(kMinWidth));
    }
    return {width, height};
}

void CMenuWnd::Notify(TNotifyUI& msg) {
    // Only item clicks count, and none after closing has begun, so a second click cannot replace
    // the stored choice.
    if (msg.sType != "itemclick" || m_bClosing) return;
    auto* element = dynamic_cast<CMenuElementUI*>(msg.pSender);
    if (!element || !element->IsEnabled()) return;
    // The check flips before the command is built, so MenuCommand::checked carries the new state.
    if (element->IsCheckable()) element->SetChecked(!element->IsChecked());
    m_chosen = MenuCommand{element->GetName(), element->GetUserData(), element->GetDisplayText(), element->IsChecked()};
    Finish();
}

std::intptr_t CMenuWnd::HandleMessage(Message& msg) {
    // wParam 0 means the popup lost activation, for example after a click elsewhere, so the menu
    // closes with no choice stored.
    if (msg.id == kMsgActivate && msg.wParam == 0) Finish();
    return CWindowWnd::HandleMessage(msg);
}

void CMenuWnd::Finish() {
    // Both a click and the loss of activation that follows it can reach here; only the first call
    // closes the window.
    if (m_bClosing) return;
    m_bClosing = true;
    Close();
}

// The choice is handed on after the window is gone.
void CMenuWnd::OnFinalMessage() {
    // The callback and the choice are moved to locals because delete this destroys the members.
    // The callback then runs with no menu left to reenter.
    const Callback onChoose = std::move(m_onChoose);
    const std::optional<MenuCommand> chosen = std::move(m_chosen);
    delete this;
    if (onChoose && chosen) onChoose(*chosen);
}

}  // namespace viremo::toolkit
