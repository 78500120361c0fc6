#pragma once
// The Qt widget that shows one toolkit window: paints its control tree and
// turns Qt's input events into the paint manager's entry points. Frameless:
// the skin draws the caption, and pressing on the caption band drags the
// window (a double click there maximises or restores it). Hovering a
// control with a tooltip shows it.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <memory>

#include "toolkit/dirty_areas.h"
#include "toolkit/qt/edit_overlay.h"
#include "toolkit/window_host.h"

class QRegion;

namespace viremo::toolkit {
class CPaintManagerUI;
class CWindowWnd;
class IRenderer;
}

namespace viremo::toolkit::qt {

// Paints the rectangles of a region each clipped to itself, so that no
// drawing goes through a clip of many rectangles; a region of more than a
// few is painted as its bounding box.
void PaintRegion(CPaintManagerUI& manager, IRenderer& renderer, const QRegion& region);

class CHostWidget : public QWidget {
public:
    CHostWidget(CWindowWnd& window, WindowKind kind);
    ~CHostWidget() override;

    // The toolkit window is gone: events are no longer forwarded.
    void Detach();
    // Asks for the area to be painted. A few areas far apart are painted
    // each on its own; many, or close together, as their bounding box
    // (CDirtyAreas): Qt would clip one paint to a region of many
    // rectangles, and every picture drawn under such a clip goes through
    // the painter's slow span path (the lights of a device picture ask for
    // a hundred small areas at a time).
    void Invalidate(const QRect& area);
    CWindowWnd* Window() const { return m_window; }
    CEditOverlay* Overlay() const { return m_overlay.get(); }
    WindowKind Kind() const { return m_kind; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool StartCaptionDrag(QMouseEvent* event);

    CWindowWnd* m_window;
    WindowKind m_kind;
    std::unique_ptr<CEditOverlay> m_overlay;
    CDirtyAreas m_dirty;  // asked for since the last paint
    bool m_dragging = false;
    QPoint m_dragOffset;  // cursor position minus window position
};

}  // namespace viremo::toolkit::qt
