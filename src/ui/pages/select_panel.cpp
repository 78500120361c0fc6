/*
 * Turns mouse events into a rubber-band selection: Press records the point, Drag starts a band
 * once the pointer passes the slack, Track keeps m_selection as the rectangle between the start
 * and current points, and Release ends the band and marks the keys. Drag and Release act only
 * after a Press, through m_pressed and m_selecting. Each change repaints only the union of the old
 * and new band areas, and DoPaint draws the band over what the base class painted.
 */
#include "ui/pages/select_panel.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/paint_manager.h"
#include "ui/pages/device_key_button.h"

namespace viremo::ui {
namespace {

// The band: the accent colour, faint inside and a hairline at its edge.
constexpr toolkit::Color kBandFill = 0x3319C3E6;
constexpr toolkit::Color kBandEdge = 0xFF19C3E6;
constexpr int kBandEdgeSize = 1;

}  // namespace

void CSelectPanelUI::DoEvent(toolkit::TEventUI& event) {
    toolkit::CVerticalLayoutUI::DoEvent(event);
    switch (event.Type) {
    case toolkit::EventType::ButtonDown:
        Press(event.ptMouse);
        break;
    case toolkit::EventType::MouseMove:
        // The panel's own moves use no slack, so one pixel of movement after a press starts the
        // band: from (10,10) to (10,11) the difference of 1 on y exceeds 0.
        Drag(event.ptMouse, 0);
        break;
    case toolkit::EventType::ButtonUp:
        Release();
        break;
    default:
        break;
    }
}

void CSelectPanelUI::Press(toolkit::Point point) {
    if (!IsEnabled()) return;
    m_pressed = true;
    m_start = m_current = point;
}

bool CSelectPanelUI::Drag(toolkit::Point point, int slack) {
    if (m_pressed && !m_selecting &&
        (std::abs(point.x - m_start.x) > slack || std::abs(point.y - m_start.y) > slack))
        m_selecting = true;
    if (m_selecting) Track(point);
    return m_selecting;
}

bool CSelectPanelUI::Release() {
    m_pressed = false;
    if (!m_selecting) return false;
    // The area is taken while m_selecting is still set, since BandArea is empty afterwards;
    // invalidating it erases the drawn band, and m_selection stays for MarkKeys.
    const toolkit::Rect band = BandArea();
    m_selecting = false;
    m_start = m_current;
    InvalidateBand(band);
    MarkKeys();
    NeedUpdate();
    NotifyManager("click_select_end");
    return true;
}

void CSelectPanelUI::Track(toolkit::Point point) {
    const toolkit::Rect before = BandArea();
    m_current = point;
    // Normalised so that a drag in any direction works: a start of (50,40) and a current point of
    // (20,60) give 20,40 to 50,60.
    m_selection = {std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y),
                   std::max(m_start.x, m_current.x), std::max(m_start.y, m_current.y)};
    InvalidateBand(before);
}

// Only the part of the picture the band covered or covers now is painted
// again, not the whole picture at every move.
void CSelectPanelUI::InvalidateBand(const toolkit::Rect& before) {
    if (toolkit::CPaintManagerUI* manager = GetManager()) manager->Invalidate(before.Union(BandArea()));
}

// Where the band is drawn: the selection inside the panel, while selecting.
toolkit::Rect CSelectPanelUI::BandArea() const {
    return m_selecting ? m_selection.Intersection(m_rcItem) : toolkit::Rect{};
}

void CSelectPanelUI::DoPaint(toolkit::IRenderer& renderer, const toolkit::Rect& paint) {
    toolkit::CVerticalLayoutUI::DoPaint(renderer, paint);
    const toolkit::Rect band = BandArea();
    if (band.IsEmpty() || !band.Intersects(paint)) return;
    renderer.FillRect(band, kBandFill);
    renderer.DrawRect(band, Scale(kBandEdgeSize), kBandEdge);
}

void CSelectPanelUI::MarkKeys() {
    for (int i = 0; i < GetCount(); ++i) {
        auto* key = dynamic_cast<CDeviceKeyButtonUI*>(GetItemAt(i));
        if (!key) continue;
        key->SetSelectMark(key->GetPos().Intersects(m_selection) ? 1 : 0);
    }
}

}  // namespace viremo::ui
