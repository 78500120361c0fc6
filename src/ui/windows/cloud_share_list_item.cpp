/*
 * Keeps the hot bit of the button state up to date on enter and leave, and after the base
 * background draws a 1 px frame while the row is hot and not selected.
 */
#include "ui/windows/cloud_share_list_item.h"

#include "toolkit/list_owner.h"

namespace viremo::ui {

void CCloudShareListItemUI::DoEvent(toolkit::TEventUI& event) {
    // Only an enabled row turns hot, but any row loses the hot bit on leave. Both cases return
    // early, so the base class never sees them.
    if (event.Type == toolkit::EventType::MouseEnter && IsEnabled()) {
        m_uButtonState |= toolkit::kStateHot;
        Invalidate();
        return;
    }
    if (event.Type == toolkit::EventType::MouseLeave) {
        m_uButtonState &= ~toolkit::kStateHot;
        Invalidate();
        return;
    }
    toolkit::CListContainerElementUI::DoEvent(event);
}

void CCloudShareListItemUI::DrawItemBk(toolkit::IRenderer& renderer) {
    toolkit::CListContainerElementUI::DrawItemBk(renderer);
    if (!IsHot() || IsSelected() || !m_row.owner) return;
    const toolkit::TListInfoUI& info = m_row.owner->GetListInfo();
    // The hot border colour wins when set; otherwise the hot background colour is used. If both
    // are 0, no frame is drawn.
    const toolkit::Color frame = info.hotBorderColor != 0 ? info.hotBorderColor : info.hotBkColor;
    if (frame != 0) renderer.DrawRect(m_rcItem, 1, frame);
}

}  // namespace viremo::ui
