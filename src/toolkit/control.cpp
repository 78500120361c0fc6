/*
 * Implements the base control: a table of attribute setters fed by SetAttribute, property setters,
 * attachment to a window's manager, painting, and a per-control cache of parsed image
 * descriptions. Most setters store the value and then either call Invalidate, which asks the
 * manager to repaint the item rectangle, or call NeedParentUpdate, which marks the parent (or the
 * control itself at the root) for a new layout. The manager and parent pointers set by SetManager
 * are the shared state: focus checks, repaints, notifications and DPI scaling all go through
 * m_pManager and do nothing without it. Painting runs DoPaint's fixed sequence of virtual Paint*
 * steps, which derived controls override one by one.
 */
#include "toolkit/control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "toolkit/image_description.h"
#include "toolkit/language.h"
#include "toolkit/paint_manager.h"
#include "toolkit/text_util.h"

namespace viremo::toolkit {

namespace {

using Setter = void (*)(CControlUI&, std::string_view);

// One anchor: a fraction from 0 to 1; what is no number (nan, inf) is 0.
double AnchorOf(std::string_view text) {
    // The text is copied because strtod needs a terminated string; text it cannot parse gives 0.
    // For example, "0.5" gives 0.5, "2" is clamped to 1, "-1" to 0, and "nan" parses but is not
    // finite, so it gives 0.
    const double fraction = std::strtod(std::string(text).c_str(), nullptr);
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

// float="true"/"false", or four anchors as fractions of the container's
// width and height that move the edges of "pos": float="0.5,0,0.5,0".
void SetFloatAttribute(CControlUI& c, std::string_view value) {
    // Without a comma the value is the boolean form, and any anchors set earlier are kept.
    if (value.find(',') == std::string_view::npos) {
        c.SetFloat(ParseBool(value));
        return;
    }
    CControlUI::Anchors anchors;
    double* fields[4] = {&anchors.left, &anchors.top, &anchors.right, &anchors.bottom};
    // Fields are read left to right. When find returns npos, comma - at is huge and substr takes
    // the rest. With "0.5,0,0.5" the loop breaks after right, so bottom keeps its default 0.
    // Values past the fourth are ignored.
    std::size_t at = 0;
    for (double* field : fields) {
        std::size_t comma = value.find(',', at);
        *field = AnchorOf(value.substr(at, comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 1;
    }
    // The anchor form always turns floating on.
    c.SetFloat(true);
    c.SetFloatAnchors(anchors);
}

const std::unordered_map<std::string_view, Setter>& ControlAttributes() {
    // Built once, on first use. The keys view string literals, so they stay valid for the whole
    // program.
    static const std::unordered_map<std::string_view, Setter> table = {
        {"name", [](CControlUI& c, std::string_view v) { c.SetName(std::string(v)); }},
        {"text", [](CControlUI& c, std::string_view v) { c.SetText(std::string(v)); c.SetTextId(false); }},
        {"textid", [](CControlUI& c, std::string_view v) { c.SetText(std::string(v)); c.SetTextId(true); }},
        {"tooltip", [](CControlUI& c, std::string_view v) { c.SetToolTip(std::string(v)); }},
        {"visible", [](CControlUI& c, std::string_view v) { c.SetVisible(ParseBool(v)); }},
        {"enabled", [](CControlUI& c, std::string_view v) { c.SetEnabled(ParseBool(v)); }},
        {"mouse", [](CControlUI& c, std::string_view v) { c.SetMouseEnabled(ParseBool(v)); }},
        {"keyboard", [](CControlUI& c, std::string_view v) { c.SetKeyboardEnabled(ParseBool(v)); }},
        {"userdata", [](CControlUI& c, std::string_view v) { c.SetUserData(std::string(v)); }},
        {"tag", [](CControlUI& c, std::string_view v) { c.SetTag(ParseInt(v)); }},
        {"bkcolor", [](CControlUI& c, std::string_view v) { c.SetBkColor(ParseColor(v)); }},
        {"forecolor", [](CControlUI& c, std::string_view v) { c.SetForeColor(ParseColor(v)); }},
        {"bordercolor", [](CControlUI& c, std::string_view v) { c.SetBorderColor(ParseColor(v)); }},
        {"focusbordercolor", [](CControlUI& c, std::string_view v) { c.SetFocusBorderColor(ParseColor(v)); }},
        {"bordersize", [](CControlUI& c, std::string_view v) { c.SetBorderSize(ParseInt(v)); }},
        {"borderround", [](CControlUI& c, std::string_view v) { c.SetBorderRound(ParseSize(v)); }},
        {"bkimage", [](CControlUI& c, std::string_view v) { c.SetBkImage(std::string(v)); }},
        {"foreimage", [](CControlUI& c, std::string_view v) { c.SetForeImage(std::string(v)); }},
        {"cursor", [](CControlUI& c, std::string_view v) { c.SetCursor(std::string(v)); }},
        {"padding", [](CControlUI& c, std::string_view v) { c.SetPadding(ParseRect(v)); }},
        {"width", [](CControlUI& c, std::string_view v) { c.SetFixedWidth(ParseInt(v)); }},
        {"height", [](CControlUI& c, std::string_view v) { c.SetFixedHeight(ParseInt(v)); }},
        {"minwidth", [](CControlUI& c, std::string_view v) { c.SetMinWidth(ParseInt(v)); }},
        {"maxwidth", [](CControlUI& c, std::string_view v) { c.SetMaxWidth(ParseInt(v)); }},
        {"minheight", [](CControlUI& c, std::string_view v) { c.SetMinHeight(ParseInt(v)); }},
        {"maxheight", [](CControlUI& c, std::string_view v) { c.SetMaxHeight(ParseInt(v)); }},
        {"float", SetFloatAttribute},
        {"pos",
         [](CControlUI& c, std::string_view v) {
             // "pos" fills both the float rectangle and the fixed size, but it does not make the
             // control float. For example, "10,20,110,50" gives a fixed width of 100 and a fixed
             // height of 30.
             Rect pos = ParseRect(v);
             c.SetFloatPos(pos);
             c.SetFixedWidth(pos.Width());
             c.SetFixedHeight(pos.Height());
         }},
    };
    return table;
}

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // While still attached, the control is handed to the manager's ReapControl before its members
    // are destroyed.
    if (m_pManager) m_pManager->ReapControl(this);
}

void CControlUI::SetName(std::string name) {
    // An unchanged name returns early, so the manager is only told about real renames, and it gets
    // the previous name as well.
    if (name == m_sName) return;
    std::string old = std::move(m_sName);
    m_sName = std::move(name);
    if (m_pManager) m_pManager->RenameControl(this, old);
}

std::string_view CControlUI::GetClass() const { return "Control"; }

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    // The old manager is told first. joining is computed before m_pManager is overwritten, so
    // InitControl runs only on a move to a different non-null manager. Init, however, runs on
    // every call that has init set and a manager, including a re-attach to the same one. A null
    // manager detaches.
    if (m_pManager && m_pManager != manager) m_pManager->ReapControl(this);
    bool joining = manager && manager != m_pManager;
    m_pManager = manager;
    m_pParent = parent;
    if (joining) manager->InitControl(this);
    if (init && manager) Init();
}

bool CControlUI::IsAncestorOf(const CControlUI* control) const {
    // The walk starts at the control itself, so x->IsAncestorOf(x) is true. A null control gives
    // false.
    for (; control; control = control->m_pParent) {
        if (control == this) return true;
    }
    return false;
}

void CControlUI::SetText(std::string text) {
    // Setting the same text again does not trigger a repaint.
    if (text == m_sText) return;
    m_sText = std::move(text);
    Invalidate();
}

void CControlUI::SetTextId(bool textId) {
    if (textId == m_bTextId) return;
    m_bTextId = textId;
    Invalidate();
}

std::string CControlUI::GetDisplayText() const {
    // The text is translated only in text-id mode; otherwise it is drawn as stored.
    return m_bTextId ? Language().Translate(m_sText) : m_sText;
}

std::string CControlUI::GetDisplayToolTip() const {
    // A tool tip is shown in the language in use whenever the language
    // files know it, also on controls that show no text of their own.
    return Language().Translate(m_sToolTip);
}

void CControlUI::OnLanguageChanged() {
    // Only text-id controls change with the language; the parent re-lays out because the
    // translated text may need a different size.
    if (m_bTextId) {
        NeedParentUpdate();
        Invalidate();
    }
}

void CControlUI::SetVisible(bool visible) {
    // The early return compares only the own flag. wasVisible also includes the container's flag,
    // so focus is cleared only on a real change from shown to hidden, and only when the focus is
    // this control or a descendant.
    if (visible == m_bVisible) return;
    bool wasVisible = IsVisible();
    m_bVisible = visible;
    if (wasVisible && !IsVisible() && m_pManager && IsAncestorOf(m_pManager->GetFocus()))
        m_pManager->SetFocus(nullptr);
    NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool visible) {
    if (visible == m_bInternVisible) return;
    m_bInternVisible = visible;
    // Unlike SetVisible, this clears focus only when it is exactly this control, and it asks for
    // no new layout.
    if (!visible && m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
}

bool CControlUI::IsEnabled() const {
    // A disabled ancestor disables the whole subtree below it without touching the children's own
    // flags.
    for (const CControlUI* c = this; c; c = c->m_pParent) {
        if (!c->m_bEnabled) return false;
    }
    return true;
}

void CControlUI::SetEnabled(bool enabled) {
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    if (!enabled) {
        // Disabling drops the hot, pushed and captured bits so the control is not painted pressed.
        // Enabling again does not restore them.
        m_uButtonState &= ~(kStateHot | kStatePushed | kStateCaptured);
        if (m_pManager && IsAncestorOf(m_pManager->GetFocus())) m_pManager->SetFocus(nullptr);
    }
    Invalidate();
}

bool CControlUI::IsFocused() const {
    return m_pManager && m_pManager->GetFocus() == this;
}

void CControlUI::SetFocus() {
    if (m_pManager) m_pManager->SetFocus(this);
}

void CControlUI::SetBkColor(Color color) { m_dwBackColor = color; Invalidate(); }
void CControlUI::SetForeColor(Color color) { m_dwForeColor = color; Invalidate(); }
void CControlUI::SetBkImage(std::string image) { m_sBkImage = std::move(image); Invalidate(); }
void CControlUI::SetForeImage(std::string image) { m_sForeImage = std::move(image); Invalidate(); }
void CControlUI::SetBorderColor(Color color) { m_dwBorderColor = color; Invalidate(); }
void CControlUI::SetFocusBorderColor(Color color) { m_dwFocusBorderColor = color; Invalidate(); }
// A negative border size is stored as 0.
void CControlUI::SetBorderSize(int size) { m_nBorderSize = std::max(0, size); Invalidate(); }
void CControlUI::SetBorderRound(Size round) { m_cxyBorderRound = round; Invalidate(); }

void CControlUI::SetPos(const Rect& rect, bool needInvalidate) {
    Rect normal = rect;
    // An inverted rectangle collapses to zero size: {10,10,5,20} becomes {10,10,10,20}.
    if (normal.right < normal.left) normal.right = normal.left;
    if (normal.bottom < normal.top) normal.bottom = normal.top;
    // Invalidating before and after the assignment repaints both the old area and the new one.
    if (needInvalidate && normal != m_rcItem) Invalidate();
    m_rcItem = normal;
    m_bUpdateNeeded = false;
    if (needInvalidate) Invalidate();
}

void CControlUI::SetPadding(const Rect& padding) { m_rcPadding = padding; NeedParentUpdate(); }
// Negative sizes clamp to 0, and each change makes the parent lay out again.
void CControlUI::SetFixedWidth(int cx) { m_cxyFixed.cx = std::max(0, cx); NeedParentUpdate(); }
void CControlUI::SetFixedHeight(int cy) { m_cxyFixed.cy = std::max(0, cy); NeedParentUpdate(); }
void CControlUI::SetMinWidth(int cx) { m_cxyMin.cx = std::max(0, cx); NeedParentUpdate(); }
void CControlUI::SetMaxWidth(int cx) { m_cxyMax.cx = std::max(0, cx); NeedParentUpdate(); }
void CControlUI::SetMinHeight(int cy) { m_cxyMin.cy = std::max(0, cy); NeedParentUpdate(); }
void CControlUI::SetMaxHeight(int cy) { m_cxyMax.cy = std::max(0, cy); NeedParentUpdate(); }
void CControlUI::SetFloat(bool isFloat) { m_bFloat = isFloat; NeedParentUpdate(); }
void CControlUI::SetFloatPos(const Rect& pos) { m_rcFloat = pos; NeedParentUpdate(); }
void CControlUI::SetFloatAnchors(const Anchors& anchors) { m_anchors = anchors; NeedParentUpdate(); }

Size CControlUI::EstimateSize(Size) {
    // available is ignored; the fixed size is scaled, and 0 leaves the size to the layout.
    return {Scale(m_cxyFixed.cx), Scale(m_cxyFixed.cy)};
}

void CControlUI::DoEvent(TEventUI& event) {
    // Focus and timer events are consumed here; every other type falls through to the parent.
    switch (event.Type) {
    case EventType::SetFocus:
        m_uButtonState |= kStateFocused;
        Invalidate();
        return;
    case EventType::KillFocus:
        m_uButtonState &= ~kStateFocused;
        Invalidate();
        return;
    case EventType::Timer:
        NotifyManager("timer", event.wParam, event.lParam);
        return;
    default:
        break;
    }
    // What a control does not handle goes to its container (wheel scrolling,
    // keys of list rows).
    if (m_pParent) m_pParent->DoEvent(event);
}

bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

void CControlUI::DoPaint(IRenderer& renderer, const Rect& paint) {
    // The steps run back to front, so the border is drawn over the text and images.
    if (!paint.Intersects(m_rcItem)) return;
    PaintBkColor(renderer);
    PaintBkImage(renderer);
    PaintStatusImage(renderer);
    PaintForeColor(renderer);
    PaintForeImage(renderer);
    PaintText(renderer);
    PaintBorder(renderer);
}

void CControlUI::PaintBkColor(IRenderer& renderer) {
    // Color 0 means no background.
    if (m_dwBackColor == 0) return;
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
        renderer.FillRoundRect(m_rcItem, m_cxyBorderRound, m_dwBackColor);
    else
        renderer.FillRect(m_rcItem, m_dwBackColor);
}

void CControlUI::PaintBkImage(IRenderer& renderer) { DrawImage(renderer, m_sBkImage); }
void CControlUI::PaintStatusImage(IRenderer&) {}
void CControlUI::PaintForeColor(IRenderer& renderer) {
    if (m_dwForeColor != 0) renderer.FillRect(m_rcItem, m_dwForeColor);
}
void CControlUI::PaintForeImage(IRenderer& renderer) { DrawImage(renderer, m_sForeImage); }
void CControlUI::PaintText(IRenderer&) {}

void CControlUI::PaintBorder(IRenderer& renderer) {
    if (m_nBorderSize <= 0) return;
    // The focus color is used only when the control is focused and that color is non-zero; a
    // resulting color of 0 draws no border.
    Color color = IsFocused() && m_dwFocusBorderColor != 0 ? m_dwFocusBorderColor : m_dwBorderColor;
    if (color == 0) return;
    if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0)
        renderer.DrawRoundRect(m_rcItem, Scale(m_nBorderSize), m_cxyBorderRound, color);
    else
        renderer.DrawRect(m_rcItem, Scale(m_nBorderSize), color);
}

bool CControlUI::DrawImage(IRenderer& renderer, std::string_view description) const {
    // Level -1 selects the untinted path.
    return DrawImage(renderer, description, 0, -1);
}

bool CControlUI::DrawImage(IRenderer& renderer, std::string_view description, Color tint, int level) const {
    ImageDraw* draw = PreparedImage(description);
    if (!draw) return false;
    draw->target = m_rcItem;
    const Rect& dest = draw->image.dest;
    // An all-zero dest means the whole item rectangle. Otherwise it is an offset from the item's
    // top-left corner, scaled and clipped. For example, item {100,50,200,150}, dest {10,10,50,50}
    // at scale 1 give target {110,60,150,100}.
    if (dest != Rect{}) {
        draw->target = Rect{m_rcItem.left + Scale(dest.left), m_rcItem.top + Scale(dest.top),
                            m_rcItem.left + Scale(dest.right), m_rcItem.top + Scale(dest.bottom)}
                           .Intersection(m_rcItem);
        if (draw->target.IsEmpty()) return false;
    }
    draw->tinted = level >= 0;
    draw->tint = draw->tinted ? tint : 0;
    // A tinted level is clamped, so 300 becomes 255; the untinted form always uses tint 0 and
    // level 255.
    draw->level = draw->tinted ? std::clamp(level, 0, 255) : 255;
    renderer.DrawImage(*draw);
    return true;
}

ImageDraw* CControlUI::PreparedImage(std::string_view description) const {
    // A control shows a handful of descriptions (its states, background,
    // light); one whose attribute changed leaves an entry behind until it is
    // the oldest of a full list.
    constexpr std::size_t kKept = 12;
    // An empty description is never cached.
    if (description.empty()) return nullptr;
    const unsigned skin = CPaintManagerUI::GetResourceGeneration();
    auto entry = std::find_if(m_preparedImages.begin(), m_preparedImages.end(),
                              [&](const PreparedImageEntry& kept) { return kept.description == description; });
    if (entry == m_preparedImages.end()) {
        // At twelve entries the earliest inserted is dropped, whatever was used last. Any insert
        // or erase moves entries, which is why a returned pointer lasts only until the next call.
        if (m_preparedImages.size() == kKept) m_preparedImages.erase(m_preparedImages.begin());
        // Storing generation + 1 makes the new entry mismatch, so the check below parses it on
        // first use.
        entry = m_preparedImages.insert(m_preparedImages.end(), {std::string(description), skin + 1, {}});
    }
    // Entries are parsed again when the resource generation changes.
    if (entry->skin != skin) {
        entry->skin = skin;
        entry->draw.image = ParseImageDescription(description);
        entry->draw.path = entry->draw.image.IsEmpty() ? std::string() : ResolveImagePath(entry->draw.image.file);
    }
    // A description that parses to no image keeps its entry but yields null.
    return entry->draw.image.IsEmpty() ? nullptr : &entry->draw;
}

void CControlUI::Invalidate() {
    // Hidden or detached controls request no repaint.
    if (m_pManager && IsVisible()) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    if (m_pManager) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    // A control without a parent marks itself for the new layout.
    if (m_pParent) m_pParent->NeedUpdate();
    else NeedUpdate();
}

void CControlUI::SetAttribute(std::string_view name, std::string_view value) {
    const auto& table = ControlAttributes();
    auto found = table.find(name);
    // Unknown names are ignored without error.
    if (found != table.end()) found->second(*this, value);
}

void CControlUI::ApplyAttributeList(std::string_view list) {
    for (const auto& [name, value] : ParseAttributeList(list)) SetAttribute(name, value);
}

CControlUI* CControlUI::FindControl(const FindPredicate& match, unsigned flags, Point point) {
    // The base class has no children, so only this control is tested; kFindTopFirst and
    // kFindMeFirst change nothing here.
    if ((flags & kFindVisible) && !IsVisible()) return nullptr;
    if ((flags & kFindEnabled) && !IsEnabled()) return nullptr;
    if ((flags & kFindHitTest) && !m_rcItem.Contains(point)) return nullptr;
    return match(this) ? this : nullptr;
}

CControlUI* CControlUI::FindControlAt(Point point) {
    // Only controls that take mouse input match, and the top-first order makes the control drawn
    // on top win.
    return FindControl([](CControlUI* c) { return c->IsMouseEnabled(); },
                       kFindVisible | kFindHitTest | kFindTopFirst, point);
}

std::string CControlUI::ResolveImagePath(const std::string& file) const {
    std::filesystem::path path(file);
    // Relative paths are joined to the resource folder; absolute paths are returned unchanged.
    if (path.is_absolute()) return file;
    return (CPaintManagerUI::GetResourcePath() / path).string();
}

void CControlUI::NotifyManager(std::string_view type, std::uintptr_t wParam, std::intptr_t lParam) {
    if (m_pManager) m_pManager->SendNotify(this, type, wParam, lParam);
}

int CControlUI::Scale(int value) const {
    // Without a manager, values stay unscaled.
    return m_pManager ? m_pManager->ScaleValue(value) : value;
}

Rect CControlUI::Scale(const Rect& edges) const {
    return {Scale(edges.left), Scale(edges.top), Scale(edges.right), Scale(edges.bottom)};
}

}  // namespace viremo::toolkit
