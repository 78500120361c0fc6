#include "ui/pages/device_key_button.h"

#include "ui/pages/select_panel.h"

namespace viremo::ui {
namespace {

constexpr int kMarkSize = 6;
constexpr int kMarkInset = 2;
// How far the pointer moves from a press on a key before the press becomes
// a rubber band: a hand that shakes a little still clicks the key.
constexpr int kBandSlack = 4;

}  // namespace

bool CDeviceKeyButtonUI::SetLight(toolkit::Color colour, int level, bool shown) {
    if (colour == m_lightColour && level == m_lightLevel && shown == m_lightShown) return false;
    m_lightColour = colour;
    m_lightLevel = level;
    m_lightShown = shown;
    return true;
}

void CDeviceKeyButtonUI::SetKeySetMarkHidden(int hidden) {
    if (hidden == m_keySetMarkHidden) return;
    m_keySetMarkHidden = hidden;
    Invalidate();
}

void CDeviceKeyButtonUI::SetSelectMark(int mark) {
    if (mark == m_selectMark) return;
    m_selectMark = mark;
    Invalidate();
}

void CDeviceKeyButtonUI::DoEvent(toolkit::TEventUI& event) {
    if (event.Type == toolkit::EventType::DoubleClick && IsEnabled() && m_rcItem.Contains(event.ptMouse)) {
        m_uButtonState |= toolkit::kStatePushed | toolkit::kStateCaptured;
        NotifyManager("dbclick");
        Invalidate();
        return;
    }
    if (HandOnToPanel(event)) return;
    toolkit::CButtonUI::DoEvent(event);
}

// A key inside a selection panel lets the panel follow its press, so that a
// band may start on a key. Once the band is spanned the key lets go of the
// press and is not clicked; true while the panel has the event.
bool CDeviceKeyButtonUI::HandOnToPanel(const toolkit::TEventUI& event) {
    auto* panel = dynamic_cast<CSelectPanelUI*>(GetParent());
    if (!panel) return false;
    switch (event.Type) {
    case toolkit::EventType::ButtonDown:
        if (IsEnabled() && m_rcItem.Contains(event.ptMouse)) panel->Press(event.ptMouse);
        return false;
    case toolkit::EventType::MouseMove:
        if (!panel->Drag(event.ptMouse, Scale(kBandSlack))) return false;
        if (IsCaptured()) {
            m_uButtonState &= ~(toolkit::kStatePushed | toolkit::kStateCaptured);
            Invalidate();
        }
        return true;
    case toolkit::EventType::ButtonUp:
        return panel->Release();
    default:
        return false;
    }
}

void CDeviceKeyButtonUI::PaintStatusImage(toolkit::IRenderer& renderer) {
    toolkit::CButtonUI::PaintStatusImage(renderer);
    if (m_lightShown) DrawImage(renderer, m_lightImage, m_lightColour, m_lightLevel);
    if (m_keySetMarkHidden == 0) PaintKeySetMark(renderer);
}

// The mark at its own small size in the key's top-right corner, so that the
// key's legend and light stay in sight.
void CDeviceKeyButtonUI::PaintKeySetMark(toolkit::IRenderer& renderer) const {
    toolkit::ImageDraw* draw = PreparedImage(m_keySetImage);
    if (!draw) return;
    const int size = Scale(kMarkSize);
    const int inset = Scale(kMarkInset);
    draw->target = toolkit::Rect{m_rcItem.right - inset - size, m_rcItem.top + inset, m_rcItem.right - inset,
                                 m_rcItem.top + inset + size}
                       .Intersection(m_rcItem);
    if (!draw->target.IsEmpty()) renderer.DrawImage(*draw);
}

void CDeviceKeyButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "lightimage") m_lightImage = value;
    else if (name == "keysetimage") m_keySetImage = value;
    else if (name == "gmnametextcolor") return;  // kept for older layouts; names are drawn in the text colour
    else toolkit::CButtonUI::SetAttribute(name, value);
}

}  // namespace viremo::ui
