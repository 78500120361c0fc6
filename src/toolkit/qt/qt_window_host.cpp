/*
 * Joins one toolkit window to a CHostWidget. The constructor points the paint manager at the
 * shared text measurer and the DPI scale, and arms a single-shot precise QTimer that runs the
 * manager's ProcessTimers at whatever deadline ScheduleTimer was last given. Destroy clears
 * m_widget and hands the widget to deleteLater; every later call checks m_widget and returns early
 * or gives a default. EnsureSized gives a widget nobody has sized the skin's initial size before
 * it is shown, measured or centred. Show wakes the event dispatcher after each change.
 */
#include "toolkit/qt/qt_window_host.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <utility>

#include "toolkit/qt/image_cache.h"
#include "toolkit/qt/qt_convert.h"
#include "toolkit/qt/qt_renderer.h"
#include "toolkit/window.h"

namespace viremo::toolkit::qt {

namespace {

// Names SetCursor accepts; any other name gets the arrow.
constexpr std::pair<std::string_view, Qt::CursorShape> kCursors[] = {
    {"arrow", Qt::ArrowCursor},     {"hand", Qt::PointingHandCursor}, {"ibeam", Qt::IBeamCursor},
    {"wait", Qt::WaitCursor},       {"cross", Qt::CrossCursor},       {"sizewe", Qt::SizeHorCursor},
    {"sizens", Qt::SizeVerCursor},  {"sizeall", Qt::SizeAllCursor},   {"no", Qt::ForbiddenCursor},
    {"help", Qt::WhatsThisCursor},
};

// Used by EnsureSized when the skin's initial size does not have both sides positive.
constexpr Size kFallbackSize{640, 480};

}  // namespace

CQtWindowHost::CQtWindowHost(CWindowWnd& window, const WindowOptions& options, double dpiScale)
    : m_window(window), m_owner(options.owner), m_widget(new CHostWidget(window, options.kind)) {
    CPaintManagerUI& pm = window.GetPaintManager();
    pm.SetTextMeasurer(&SharedTextMeasurer());
    // Only normal windows take the DPI scale; other kinds leave the manager's scale as it is.
    if (options.kind == WindowKind::Normal) pm.SetDPIScale(dpiScale);
    m_widget->setWindowTitle(ToQString(options.title));
    // Empty bounds leave the widget unsized, so EnsureSized can still apply the skin's size later.
    if (!options.bounds.IsEmpty()) SetBounds(options.bounds);
    m_timer.setSingleShot(true);
    // Never early: a timer that fired before its deadline would find nothing
    // due and only schedule itself again.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_window.GetPaintManager().ProcessTimers(); });
}

CQtWindowHost::~CQtWindowHost() {
    Destroy();
}

void CQtWindowHost::Invalidate(const Rect& area) {
    if (m_widget) m_widget->Invalidate(ToQRect(area));
}

void CQtWindowHost::ScheduleTimer(Clock::Monotonic deadline) {
    // A repeat request for the pending deadline leaves the running timer alone instead of
    // restarting it.
    if (m_timer.isActive() && m_timerDeadline == deadline) return;
    m_timerDeadline = deadline;
    // Rounded up, so that the deadline has passed when the timer fires.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - m_window.GetPaintManager().GetClock().now());
    // A deadline 2.3 ms away waits 3 ms. A deadline already past gives a negative wait, clamped to
    // 0, so the timer fires on the next loop pass. Waits longer than a day are capped at 24 hours,
    // which keeps the count within int.
    m_timer.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, 24LL * 3600 * 1000)));
}

void CQtWindowHost::SetCursor(std::string_view name) {
    if (!m_widget) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // A linear scan of the ten entries, with no early exit.
    for (const auto& [cursorName, cursorShape] : kCursors) {
        if (cursorName == name) shape = cursorShape;
    }
    m_widget->setCursor(shape);
}

void CQtWindowHost::ShowEditOverlay(CEditUI* edit) {
    // Overlay() may be null, and then no overlay is shown.
    if (m_widget && m_widget->Overlay()) m_widget->Overlay()->Show(edit);
}

Point CQtWindowHost::ClientToScreen(Point point) const {
    if (!m_widget) return point;
    return FromQPoint(m_widget->mapToGlobal(ToQPoint(point)));
}

void CQtWindowHost::EnsureSized() const {
    // WA_Resized is set once the widget has been sized through resize or setGeometry, so a size
    // the caller chose is never replaced.
    if (!m_widget || m_widget->testAttribute(Qt::WA_Resized)) return;
    const CPaintManagerUI& pm = m_window.GetPaintManager();
    Size init = pm.GetInitSize();
    // Each side of the skin's size goes through ScaleValue, so the window follows the DPI scale.
    Size size = init.cx > 0 && init.cy > 0 ? Size{pm.ScaleValue(init.cx), pm.ScaleValue(init.cy)} : kFallbackSize;
    m_widget->resize(size.cx, size.cy);
}

void CQtWindowHost::Show(bool show, bool activate) {
    if (!m_widget) return;
    if (show) {
        EnsureSized();
        // The attribute has to be set before show() to affect this showing.
        m_widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        // showNormal brings back a minimised window, which plain show() would leave minimised.
        if (m_widget->isMinimized()) m_widget->showNormal();
        else m_widget->show();
        if (activate) RaiseAndActivate();
    } else if (m_minimizeInsteadOfHide && m_widget->Kind() == WindowKind::Normal) {
        m_widget->showMinimized();
    } else {
        m_widget->hide();
    }
    // A modal loop waiting for this window to end checks again.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void CQtWindowHost::SetBounds(const Rect& screenRect) {
    if (m_widget) m_widget->setGeometry(ToQRect(screenRect));
}

Rect CQtWindowHost::GetBounds() const {
    if (!m_widget) return {};
    EnsureSized();
    return FromQRect(m_widget->geometry());
}

void CQtWindowHost::SetTitle(std::string_view title) {
    if (m_widget) m_widget->setWindowTitle(ToQString(title));
}

void CQtWindowHost::Destroy() {
    // Stopped even when the widget is already gone, so ProcessTimers never runs for a destroyed
    // window. The destructor comes through here too.
    m_timer.stop();
    if (!m_widget) return;
    CHostWidget* widget = m_widget.data();
    // Cleared before Detach, so every host call made from this point on finds no widget and
    // returns early.
    m_widget.clear();
    widget->Detach();
    widget->hide();
    // Not at once: the widget may be inside one of its own event handlers.
    widget->deleteLater();
}

void CQtWindowHost::Minimize() {
    if (m_widget) m_widget->showMinimized();
}

void CQtWindowHost::Maximize() {
    if (m_widget) m_widget->showMaximized();
}

void CQtWindowHost::Restore() {
    if (m_widget) m_widget->showNormal();
}

bool CQtWindowHost::IsMinimized() const { return m_widget && m_widget->isMinimized(); }
bool CQtWindowHost::IsMaximized() const { return m_widget && m_widget->isMaximized(); }

void CQtWindowHost::RaiseAndActivate() {
    if (!m_widget) return;
    // The offscreen platform has no stacking order (and says so).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) m_widget->raise();
    m_widget->activateWindow();
}

bool CQtWindowHost::SetIcon(const std::string& path) {
    if (!m_widget) return false;
    // A null image means the file could not be read, and the icon stays as it was.
    const QImage& image = SharedImageCache().Get(SkinFilePath(path));
    if (image.isNull()) return false;
    m_widget->setWindowIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

void CQtWindowHost::CenterOverOwner() {
    if (!m_widget) return;
    EnsureSized();
    QRect area;
    // The area is the owner's frame, decorations included. Without an owner, or when the owner has
    // no Qt host or widget, it is the primary screen's available geometry.
    if (CQtWindowHost* owner = m_owner ? QtHostOf(*m_owner) : nullptr; owner && owner->Widget())
        area = owner->Widget()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no screen and no owner the area is empty, and the window stays where it is.
    if (area.isEmpty()) return;
    QRect frame = m_widget->geometry();
    frame.moveCenter(area.center());
    // Only the position changes; the size stays.
    m_widget->move(frame.topLeft());
}

CQtWindowHost* QtHostOf(const CWindowWnd& window) {
    // Null when the window has no host or its host is of another kind.
    return dynamic_cast<CQtWindowHost*>(window.GetHost());
}

}  // namespace viremo::toolkit::qt
