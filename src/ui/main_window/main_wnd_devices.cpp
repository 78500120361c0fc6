// The main window's device pages: creating them, the hot-plug handlers of
// messages 3090 and 3091, switching between cable and receiver, and the
// device tabs (selection, visibility, link changes).
#include <algorithm>
#include <array>

#include "devices/headset/headset_device.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "devices/pad/mouse_pad_device.h"
#include "platform/log.h"
#include "platform/stoppable_sleep.h"
#include "toolkit/container.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/tab_layout.h"
#include "toolkit/text_util.h"
#include "ui/main_window/device_option.h"
#include "ui/main_window/device_connection.h"
#include "ui/pages/device_page.h"
#include "ui/panels/device_profile.h"
#include "ui/pages/headset_page.h"
#include "ui/pages/keyboard_page.h"
#include "ui/panels/light_control.h"
#include "ui/pages/lit_device_page.h"
#include "ui/main_window/main_wnd.h"
#include "ui/pages/mouse_page.h"
#include "ui/pages/mp_device_power.h"
#include "ui/skin/product_names.h"
#include "ui/main_window/program_messages.h"
#include "ui/main_window/window_chrome.h"

namespace viremo::ui {

using devices::InterfaceRecord;

namespace {

constexpr std::string_view kPowerSkin = "XML\\CustomControlXML\\MpDevicePower.xml";
constexpr std::string_view kTabStrip = "device_select_layout";
constexpr std::string_view kPageSwitch = "device_switch";
constexpr std::string_view kPowerSwitch = "device_power_switch";
// After a switch to the receiver the link is checked up to 26 times, 50 ms apart, so at most about
// 1.3 s of waiting before the device is started whether or not a check succeeded.
constexpr int kOnlineAttempts = 26;
constexpr auto kOnlineRetry = std::chrono::milliseconds(50);
// The interval handed to the tab's link watch once a device has moved to its receiver path.
constexpr unsigned kReceiverLinkWatchMs = 2000;

// Skin files are named with the original's separators; the skin folder uses
// the system's.
std::string SkinFile(std::string_view name) {
    // The copy has every backslash turned into a slash, so
    // "XML\\CustomControlXML\\MpDevicePower.xml" becomes "XML/CustomControlXML/MpDevicePower.xml";
    // names that already use slashes pass through unchanged.
    std::string file(name);
    std::replace(file.begin(), file.end(), '\\', '/');
    return file;
}

// The device page of each kind, with its driver; the device skin builds
// what the page shows.
using PageCreator = std::unique_ptr<CDevicePage> (*)(hid::Backend&);

// Each maker builds a new driver on the shared backend and gives it to a new page of the matching
// class; kPageOfKind picks the maker by kind index, so its order must match the kind indices.
std::unique_ptr<CDevicePage> MakeKeyboardPage(hid::Backend& backend) {
    return std::make_unique<CKeyboardDevicePage>(std::make_shared<devices::CVendrakeKeyboardDevice>(backend));
}

std::unique_ptr<CDevicePage> MakeMousePage(hid::Backend& backend) {
    return std::make_unique<CMouseDevicePage>(std::make_shared<devices::CVendrakeMouseDevice>(backend));
}

std::unique_ptr<CDevicePage> MakeHeadsetPage(hid::Backend& backend) {
    return std::make_unique<CHeadsetDevicePage>(std::make_shared<devices::CVendrakeHS6533Device>(backend));
}

std::unique_ptr<CDevicePage> MakeMousePadPage(hid::Backend& backend) {
    return std::make_unique<CLitDevicePage>(std::make_shared<devices::CVendrakeMousePadDevice>(backend));
}

// By kind index: mouse, keyboard, mouse pad, headset.
constexpr std::array<PageCreator, devices::kKindCount> kPageOfKind = {
    &MakeMousePage, &MakeKeyboardPage, &MakeMousePadPage, &MakeHeadsetPage};

// The kind index of a model: the page kind follows the model id, which
// tells kinds apart where their kind codes do not.
int KindOfModel(int modelId) {
    // The model id goes through wiredModel before the switch, so a product's models on either path
    // reach the same case; any other model gives kNone, which callers take as "no device page".
    switch (devices::wiredModel(static_cast<uint16_t>(modelId))) {
    case devices::kModelWiredKeyboard: return devices::kKindKeyboard;
    case devices::kModelWiredMouse: return devices::kKindMouse;
    case devices::kModelMousePad: return devices::kKindMousePad;
    case devices::kModelHeadset: return devices::kKindHeadset;
    default: return devices::kNone;
    }
}

// Any kind other than keyboard or mouse gets the last line.
const char* ArrivalLogLine(int kind) {
    if (kind == devices::kKindKeyboard) return "添加一个键盘设备";
    if (kind == devices::kKindMouse) return "添加一个鼠标设备";
    return "添加一个鼠标垫设备";
}

const char* RemovalLogLine(int kind) {
    if (kind == devices::kKindKeyboard) return "删除一个键盘设备";
    if (kind == devices::kKindMouse) return "删除一个鼠标设备";
    return "删除一个鼠标垫设备";
}

}  // namespace

// The size is stored first, then pushed into every page made so far; pages made later get it from
// CreateDevicePage through GiveScreenSize.
void CMainWnd::TakeScreenSize() {
    m_screenSize = WindowChrome().PrimaryScreenSize();
    for (CDevicePage* page : m_pages) GiveScreenSize(*page);
}

void CMainWnd::GiveScreenSize(CDevicePage& page) const {
    // Pages whose driver is not a mouse are left alone; while no screen size is known the mouse is
    // given nullopt rather than an old value.
    auto* mouse = dynamic_cast<devices::CVendrakeMouseDevice*>(&page.Driver());
    if (!mouse) return;
    if (!m_screenSize) {
        mouse->SetScreenSize(std::nullopt);
        return;
    }
    // Each dimension is clamped to 0..65535 before narrowing to uint16_t, so a width of 70000
    // becomes 65535 and a negative value becomes 0 instead of wrapping.
    const auto pixels = [](int value) { return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)); };
    mouse->SetScreenSize(devices::mouse::ScreenSize{pixels(m_screenSize->cx), pixels(m_screenSize->cy)});
}

// Both lookups give null when the control is missing or has another type; the callers check before
// use.
toolkit::CContainerUI* CMainWnd::TabStrip() {
    return dynamic_cast<toolkit::CContainerUI*>(m_pm.FindControl(kTabStrip));
}

toolkit::CTabLayoutUI* CMainWnd::Switch(std::string_view name) {
    return dynamic_cast<toolkit::CTabLayoutUI*>(m_pm.FindControl(name));
}

int CMainWnd::TabCount() {
    auto* strip = TabStrip();
    return strip ? strip->GetCount() : 0;
}

// Null when the strip is missing or the item there is not a device tab.
CDeviceOptionUI* CMainWnd::Tab(int index) {
    auto* strip = TabStrip();
    return strip ? dynamic_cast<CDeviceOptionUI*>(strip->GetItemAt(index)) : nullptr;
}

// Only tabs whose visible flag is set are counted; the strip is looked up again on each step.
int CMainWnd::VisibleTabCount() {
    int visible = 0;
    for (int i = 0; i < TabCount(); ++i)
        if (Tab(i) && Tab(i)->IsVisibleFlag()) ++visible;
    return visible;
}

// The page of the first tab marked selected, in strip order; null when no tab is selected.
CDevicePage* CMainWnd::CurrentDevice() {
    for (int i = 0; i < TabCount(); ++i)
        if (CDeviceOptionUI* tab = Tab(i); tab && tab->IsSelected()) return tab->GetDevice();
    return nullptr;
}

// kNone when no tab holds this page.
int CMainWnd::TabIndexOf(CDevicePage* page) {
    for (int i = 0; i < TabCount(); ++i)
        if (Tab(i) && Tab(i)->GetDevice() == page) return i;
    return devices::kNone;
}

// Only visible tabs with a page are considered; the first match in strip order is shown and
// activated.
bool CMainWnd::SelectKind(int kindIndex) {
    for (int i = 0; i < TabCount(); ++i) {
        CDeviceOptionUI* tab = Tab(i);
        if (tab && tab->IsVisibleFlag() && tab->GetDevice() && tab->GetDevice()->Driver().GetKindIndex() == kindIndex) {
            SelectTab(i, true, true);
            return true;
        }
    }
    return false;
}

// ---- pages --------------------------------------------------------------------

void CMainWnd::CreateFirstPages() {
    // At start one page each for the mouse and keyboard kinds, from the command-interface row of
    // their kind rows with variant 0; their tabs stay hidden until a device attaches.
    for (int kind : {devices::kKindMouse, devices::kKindKeyboard}) {
        const auto& row = devices::kDeviceKindTable[static_cast<size_t>(kind)];
        const int command = devices::findHidInterfaceRow(row.vendorId, row.productId, row.modelId, devices::kRoleCommand);
        if (command != devices::kNone) CreateDevicePage(devices::hidInterfaceTable()[static_cast<size_t>(command)], 0);
    }
}

CDevicePage* CMainWnd::CreateDevicePage(const InterfaceRecord& row, int variant) {
    const InterfaceRecord wired = devices::wiredEquivalent(row);
    // The kind is looked up on the wired equivalent, so cable and receiver interfaces of one
    // product lead to one kind row and one page.
    const int kind = devices::findKindRow(wired.vendorId, wired.productId, devices::wiredModel(row.modelId), variant);
    // Both the lookup and the model's own kind must agree before the kind is used to index the
    // tables; otherwise no page is made.
    if (kind == devices::kNone || kind != KindOfModel(row.modelId)) return nullptr;
    const auto& kindRow = devices::kDeviceKindTable[static_cast<size_t>(kind)];
    const auto& pageRow = devices::kDevicePageTable[static_cast<size_t>(kind)];

    // All three skin pieces (power display, tab, page content) and the three containers are
    // checked before anything is added, so a failure leaves no partial page in the switches or the
    // strip.
    toolkit::CDialogBuilder builder;
    auto power = builder.Create(SkinFile(kPowerSkin), nullptr, &m_pm);
    auto tab = builder.Create(SkinFile(kindRow.tabSkin), nullptr, &m_pm);
    auto content = builder.Create(SkinFile(pageRow.deviceSkin), nullptr, &m_pm);
    auto* powerDisplay = dynamic_cast<CMpDevicePowerUI*>(power.get());
    auto* deviceTab = dynamic_cast<CDeviceOptionUI*>(tab.get());
    auto* powerSwitch = Switch(kPowerSwitch);
    auto* pageSwitch = Switch(kPageSwitch);
    auto* strip = TabStrip();
    if (!powerDisplay || !deviceTab || !content || !powerSwitch || !pageSwitch || !strip) {
        log::linef("device page %d: a skin file cannot be built", kind);
        return nullptr;
    }
    // The page and its driver are created only once every skin piece has been built.
    std::unique_ptr<CDevicePage> device = kPageOfKind[static_cast<size_t>(kind)](m_backend);
    CDevicePage* page = device.get();
    page->Add(std::move(content));

    // The power switch owns the display; m_powerDisplays keeps a plain pointer to it.
    powerSwitch->Add(std::move(power));
    powerDisplay->SetModel(devices::wiredModel(row.modelId), variant);
    m_powerDisplays.push_back(powerDisplay);

    // The driver is set up from the kind and page rows before Initialise runs, so the page starts
    // with its key count, light count, identity and kind already in place.
    devices::CVendrakeUSBDevice& driver = page->Driver();
    page->SetMainWindow(GetHWND());
    page->SetWindowServices(*this);
    page->SetDeviceSkin(SkinFile(pageRow.deviceSkin));
    driver.SetKeyCount(pageRow.keyCount);
    driver.SetLightCount(pageRow.lightCount);
    driver.SetBatteryPowered(pageRow.batteryPowered);
    driver.SetKindIndex(kind);
    driver.SetKindName(std::string(kindRow.kindName));
    driver.SetIdentity(wired);
    driver.SetKindCode(kindRow.kindCode);
    driver.SetLightingPresetName(std::string(pageRow.lightingPresetName));
    // Other programs never take the headsets' lights.
    driver.SetLightingControl(kind == devices::kKindHeadset || m_lightingControl);
    GiveScreenSize(*page);
    page->SetPowerDisplay(powerDisplay);
    // Ownership of the page moves into the page switch; the pointer kept in m_pages and
    // m_devicesByKind stays valid while the switch holds it.
    pageSwitch->Add(std::move(device));
    page->Initialise();
    if (auto* headset = dynamic_cast<devices::CVendrakeHS6533Device*>(&driver)) m_audioLink.Add(*headset);
    m_pages.push_back(page);
    m_devicesByKind[static_cast<size_t>(kind)].push_back(page);
    // The driver joins the synchronised lighting and the scheduler, and is told at once whether
    // the window's picture is on the screen.
    m_lightingSync.AddDevice(driver);
    driver.SetWindowShown(IsPictureShown());
    m_lightingScheduler.Add(driver);
    WatchDataFolderOf(driver);
    if (kind == devices::kKindKeyboard) m_audioLighting.SetKeyboard(*page);

    // The tab is added to the strip last, then bound to the item indices its page and power
    // display have in their switches, which are only known after those Add calls.
    strip->Add(std::move(tab));
    deviceTab->SetGroup(std::string(kindRow.tabGroup));
    deviceTab->BindDevicePage(std::string(kPageSwitch), pageSwitch->GetItemIndex(page));
    deviceTab->SetPowerBinding(std::string(kindRow.powerLayout), powerSwitch->GetItemIndex(powerDisplay));
    deviceTab->SetModel(devices::wiredModel(row.modelId), variant);
    deviceTab->SetNameText(std::string(kindNameTextId(kind)));
    deviceTab->SetDevice(page);
    deviceTab->SetMainWindow(GetHWND());
    page->SetTab(deviceTab);
    // New tabs start hidden and without the synchro option; Attach, SwitchPath or OnLinkState show
    // them later.
    deviceTab->ShowSynchroOption(false);
    deviceTab->SetVisible(false);
    return page;
}

// Linear search comparing with sameIdentity against the identity set on each driver in
// CreateDevicePage and again in Attach.
CDevicePage* CMainWnd::FindPage(const InterfaceRecord& identity) {
    for (CDevicePage* page : m_pages)
        if (devices::sameIdentity(page->Driver().GetIdentity(), identity)) return page;
    return nullptr;
}

// The record a device page is known by: the command interface of the wired
// product, for any interface of the product on either path.
InterfaceRecord CMainWnd::LookupRecord(const InterfaceRecord& entry) const {
    // A secondary interface is mapped to the command row of the same product when one exists,
    // otherwise the entry is kept; either way the result is then reduced to its wired equivalent.
    InterfaceRecord record = entry;
    if (entry.role == devices::kRoleSecondary) {
        const int command =
            devices::findHidInterfaceRow(entry.vendorId, entry.productId, entry.modelId, devices::kRoleCommand);
        if (command != devices::kNone) record = devices::hidInterfaceTable()[static_cast<size_t>(command)];
    }
    return devices::wiredEquivalent(record);
}

// The other path of the same product is connected too.
bool CMainWnd::PartnerConnected(int entry, const InterfaceRecord& record) const {
    // The partner counts only when hasPartner is exactly 1, its entry exists and points back to
    // this entry, it is connected and it has a path.
    if (record.hasPartner != 1) return false;
    const auto partner = m_discovery.Entry(record.partner);
    return partner && partner->partner == entry && partner->connected == 1 && !partner->path.empty();
}

// ---- hot-plug -----------------------------------------------------------------

void CMainWnd::InterfaceFound(int entry, std::stop_token stop) {
    // Runs on the discovery thread: only the entry index is handed to the window with the stop
    // token, and the work happens in OnInterfaceFound on the window's side.
    toolkit::UiQueue().Send(GetHWND(), {devices::kMsgInterfaceFound, static_cast<std::uintptr_t>(entry), 0}, stop);
}

void CMainWnd::InterfaceLost(int entry, std::stop_token stop) {
    toolkit::UiQueue().Send(GetHWND(), {devices::kMsgInterfaceLost, static_cast<std::uintptr_t>(entry), 0}, stop);
}

void CMainWnd::OnInterfaceFound(int entry) {
    // The entry may have gone by the time the message is handled; unknown kinds are ignored.
    const auto record = m_discovery.Entry(entry);
    if (!record) return;
    const int kind = KindOfModel(record->modelId);
    if (kind == devices::kNone) return;
    log::line(ArrivalLogLine(kind));
    // The first arrival of a product makes its page from the product's command row; later arrivals
    // reuse that page.
    if (!FindPage(LookupRecord(*record))) {
        const int command =
            devices::findHidInterfaceRow(record->vendorId, record->productId, record->modelId, devices::kRoleCommand);
        if (command != devices::kNone) CreateDevicePage(devices::hidInterfaceTable()[static_cast<size_t>(command)], 0);
    }
    Attach(entry);
    // Before the first pass the window stays hidden; after it, an arrival brings the window up.
    if (m_firstPassDone) RestoreAndRaise();
}

void CMainWnd::Attach(int entry) {
    const auto record = m_discovery.Entry(entry);
    if (!record) return;
    CDevicePage* found = FindPage(LookupRecord(*record));
    if (!found) return;
    DeviceConnection page(*found);
    // A secondary interface only starts notifications on the page that already exists.
    if (record->role == devices::kRoleSecondary) {
        page.StartNotifications(*record);
        return;
    }
    // With the other path already connected no second open is made: a cable arriving moves the
    // device off the receiver, a receiver arriving changes nothing.
    if (PartnerConnected(entry, *record)) {
        // Both paths present: the cable wins.
        if (!devices::isReceiverModel(record->modelId)) SwitchPath(entry, false);
        return;
    }
    // Stops when the device is already open or the open fails; on success the driver's identity is
    // set to the record the page is known by.
    if (page.IsOpen() || !page.Open(*record)) return;
    found->Driver().SetIdentity(LookupRecord(*record));
    const int tab = TabIndexOf(found);
    if (tab == devices::kNone) return;
    // A receiver's tab shows once the device answers through it.
    if (!devices::isReceiverModel(record->modelId)) SelectTab(tab, true, VisibleTabCount() == 0);
    Tab(tab)->StartDeviceInit();
}

// Moves a keyboard or mouse whose cable and receiver are both connected:
// `entry` is the path that just changed.
void CMainWnd::SwitchPath(int entry, bool toReceiver) {
    const auto record = m_discovery.Entry(entry);
    if (!record) return;
    CDevicePage* found = FindPage(LookupRecord(*record));
    if (!found) return;
    DeviceConnection page(*found);
    const auto partner = m_discovery.Entry(record->partner);
    // Moving to the receiver uses the partner's path, moving to the cable this entry's own; an
    // empty path or a refused switch ends here.
    const std::string path = toReceiver ? (partner ? partner->path : std::string()) : record->path;
    if (path.empty() || !page.SwitchPath(path, toReceiver)) return;
    const int tab = TabIndexOf(found);
    if (toReceiver) {
        if (page.HasStatusPolling()) {
            int attempt = 0;
            // Each failed link check logs and sleeps kOnlineRetry; StartUp follows even when every
            // attempt failed.
            for (; attempt < kOnlineAttempts && !page.LinkCheck(); ++attempt) {
                log::line("获取2.4G模式失败");
                sleepFor({}, kOnlineRetry);
            }
            log::line("获取2");
            page.StartUp();
        }
        // The tab's visibility after a move to the receiver is left to its link watch.
        if (tab != devices::kNone) Tab(tab)->StartLinkWatch(kReceiverLinkWatchMs);
        return;
    }
    // Back on the cable the tab restarts device init and is treated as reachable, which shows it
    // if hidden.
    if (tab != devices::kNone) {
        Tab(tab)->StartDeviceInit();
        OnLinkState(tab, true);
    }
    if (page.HasStatusPolling()) page.StartUp();
}

void CMainWnd::OnInterfaceLost(int entry) {
    const auto record = m_discovery.Entry(entry);
    if (!record) return;
    const int kind = KindOfModel(record->modelId);
    if (kind == devices::kNone) return;
    log::line(RemovalLogLine(kind));
    CDevicePage* found = FindPage(LookupRecord(*record));
    if (!found) return;
    DeviceConnection page(*found);
    // A secondary interface leaving only stops its notifications; the device stays open.
    if (record->role == devices::kRoleSecondary) {
        page.StopNotifications(*record);
        return;
    }
    // With the partner still present: a lost cable moves the device to the receiver, a lost
    // receiver changes nothing because the cable remains.
    if (PartnerConnected(entry, *record)) {
        if (!devices::isReceiverModel(record->modelId)) SwitchPath(entry, true);
        return;
    }
    if (kind == devices::kKindKeyboard) log::line("键盘设备丢失");
    // The device is closed first, then its tab is hidden and, if it was shown, replaced.
    page.Close();
    const int tab = TabIndexOf(found);
    if (tab != devices::kNone) LoseTab(tab);
}

// ---- tabs -----------------------------------------------------------------------

void CMainWnd::OnLinkState(int tabIndex, bool reachable) {
    CDeviceOptionUI* tab = Tab(tabIndex);
    if (!tab) return;  // an index outside the strip
    // An unreachable link is handled as a removal; a reachable one shows a hidden tab, activating
    // it only when no other tab is visible.
    if (!reachable) {
        LoseTab(tabIndex);
        return;
    }
    if (!tab->IsVisibleFlag()) SelectTab(tabIndex, true, VisibleTabCount() == 0);
}

void CMainWnd::LoseTab(int tabIndex) {
    CDeviceOptionUI* tab = Tab(tabIndex);
    if (!tab) return;
    int other = devices::kNone;
    // Only a visible selected tab needs the clean-up and a successor; the successor is the first
    // other visible tab in strip order, found before this one is hidden.
    if (tab->IsVisibleFlag() && tab->IsSelected()) {
        CloseChildWindows();
        // Key capture or a recording for the device that went: removed, and
        // a recording ends (its panel saves the macro and the selector is
        // unlocked). A key edit that waited is not written to a device that
        // went: the selector and key panel are back to their unchanged state.
        m_inputHook.CancelInputHook();
        if (!m_keyEditUnchanged) LockStep(true, true);
        for (int i = 0; i < TabCount() && other == devices::kNone; ++i)
            if (i != tabIndex && Tab(i) && Tab(i)->IsVisibleFlag()) other = i;
    }
    // Hidden first, then the successor is selected; with none, ShowNoDeviceLink inside SelectTab
    // selects item 0 of both switches.
    SelectTab(tabIndex, false, false);
    if (other != devices::kNone) SelectTab(other, true, true);
}

void CMainWnd::SelectTab(int tabIndex, bool visible, bool activate) {
    CDeviceOptionUI* tab = Tab(tabIndex);
    if (!tab) return;
    tab->SetVisible(visible);
    if (activate) {
        auto* pages = Switch(tab->GetDevicePageName());
        // A tab whose page switch is missing or whose page index is negative returns here, before
        // the notice, multi-device and synchro updates.
        if (!pages || tab->GetDevicePageIndex() < 0) return;
        pages->SelectItem(tab->GetDevicePageIndex(), false);
        tab->SetSelected(true);
    }
    ShowNoDeviceLink();
    // With more than one device shown the lighting panels offer to light
    // them all alike; with one left, no device stays synchronised (the
    // common effect would keep driving it, its own lighting stopped).
    const bool multiDevice = VisibleTabCount() > 1;
    for (CDevicePage* page : m_pages) {
        if (!page) continue;
        page->SetMultiDevice(multiDevice);
        if (multiDevice) continue;
        page->Driver().Channel().SetSyncFlag(0);
        if (CLightControlUI* panel = page->GetLightControl()) panel->ShowSynchronised(false);
    }
    // Fewer than two visible tabs marked synchro clears the mark on every tab, hidden ones
    // included, since one device alone has nothing to be synchronised with.
    int synchro = 0;
    for (int i = 0; i < TabCount(); ++i)
        if (Tab(i) && Tab(i)->IsVisibleFlag() && Tab(i)->IsSynchro()) ++synchro;
    if (synchro < 2)
        for (int i = 0; i < TabCount(); ++i)
            if (Tab(i)) Tab(i)->SetSynchro(false);
}

void CMainWnd::ShowNoDeviceLink() {
    const bool none = VisibleTabCount() == 0;
    if (auto* notice = m_pm.FindControl("No_device_Link")) notice->SetVisible(none);
    if (!none) return;
    // With no device visible, both switches fall back to their first item.
    if (auto* power = Switch(kPowerSwitch)) power->SelectItem(0, false);
    if (auto* pages = Switch(kPageSwitch)) pages->SelectItem(0, false);
}

// Works on the first selected tab: its power switch is shown at the bound index, or hidden when
// the index is negative, and the page's profile panel re-selects its function tab.
void CMainWnd::OnDeviceSelected(toolkit::TNotifyUI&, int) {
    for (int i = 0; i < TabCount(); ++i) {
        CDeviceOptionUI* tab = Tab(i);
        if (!tab || !tab->IsSelected()) continue;
        auto* power = Switch(tab->GetPowerBindingName());
        if (power && tab->GetPowerBindingIndex() >= 0) {
            power->SetVisible(true);
            power->SelectItem(tab->GetPowerBindingIndex(), false);
        } else if (power) {
            power->SetVisible(false);
        }
        // The tab strips of the pages share one option group: the page shown
        // selects its own function tab again.
        CDevicePage* device = tab->GetDevice();
        if (CDeviceProfileUI* profiles = device ? device->GetProfilePanel() : nullptr)
            profiles->ShowFunctionTab(device->GetFunctionPage());
        return;
    }
}

// Selects the last visible tab before the selected one; nothing happens when the selected tab is
// the first visible one or no tab is selected.
void CMainWnd::OnSelectPrevious(toolkit::TNotifyUI&, int) {
    int previous = devices::kNone;
    for (int i = 0; i < TabCount(); ++i) {
        CDeviceOptionUI* tab = Tab(i);
        if (!tab) continue;
        if (tab->IsSelected()) {
            if (previous != devices::kNone) SelectTab(previous, true, true);
            return;
        }
        if (tab->IsVisibleFlag()) previous = i;
    }
}

// Selects the first visible tab after the selected one; at the end of the strip nothing happens,
// with no wrap to the start.
void CMainWnd::OnSelectNext(toolkit::TNotifyUI&, int) {
    bool afterSelected = false;
    for (int i = 0; i < TabCount(); ++i) {
        CDeviceOptionUI* tab = Tab(i);
        if (!tab) continue;
        if (afterSelected && tab->IsVisibleFlag()) {
            SelectTab(i, true, true);
            return;
        }
        afterSelected = afterSelected || tab->IsSelected();
    }
}

}  // namespace viremo::ui
