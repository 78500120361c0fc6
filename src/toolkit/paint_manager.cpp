/*
 * Runs one window's control tree. It owns the root, routes mouse, keyboard, focus and activation
 * input to controls as events, sends notifications to registered notifiers, keeps control and
 * window timers, and indexes controls by name. Most input handlers lay out first, update the hot,
 * pressed and focus pointers, send events, and end with FinishInput. FinishInput delivers queued
 * notifications and frees controls handed over for delayed cleanup. A control leaving the tree
 * passes through ReapControl, which clears the pointers the manager keeps to it, and a Watch lets
 * code notice that an event removed a control. Fonts and the resource path with its generation are
 * shared process-wide through function statics.
 */
#include "toolkit/paint_manager.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "toolkit/fixed_metric_renderer.h"
#include "toolkit/language.h"
#include "toolkit/window.h"
#include "toolkit/window_host.h"

namespace viremo::toolkit {

namespace {

// Process-wide font table shared by every manager and keyed by id; GetFont uses id -1 as the
// fallback.
std::map<int, FontInfo>& Fonts() {
    static std::map<int, FontInfo> fonts;
    return fonts;
}

std::filesystem::path& ResourcePath() {
    static std::filesystem::path path;
    return path;
}

// Incremented by each SetResourcePath, so a caller can tell the path has changed since it last
// looked.
unsigned& ResourceGeneration() {
    static unsigned generation = 0;
    return generation;
}

// Used when no measurer has been set.
ITextMeasurer& DefaultMeasurer() {
    static CFixedMetricMeasurer measurer;
    return measurer;
}

std::uint32_t BigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

}  // namespace

CPaintManagerUI::CPaintManagerUI(const Clock& clock) : m_clock(clock) {
    // On a language change the tree re-reads its texts and a new layout is requested; the
    // destructor removes the listener so it is not called on a destroyed manager.
    m_languageListener = Language().AddListener([this] {
        if (m_pRoot) m_pRoot->OnLanguageChanged();
        NeedUpdate();
    });
}

CPaintManagerUI::~CPaintManagerUI() {
    Language().RemoveListener(m_languageListener);
    // The host is cleared first, so nothing done while the tree is torn down reaches it.
    m_pHost = nullptr;
    DestroyTree();
}

void CPaintManagerUI::DestroyTree() {
    // Timers and queued notifications point at controls, so they are dropped before the tree is
    // freed.
    m_timers.clear();
    m_asyncNotify.clear();
    m_delayedCleanup.clear();
    m_pRoot.reset();
}

void CPaintManagerUI::SetHost(IWindowHost* host) {
    m_pHost = host;
    // A new host is given the earliest pending deadline.
    ScheduleHostTimer();
}

void CPaintManagerUI::SetTextMeasurer(ITextMeasurer* measurer) {
    m_pMeasurer = measurer;
    NeedUpdate();
}

ITextMeasurer& CPaintManagerUI::GetTextMeasurer() const {
    return m_pMeasurer ? *m_pMeasurer : DefaultMeasurer();
}

std::uint64_t CPaintManagerUI::NowMilliseconds() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.now().time_since_epoch()).count());
}

bool CPaintManagerUI::AttachDialog(std::unique_ptr<CControlUI> root) {
    if (!root) return false;
    m_pRoot.reset();
    m_pRoot = std::move(root);
    // The first Layout after this sends windowinit.
    m_bFirstLayout = true;
    m_pRoot->SetManager(this, nullptr, false);
    // Init in tree order once every control is in place, so that an option
    // finds the tab layout it is bound to wherever that lies.
    m_pRoot->FindControl(
        [](CControlUI* c) {
            c->Init();
            return false;
        },
        kFindAll | kFindMeFirst);
    NeedUpdate();
    return true;
}

void CPaintManagerUI::InitControl(CControlUI* control) {
    if (!control->GetName().empty()) AddName(control, control->GetName());
}

// Registers the address of its own pointer so ReapControl can null it when the control goes; the
// destructor unregisters it, so a Watch must not outlive its manager.
CPaintManagerUI::Watch::Watch(CPaintManagerUI& manager, CControlUI* control) : m_manager(manager), m_control(control) {
    m_manager.m_watches.push_back(&m_control);
}

CPaintManagerUI::Watch::~Watch() {
    std::erase(m_manager.m_watches, &m_control);
}

void CPaintManagerUI::ReapControl(CControlUI* control) {
    for (CControlUI** watched : m_watches) {
        // Every reference the manager holds to the departing control is cleared: watches, the name
        // index, focus (hiding any edit overlay), hot, pressed (releasing capture), its timers and
        // its queued notifications.
        if (*watched == control) *watched = nullptr;
    }
    RemoveName(control, control->GetName());
    if (m_pFocus == control) {
        m_pFocus = nullptr;
        if (m_pHost) m_pHost->ShowEditOverlay(nullptr);
    }
    if (m_pHot == control) m_pHot = nullptr;
    if (m_pPressed == control) {
        m_pPressed = nullptr;
        if (m_pHost) m_pHost->SetCapture(false);
    }
    std::erase_if(m_timers, [control](const Timer& t) { return t.control == control; });
    std::erase_if(m_asyncNotify, [control](const TNotifyUI& n) { return n.pSender == control; });
}

void CPaintManagerUI::RenameControl(CControlUI* control, const std::string& oldName) {
    if (control->GetManager() != this) return;
    RemoveName(control, oldName);
    if (!control->GetName().empty()) AddName(control, control->GetName());
}

void CPaintManagerUI::AddName(CControlUI* control, const std::string& name) {
    // Several controls can share a name; each one is kept in the order it was added.
    m_names[name].push_back(control);
}

void CPaintManagerUI::RemoveName(CControlUI* control, const std::string& name) {
    if (name.empty()) return;
    auto found = m_names.find(name);
    if (found == m_names.end()) return;
    std::erase(found->second, control);
    // An emptied name entry is removed, so FindControl never calls front() on an empty list.
    if (found->second.empty()) m_names.erase(found);
}

void CPaintManagerUI::AddDelayedCleanup(std::unique_ptr<CControlUI> control) {
    if (control) m_delayedCleanup.push_back(std::move(control));
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
    auto found = m_names.find(name);
    // Returns the earliest registered control with that name.
    return found == m_names.end() ? nullptr : found->second.front();
}

CControlUI* CPaintManagerUI::FindControl(Point point) const {
    return m_pRoot ? m_pRoot->FindControlAt(point) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, std::string_view name) const {
    if (!parent) return nullptr;
    // Searches only below parent in tree order, unlike FindControl by name, which looks across the
    // window.
    return parent->FindControl([name](CControlUI* c) { return c->GetName() == name; }, kFindAll | kFindMeFirst);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, std::string_view className, int index) const {
    auto all = FindSubControlsByClass(parent, className);
    // A negative or out-of-range index gives null.
    return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : nullptr;
}

std::vector<CControlUI*> CPaintManagerUI::FindSubControlsByClass(CControlUI* parent, std::string_view className) const {
    std::vector<CControlUI*> found;
    if (!parent) return found;
    parent->FindControl(
        [&](CControlUI* c) {
            if (c->GetClass() == className) found.push_back(c);
            return false;
        },
        kFindAll | kFindMeFirst);
    return found;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Null and duplicate notifiers are refused.
    if (!notifier || std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) return false;
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    return std::erase(m_notifiers, notifier) > 0;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    // The timestamp and mouse position are stamped when the message is sent, not when it is
    // delivered.
    msg.dwTimestamp = NowMilliseconds();
    msg.ptMouse = m_ptLastMouse;
    if (async) {
        // Queued messages are delivered by FinishInput once the current input has been handled.
        m_asyncNotify.push_back(msg);
        return;
    }
    // A notifier may remove itself or another while being notified.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        // A notifier removed during the loop is skipped; one added during it is first called for
        // the next message.
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) notifier->Notify(msg);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* sender, std::string_view type, std::uintptr_t wParam,
                                 std::intptr_t lParam, bool async) {
    TNotifyUI msg;
    msg.sType = std::string(type);
    msg.pSender = sender;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::DispatchAsyncNotify() {
    while (!m_asyncNotify.empty()) {
        // Messages are taken off the front one at a time, so any queued during delivery go out in
        // this same loop, in order.
        TNotifyUI msg = m_asyncNotify.front();
        m_asyncNotify.erase(m_asyncNotify.begin());
        SendNotify(msg, false);
    }
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
    if (!filter || std::find(m_filters.begin(), m_filters.end(), filter) != m_filters.end()) return false;
    m_filters.push_back(filter);
    return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
    return std::erase(m_filters, filter) > 0;
}

// Filters are asked in order; the first to set handled stops the rest, and its result is the one
// kept.
bool CPaintManagerUI::FilterMessage(Message& msg, std::intptr_t& result) {
    std::vector<IMessageFilterUI*> filters = m_filters;
    for (IMessageFilterUI* filter : filters) {
        if (std::find(m_filters.begin(), m_filters.end(), filter) == m_filters.end()) continue;
        bool handled = false;
        result = filter->MessageHandler(msg, handled);
        if (handled) return true;
    }
    return false;
}

bool CPaintManagerUI::SetTimer(CControlUI* control, unsigned id, unsigned elapseMs) {
    // A control timer is accepted only for a control of this manager; a null control means a
    // window timer.
    if (control && control->GetManager() != this) return false;
    // A zero interval becomes 1 ms.
    auto interval = std::chrono::milliseconds(std::max(1u, elapseMs));
    auto due = m_clock.now() + interval;
    auto found = std::find_if(m_timers.begin(), m_timers.end(),
                              [&](const Timer& t) { return t.control == control && t.id == id; });
    // Setting an existing control and id pair restarts that timer with the new interval rather
    // than adding a second one.
    if (found != m_timers.end()) {
        found->interval = interval;
        found->due = due;
    } else {
        m_timers.push_back({control, id, interval, due});
    }
    ScheduleHostTimer();
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, unsigned id) {
    bool removed = std::erase_if(m_timers, [&](const Timer& t) { return t.control == control && t.id == id; }) > 0;
    if (removed) ScheduleHostTimer();
    return removed;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.control == control; });
    ScheduleHostTimer();
}

bool CPaintManagerUI::SetWindowTimer(unsigned id, unsigned elapseMs) {
    return SetTimer(nullptr, id, elapseMs);
}

bool CPaintManagerUI::KillWindowTimer(unsigned id) {
    return KillTimer(nullptr, id);
}

void CPaintManagerUI::SetWindowTimerHandler(std::function<void(unsigned)> handler) {
    m_windowTimerHandler = std::move(handler);
}

void CPaintManagerUI::RemoveAllTimers() {
    m_timers.clear();
    ScheduleHostTimer();
}

void CPaintManagerUI::ProcessTimers() {
    auto now = m_clock.now();
    // Due timers are listed first, so handlers can add or remove timers without disturbing the
    // walk.
    std::vector<std::pair<CControlUI*, unsigned>> due;
    for (const Timer& t : m_timers) {
        if (t.due <= now) due.emplace_back(t.control, t.id);
    }
    for (const auto& [dueControl, dueId] : due) {
        CControlUI* control = dueControl;
        const unsigned id = dueId;
        // An earlier timer's handler may have killed or restarted this one.
        auto found = std::find_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.control == control && t.id == id; });
        // A timer restarted by an earlier handler now has a later due time and is skipped.
        if (found == m_timers.end() || found->due > now) continue;
        // The next due time counts from now, not from the missed due time. With interval 100, due
        // 1000 and now 1250, the timer fires once and is next due at 1350, with no catch-up burst.
        found->due = now + found->interval;
        if (control) SendEvent(control, EventType::Timer, m_ptLastMouse, 0, id);
        else if (m_windowTimerHandler) m_windowTimerHandler(id);
    }
    // Notifications raised by timer handlers go out here, and the host is rearmed for the next
    // deadline.
    FinishInput();
    ScheduleHostTimer();
}

std::optional<Clock::Monotonic> CPaintManagerUI::NextTimerDeadline() const {
    std::optional<Clock::Monotonic> next;
    for (const Timer& t : m_timers) {
        // Linear scan for the earliest due time; the result is empty when there are no timers.
        if (!next || t.due < *next) next = t.due;
    }
    return next;
}

void CPaintManagerUI::ScheduleHostTimer() {
    if (!m_pHost) return;
    // With no timers left, the host's timer is not touched.
    if (auto next = NextTimerDeadline()) m_pHost->ScheduleTimer(*next);
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_pFocus) return;
    // The old focus is cleared before its KillFocus event, so code run by that event sees nothing
    // focused.
    if (CControlUI* old = m_pFocus) {
        m_pFocus = nullptr;
        Watch watch(*this, old);
        SendEvent(old, EventType::KillFocus, m_ptLastMouse);
        // The event may have removed the control; only one still here notifies.
        if (watch.Get()) SendNotify(old, "killfocus");
    }
    // A null, foreign, hidden or disabled control leaves nothing focused.
    if (!control || control->GetManager() != this || !control->IsVisible() || !control->IsEnabled()) return;
    m_pFocus = control;
    SendEvent(control, EventType::SetFocus, m_ptLastMouse);
    // The SetFocus event may move focus elsewhere, in which case no setfocus notification is sent.
    if (m_pFocus == control) SendNotify(control, "setfocus");
}

void CPaintManagerUI::SetCapture(CControlUI* control) {
    m_pPressed = control;
    if (m_pHost) m_pHost->SetCapture(control != nullptr);
}

void CPaintManagerUI::ReleaseCapture() {
    SetCapture(nullptr);
}

void CPaintManagerUI::Invalidate() {
    Invalidate(GetClientRect());
}

void CPaintManagerUI::Invalidate(const Rect& rect) {
    // An empty rect or a missing host is ignored.
    if (m_pHost && !rect.IsEmpty()) m_pHost->Invalidate(rect);
}

void CPaintManagerUI::Layout() {
    // Lays out only when NeedUpdate has asked for it.
    if (!m_pRoot || !m_bUpdateNeeded) return;
    m_bUpdateNeeded = false;
    m_pRoot->SetPos(GetClientRect(), false);
    Invalidate();
    if (m_bFirstLayout) {
        m_bFirstLayout = false;
        // windowinit goes out once per attached tree, and the notifications it queues are
        // delivered at once.
        SendNotify(m_pRoot.get(), "windowinit");
        FinishInput();
    }
}

void CPaintManagerUI::Paint(IRenderer& renderer, const Rect& dirty) {
    Layout();
    Layout();  // once more for what "windowinit" changed
    if (!m_pRoot) return;
    // Clips painting to the dirty rect so controls outside it draw nothing.
    renderer.PushClip(dirty);
    m_pRoot->DoPaint(renderer, dirty);
    renderer.PopClip();
}

void CPaintManagerUI::OnSize(Size client) {
    // A resize always lays out again and then sends windowsize.
    m_szClient = client;
    NeedUpdate();
    Layout();
    if (m_pRoot) SendNotify(m_pRoot.get(), "windowsize");
    FinishInput();
}

CControlUI* CPaintManagerUI::InputTarget(Point point) const {
    return FindControl(point);
}

void CPaintManagerUI::SendEvent(CControlUI* control, EventType type, Point point, unsigned keyState,
                                std::uintptr_t wParam, std::intptr_t lParam, unsigned key) {
    TEventUI event;
    event.Type = type;
    event.pSender = control;
    event.dwTimestamp = NowMilliseconds();
    event.ptMouse = point;
    event.chKey = key;
    event.wKeyState = keyState;
    event.wParam = wParam;
    event.lParam = lParam;
    control->DoEvent(event);
}

void CPaintManagerUI::UpdateHot(Point point, unsigned keyState) {
    CControlUI* hot = InputTarget(point);
    // Does nothing while the pointer stays over the same control.
    if (hot == m_pHot) return;
    if (CControlUI* old = m_pHot) {
        // m_pHot is cleared before MouseLeave, so that handler sees no hot control.
        m_pHot = nullptr;
        SendEvent(old, EventType::MouseLeave, point, keyState);
    }
    m_pHot = hot;
    if (hot) {
        Watch watch(*this, hot);
        SendEvent(hot, EventType::MouseEnter, point, keyState);
        // If MouseEnter removed the control, it is not kept as hot.
        if (!watch.Get()) m_pHot = nullptr;
    }
    UpdateCursor();
}

void CPaintManagerUI::UpdateCursor() {
    if (!m_pHost) return;
    std::string_view cursor = "arrow";
    // The nearest control with a cursor set, from the hot control up through its parents, decides;
    // otherwise the cursor is arrow.
    for (CControlUI* c = m_pHot; c; c = c->GetParent()) {
        if (!c->GetCursor().empty()) {
            cursor = c->GetCursor();
            break;
        }
    }
    m_pHost->SetCursor(cursor);
}

void CPaintManagerUI::FinishInput() {
    DispatchAsyncNotify();
    // Controls handed to AddDelayedCleanup live until this point, after the queued notifications
    // have been delivered.
    m_delayedCleanup.clear();
}

void CPaintManagerUI::OnMouseMove(Point point, unsigned keyState) {
    Layout();
    m_ptLastMouse = point;
    UpdateHot(point, keyState);
    // While a button is held, moves go to the pressed control even outside it; otherwise they go
    // to the hot control.
    if (CControlUI* target = m_pPressed ? m_pPressed : m_pHot) SendEvent(target, EventType::MouseMove, point, keyState);
    FinishInput();
}

void CPaintManagerUI::OnMouseLeave() {
    if (CControlUI* old = m_pHot) {
        m_pHot = nullptr;
        SendEvent(old, EventType::MouseLeave, m_ptLastMouse);
    }
    FinishInput();
}

void CPaintManagerUI::PressAt(Point point, unsigned keyState, EventType type) {
    Layout();
    m_ptLastMouse = point;
    CControlUI* target = InputTarget(point);
    if (!target) return;
    // Pressed is set before the focus change so that ReapControl clears it if the change removes
    // the target, which the check below relies on.
    m_pPressed = target;
    // Focus moves first: the killfocus of an edit comes before anything the
    // press on the next control causes.
    target->SetFocus();
    if (m_pPressed != target) return;  // the focus change removed it
    // Capture keeps mouse input coming to this window until the button is released.
    if (m_pHost) m_pHost->SetCapture(true);
    SendEvent(target, type, point, keyState);
}

void CPaintManagerUI::OnButtonDown(Point point, unsigned keyState) {
    PressAt(point, keyState, EventType::ButtonDown);
    FinishInput();
}

void CPaintManagerUI::OnDoubleClick(Point point, unsigned keyState) {
    PressAt(point, keyState, EventType::DoubleClick);
    FinishInput();
}

void CPaintManagerUI::OnButtonUp(Point point, unsigned keyState) {
    m_ptLastMouse = point;
    // ButtonUp goes to the control that was pressed, wherever the pointer is now; with none
    // pressed, nothing is sent.
    CControlUI* target = m_pPressed;
    m_pPressed = nullptr;
    if (m_pHost) m_pHost->SetCapture(false);
    if (target) SendEvent(target, EventType::ButtonUp, point, keyState);
    FinishInput();
}

void CPaintManagerUI::OnRightButtonDown(Point point, unsigned keyState) {
    Layout();
    m_ptLastMouse = point;
    if (CControlUI* target = InputTarget(point)) {
        Watch watch(*this, target);
        target->SetFocus();
        // A right click moves focus too, and the event is sent only if the target survived the
        // focus change.
        if (watch.Get()) SendEvent(target, EventType::RightButtonDown, point, keyState);
    }
    FinishInput();
}

void CPaintManagerUI::OnContextMenu(Point point) {
    Layout();
    m_ptLastMouse = point;
    if (CControlUI* target = InputTarget(point)) {
        // The point is also passed as wParam (x) and lParam (y).
        SendEvent(target, EventType::ContextMenu, point, 0, static_cast<std::uintptr_t>(point.x), point.y);
    }
    FinishInput();
}

void CPaintManagerUI::OnMouseWheel(Point point, int delta, unsigned keyState) {
    Layout();
    m_ptLastMouse = point;
    CControlUI* target = InputTarget(point);
    // The wheel over no control goes to the focused one. wParam 0 means a positive delta and 1 a
    // negative one, and a zero delta sends nothing.
    if (!target) target = m_pFocus;
    if (target && delta != 0) SendEvent(target, EventType::ScrollWheel, point, keyState, delta > 0 ? 0 : 1);
    FinishInput();
}

void CPaintManagerUI::OnKeyDown(unsigned key, unsigned keyState) {
    if (m_pFocus) SendEvent(m_pFocus, EventType::KeyDown, m_ptLastMouse, keyState, 0, 0, key);
    FinishInput();
}

void CPaintManagerUI::OnKeyUp(unsigned key, unsigned keyState) {
    if (m_pFocus) SendEvent(m_pFocus, EventType::KeyUp, m_ptLastMouse, keyState, 0, 0, key);
    FinishInput();
}

void CPaintManagerUI::OnChar(char32_t character) {
    if (m_pFocus) SendEvent(m_pFocus, EventType::Char, m_ptLastMouse, 0, 0, 0, static_cast<unsigned>(character));
    FinishInput();
}

void CPaintManagerUI::OnActivate(bool active) {
    m_bActive = active;
    if (!active) {
        // Losing activation drops both focus and hover.
        SetFocus(nullptr);
        OnMouseLeave();
    }
    if (m_pWindow) {
        // The window's own handler sees activation changes, which is how a menu closes itself on
        // deactivation.
        Message msg{kMsgActivate, active ? 1u : 0u, 0};
        m_pWindow->DispatchMessage(msg);
    }
    FinishInput();
}

void CPaintManagerUI::SetDPIScale(double scale) {
    // The scale is kept between 0.5 and 4.0.
    m_dpiScale = std::clamp(scale, 0.5, 4.0);
    NeedUpdate();
}

int CPaintManagerUI::ScaleValue(int value) const {
    if (m_dpiScale == 1.0) return value;
    // Rounded to nearest; at a scale of 1.25, a value of 6 becomes 7.5 and then 8.
    return static_cast<int>(std::lround(value * m_dpiScale));
}

void CPaintManagerUI::AddFont(int id, const FontInfo& font) {
    Fonts()[id] = font;
}

const FontInfo& CPaintManagerUI::GetFont(int id) {
    static const FontInfo defaultFont;
    auto& fonts = Fonts();
    auto found = fonts.find(id);
    if (found != fonts.end()) return found->second;
    // An unknown id falls back to font -1, then to a default FontInfo.
    found = fonts.find(-1);
    return found != fonts.end() ? found->second : defaultFont;
}

void CPaintManagerUI::RemoveAllFonts() {
    Fonts().clear();
}

void CPaintManagerUI::AddDefaultAttributeList(std::string_view className, std::string list) {
    m_defaultAttributes[std::string(className)] = std::move(list);
}

const std::string* CPaintManagerUI::GetDefaultAttributeList(std::string_view className) const {
    auto found = m_defaultAttributes.find(className);
    return found == m_defaultAttributes.end() ? nullptr : &found->second;
}

void CPaintManagerUI::AddStyle(std::string_view name, std::string list) {
    m_styles[std::string(name)] = std::move(list);
}

const std::string* CPaintManagerUI::GetStyle(std::string_view name) const {
    auto found = m_styles.find(name);
    return found == m_styles.end() ? nullptr : &found->second;
}

void CPaintManagerUI::SetResourcePath(std::filesystem::path path) {
    ResourcePath() = std::move(path);
    ++ResourceGeneration();
}

unsigned CPaintManagerUI::GetResourceGeneration() { return ResourceGeneration(); }

const std::filesystem::path& CPaintManagerUI::GetResourcePath() {
    return ResourcePath();
}

Size CPaintManagerUI::GetImageSize(const std::string& file) const {
    // PNG keeps width and height big-endian at bytes 16 to 23.
    std::filesystem::path path(file);
    // A relative path is resolved against the shared resource path.
    if (!path.is_absolute()) path = GetResourcePath() / path;
    std::ifstream in(path, std::ios::binary);
    // Zeroed, and a short read returns an empty size.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A file without the PNG signature gives an empty size.
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header)) return {};
    std::uint32_t width = BigEndian32(header + 16);
    std::uint32_t height = BigEndian32(header + 20);
    // Sizes above 100000 give an empty size, which also keeps the values within int.
    if (width > 100000 || height > 100000) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace viremo::toolkit
