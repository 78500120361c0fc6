/*
 * Works out the thumb's length and place from the item rect, the range and the position each time
 * they are needed; nothing is cached. A press on the thumb starts a drag, and a press elsewhere
 * pages. Drag distance in pixels is turned back into a content position through the free track.
 * Both go through ScrollOwnerTo, which moves the owner container along this bar's axis, or the bar
 * itself when it has no owner. The thumb is painted from an image chosen by state, or as a rounded
 * pill.
 */
#include "toolkit/scroll_bar.h"

#include "toolkit/container.h"
#include "toolkit/image_description.h"

namespace viremo::toolkit {

namespace {
// Breadth used when no fixed size across the bar is set.
constexpr int kDefaultThickness = 8;
// Shortest thumb in skin pixels, before scaling; ThumbLength caps it at the track length.
constexpr int kMinThumb = 12;
}  // namespace

std::string_view CScrollBarUI::GetClass() const { return "ScrollBar"; }

void CScrollBarUI::SetScrollRange(int range) {
    // A negative range becomes 0. The position is clamped again, so 0 <= pos <= range always
    // holds.
    m_nRange = std::max(0, range);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
    Invalidate();
}

void CScrollBarUI::SetScrollPos(int pos) {
    m_nScrollPos = std::clamp(pos, 0, m_nRange);
    Invalidate();
}

int CScrollBarUI::GetThickness() const {
    int fixed = m_bHorizontal ? m_cxyFixed.cy : m_cxyFixed.cx;
    return fixed > 0 ? fixed : kDefaultThickness;
}

int CScrollBarUI::TrackLength() const {
    return m_bHorizontal ? m_rcItem.Width() : m_rcItem.Height();
}

int CScrollBarUI::ThumbLength() const {
    int track = TrackLength();
    if (track <= 0) return 0;
    // The thumb takes track / (track + range) of the track. With track 200 and range 600: 40000 /
    // 800 = 50. With range 0 it fills the track. The product is computed in long long so large
    // tracks do not overflow int.
    long long length = static_cast<long long>(track) * track / (track + m_nRange);
    // The lower bound is capped at track, so it never exceeds the upper bound, which std::clamp
    // requires.
    return static_cast<int>(std::clamp<long long>(length, std::min(Scale(kMinThumb), track), track));
}

Rect CScrollBarUI::GetThumbRect() const {
    int track = TrackLength();
    int thumb = ThumbLength();
    // The free track is spread over the range. With track 200, thumb 50, range 600 and pos 300:
    // 150 * 300 / 600 = 75 pixels in.
    int offset = m_nRange > 0 ? static_cast<int>(static_cast<long long>(track - thumb) * m_nScrollPos / m_nRange) : 0;
    if (m_bHorizontal)
        return {m_rcItem.left + offset, m_rcItem.top, m_rcItem.left + offset + thumb, m_rcItem.bottom};
    return {m_rcItem.left, m_rcItem.top + offset, m_rcItem.right, m_rcItem.top + offset + thumb};
}

void CScrollBarUI::ScrollOwnerTo(int pos) {
    pos = std::clamp(pos, 0, m_nRange);
    // Without an owner the bar moves itself.
    if (!m_pOwner) {
        SetScrollPos(pos);
        return;
    }
    Size current = m_pOwner->GetScrollPos();
    // Only this bar's axis changes; the owner's position on the other axis is passed back
    // unchanged.
    if (m_bHorizontal) current.cx = pos;
    else current.cy = pos;
    m_pOwner->SetScrollPos(current);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case EventType::ButtonDown:
    case EventType::DoubleClick: {
        if (!IsEnabled()) return;
        Rect thumb = GetThumbRect();
        if (thumb.Contains(event.ptMouse)) {
            m_uButtonState |= kStateCaptured | kStatePushed;
            // Drags are measured from the press point and the position at that moment, so rounding
            // does not accumulate.
            m_nDragStart = Along(event.ptMouse);
            m_nDragStartPos = m_nScrollPos;
        } else if (Along(event.ptMouse) < Along({thumb.left, thumb.top})) {
            ScrollOwnerTo(m_nScrollPos - TrackLength());
        } else {
            ScrollOwnerTo(m_nScrollPos + TrackLength());
        }
        Invalidate();
        return;
    }
    case EventType::MouseMove:
        if (IsCaptured()) {
            int free = TrackLength() - ThumbLength();
            // No free track means the thumb fills the bar; this guard also keeps the division
            // below from dividing by zero.
            if (free > 0) {
                long long moved = Along(event.ptMouse) - m_nDragStart;
                // Pixels become content units in the ratio range / free track. With free 150,
                // range 600 and a move of 30: 30 * 600 / 150 = 120.
                ScrollOwnerTo(m_nDragStartPos + static_cast<int>(moved * m_nRange / free));
            }
        } else {
            bool hot = GetThumbRect().Contains(event.ptMouse);
            if (hot != m_bThumbHot) {
                m_bThumbHot = hot;
                Invalidate();
            }
        }
        return;
    case EventType::ButtonUp:
        // Both flags are cleared even if the press did not start on the thumb.
        m_uButtonState &= ~(kStateCaptured | kStatePushed);
        Invalidate();
        return;
    case EventType::MouseLeave:
        m_bThumbHot = false;
        Invalidate();
        return;
    default:
        CControlUI::DoEvent(event);
    }
}

void CScrollBarUI::DoPaint(IRenderer& renderer, const Rect& paint) {
    if (!paint.Intersects(m_rcItem)) return;
    PaintBkColor(renderer);
    PaintBkImage(renderer);
    Rect thumb = GetThumbRect();
    // The thumb is empty when the track has no length, and then only the background is painted.
    if (thumb.IsEmpty()) return;
    // Pushed image first, then hot, then normal, each falling through when empty.
    const std::string& image = IsPushed() && !m_sThumbPushedImage.empty() ? m_sThumbPushedImage
                               : m_bThumbHot && !m_sThumbHotImage.empty() ? m_sThumbHotImage
                                                                          : m_sThumbImage;
    if (!image.empty()) {
        ImageDraw draw;
        draw.image = ParseImageDescription(image);
        draw.path = ResolveImagePath(draw.image.file);
        draw.target = thumb;
        renderer.DrawImage(draw);
    } else {
        // A slim pill in the middle of the bar, so that the bar reads as a
        // hint beside the content rather than a second column.
        const int across = m_bHorizontal ? thumb.Height() : thumb.Width();
        // With across 8: inset 2, pill breadth 4, round 4, so the ends are fully rounded. max(1,
        // ...) keeps the rounding positive on very thin bars.
        const int inset = across / 4;
        const Rect pill = m_bHorizontal ? Rect{thumb.left, thumb.top + inset, thumb.right, thumb.bottom - inset}
                                        : Rect{thumb.left + inset, thumb.top, thumb.right - inset, thumb.bottom};
        const int round = std::max(1, across - 2 * inset);
        renderer.FillRoundRect(pill, {round, round}, m_bThumbHot || IsPushed() ? m_dwThumbHotColor : m_dwThumbColor);
    }
}

void CScrollBarUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "thumbcolor") m_dwThumbColor = ParseColor(value);
    else if (name == "thumbhotcolor") m_dwThumbHotColor = ParseColor(value);
    else if (name == "thumbimage") m_sThumbImage = std::string(value);
    else if (name == "thumbhotimage") m_sThumbHotImage = std::string(value);
    else if (name == "thumbpushedimage") m_sThumbPushedImage = std::string(value);
    else if (name == "linesize") SetLineSize(ParseInt(value));
    else CControlUI::SetAttribute(name, value);
}

}  // namespace viremo::toolkit
