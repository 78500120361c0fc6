/*
 * Provides the default window system: GetWindowSystem returns the installed system, or else a
 * process-wide headless one made on first use. Headless hosts join their system's list on
 * construction and leave it on destruction, recording invalidations, cursor, capture, overlay and
 * visibility instead of drawing. The modal loop alternates between waiting up to 10 ms on the
 * window's queue and running the timers of every live window.
 */
#include "toolkit/headless_window_system.h"

#include <algorithm>

namespace viremo::toolkit {

namespace {
IWindowSystem* g_windowSystem = nullptr;
}  // namespace

IWindowSystem& GetWindowSystem() {
    return g_windowSystem ? *g_windowSystem : HeadlessWindowSystem();
}

// Passing nullptr returns to the headless system; the pointer is stored, not owned.
void SetWindowSystem(IWindowSystem* system) {
    g_windowSystem = system;
}

CHeadlessWindowSystem& HeadlessWindowSystem() {
    static CHeadlessWindowSystem system;
    return system;
}

CHeadlessHost::CHeadlessHost(CHeadlessWindowSystem& system, CWindowWnd& window, const WindowOptions& options)
    : m_system(system), m_window(window), m_options(options), m_bounds(options.bounds) {
    m_system.m_hosts.push_back(this);
}

CHeadlessHost::~CHeadlessHost() {
    std::erase(m_system.m_hosts, this);
}

void CHeadlessHost::Invalidate(const Rect& area) {
    m_invalidated = m_invalidated.Union(area);
    // Once the box form starts, each box replaces all earlier entries, so Asked holds either
    // separate areas or exactly one box.
    const Rect asked = m_dirty.Add(area);
    if (asked.IsEmpty()) return;
    // The box holds every area asked for before it.
    if (m_dirty.AsOneBox()) m_asked.clear();
    m_asked.push_back(asked);
}

void CHeadlessHost::ClearInvalidated() {
    m_invalidated = {};
    m_dirty.Clear();
    m_asked.clear();
}

void CHeadlessHost::ScheduleTimer(Clock::Monotonic) {
    // The headless loop asks every window's timers on each turn.
}

Point CHeadlessHost::ClientToScreen(Point point) const {
    return {point.x + m_bounds.left, point.y + m_bounds.top};
}

void CHeadlessHost::Show(bool show, bool activate) {
    m_shown = show;
    // A hidden window is never active.
    m_activated = show && activate;
}

std::unique_ptr<IWindowHost> CHeadlessWindowSystem::CreateHost(CWindowWnd& window, const WindowOptions& options) {
    return std::make_unique<CHeadlessHost>(*this, window, options);
}

void CHeadlessWindowSystem::RunModalLoop(CWindowWnd& window, const std::function<bool()>& done) {
    CMessageQueue& queue = window.GetQueue();
    while (!done()) {
        queue.WaitAndDispatch(std::chrono::milliseconds(10));
        // A copy is iterated and membership is rechecked, because a timer may destroy a host, and
        // that erases it from m_hosts.
        std::vector<CHeadlessHost*> hosts = m_hosts;
        for (CHeadlessHost* host : hosts) {
            if (std::find(m_hosts.begin(), m_hosts.end(), host) != m_hosts.end())
                host->Window().GetPaintManager().ProcessTimers();
        }
    }
}

}  // namespace viremo::toolkit
