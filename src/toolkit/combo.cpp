/*
 * A combo box whose items are its container children but are never laid out or hit inside it; only
 * the current item's text is drawn. m_iCurSel follows the selected list item; keys and the focused
 * wheel step through items that are visible and enabled. Activating opens a CComboWnd popup that
 * copies the items, calls SelectItem back with the chosen index and reports through
 * OnDropWindowGone when it ends. The destructor detaches any popup that is still open.
 */
#include "toolkit/combo.h"

#include "toolkit/combo_wnd.h"
#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"

namespace viremo::toolkit {

CComboUI::CComboUI() = default;

CComboUI::~CComboUI() {
    // The popup can outlive the combo; OwnerGone clears its pointer back here and closes it, so it
    // never calls into a destroyed combo.
    if (m_pDropWindow) m_pDropWindow->OwnerGone();
}

std::string_view CComboUI::GetClass() const { return "Combo"; }

IListItemUI* CComboUI::ItemAt(int index) const {
    return dynamic_cast<IListItemUI*>(GetItemAt(index));
}

// Runs after every add, remove or move, so owners and indexes are renumbered; the first item
// marked selected wins, and with none the selection becomes -1.
void CComboUI::OnItemsChanged() {
    int selected = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (IListItemUI* item = ItemAt(i)) {
            item->SetOwner(this);
            item->SetIndex(i);
            if (item->IsSelected() && selected < 0) selected = i;
        }
    }
    m_iCurSel = selected;
    Invalidate();
}

bool CComboUI::SelectItem(int index, bool takeFocus, bool notify) {
    // Reselecting the current index succeeds without a notification; this also covers -1 when
    // nothing is selected.
    if (index == m_iCurSel) return true;
    int old = m_iCurSel;
    // A negative index clears the selection quietly, with no focus change and no notification.
    if (index < 0) {
        if (IListItemUI* item = ItemAt(old)) item->Select(false, false);
        m_iCurSel = -1;
        Invalidate();
        return true;
    }
    IListItemUI* item = ItemAt(index);
    // An index that is not a list item fails and leaves the selection unchanged.
    if (!item) return false;
    if (IListItemUI* previous = ItemAt(old)) previous->Select(false, false);
    m_iCurSel = index;
    item->Select(true, false);
    Invalidate();
    if (takeFocus) SetFocus();
    // The notification carries the new index and the old one, which may be -1.
    if (notify) NotifyManager("itemselect", static_cast<std::uintptr_t>(index), old);
    return true;
}

std::string CComboUI::GetCurItemText() const {
    CControlUI* item = GetItemAt(m_iCurSel);
    return item ? item->GetDisplayText() : std::string();
}

// Steps from index by direction until it finds a visible, enabled list item. For example, with the
// selection at 2 and item 1 hidden, Up calls Selectable(1, -1), skips 1 and returns 0; from no
// selection, Up starts at -2 and finds nothing.
int CComboUI::Selectable(int index, int direction) const {
    for (int i = index; i >= 0 && i < GetCount(); i += direction) {
        CControlUI* item = GetItemAt(i);
        if (ItemAt(i) && item->IsOwnVisible() && item->IsEnabled()) return i;
    }
    return -1;
}

void CComboUI::HandleItemEvent(TEventUI& event) {
    DoEvent(event);
}

bool CComboUI::Activate() {
    if (!CControlUI::Activate()) return false;
    // Only one popup exists at a time; Open can return null (no host window or no visible items),
    // and the dropdown notification is still sent.
    if (!m_pDropWindow) m_pDropWindow = CComboWnd::Open(*this);
    NotifyManager("dropdown");
    return true;
}

void CComboUI::SetPos(const Rect& rect, bool needInvalidate) {
    // The items live in the drop-down, not in the combo's own rectangle.
    CControlUI::SetPos(rect, needInvalidate);
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case EventType::ButtonDown:
    case EventType::DoubleClick:
        // A press only pushes and captures; the combo opens on release, and only when the pointer
        // is still inside.
        if (IsEnabled() && m_rcItem.Contains(event.ptMouse)) {
            m_uButtonState |= kStatePushed | kStateCaptured;
            Invalidate();
        }
        return;
    case EventType::MouseMove:
        if (IsCaptured()) {
            bool inside = m_rcItem.Contains(event.ptMouse);
            m_uButtonState = inside ? m_uButtonState | kStatePushed : m_uButtonState & ~kStatePushed;
            Invalidate();
        }
        return;
    case EventType::ButtonUp:
        if (IsCaptured()) {
            m_uButtonState &= ~(kStatePushed | kStateCaptured);
            Invalidate();
            if (m_rcItem.Contains(event.ptMouse)) Activate();
        }
        return;
    case EventType::KeyDown:
        if (!IsEnabled()) return;
        if (event.chKey == kKeyUp || event.chKey == kKeyDown) {
            int target = event.chKey == kKeyUp ? Selectable(m_iCurSel - 1, -1) : Selectable(m_iCurSel + 1, 1);
            if (target >= 0) SelectItem(target, false, true);
            return;
        }
        if (event.chKey == kKeyReturn || event.chKey == ' ') {
            Activate();
            return;
        }
        return;
    case EventType::ScrollWheel:
        // Without the focus the wheel belongs to the panel the combo is on.
        if (IsEnabled() && IsFocused()) {
            // A wParam of 0 steps up, the same direction in which the container's wheel handler
            // scrolls up.
            int target = event.wParam == 0 ? Selectable(m_iCurSel - 1, -1) : Selectable(m_iCurSel + 1, 1);
            if (target >= 0) SelectItem(target, false, true);
            return;
        }
        CControlUI::DoEvent(event);
        return;
    case EventType::MouseEnter:
        if (IsEnabled()) m_uButtonState |= kStateHot;
        Invalidate();
        return;
    case EventType::MouseLeave:
        m_uButtonState &= ~kStateHot;
        Invalidate();
        return;
    default:
        CControlUI::DoEvent(event);
    }
}

void CComboUI::DoPaint(IRenderer& renderer, const Rect& paint) {
    CControlUI::DoPaint(renderer, paint);
}

void CComboUI::PaintStatusImage(IRenderer& renderer) {
    PaintStateImage(*this, renderer, m_images);
}

void CComboUI::PaintText(IRenderer& renderer) {
    std::string text = GetCurItemText();
    if (text.empty()) return;
    TextStyle style;
    style.font = CPaintManagerUI::GetFont(m_iFont);
    // The font is copied so its size can be scaled for the DPI without touching the shared font.
    style.font.size = Scale(style.font.size);
    style.color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    style.format = kTextLeft | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
    Rect area = m_rcItem.Deflated(Scale(m_rcTextPadding));
    renderer.DrawText(area, text, style);
}

void CComboUI::SetAttribute(std::string_view name, std::string_view value) {
    // List-info attributes are tried first, then the combo's own, then the state images; anything
    // left goes to the container.
    if (SetListInfoAttribute(m_info, name, value)) return;
    if (name == "dropboxsize") SetDropBoxSize(ParseSize(value));
    else if (name == "textpadding") m_rcTextPadding = ParseRect(value);
    else if (name == "textcolor") m_dwTextColor = ParseColor(value);
    else if (name == "disabledtextcolor") m_dwDisabledTextColor = ParseColor(value);
    else if (name == "font") m_iFont = ParseInt(value);
    else if (!SetStateImageAttribute(m_images, name, value)) CContainerUI::SetAttribute(name, value);
}

CControlUI* CComboUI::FindControl(const FindPredicate& match, unsigned flags, Point point) {
    // Items have no place in the window: a hit lands on the combo itself.
    if (flags & kFindHitTest) return CControlUI::FindControl(match, flags, point);
    return CContainerUI::FindControl(match, flags, point);
}

}  // namespace viremo::toolkit
