/*
 * A base container that owns its children and up to two scroll bars. SetPos places each visible
 * child in the inner rectangle, shifted by the scroll position; float children are placed by their
 * anchors over the whole rectangle. ProcessScrollBar then sets the bar ranges and lays the
 * children out once more when a bar appears or goes. Every change to the children calls
 * OnItemsChanged before NeedUpdate, so subclasses can renumber their items. Painting clips flow
 * children to the inner rectangle; FindControl walks the children in the order its flags select.
 */
#include "toolkit/container.h"

#include "toolkit/image_description.h"
#include "toolkit/paint_manager.h"
#include "toolkit/scroll_bar.h"

namespace viremo::toolkit {

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    // Children go first, while this container is still whole.
    m_items.clear();
    m_pVerticalScrollBar.reset();
    m_pHorizontalScrollBar.reset();
}

std::string_view CContainerUI::GetClass() const { return "Container"; }

CControlUI* CContainerUI::Add(std::unique_ptr<CControlUI> control) {
    return AddAt(std::move(control), GetCount());
}

CControlUI* CContainerUI::AddAt(std::unique_ptr<CControlUI> control, int index) {
    // index may equal the count to append. When it is refused, the by-value unique_ptr destroys
    // the control and null is returned.
    if (!control || index < 0 || index > GetCount()) return nullptr;
    CControlUI* raw = control.get();
    m_items.insert(m_items.begin() + index, std::move(control));
    // Children are initialised only when this container already has a manager.
    raw->SetManager(m_pManager, this, m_pManager != nullptr);
    raw->SetInternVisible(IsVisible());
    // OnItemsChanged runs before the layout update so that subclasses such as the combo see the
    // new order first.
    OnItemsChanged();
    NeedUpdate();
    return raw;
}

std::unique_ptr<CControlUI> CContainerUI::Remove(CControlUI* control) {
    int index = GetItemIndex(control);
    return index < 0 ? nullptr : RemoveAt(index);
}

std::unique_ptr<CControlUI> CContainerUI::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return nullptr;
    std::unique_ptr<CControlUI> control = std::move(m_items[index]);
    m_items.erase(m_items.begin() + index);
    // Ownership goes back to the caller, and the child is detached from the manager.
    control->SetManager(nullptr, nullptr, false);
    OnItemsChanged();
    NeedUpdate();
    return control;
}

void CContainerUI::RemoveAll() {
    // Destroys every child; nothing is handed back.
    m_items.clear();
    OnItemsChanged();
    NeedUpdate();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

int CContainerUI::GetItemIndex(const CControlUI* control) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[i].get() == control) return i;
    }
    return -1;
}

// index counts positions after the removal: moving A to 2 in [A,B,C] erases it to give [B,C], then
// inserts it to give [B,C,A]. index must be below the count.
bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
    int from = GetItemIndex(control);
    if (from < 0 || index < 0 || index >= GetCount()) return false;
    std::unique_ptr<CControlUI> moving = std::move(m_items[from]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + index, std::move(moving));
    OnItemsChanged();
    NeedUpdate();
    return true;
}

CControlUI* CContainerUI::FindSubControl(std::string_view name) const {
    // Depth-first: each item is checked before its own descendants, and the first match is
    // returned.
    for (const auto& item : m_items) {
        if (item->GetName() == name) return item.get();
        if (auto* container = dynamic_cast<CContainerUI*>(item.get())) {
            if (CControlUI* found = container->FindSubControl(name)) return found;
        }
    }
    return nullptr;
}

// With directOnly, only the direct children are checked; otherwise matches at every depth follow
// their parent.
std::vector<CControlUI*> CContainerUI::FindSubControlsByClass(std::string_view className, bool directOnly) const {
    std::vector<CControlUI*> found;
    for (const auto& item : m_items) {
        if (item->GetClass() == className) found.push_back(item.get());
        if (directOnly) continue;
        if (auto* container = dynamic_cast<CContainerUI*>(item.get())) {
            auto below = container->FindSubControlsByClass(className, false);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

void CContainerUI::SetInset(const Rect& inset) { m_rcInset = inset; NeedUpdate(); }
// Negative padding is clamped to 0.
void CContainerUI::SetChildPadding(int padding) { m_iChildPadding = std::max(0, padding); NeedUpdate(); }
void CContainerUI::SetChildAlign(ChildAlign align) { m_childAlign = align; NeedUpdate(); }

// With space 100 and size 30, Center gives 35, End gives 70 and Start gives 0.
int CContainerUI::AlignOffset(int space, int size) const {
    switch (m_childAlign) {
    case ChildAlign::Center: return (space - size) / 2;
    case ChildAlign::End: return space - size;
    case ChildAlign::Start: break;
    }
    return 0;
}

void CContainerUI::EnableScrollBar(bool vertical, bool horizontal) {
    auto make = [this](bool wanted, std::unique_ptr<CScrollBarUI>& bar, bool isHorizontal) {
        // A bar that is wanted and already present is kept; a new one starts hidden until
        // ProcessScrollBar finds a range for it.
        if (wanted && !bar) {
            bar = std::make_unique<CScrollBarUI>();
            bar->SetOwner(this);
            bar->SetHorizontal(isHorizontal);
            bar->SetVisible(false);
            bar->SetManager(m_pManager, this, m_pManager != nullptr);
        } else if (!wanted) {
            bar.reset();
        }
    };
    make(vertical, m_pVerticalScrollBar, false);
    make(horizontal, m_pHorizontalScrollBar, true);
    NeedUpdate();
}

Size CContainerUI::GetScrollPos() const {
    return {m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetScrollPos() : 0,
            m_pVerticalScrollBar ? m_pVerticalScrollBar->GetScrollPos() : 0};
}

Size CContainerUI::GetScrollRange() const {
    return {m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetScrollRange() : 0,
            m_pVerticalScrollBar ? m_pVerticalScrollBar->GetScrollRange() : 0};
}

void CContainerUI::SetScrollPos(Size pos) {
    Size before = GetScrollPos();
    if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetScrollPos(pos.cx);
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetScrollPos(pos.cy);
    // When neither position moved (no bars, for instance), there is no relayout and no
    // notification.
    if (GetScrollPos() == before) return;
    SetPos(m_rcItem, true);
    NotifyManager("scroll");
}

namespace {
int LineOf(const CScrollBarUI* bar) { return bar ? bar->GetLineSize() : 0; }
}  // namespace

// Line steps are the bar's line size scaled for the DPI; with no bar the step is 0.
void CContainerUI::LineUp() { SetScrollPos({GetScrollPos().cx, GetScrollPos().cy - Scale(LineOf(m_pVerticalScrollBar.get()))}); }
void CContainerUI::LineDown() { SetScrollPos({GetScrollPos().cx, GetScrollPos().cy + Scale(LineOf(m_pVerticalScrollBar.get()))}); }
// A page is the height of the inner rectangle.
void CContainerUI::PageUp() { SetScrollPos({GetScrollPos().cx, GetScrollPos().cy - GetInnerRect().Height()}); }
void CContainerUI::PageDown() { SetScrollPos({GetScrollPos().cx, GetScrollPos().cy + GetInnerRect().Height()}); }
void CContainerUI::HomeUp() { SetScrollPos({GetScrollPos().cx, 0}); }
// The range is the largest scroll position, so this scrolls to the end.
void CContainerUI::EndDown() { SetScrollPos({GetScrollPos().cx, GetScrollRange().cy}); }
void CContainerUI::LineLeft() { SetScrollPos({GetScrollPos().cx - Scale(LineOf(m_pHorizontalScrollBar.get())), GetScrollPos().cy}); }
void CContainerUI::LineRight() { SetScrollPos({GetScrollPos().cx + Scale(LineOf(m_pHorizontalScrollBar.get())), GetScrollPos().cy}); }

void CContainerUI::EnsureVisible(const CControlUI* child) {
    if (GetItemIndex(child) < 0) return;
    Rect inner = GetInnerRect();
    Rect pos = child->GetPos();
    Size scroll = GetScrollPos();
    // Above the view, it scrolls up until the top is aligned. Below, it scrolls only enough to
    // show the bottom, but never past the top: with inner 0..100, a child at 80..130 scrolls
    // min(30, 80) = 30, while one at 90..300 scrolls 90, so its top shows.
    if (pos.top < inner.top) scroll.cy -= inner.top - pos.top;
    else if (pos.bottom > inner.bottom) scroll.cy += std::min(pos.bottom - inner.bottom, pos.top - inner.top);
    if (pos.left < inner.left) scroll.cx -= inner.left - pos.left;
    else if (pos.right > inner.right) scroll.cx += std::min(pos.right - inner.right, pos.left - inner.left);
    SetScrollPos(scroll);
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // Leaving an old manager unregisters this control there; joining a new one registers it.
    // Children and bars follow, and Init runs only when init is set.
    if (m_pManager && m_pManager != manager) m_pManager->ReapControl(this);
    bool joining = manager && manager != m_pManager;
    m_pManager = manager;
    m_pParent = parent;
    if (joining) manager->InitControl(this);
    for (auto& item : m_items) item->SetManager(manager, this, init);
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetManager(manager, this, init);
    if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetManager(manager, this, init);
    if (init && manager) Init();
}

void CContainerUI::SetVisible(bool visible) {
    // Nothing happens when visibility is unchanged; children get the combined visibility, not the
    // flag alone.
    if (visible == m_bVisible) return;
    CControlUI::SetVisible(visible);
    for (auto& item : m_items) item->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    for (auto& item : m_items) item->SetInternVisible(IsVisible());
}

Rect CContainerUI::GetInnerRect() const {
    // The inset is scaled; visible bars take their thickness off the right and bottom, and the
    // result never has a negative size.
    Rect inner = m_rcItem.Deflated(Scale(m_rcInset));
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())
        inner.right -= Scale(m_pVerticalScrollBar->GetThickness());
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        inner.bottom -= Scale(m_pHorizontalScrollBar->GetThickness());
    if (inner.right < inner.left) inner.right = inner.left;
    if (inner.bottom < inner.top) inner.bottom = inner.top;
    return inner;
}

void CContainerUI::SetFloatPos(CControlUI* child) {
    const Rect& pos = child->GetFloatPos();
    const Anchors& anchors = child->GetFloatAnchors();
    int width = m_rcItem.Width();
    int height = m_rcItem.Height();
    Size scroll = GetScrollPos();
    int originX = m_rcItem.left - scroll.cx;
    int originY = m_rcItem.top - scroll.cy;
    // Anchors scale the container's size and add to the scaled float offsets: with a width of 200,
    // anchors.left 0.5 and pos.left 10 at scale 1, left is the origin plus 110. Floats scroll with
    // the content.
    Rect placed{originX + Scale(pos.left) + static_cast<int>(anchors.left * width),
                originY + Scale(pos.top) + static_cast<int>(anchors.top * height),
                originX + Scale(pos.right) + static_cast<int>(anchors.right * width),
                originY + Scale(pos.bottom) + static_cast<int>(anchors.bottom * height)};
    child->SetPos(placed, false);
}

void CContainerUI::ProcessScrollBar(const Rect& inner, int cxRequired, int cyRequired) {
    // inner already lacks the bars shown now; the bars' own room is added
    // back to judge whether each is needed.
    bool changed = false;
    // outer is where the bars sit: the whole rectangle minus the inset.
    Rect outer = m_rcItem.Deflated(Scale(m_rcInset));
    auto update = [&](CScrollBarUI* bar, int required, int available) {
        if (!bar) return;
        // The range is the overflow: content of 500 in 300 of room gives a range of 200 and shows
        // the bar; content that fits hides it.
        int range = std::max(0, required - available);
        bool show = range > 0;
        bar->SetScrollRange(range);
        if (show != bar->IsVisible()) {
            bar->SetVisible(show);
            changed = true;
        }
    };
    update(m_pVerticalScrollBar.get(), cyRequired, inner.Height());
    update(m_pHorizontalScrollBar.get(), cxRequired, inner.Width());
    // When both bars show, each is shortened by the other's thickness so they do not overlap in
    // the corner.
    bool bothShown = m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() && m_pHorizontalScrollBar &&
                     m_pHorizontalScrollBar->IsVisible();
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) {
        int thickness = Scale(m_pVerticalScrollBar->GetThickness());
        int bottom = bothShown ? outer.bottom - Scale(m_pHorizontalScrollBar->GetThickness()) : outer.bottom;
        m_pVerticalScrollBar->SetPos({outer.right - thickness, outer.top, outer.right, bottom}, false);
    }
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) {
        int thickness = Scale(m_pHorizontalScrollBar->GetThickness());
        int right = bothShown ? outer.right - Scale(m_pVerticalScrollBar->GetThickness()) : outer.right;
        m_pHorizontalScrollBar->SetPos({outer.left, outer.bottom - thickness, right, outer.bottom}, false);
    }
    // A bar that appeared or went changes the room children have: lay them
    // out once more.
    if (changed && !m_bInScrollRelayout) {
        // The flag limits this to one nested layout, so bars that keep toggling cannot recurse
        // without end.
        m_bInScrollRelayout = true;
        SetPos(m_rcItem, false);
        m_bInScrollRelayout = false;
    }
}

void CContainerUI::SetPos(const Rect& rect, bool needInvalidate) {
    CControlUI::SetPos(rect, needInvalidate);
    Rect inner = GetInnerRect();
    Size scroll = GetScrollPos();
    int cxRequired = 0;
    int cyRequired = 0;
    for (auto& item : m_items) {
        CControlUI* child = item.get();
        // Hidden children are skipped and add nothing to the required size.
        if (!child->IsVisible()) continue;
        if (child->IsFloat()) {
            SetFloatPos(child);
            continue;
        }
        Rect padding = Scale(child->GetPadding());
        Rect room = inner.Deflated(padding);
        Size size = child->EstimateSize({room.Width(), room.Height()});
        // An estimate of 0 fills the room; then the size is kept within the scaled minimum and
        // maximum, and a maximum below the minimum makes the minimum the bound on both sides.
        if (size.cx == 0) size.cx = room.Width();
        if (size.cy == 0) size.cy = room.Height();
        size.cx = std::clamp(size.cx, Scale(child->GetMinWidth()), std::max(Scale(child->GetMinWidth()), Scale(child->GetMaxWidth())));
        size.cy = std::clamp(size.cy, Scale(child->GetMinHeight()), std::max(Scale(child->GetMinHeight()), Scale(child->GetMaxHeight())));
        // Every flow child starts at its room's top-left, shifted by the scroll, so here the
        // children are stacked over one another.
        Rect placed{room.left - scroll.cx, room.top - scroll.cy, room.left - scroll.cx + size.cx,
                    room.top - scroll.cy + size.cy};
        child->SetPos(placed, false);
        // Required sizes include each child's padding; the largest of them drives the bar ranges.
        cxRequired = std::max(cxRequired, size.cx + padding.left + padding.right);
        cyRequired = std::max(cyRequired, size.cy + padding.top + padding.bottom);
    }
    ProcessScrollBar(inner, cxRequired, cyRequired);
}

void CContainerUI::DoEvent(TEventUI& event) {
    // The wheel scrolls only while the vertical bar shows and the container is enabled; otherwise
    // the base control handles it.
    if (event.Type == EventType::ScrollWheel && m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() &&
        IsEnabled()) {
        if (event.wParam == 0) LineUp();
        else LineDown();
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::DoPaint(IRenderer& renderer, const Rect& paint) {
    if (!paint.Intersects(m_rcItem)) return;
    CControlUI::DoPaint(renderer, paint);
    // Flow children are clipped to the inner rectangle, inside the inset and bars; floats are
    // clipped to the whole rectangle.
    Rect flowClip = GetInnerRect().Intersection(paint);
    Rect floatClip = m_rcItem.Intersection(paint);
    // Children in a row with the same clip (a device picture's hundred
    // keys) share one push of it.
    const Rect* pushed = nullptr;
    for (auto& item : m_items) {
        CControlUI* child = item.get();
        if (!child->IsVisible()) continue;
        const Rect& clip = child->IsFloat() ? floatClip : flowClip;
        if (!clip.Intersects(child->GetPos())) continue;
        // Comparing addresses tells which of the two clips is pushed; a switch pops the old clip
        // before pushing the new one.
        if (pushed != &clip) {
            if (pushed) renderer.PopClip();
            renderer.PushClip(clip);
            pushed = &clip;
        }
        child->DoPaint(renderer, clip);
    }
    if (pushed) renderer.PopClip();
    // The bars paint last, over the children, with only the paint rectangle as their limit.
    for (CScrollBarUI* bar : {m_pVerticalScrollBar.get(), m_pHorizontalScrollBar.get()}) {
        if (bar && bar->IsVisible()) bar->DoPaint(renderer, paint);
    }
}

void CContainerUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "inset") SetInset(ParseRect(value));
    else if (name == "childpadding") SetChildPadding(ParseInt(value));
    else if (name == "groupscope") SetGroupScope(ParseBool(value));
    else if (name == "childalign" || name == "childvalign") {
        if (value == "center" || value == "vcenter") SetChildAlign(ChildAlign::Center);
        else if (value == "right" || value == "bottom") SetChildAlign(ChildAlign::End);
        else SetChildAlign(ChildAlign::Start);
    } else if (name == "vscrollbar") EnableScrollBar(ParseBool(value), m_pHorizontalScrollBar != nullptr);
    else if (name == "hscrollbar") EnableScrollBar(m_pVerticalScrollBar != nullptr, ParseBool(value));
    else if (name == "scrollbarstyle") {
        // name="value" pairs for both bars: scrollbarstyle="thumbcolor=&quot;#FF808080&quot;"
        for (CScrollBarUI* bar : {m_pVerticalScrollBar.get(), m_pHorizontalScrollBar.get()}) {
            if (bar) bar->ApplyAttributeList(value);
        }
    } else CControlUI::SetAttribute(name, value);
}

CControlUI* CContainerUI::FindControl(const FindPredicate& match, unsigned flags, Point point) {
    // The visibility, enabled and hit flags reject this container and everything under it.
    if ((flags & kFindVisible) && !IsVisible()) return nullptr;
    if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
    if ((flags & kFindHitTest) && !m_rcItem.Contains(point)) return nullptr;
    // With kFindMeFirst the container is tested before its children and, when no child matches, it
    // is not tested again.
    if ((flags & kFindMeFirst) && match(this)) return this;
    if (flags & kFindHitTest) {
        // In hit tests, the bars win over any child beneath them.
        for (CScrollBarUI* bar : {m_pVerticalScrollBar.get(), m_pHorizontalScrollBar.get()}) {
            if (!bar) continue;
            if (CControlUI* found = bar->FindControl(match, flags, point)) return found;
        }
    }
    Rect inner = GetInnerRect();
    auto visit = [&](CControlUI* child) -> CControlUI* {
        // Flow children can be hit only inside the inner rectangle; floats anywhere within the
        // container.
        if ((flags & kFindHitTest) && !child->IsFloat() && !inner.Contains(point)) return nullptr;
        return child->FindControl(match, flags, point);
    };
    // kFindTopFirst visits the last child first, which is the one painted on top.
    if (flags & kFindTopFirst) {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (CControlUI* found = visit(it->get())) return found;
        }
    } else {
        for (auto& item : m_items) {
            if (CControlUI* found = visit(item.get())) return found;
        }
    }
    if (flags & kFindMeFirst) return nullptr;
    // Without kFindMeFirst, the container itself is tested after all its children.
    return match(this) ? this : nullptr;
}

void CContainerUI::OnLanguageChanged() {
    CControlUI::OnLanguageChanged();
    for (auto& item : m_items) item->OnLanguageChanged();
}

}  // namespace viremo::toolkit
