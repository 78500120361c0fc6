/*
 * Drives a device tab's device through one-shot timers. StartDeviceInit arms the start timer.
 * Start-up checks a receiver link first, retrying while the device is out of reach and telling the
 * main window to hide the tab. It then reads the device, arms status polling and, for a wireless
 * device, the link watch. The link watch re-checks reachability and reports only changes, as
 * kMsgLinkState carrying the tab's index. Every other method works on the child controls
 * "device_select", "synchro_device_select" and "device_select_name", and does nothing or returns a
 * default when the control is missing.
 */
#include "ui/main_window/device_option.h"

#include <array>

#include "devices/interface_record.h"
#include "platform/log.h"
#include "toolkit/check_box.h"
#include "toolkit/event.h"
#include "toolkit/label.h"
#include "toolkit/message_queue.h"
#include "toolkit/option.h"
#include "toolkit/paint_manager.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_page.h"

namespace viremo::ui {

namespace {

constexpr unsigned kStartRetryMs = 3000;
// The first status poll runs almost at once after start-up; later ones every kPollMs.
constexpr unsigned kFirstPollMs = 50;
constexpr unsigned kPollMs = 5000;
constexpr unsigned kLinkWatchMs = 2000;
constexpr unsigned kLinkWatchAgainMs = 3000;
// The retry count runs 0 to 19: after the twentieth failed start it goes from 19 back to 0.
constexpr int kRetryWrap = 20;

struct TabLook {
    int modelId;  // 0 ends the table: the look of an unknown device
    std::string_view icon;
    std::string_view nameTextId;
};

// Searched in order, so the first row with a matching model id wins; the last row also catches
// every unknown id.
constexpr std::array<TabLook, 6> kTabLooks = {{
    {devices::kModelWiredKeyboard, "image/devices/keyboard.svg", "kb_device_name_text"},
    {devices::kModelWiredMouse, "image/devices/mouse.svg", "ms_device_name_text"},
    {devices::kModelMousePad, "image/devices/pad.svg", "hard_mp_device_name_text"},
    {4, "image/devices/headset.svg", "hd_device_name_text"},
    {devices::kModelHeadset, "image/devices/headset.svg", "hd_device_name_text"},
    {0, "image/devices/keyboard.svg", "unknow_device_name_text"},
}};

const TabLook& LookOf(int modelId) {
    for (const TabLook& look : kTabLooks)
        if (look.modelId == modelId) return look;
    return kTabLooks.back();
}

// The kind's icon at the left end of the selector; the selected state shows
// through the selector's own colours and underline.
std::string Icon(std::string_view file) { return "file='" + std::string(file) + "' dest='8,12,32,36'"; }

}  // namespace

// Both the icon and the tool tip come from the table row, so an unknown model gets the fallback
// row's look.
void CDeviceOptionUI::SetModel(int modelId, int variant) {
    m_modelId = modelId;
    m_variant = variant;
    const TabLook& look = LookOf(modelId);
    m_iconNormal = std::string(look.icon);
    m_nameTextId = std::string(look.nameTextId);
    ShowIcons();
}

void CDeviceOptionUI::ShowIcons() {
    toolkit::COptionUI* selector = Selector();
    // The icon is empty only before SetModel has run; until then nothing is set on the selector.
    if (!selector || m_iconNormal.empty()) return;
    selector->SetAttribute("foreimage", Icon(m_iconNormal));
    selector->SetToolTip(m_nameTextId);
}

void CDeviceOptionUI::BindDevicePage(const std::string& tabLayout, int index) {
    if (auto* selector = Selector()) selector->SetBindTab(tabLayout, index);
}

std::string CDeviceOptionUI::GetDevicePageName() const {
    // Selector is non-const, hence the cast; without a selector the name is empty and the index
    // -1.
    auto* selector = const_cast<CDeviceOptionUI*>(this)->Selector();
    return selector ? selector->GetBindTabName() : std::string();
}

int CDeviceOptionUI::GetDevicePageIndex() const {
    auto* selector = const_cast<CDeviceOptionUI*>(this)->Selector();
    return selector ? selector->GetBindTabIndex() : -1;
}

void CDeviceOptionUI::SetPowerBinding(const std::string& name, int index) {
    // An empty name leaves the binding unchanged, and a negative index keeps the index held
    // before.
    if (name.empty()) return;
    m_powerName = name;
    if (index >= 0) m_powerIndex = index;
}

void CDeviceOptionUI::SetGroup(const std::string& group) {
    if (auto* selector = Selector()) selector->SetGroup(group);
}

void CDeviceOptionUI::SetNameText(const std::string& textId) {
    auto* label = NameLabel();
    if (!label) return;
    label->SetText(textId);
    label->SetTextId(true);
}

void CDeviceOptionUI::SetVisible(bool visible) {
    // The flag records the visibility last asked for; start-up and the link watch compare against
    // it so that they report only changes.
    m_visibleFlag = visible;
    CHorizontalLayoutUI::SetVisible(visible);
}

bool CDeviceOptionUI::IsSelected() {
    auto* selector = Selector();
    return selector && selector->IsSelected();
}

void CDeviceOptionUI::SetSelected(bool selected) {
    if (auto* selector = Selector()) selector->Selected(selected);
}

bool CDeviceOptionUI::IsSynchro() {
    auto* check = SynchroCheck();
    return check && check->GetCheck();
}

void CDeviceOptionUI::SetSynchro(bool synchro) {
    if (auto* check = SynchroCheck()) check->SetCheck(synchro);
}

void CDeviceOptionUI::ShowSynchroOption(bool shown) {
    if (auto* check = SynchroCheck()) check->SetVisible(shown);
}

void CDeviceOptionUI::StartDeviceInit() {
    // HasStarted reads false until the next start-up finishes; the first attempt runs 500 ms
    // later.
    m_started = false;
    if (m_pManager) m_pManager->SetTimer(this, kTimerDeviceStart, 500);
}

void CDeviceOptionUI::StartLinkWatch(unsigned delayMs) {
    // Not armed without a manager, a device or an open channel, so closing the device ends the
    // watch chain at its next turn.
    if (m_pManager && m_device && Connection().IsOpen()) m_pManager->SetTimer(this, kTimerLinkWatch, delayMs);
}

void CDeviceOptionUI::DoEvent(toolkit::TEventUI& event) {
    if (event.Type == toolkit::EventType::Timer) {
        OnTimer(static_cast<unsigned>(event.wParam));
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

// Every timer is one-shot: killed first, restarted by its handler.
void CDeviceOptionUI::OnTimer(unsigned id) {
    if (!m_pManager) return;
    m_pManager->KillTimer(this, id);
    // The timer is killed even when no device is set, so no timer repeats without one.
    if (!m_device) return;
    switch (id) {
    case kTimerDeviceStart:
        OnDeviceStart();
        break;
    case kTimerStatusPoll:
        Connection().PollStatus();
        // Re-armed only while the device still has status polling.
        if (Connection().HasStatusPolling()) m_pManager->SetTimer(this, kTimerStatusPoll, kPollMs);
        break;
    case kTabTimerResynchronise:
        // The device's state is read again once its page's write has ended.
        if (m_device->IsWriting()) m_pManager->SetTimer(this, kTabTimerResynchronise, kResynchroniseDelayMs);
        else Connection().Resynchronise();
        break;
    case kTimerLinkWatch:
        OnLinkWatch();
        break;
    default:
        break;
    }
}

void CDeviceOptionUI::OnDeviceStart() {
    DeviceConnection device = Connection();
    const bool wireless = device.IsWireless();
    // A wired or closed device skips the link check and starts up at once.
    if (wireless && device.IsOpen()) {
        if (!device.LinkCheck()) {
            m_retries = (m_retries + 1) % kRetryWrap;
            // The main window's handler hides the tab.
            if (m_visibleFlag) SendLinkState(false);
            m_pManager->SetTimer(this, kTimerDeviceStart, kStartRetryMs);
            return;
        }
        // Sent on every successful start, whether or not the tab was hidden.
        SendLinkState(true);
    }
    device.StartUp();
    m_started = true;
    m_retries = 0;
    if (device.HasStatusPolling() && device.IsOpen()) m_pManager->SetTimer(this, kTimerStatusPoll, kFirstPollMs);
    // The first link check follows 2 s after start-up; later ones every 3 s.
    if (wireless) StartLinkWatch(kLinkWatchMs);
}

void CDeviceOptionUI::OnLinkWatch() {
    DeviceConnection device = Connection();
    // A device no longer wireless ends the chain: the watch is not re-armed.
    if (!device.IsWireless()) {
        if (device.IsOpen()) log::line("2.4gcesvdfherhue  12312423");
        return;
    }
    const bool reachable = device.LinkCheck();
    // Reachability is compared with the tab's visibility: only a change from shown to unreachable
    // or hidden to reachable sends a message.
    if (reachable && !m_visibleFlag) {
        SendLinkState(true);
        if (device.HasStatusPolling()) {
            log::line("2.4gcesvdfherhue  12312423 123342341");
            // On regaining the link, power is read at once instead of waiting for the next status
            // poll.
            device.PollStatus();
        }
    } else if (!reachable && m_visibleFlag) {
        log::line("2.4gcesvdfherhue");
        SendLinkState(false);
    }
    StartLinkWatch(kLinkWatchAgainMs);
}

void CDeviceOptionUI::SendLinkState(bool reachable) {
    const auto* parent = dynamic_cast<const toolkit::CContainerUI*>(GetParent());
    const int index = parent ? parent->GetItemIndex(this) : -1;
    // Without a parent container, a place in it or a main window, nothing is sent.
    if (index < 0 || m_mainWindow == toolkit::kNoWindow) return;
    toolkit::UiQueue().Send(m_mainWindow, {kMsgLinkState, static_cast<std::uintptr_t>(index), reachable ? 1 : 0});
}

// Each lookup returns null when no child of that name exists or it is of another type.
toolkit::COptionUI* CDeviceOptionUI::Selector() {
    return dynamic_cast<toolkit::COptionUI*>(FindSubControl("device_select"));
}

toolkit::CCheckBoxUI* CDeviceOptionUI::SynchroCheck() {
    return dynamic_cast<toolkit::CCheckBoxUI*>(FindSubControl("synchro_device_select"));
}

toolkit::CLabelUI* CDeviceOptionUI::NameLabel() {
    return dynamic_cast<toolkit::CLabelUI*>(FindSubControl("device_select_name"));
}

}  // namespace viremo::ui
