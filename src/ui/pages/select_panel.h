#pragma once
// The container of a device picture ("SelectPanel"): dragging over it spans
// a rubber band, drawn while the button is held. The drag may begin on the
// panel's background or on one of its keys: a key hands its presses on to
// the panel, and a press on a key becomes a band once the pointer has moved
// a few pixels (one that stays put is the key's click, as before). When the
// button is released, every key button directly inside the panel is marked
// selected when the band touched it and cleared otherwise, and the panel
// sends "click_select_end".
#include "toolkit/vertical_layout.h"

namespace viremo::ui {

class CSelectPanelUI : public toolkit::CVerticalLayoutUI {
public:
    static constexpr std::string_view kClassName = "SelectPanel";
    std::string_view GetClass() const override { return kClassName; }

    const toolkit::Rect& GetSelectionRect() const { return m_selection; }
    bool IsSelecting() const { return m_selecting; }

    void DoEvent(toolkit::TEventUI& event) override;
    void DoPaint(toolkit::IRenderer& renderer, const toolkit::Rect& paint) override;

    // The steps of a drag, for the panel's own events and those its keys
    // hand on. Drag returns true while a band is spanned: once the pointer
    // is more than `slack` pixels away from the press on either axis.
    // Release returns true when it ended a band.
    void Press(toolkit::Point point);
    bool Drag(toolkit::Point point, int slack);
    bool Release();

private:
    void Track(toolkit::Point point);
    void InvalidateBand(const toolkit::Rect& before);
    toolkit::Rect BandArea() const;
    void MarkKeys();

    bool m_pressed = false;
    bool m_selecting = false;
    toolkit::Point m_start;
    toolkit::Point m_current;
    toolkit::Rect m_selection;
};

}  // namespace viremo::ui
