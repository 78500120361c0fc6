/*
 * Implements the window chrome over Qt. Each window operation is passed to the Qt host that
 * QtHostOf finds for the toolkit window, and does nothing when there is none; IsMinimized then
 * answers false. The screen and cursor queries read QScreen and QCursor directly.
 */
#include "app/qt_window_chrome.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "toolkit/qt/qt_window_host.h"
#include "toolkit/window.h"

namespace viremo::app {

void QtWindowChrome::Minimize(toolkit::CWindowWnd& window) {
    if (auto* host = toolkit::qt::QtHostOf(window)) host->Minimize();
}

void QtWindowChrome::Restore(toolkit::CWindowWnd& window) {
    // The toolkit shows the window first, so a hidden window is made visible before the host
    // restores it from minimized.
    window.ShowWindow(true, true);
    if (auto* host = toolkit::qt::QtHostOf(window)) host->Restore();
}

void QtWindowChrome::Maximize(toolkit::CWindowWnd& window) {
    if (auto* host = toolkit::qt::QtHostOf(window)) host->Maximize();
}

void QtWindowChrome::Raise(toolkit::CWindowWnd& window) {
    if (auto* host = toolkit::qt::QtHostOf(window)) host->RaiseAndActivate();
}

bool QtWindowChrome::IsMinimized(toolkit::CWindowWnd& window) {
    auto* host = toolkit::qt::QtHostOf(window);
    return host && host->IsMinimized();
}

toolkit::Rect QtWindowChrome::MonitorRect(toolkit::CWindowWnd& window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (const auto* host = window.GetHost()) {
        const toolkit::Rect bounds = host->GetBounds();
        // The screen under the centre of the window's bounds is chosen; for example, bounds
        // (0,0)–(1920,1080) look at (960,540). When no screen lies there, the primary screen
        // stays.
        if (QScreen* near = QGuiApplication::screenAt(QPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2)))
            screen = near;
    }
    // With no screen at all, a fixed 800×600 rectangle at the origin is answered.
    if (!screen) return {0, 0, 800, 600};
    const QRect geometry = screen->geometry();
    // Qt's width and height become right and bottom edges: left 1920 with width 2560 gives right
    // 4480.
    return {geometry.left(), geometry.top(), geometry.left() + geometry.width(), geometry.top() + geometry.height()};
}

// Qt measures screens in device-independent pixels; the mouse is told
// device pixels.
std::optional<toolkit::Size> QtWindowChrome::PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    // For example, 1280×720 at a ratio of 1.5 gives 1920×1080 device pixels.
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    return toolkit::Size{pixels.width(), pixels.height()};
}

}  // namespace viremo::app

namespace viremo::app {

// Wayland keeps the pointer's place to itself: QCursor answers (0, 0) there.
std::optional<toolkit::Point> QtWindowChrome::CursorPosition() {
    // nullopt rather than (0,0), so callers can tell an unknown position from the screen's corner.
    if (QGuiApplication::platformName().startsWith("wayland")) return std::nullopt;
    const QPoint at = QCursor::pos();
    return toolkit::Point{at.x(), at.y()};
}

}  // namespace viremo::app
