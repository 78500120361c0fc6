/*
 * A frameless top-level QWidget that hosts one CWindowWnd and turns Qt's paint, resize, mouse,
 * wheel, key, tooltip and window-state events into calls on that window's paint manager or into
 * posted toolkit messages. It owns the CEditOverlay and syncs it after each paint. Handlers that
 * reach the paint manager check m_window first, so after Detach they do nothing. A left press on
 * the caption either hands the move to the window system or starts a manual drag kept in
 * m_dragging and m_dragOffset, which bypasses the paint manager until the button is released.
 */
#include "toolkit/qt/host_widget.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include "toolkit/qt/caption_area.h"
#include "toolkit/qt/image_cache.h"
#include "toolkit/qt/key_map.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_renderer.h"
#include "toolkit/window.h"

namespace viremo::toolkit::qt {

namespace {

// Both kinds are frameless, so the skin draws its own caption; Qt::Popup makes Qt route outside
// presses and closing to the popup.
Qt::WindowFlags FlagsOf(WindowKind kind) {
    return kind == WindowKind::Popup ? Qt::Popup | Qt::FramelessWindowHint
                                     : Qt::Window | Qt::FramelessWindowHint;
}

// The position is rounded to whole client pixels.
Point PointOf(const QMouseEvent* event) { return FromQPoint(event->position().toPoint()); }

// Combines keyboard modifiers with the buttons still held.
unsigned StateOf(const QMouseEvent* event) { return ToKeyState(event->modifiers(), event->buttons()); }

}  // namespace

CHostWidget::CHostWidget(CWindowWnd& window, WindowKind kind)
    : QWidget(nullptr, FlagsOf(kind)), m_window(&window), m_kind(kind),
      m_overlay(std::make_unique<CEditOverlay>(*this, window.GetPaintManager())) {
    // Tracking delivers moves with no button held, which hot-control updates need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background first, so the paint manager must cover every dirty
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CHostWidget::~CHostWidget() = default;

// Drops the window pointer and destroys the overlay; from here on, input and paint events are
// ignored.
void CHostWidget::Detach() {
    m_window = nullptr;
    m_overlay.reset();
}

// Only tooltip events are taken over. The tip of the control under the cursor is shown and tied to
// that control's rectangle, so leaving the control hides it. An empty tip hides any shown tip and
// ignores the event.
bool CHostWidget::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !m_window) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    CControlUI* control = m_window->GetPaintManager().FindControl(FromQPoint(help->pos()));
    const std::string tip = control ? control->GetDisplayToolTip() : std::string();
    if (tip.empty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), ToQString(tip), this, ToQRect(control->GetPos()));
    }
    return true;
}

// Above CDirtyAreas::kSeparate rectangles, one paint of the bounding box replaces many small
// paints; otherwise each rectangle is painted alone, which spares the gap between far-apart areas.
void PaintRegion(CPaintManagerUI& manager, IRenderer& renderer, const QRegion& region) {
    if (region.rectCount() > CDirtyAreas::kSeparate) {
        manager.Paint(renderer, FromQRect(region.boundingRect()));
        return;
    }
    for (const QRect& part : region) manager.Paint(renderer, FromQRect(part));
}

void CHostWidget::Invalidate(const QRect& area) {
    // Only a non-empty area returned by m_dirty.Add is passed on to update.
    const Rect asked = m_dirty.Add(FromQRect(area));
    if (!asked.IsEmpty()) update(ToQRect(asked));
}

void CHostWidget::paintEvent(QPaintEvent* event) {
    // Cleared before painting, so areas added from here on form a new set.
    m_dirty.Clear();
    if (!m_window) return;
    QPainter painter(this);
    CPaintManagerUI& pm = m_window->GetPaintManager();
    CQtRenderer renderer(painter, SharedImageCache(), pm.GetDPIScale());
    PaintRegion(pm, renderer, event->region());
    // Runs after painting so the line edit follows any change of place or text that the layout
    // made.
    if (m_overlay) m_overlay->Sync();
}

void CHostWidget::resizeEvent(QResizeEvent*) {
    if (!m_window) return;
    CPaintManagerUI& pm = m_window->GetPaintManager();
    const Size size{width(), height()};
    // A resize with an unchanged size does not reach the manager.
    if (pm.GetClientSize() != size) pm.OnSize(size);
}

void CHostWidget::mouseMoveEvent(QMouseEvent* event) {
    // During a manual drag, moves only move the window, and the manager gets no hover updates.
    if (m_dragging) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    if (m_window) m_window->GetPaintManager().OnMouseMove(PointOf(event), StateOf(event));
}

bool CHostWidget::StartCaptionDrag(QMouseEvent* event) {
    // Only normal windows drag, and only from points IsCaptionDragPoint accepts. When
    // startSystemMove is refused, the offset between the cursor and the window origin is kept for
    // mouseMoveEvent.
    if (m_kind != WindowKind::Normal || !IsCaptionDragPoint(m_window->GetPaintManager(), PointOf(event)))
        return false;
    // The window manager moves the window where there is one; otherwise
    // the window follows the cursor itself.
    if (windowHandle() && windowHandle()->startSystemMove()) return true;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
    return true;
}

void CHostWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_window) return;
    // While a popup is open Qt hands it every press, also those outside it;
    // one outside ends the popup, as QWidget's own handler would.
    if (m_kind == WindowKind::Popup && !rect().contains(event->position().toPoint())) {
        close();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // A press on the caption never reaches the manager.
        if (StartCaptionDrag(event)) return;
        m_window->GetPaintManager().OnButtonDown(PointOf(event), StateOf(event));
    } else if (event->button() == Qt::RightButton) {
        m_window->GetPaintManager().OnRightButtonDown(PointOf(event), StateOf(event));
    }
}

void CHostWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Releases of other buttons are not forwarded.
    if (event->button() != Qt::LeftButton) return;
    // Ends a manual drag without OnButtonUp, since its press never reached the manager either.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    if (m_window) m_window->GetPaintManager().OnButtonUp(PointOf(event), StateOf(event));
}

void CHostWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_window || event->button() != Qt::LeftButton) return;
    if (m_kind == WindowKind::Normal && IsCaptionDragPoint(m_window->GetPaintManager(), PointOf(event))) {
        // Double-clicking the caption toggles between maximized and normal.
        isMaximized() ? showNormal() : showMaximized();
        return;
    }
    m_window->GetPaintManager().OnDoubleClick(PointOf(event), StateOf(event));
}

void CHostWidget::wheelEvent(QWheelEvent* event) {
    if (!m_window) return;
    // Only the vertical wheel angle is used; Qt reports it in eighths of a degree, with 120 per
    // notch and positive away from the user. A horizontal-only scroll gives 0 and is dropped.
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    m_window->GetPaintManager().OnMouseWheel(FromQPoint(event->position().toPoint()), delta,
                                             ToKeyState(event->modifiers(), event->buttons()));
}

void CHostWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (m_window) m_window->GetPaintManager().OnContextMenu(FromQPoint(event->pos()));
}

void CHostWidget::leaveEvent(QEvent*) {
    if (m_window && !m_dragging) m_window->GetPaintManager().OnMouseLeave();
}

void CHostWidget::keyPressEvent(QKeyEvent* event) {
    if (!m_window) return;
    CPaintManagerUI& pm = m_window->GetPaintManager();
    pm.OnKeyDown(ToToolkitKey(event->key()), ToKeyState(event->modifiers(), Qt::NoButton));
    if (!m_window) return;  // the key closed the window
    for (char32_t c : event->text().toUcs4()) {
        // Characters below 0x20 and DEL are skipped, so Return, Tab and Backspace reach the tree
        // only as key presses.
        if (c >= 0x20 && c != 0x7F) m_window->GetPaintManager().OnChar(c);
        if (!m_window) return;
    }
}

void CHostWidget::keyReleaseEvent(QKeyEvent* event) {
    if (m_window)
        m_window->GetPaintManager().OnKeyUp(ToToolkitKey(event->key()), ToKeyState(event->modifiers(), Qt::NoButton));
}

void CHostWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Popups get no activation call here; closeEvent reports their loss of activation instead.
    if (event->type() == QEvent::ActivationChange && m_window && m_kind == WindowKind::Normal)
        m_window->GetPaintManager().OnActivate(isActiveWindow());
    if (event->type() == QEvent::WindowStateChange && m_window) {
        // Minimized wins over maximized when both apply.
        const std::uintptr_t state = isMinimized() ? kSizeMinimized : isMaximized() ? kSizeMaximized : kSizeRestored;
        m_window->PostMessage({kMsgSize, state, 0});
    }
}

void CHostWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Posted rather than handled at once, so the window reacts outside Qt's show handling.
    if (m_window && m_kind == WindowKind::Normal) m_window->PostMessage({kMsgShowWindow, 1, 0});
}

void CHostWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_window && m_kind == WindowKind::Normal) m_window->PostMessage({kMsgShowWindow, 0, 0});
}

void CHostWidget::closeEvent(QCloseEvent* event) {
    if (!m_window) return;
    if (m_kind == WindowKind::Popup) {
        // Qt closes a popup when the user clicks elsewhere: to the toolkit
        // that is the popup losing activation, which ends it.
        QTimer::singleShot(0, this, [this] {
            if (m_window) m_window->GetPaintManager().OnActivate(false);
        });
        // The event is not ignored, so Qt goes on to close the popup.
        return;
    }
    // The window decides (kMsgClose); the native side stays until it does.
    event->ignore();
    // The native window stays open until the toolkit window handles kMsgClose.
    m_window->PostMessage({kMsgClose, 0, 0});
}

}  // namespace viremo::toolkit::qt
