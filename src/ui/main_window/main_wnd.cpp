#include "ui/main_window/main_wnd.h"

#include <algorithm>
#include <array>
#include <optional>

#include "devices/lighting/lighting_write_log.h"
#include "companion/audio_styles.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/message_bus.h"
#include "macros/macro_recording.h"
#include "ui/windows/color_select_wnd.h"
#include "toolkit/button.h"
#include "toolkit/image_description.h"
#include "toolkit/language.h"
#include "toolkit/menu.h"
#include "toolkit/option.h"
#include "toolkit/slider.h"
#include "toolkit/tab_layout.h"
#include "toolkit/text_util.h"
#include "ui/windows/about_wnd.h"
#include "ui/controls/circle_progress.h"
#include "ui/panels/control_family.h"
#include "ui/skin/skin_window.h"
#include "ui/main_window/device_option.h"
#include "ui/main_window/device_connection.h"
#include "ui/pages/device_page.h"
#include "ui/panels/device_profile.h"
#include "ui/links/device_table_block.h"
#include "ui/skin/skin_defaults.h"
#include "ui/windows/skin_frame.h"
#include "ui/windows/suggested_file_name.h"
#include "ui/main_window/input_hook_message.h"
#include "ui/panels/lighting_actions.h"
#include "ui/main_window/lighting_control_button.h"
#include "ui/panels/dpi_commands.h"
#include "ui/panels/macro_commands.h"
#include "ui/windows/message_text.h"
#include "ui/windows/music_wnd.h"
#include "ui/main_window/program_messages.h"
#include "ui/panels/recoil_commands.h"
#include "ui/windows/set_wnd.h"
#include "ui/main_window/window_chrome.h"

namespace viremo::ui {

namespace {

constexpr unsigned kTimerFitToMonitor = 1011;
constexpr std::string_view kProgress = "setting_progress";
constexpr std::string_view kProgressRing = "setting_progress_ring";
constexpr unsigned kTimerTrayMenu = 1032;
constexpr std::string_view kSkinImageRefused = "message_skin_image_refused_text";
// Asked before key edits not yet written to the device are left behind.
constexpr std::string_view kKeyEditsPendingText = "message_key_edits_text";
constexpr std::string_view kFolderBusyText = "message_folder_busy_text";

// The sliders of the companion's colour, their labels and commands.
struct StyleSlider {
    std::string_view slider;
    std::string_view label;
    std::string_view caption;  // the label reads caption + value
    companion::Command command;
};
constexpr std::array<StyleSlider, 3> kStyleSliders{{
    {"R_light_slider", "R_light_label", "R ", companion::Command::Red},
    {"G_light_slider", "G_light_label", "G ", companion::Command::Green},
    {"B_light_slider", "B_light_label", "B ", companion::Command::Blue},
}};
constexpr int kMonitorLargeWidth = 1500;
constexpr int kMonitorLargeHeight = 960;

// A command of a part of the page shown (`part` picks it; null when the
// page has no such panel), which gets the notification and the family number.
template <auto part, auto command>
void onPage(CDevicePage& page, toolkit::TNotifyUI& msg, int number) {
    if (auto* handler = (page.*part)()) (handler->*command)(msg, number);
}

}  // namespace

// One row of the notification routing: the event type, the control name (a
// family prefix ending in "_" when `family` is set; empty for any sender) and
// the handler, the window's own or that of the page shown, which gets the
// family number (0 for single names).
struct CMainWnd::Route {
    std::string_view event;
    std::string_view name;
    bool family;
    void (CMainWnd::*handler)(toolkit::TNotifyUI&, int);
    void (*pageHandler)(CDevicePage&, toolkit::TNotifyUI&, int) = nullptr;
};

const std::vector<CMainWnd::Route>& CMainWnd::Routes() {
    static const std::vector<Route> routes = {
        {"windowinit", "", false, &CMainWnd::OnWindowInit},
        {"windowsize", "root", false, &CMainWnd::OnWindowSize},
        {"click", "closebtn", false, &CMainWnd::OnClose},
        {"click", "minbtn", false, &CMainWnd::OnMinimize},
        {"click", "restorebtn", false, &CMainWnd::OnRestore},
        {"click", "nodevice_ok_btn", false, &CMainWnd::OnNoDeviceOk},
        {"click", "setbtn", false, &CMainWnd::OnSettingsButton},
        {"click", "device_select_prev", false, &CMainWnd::OnSelectPrevious},
        {"click", "device_select_next", false, &CMainWnd::OnSelectNext},
        {"selectchanged", "device_select", false, &CMainWnd::OnDeviceSelected},
        {"click", "skinbtn", false, &CMainWnd::OnSkinButton},
        {"selectchanged", "deng_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "key_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "macro_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "system_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "cursor_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "6533_voice_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "magic_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"selectchanged", "Virtual7.1_Op_tab", false, &CMainWnd::OnFunctionTab},
        {"itemselect", "device_profile_combo", false, &CMainWnd::OnProfileChosen},
        {"click", "device_add_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnAdd>},
        {"click", "device_sub_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnDelete>},
        {"click", "device_copy_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnCopy>},
        {"click", "device_profile_edit_save_btn", false, nullptr,
         onPage<&CDevicePage::Profiles, &ProfileCommands::OnRename>},
        {"click", "device_reset_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnReset>},
        {"click", "device_import_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnImport>},
        {"click", "device_export_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnExport>},
        {"click", "profile_fun_spread_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnMenu>},
        {"click", "default_btn", false, nullptr, onPage<&CDevicePage::Profiles, &ProfileCommands::OnRestoreDefaults>},
        {"click", "hs_EQ_btn_save", false, &CMainWnd::OnCustomEqualiserSave},
        {"click", "key_butt_prosave", false, &CMainWnd::OnWriteToDevice},
        {"click", "key_", true, &CMainWnd::OnKeyChosen},
        {"itemselect", "device_setkeyinfo_list", false, &CMainWnd::OnKeyInformationRow},
        {"click_select_end", "", false, &CMainWnd::OnPictureSelection},
        {"click", "macro_btn_starredio", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnRecord>},
        {"click", "macro_btn_stopredio", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnStop>},
        {"menu", "macro_action", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnEventMenu>},
        {"click", "macro_btn_import", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnImport>},
        {"click", "macro_btn_name_sub", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnDelete>},
        {"click", "macro_btn_name_edit", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnRename>},
        {"click", "macro_btn_export", false, nullptr, onPage<&CDevicePage::Macros, &MacroCommands::OnExport>},
        {"click", "shootdate_import_btn", false, nullptr, onPage<&CDevicePage::Recoil, &RecoilCommands::OnImport>},
        {"click", "shootdate_export_btn", false, nullptr, onPage<&CDevicePage::Recoil, &RecoilCommands::OnExport>},
        {"click", "shootdate_reset_btn", false, nullptr, onPage<&CDevicePage::Recoil, &RecoilCommands::OnReset>},
        {"click", "shootdate_save_btn", false, nullptr, onPage<&CDevicePage::Recoil, &RecoilCommands::OnDownload>},
        {"killfocus", "quelm_DPI_edit_", true, nullptr, onPage<&CDevicePage::Dpi, &DpiCommands::OnEditTaken>},
        {"movevaluechanged", "quelm_DPI_slider_", true, nullptr,
         onPage<&CDevicePage::Dpi, &DpiCommands::OnSliderMoved>},
        {"click", "DPI_color_option_", true, nullptr, onPage<&CDevicePage::Dpi, &DpiCommands::OnStageColour>},
        {"click", "control_light_status", false, &CMainWnd::OnLightingControlClick},
        {"click", "deng_same_mode", false, &CMainWnd::OnSameModeClick},
        {"click", "music_setting_btn", false, &CMainWnd::OnAudioStylesClick},
        {"valuechanged", "R_light_slider", false, &CMainWnd::OnStyleColourSlider},
        {"valuechanged", "G_light_slider", false, &CMainWnd::OnStyleColourSlider},
        {"valuechanged", "B_light_slider", false, &CMainWnd::OnStyleColourSlider},
    };
    return routes;
}

CMainWnd::CMainWnd(hid::Backend& backend, platform::MessageBus* bus)
    : m_backend(backend), m_bus(bus), m_discovery(backend, *this) {
    ConnectGameLighting();
}

// The pages and panels go before the window's members they refer to (the
// input hook a recording holds, the device lists).
CMainWnd::~CMainWnd() {
    Shutdown();
    m_pm.DestroyTree();
}

bool CMainWnd::Build() {
    if (!BuildSkinWindow(*this, kSkin, nullptr, std::string(kIdentity), *this)) return false;
    // This thread draws the window: it never waits long on a data folder
    // that another program (a stopped viremoctl) holds.
    FolderLock::LimitWaitOnThisThread(kFolderWait);
    log::line("InitWindow");
    ConnectBus();
    // The first layout starts the window (the window-init procedure), which
    // then waits hidden for the first discovery pass.
    FitToMonitor();
    m_pm.OnSize({m_pm.ScaleValue(m_pm.GetInitSize().cx), m_pm.ScaleValue(m_pm.GetInitSize().cy)});
    m_pm.Layout();
    return true;
}

void CMainWnd::SetLanguageSwitch(std::function<bool(int)> languageSwitch) {
    m_languageSwitch = std::move(languageSwitch);
}

void CMainWnd::ConnectBus() {
    if (!m_bus) return;
    const toolkit::WindowHandle self = GetHWND();
    // Other programs' messages become this window's registered messages.
    // The backlog's place is given back when the message has been handled.
    m_bus->OnMessage([self, backlog = m_busBacklog](const platform::RegisteredMessage& message) {
        if (!IsAcceptedFromOtherPrograms(message.name) || !backlog->Admit()) return;
        const toolkit::Message msg{toolkit::CMessageQueue::RegisterWindowMessage(message.name),
                                   static_cast<std::uintptr_t>(message.wParam),
                                   static_cast<std::intptr_t>(message.lParam)};
        const bool queued = toolkit::UiQueue().PostTask([self, backlog, msg] {
            backlog->Handled();
            toolkit::UiQueue().Send(self, msg);
        });
        if (!queued) backlog->Handled();
    });
    m_bus->OnDeviceTableQuery([] { return BuildDeviceTableBlock(); });
}

// ---- notifications --------------------------------------------------------

void CMainWnd::Notify(toolkit::TNotifyUI& msg) {
    const std::string name = msg.pSender ? msg.pSender->GetName() : std::string();
    if (msg.sType != "timer") log::linef("%s %s", msg.sType.c_str(), name.c_str());
    const auto family = splitFamily(name);
    for (const Route& route : Routes()) {
        if (route.event != msg.sType) continue;
        const bool matches = route.name.empty() ||
                             (route.family ? family && family->prefix == route.name
                                           : toolkit::EqualsNoCase(name, route.name));
        if (!matches) continue;
        const int number = route.family ? family->number : 0;
        if (route.handler) (this->*route.handler)(msg, number);
        else if (CDevicePage* device = CurrentDevice()) route.pageHandler(*device, msg, number);
        return;
    }
    // Everything else belongs to the device shown and its panels.
    if (CDevicePage* device = CurrentDevice()) device->Notify(msg);
    m_audioLighting.FollowLightingMode();
}

void CMainWnd::OnWindowInit(toolkit::TNotifyUI&, int) { WindowInit(); }

void CMainWnd::OnWindowSize(toolkit::TNotifyUI&, int) {
    if (!m_displayChanged) return;
    m_displayChanged = false;
    FitToMonitor();
}

void CMainWnd::OnClose(toolkit::TNotifyUI&, int) { CloseToTray(); }
void CMainWnd::OnMinimize(toolkit::TNotifyUI&, int) { WindowChrome().Minimize(*this); }
void CMainWnd::OnRestore(toolkit::TNotifyUI&, int) { WindowChrome().Restore(*this); }
void CMainWnd::OnNoDeviceOk(toolkit::TNotifyUI&, int) { ShowWindow(false, false); }

// One skin frame at a time: a second click while it is open does nothing.
void CMainWnd::OnSkinButton(toolkit::TNotifyUI& msg, int) {
    if (m_skinFrame) return;
    auto choosePicture = [this] {
        if (!m_fileChooser) return std::string();
        const toolkit::CLanguage& language = toolkit::Language();
        return m_fileChooser({false,
                              {{language.Translate("file_filter_png_text"), "*.png"},
                               {language.Translate("file_filter_all_text"), "*.*"}},
                              {}});
    };
    m_skinFrame = CSkinFrame::Open(*this, msg.pSender, choosePicture, folders::applicationData(),
                                   [this] { m_skinFrame = nullptr; });
}

int CMainWnd::OnPublish(const SkinChangedParam& param) {
    toolkit::CControlUI* root = m_pm.FindControl("root");
    if (!root) return 0;
    if (param.colourMode) {
        root->SetBkColor(param.colour);
        root->SetBkImage({});
        return 1;
    }
    // The image is taken as a file name only: a path that the image syntax
    // would read as something else (quotes, key='value') is refused, and
    // the user is told.
    if (toolkit::ParseImageDescription(param.image).file != param.image) {
        log::linef("skin: %s cannot be used as a background", param.image.c_str());
        ShowMessage(kSkinImageRefused, MessageButtons::Ok);
        return 0;
    }
    root->SetBkColor(0);
    root->SetBkImage(param.image);
    return 1;
}

// The function tabs of a device page, pages 1 to 8 in this order.
void CMainWnd::OnFunctionTab(toolkit::TNotifyUI& msg, int) {
    const auto* tab = dynamic_cast<const toolkit::COptionUI*>(msg.pSender);
    CDevicePage* device = CurrentDevice();
    const int number = tab ? CDeviceProfileUI::FunctionTabNumber(tab->GetName()) : 0;
    if (!tab || !tab->IsSelected() || !device || number == 0) return;
    device->SelectFunctionPage(number);
    if (CDeviceProfileUI* profiles = device->GetProfilePanel()) profiles->ShowFunctionTab(number);
}

// ---- start-up ---------------------------------------------------------------

void CMainWnd::WindowInit() {
    if (m_initDone) return;
    m_initDone = true;
    SkinChangeObserver().AttachReceiver(this);
    if (m_bus) m_bus->Broadcast({std::string(kLightingAnnouncementName), 1, 1});
    if (m_languageSwitch) m_languageSwitch(kStoredLanguage);
    TakeScreenSize();
    CreateFirstPages();
    ShowNoDeviceLink();
    ShowWindow(false, false);
    m_discovery.Start();
    m_threads.Assign(ThreadSlots::kDiscovery, [this] { m_discovery.RequestStop(); }, [this] { m_discovery.Stop(); });
    m_lightingScheduler.Add(m_lightingSync);
    m_lightingScheduler.Start();
    m_threads.Assign(ThreadSlots::kLighting, [this] { m_lightingScheduler.RequestStop(); },
                     [this] { m_lightingScheduler.Stop(); });
    m_audioLink.Watch(GetHWND());
    m_threads.Assign(ThreadSlots::kAudioDevices, [this] { m_audioLink.RequestStop(); }, [this] { m_audioLink.Stop(); });
    SetTimer(kTimerFitToMonitor, 100);
    // The user's audio-light styles, started from the factory's when the
    // user has none; the companion is given them once it is found.
    AudioStyleFile().Load();
    if (!m_everyDataFolderWatched) SetTimer(kTimerDataWatch, kDataWatchMs);
}

void CMainWnd::FirstPassDone() { PostMessage({Registered().identity, 0, 0}); }

void CMainWnd::keyboardHookMessage(int mode, int wParam, const KeyboardHookRecord& record) {
    if (m_suspended || mode != capture_mode::kSingleKey) return;
    if (CDevicePage* device = CurrentDevice()) device->OnCapturedKey(wParam, record);
}

void CMainWnd::RestoreAndRaise() {
    ShowNoDeviceLink();
    SetStatusPollingPaused(false);
    WindowChrome().Restore(*this);
    WindowChrome().Raise(*this);
}

void CMainWnd::FitToMonitor() {
    const bool visible = IsPictureShown();
    const toolkit::Rect monitor = WindowChrome().MonitorRect(*this);
    const bool large = monitor.Width() > kMonitorLargeWidth && monitor.Height() > kMonitorLargeHeight;
    m_dpi = m_fixedDpi ? m_fixedDpi : (large ? kDpiLarge : kDpiNormal);
    m_pm.SetDPIScale(m_dpi / 96.0);
    const toolkit::Size size = m_pm.GetInitSize();
    const int width = m_pm.ScaleValue(size.cx);
    const int height = m_pm.ScaleValue(size.cy);
    const int left = monitor.left + std::max(0, (monitor.Width() - width) / 2);
    const int top = monitor.top + std::max(0, (monitor.Height() - height) / 2);
    SetBounds({left, top, left + width, top + height});
    if (!visible) ShowWindow(false, false);
    m_pm.Invalidate();
}

bool CMainWnd::IsPictureShown() { return IsShown() && !WindowChrome().IsMinimized(*this); }

void CMainWnd::TellPagesWhetherShown() {
    const bool shown = IsPictureShown();
    for (CDevicePage* page : m_pages) page->Driver().SetWindowShown(shown);
}

// ---- messages ---------------------------------------------------------------

std::intptr_t CMainWnd::HandleMessage(toolkit::Message& msg) {
    const RegisteredMessages& registered = Registered();
    switch (msg.id) {
    case toolkit::kMsgActivate:
    case toolkit::kMsgShowWindow:
    case toolkit::kMsgSize:
        TellPagesWhetherShown();
        break;
    case toolkit::kMsgTimer:
        OnTimer(static_cast<unsigned>(msg.wParam));
        return 0;
    case toolkit::kMsgClose:
        CloseToTray();
        return 0;
    case devices::kMsgInterfaceFound:
        // Discovery is paused while suspended, so these are never swallowed.
        OnInterfaceFound(static_cast<int>(msg.wParam));
        return 0;
    case devices::kMsgInterfaceLost:
        OnInterfaceLost(static_cast<int>(msg.wParam));
        return 0;
    case kMsgPowerBroadcast:
        OnPowerBroadcast(msg.wParam);
        return 0;
    case kMsgAudioDeviceChange:
        m_audioLink.OnAudioDeviceChange();
        return 0;
    case kMsgEndSession:
        Exit(false);
        return 0;
    case kMsgDataChanged:
        m_dataChangePosted = false;
        if (!m_shutDown) WatchDataFolders();
        return 0;
    default:
        break;
    }
    if (msg.id == registered.identity) {
        log::linef("软件标示 %u，%xd%xd", msg.id, static_cast<unsigned>(msg.wParam), static_cast<unsigned>(msg.lParam));
        // The first pass's message carries lParam 0; a start in the tray
        // stays there until something asks for the window.
        const bool stayInTray = m_startHidden && !m_firstPassDone && msg.lParam == 0;
        m_firstPassDone = true;
        if (stayInTray) HideToTray();
        else RestoreAndRaise();
        return 0;
    }
    if (m_suspended) return 0;
    if (msg.id >= toolkit::kMsgRegisteredFirst) {
        OnRegisteredMessage(msg);
        return 0;
    }
    switch (msg.id) {
    case kMsgLinkState:
        OnLinkState(static_cast<int>(msg.wParam), msg.lParam != 0);
        return 0;
    case kMsgLanguageChanged:
        OnLanguageChanged(static_cast<int>(msg.wParam));
        return 0;
    case kMsgOpenSettings:
        ShowSettings(false);
        return 0;
    case kMsgSettingsUpToDate:
        // The settings button carries no update mark to clear in this skin.
        return 0;
    case kMsgShowProgress:
        if (auto* progress = m_pm.FindControl(kProgress)) progress->SetVisible(true);
        return 0;
    case kMsgTrayIcon:
        OnTrayIcon(msg.lParam);
        return 0;
    case kMsgInputHook:
        OnInputHookMessage(m_inputHook, *this, msg.wParam);
        return 0;
    case kMsgDisplayChange:
        log::line("显示器分辨率发生变化");
        m_displayChanged = true;
        FitToMonitor();
        TakeScreenSize();
        return 0;
    default:
        break;
    }
    return CWindowWnd::HandleMessage(msg);
}

void CMainWnd::OnRegisteredMessage(const toolkit::Message& msg) {
    const RegisteredMessages& registered = Registered();
    // Another program asks to drive the lights (0) or gives them back (1);
    // anything else is no request.
    if (msg.id == registered.lightingRequest) {
        if (msg.wParam != 1 || (msg.lParam != 0 && msg.lParam != 1)) return;
        m_lightingControl = msg.lParam == 1;
        ShowLightingControl();
        ApplyLightingControl(m_lightingControl);
        return;
    }
    const bool game = msg.id == registered.gameStart || msg.id == registered.gameEnd || msg.id == registered.gameKill ||
                      msg.id == registered.gameDeath;
    if (game) {
        CDevicePage* device = CurrentDevice();
        m_gameLighting.OnGameEvent(device ? &device->Driver() : nullptr, static_cast<int64_t>(msg.wParam),
                                   static_cast<int64_t>(msg.lParam));
        SetTimer(kTimerGameLighting, static_cast<unsigned>(kGameLightingTime.count()));
        if (m_gameLighting.HasPending() && !m_gameTickRunning) {
            m_gameTickRunning = true;
            SetTimer(kTimerGameLightTick, kGameLightTickMs);
        }
    }
    if (msg.id == registered.updateProgress && m_settings) m_settings->PostMessage(msg);
    // The device table query is answered on the bus.
}

// Host timers may fire a little early; the lights go back only when the five
// seconds are over.
void CMainWnd::RestoreGameLighting() {
    if (m_gameLighting.RestoreWhenDue()) {
        ShowGameLighting();
        return;
    }
    if (const auto left = m_gameLighting.TimeLeft()) SetTimer(kTimerGameLighting, static_cast<unsigned>(left->count()));
}

// The light tick of the game lighting: what waits is shown, a device busy
// with a write gets it at a later tick.
void CMainWnd::ShowGameLighting() {
    m_gameTickRunning = m_gameLighting.ShowPending();
    if (m_gameTickRunning) SetTimer(kTimerGameLightTick, kGameLightTickMs);
}

// A game's lighting reaches a device through the device's page: its
// settings record is written off this thread, unless the page writes
// already.
void CMainWnd::ConnectGameLighting() {
    m_gameLighting.SetWriter({[this](devices::CVendrakeUSBDevice& driver) {
                                  const CDevicePage* page = PageOfDriver(driver);
                                  return page && !page->IsWriting();
                              },
                              [this](devices::CVendrakeUSBDevice& driver) {
                                  if (CDevicePage* page = PageOfDriver(driver))
                                      page->RunWrite([&driver] { return driver.WriteSettingsRecord(0, 0).code(); },
                                                     [&driver](int result) {
                                                         devices::logFailedLightingWrite(driver,
                                                                                         devices::DeviceResult(result));
                                                     });
                              }});
}

CDevicePage* CMainWnd::PageOfDriver(const devices::CVendrakeUSBDevice& driver) {
    for (CDevicePage* page : m_pages)
        if (page && &page->Driver() == &driver) return page;
    return nullptr;
}

void CMainWnd::ShowLightingControl() {
    if (auto* status = dynamic_cast<toolkit::CButtonUI*>(m_pm.FindControl("control_light_status")))
        ShowLightingControlState(*status, m_lightingControl);
}

// The user takes the lights back from other programs or leaves them to them.
void CMainWnd::OnLightingControlClick(toolkit::TNotifyUI&, int) {
    m_lightingControl = !m_lightingControl;
    if (m_bus) m_bus->Broadcast({std::string(kLightingAnnouncementName), 1, m_lightingControl ? 1 : 0});
    ShowLightingControl();
    ApplyLightingControl(m_lightingControl);
}

void CMainWnd::OnSameModeClick(toolkit::TNotifyUI&, int) {
    if (CDevicePage* device = CurrentDevice()) LightEveryDeviceAlike(m_lightingSync, device->Driver(), m_pages);
}

void CMainWnd::OnPowerBroadcast(std::uintptr_t event) {
    if (event == kPowerSuspend) {
        m_suspended = true;
        m_discovery.Pause();
        ApplyLightingControl(false);
    } else if (event == kPowerResume) {
        m_suspended = false;
        m_discovery.Resume();
        ApplyLightingControl(m_lightingControl);
    }
}

void CMainWnd::OnLanguageChanged(int languageIndex) {
    if (!m_languageSwitch || !m_languageSwitch(languageIndex)) return;
    m_languageId = languageIndex;
    for (CDevicePage* page : m_pages) page->RefreshTexts();
    // The fonts may have changed with the texts.
    m_pm.NeedUpdate();
    if (m_about) m_about->PostMessage({kMsgLanguageChanged, 0, 0});
    if (m_settings) m_settings->PostMessage({kMsgLanguageChanged, 0, 0});
    if (m_audioStyles) m_audioStyles->PostMessage({kMsgLanguageChanged, 0, 0});
    if (m_palette) m_palette->PostMessage({kMsgLanguageChanged, 0, 0});
}

// The headsets' lights are not shared with other programs: they keep theirs.
void CMainWnd::ApplyLightingControl(bool control) {
    for (int kind : {devices::kKindMouse, devices::kKindMousePad, devices::kKindKeyboard})
        for (CDevicePage* page : m_devicesByKind[static_cast<size_t>(kind)]) page->Driver().SetLightingControl(control);
}

void CMainWnd::SetStatusPollingPaused(bool paused) {
    for (int kind : {devices::kKindMouse, devices::kKindKeyboard})
        for (CDevicePage* page : m_devicesByKind[static_cast<size_t>(kind)]) page->Driver().SetStatusPollingPaused(paused);
}

// Timers are one-shot: killed first, then handled.
void CMainWnd::OnTimer(unsigned id) {
    KillTimer(id);
    if (m_audioLighting.OnTimer(id)) return;
    if (id == kTimerFitToMonitor) {
        FitToMonitor();
        m_audioLighting.Connect();
        m_audioLighting.FollowLightingMode();
    } else if (id == kTimerTrayMenu) ShowTrayMenu();
    else if (id == kTimerProfileSwitch) SwitchProfile();
    else if (id == kTimerGameLighting) RestoreGameLighting();
    else if (id == kTimerGameLightTick) ShowGameLighting();
    else if (id == kTimerExit) FinishExit();
    else if (id == kTimerDataWatch) WatchDataFolders();
    else if (id == kTimerWriteProgress && ShowWriteProgress()) SetTimer(kTimerWriteProgress, kWriteProgressTickMs);
}

// ---- tray, menus, child windows --------------------------------------------

void CMainWnd::OnTrayIcon(std::intptr_t mouseMessage) {
    constexpr std::intptr_t kLeftButtonUp = 514;
    constexpr std::intptr_t kRightButtonUp = 517;
    if (mouseMessage == kRightButtonUp) {
        SetTimer(kTimerTrayMenu, 10);
        return;
    }
    if (mouseMessage != kLeftButtonUp) return;
    ShowNoDeviceLink();
    const bool visible = IsPictureShown();
    CloseChildWindows();
    if (visible) {
        ShowWindow(false, false);
        SetStatusPollingPaused(true);
        return;
    }
    FitToMonitor();
    WindowChrome().Restore(*this);
    WindowChrome().Raise(*this);
    SetStatusPollingPaused(false);
    m_pm.NeedUpdate();
}

// The menu opens at the pointer, towards the middle of the monitor, so that
// it stays on screen wherever the desktop keeps its tray; without the
// pointer's place, at the window's top right corner.
void CMainWnd::ShowTrayMenu() {
    if (!GetHost()) return;
    const toolkit::Rect bounds = GetHost()->GetBounds();
    const toolkit::Point at = WindowChrome().CursorPosition().value_or(toolkit::Point{bounds.right, bounds.top});
    const toolkit::Rect monitor = WindowChrome().MonitorRect(*this);
    const bool rightHalf = at.x > monitor.left + monitor.Width() / 2;
    const bool bottomHalf = at.y > monitor.top + monitor.Height() / 2;
    const unsigned align = (rightHalf ? toolkit::kMenuAlignRight : toolkit::kMenuAlignLeft) |
                           (bottomHalf ? toolkit::kMenuAlignBottom : toolkit::kMenuAlignTop);
    toolkit::CMenuWnd::Show(*this, "menu.xml", at, align,
                            [this](const toolkit::MenuCommand& command) { OnMenuCommand(command.name); });
}

// The macro panel's event menu sends its items here too.
void CMainWnd::OnMenuCommand(const std::string& name) {
    CDevicePage* device = CurrentDevice();
    if (name == "exit") {
        Exit(true);
    } else if (name == "about_menu") {
        ShowAbout();
    } else if (name == "setwnd_menu") {
        ShowSettings(false);
    } else if (MacroCommands* commands = device ? device->Macros() : nullptr) {
        if (macros::recordingTrigger(name, false)) commands->StartRecording(name);
        else commands->InsertMouseEvent(name);
    }
}

bool CMainWnd::ShowWriteProgress() {
    CDevicePage* device = CurrentDevice();
    const auto elapsed = device ? device->WriteDuration() : std::chrono::steady_clock::duration::zero();
    const bool shown = device && device->IsWriting() && elapsed >= kWriteProgressDelay;
    if (toolkit::CControlUI* progress = m_pm.FindControl(kProgress)) progress->SetVisible(shown);
    // A write does not count its packets: the ring fills once a second and
    // starts again, so that the user sees the program at work.
    auto* ring = dynamic_cast<CCircleProgressUI*>(m_pm.FindControl(kProgressRing));
    if (ring && shown) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() % 1000;
        ring->SetValue(ring->GetMinValue() + int(ms * (ring->GetMaxValue() - ring->GetMinValue()) / 1000));
    }
    for (const CDevicePage* page : m_pages)
        if (page && page->IsWriting()) return true;
    return false;
}

// The user closes the window: key edits still waiting are offered for
// writing first; left, they wait on (the window only hides).
void CMainWnd::CloseToTray() {
    CDevicePage* device = CurrentDevice();
    if (!device || !device->HasUnwrittenKeyEdits()) {
        HideToTray();
        return;
    }
    OfferKeyEditWrite(*device, true, [this] { HideToTray(); });
}

void CMainWnd::HideToTray() {
    CloseChildWindows();
    ShowWindow(false, false);
    SetStatusPollingPaused(true);
}

void CMainWnd::CloseChildWindows() {
    if (m_about) m_about->Close(0);
    if (m_skinFrame) m_skinFrame->Close(0);
    if (m_palette) m_palette->Close(0);
    // The settings window decides: an update in progress keeps it open.
    if (m_settings) m_settings->RequestClose();
    if (m_audioStyles) m_audioStyles->Close(0);
}

void CMainWnd::ShowAbout() {
    if (m_about) return;
    CAboutWnd about;
    if (!about.Build(this, m_dpi)) return;
    m_about = &about;
    about.CenterWindow();
    about.ShowModal();
    m_about = nullptr;
}

std::string CMainWnd::ChooseFile(bool save, std::string_view descriptionId, std::string_view pattern,
                                 std::string_view name) {
    if (!m_fileChooser) return {};
    FileRequest request{save, {{toolkit::Language().Translate(descriptionId), std::string(pattern)}}, {}};
    if (save) request.suggestedName = SuggestedFileName(name, pattern);
    return m_fileChooser(request);
}

// The palette offers one colour, as a DPI stage has.
std::optional<toolkit::Color> CMainWnd::ChooseColour(toolkit::Color shown) {
    if (m_palette) return std::nullopt;
    CColorSelectWnd palette;
    ApplySkinDefaults(palette.GetPaintManager(), toolkit::CPaintManagerUI::GetResourcePath());
    if (!palette.Build(this)) return std::nullopt;
    palette.SetDpi(m_dpi);
    palette.ShowColour(shown);
    palette.SetMultiColourAvailable(false);
    m_palette = &palette;
    palette.CenterWindow();
    const int result = palette.ShowModal();
    m_palette = nullptr;
    if (result != CColorSelectWnd::kResultOk) return std::nullopt;
    return palette.GetCurrentColour();
}

void CMainWnd::ShowMenuAt(std::string_view layout, const toolkit::Rect& anchor) {
    if (!GetHost()) return;
    const toolkit::Rect bounds = GetHost()->GetBounds();
    const toolkit::Point corner{bounds.left + anchor.left, bounds.top + anchor.bottom};
    const toolkit::Point at = WindowChrome().CursorPosition().value_or(corner);
    toolkit::CMenuWnd::Show(*this, layout, at, toolkit::kMenuAlignLeft | toolkit::kMenuAlignTop,
                            [this](const toolkit::MenuCommand& command) { OnMenuCommand(command.name); });
}

// ---- message boxes ------------------------------------------------------------

int CMainWnd::ShowMessage(std::string_view textId, MessageButtons buttons, bool owned) {
    // Nobody answers while the program ends on its own.
    if (m_exiting && !m_exitAsks) {
        log::linef("ending: %s not shown", std::string(textId).c_str());
        return 0;
    }
    if (m_messagePresenter) return m_messagePresenter(textId, buttons);
    return ShowMessageBox(owned ? this : nullptr, {}, std::string(textId), m_dpi, true, buttons);
}

int CMainWnd::ShowMessageWithNumber(std::string_view textId, int number) {
    // The hidden label looks the identifier up in the current language.
    std::string text(textId);
    if (auto* probe = m_pm.FindControl("str_test")) {
        probe->SetTextId(true);
        probe->SetText(text);
        text = probe->GetDisplayText();
    }
    text = TextWithNumber(text, number);
    if (m_exiting && !m_exitAsks) {
        log::linef("ending: '%s' not shown", text.c_str());
        return 0;
    }
    if (m_messagePresenter) return m_messagePresenter(text, MessageButtons::Ok);
    return ShowMessageBox(this, {}, text, m_dpi, false, MessageButtons::Ok);
}

// ---- the audio companion ----------------------------------------------------------

// The styles window; after OK the styles are kept and the companion gets
// the selected style's colour.
void CMainWnd::OnAudioStylesClick(toolkit::TNotifyUI&, int) {
    if (m_audioStyles) return;
    AudioStyleFile file;
    CMusicWnd styles(file.Load());
    if (!styles.Build(this)) return;
    styles.GetPaintManager().SetDPIScale(m_dpi / 96.0);
    m_audioStyles = &styles;
    styles.CenterWindow();
    const int result = styles.ShowModal();
    m_audioStyles = nullptr;
    if (result != CMusicWnd::kResultOk) return;
    file.Save(styles.Styles());
    AudioCompanion().SendStyleColour(styles.Styles().SelectedColour());
}

// "R_light_slider" (and green, blue): the value goes to its label and, when
// a companion is there, to the companion (commands 6, 7, 8).
void CMainWnd::OnStyleColourSlider(toolkit::TNotifyUI& msg, int) {
    auto* slider = dynamic_cast<toolkit::CSliderUI*>(msg.pSender);
    if (!slider) return;
    for (const StyleSlider& row : kStyleSliders) {
        if (slider->GetName() != row.slider) continue;
        const int value = slider->GetValue();
        if (auto* label = m_pm.FindControl(row.label)) label->SetText(std::string(row.caption) + std::to_string(value));
        if (AudioCompanion().IsConnected()) AudioCompanion().SendCommand(row.command, value);
    }
}

// ---- other programs' changes to the data ----------------------------------------

void CMainWnd::WatchDataFolders() {
    bool busy = false;
    bool looksAgain = !m_everyDataFolderWatched;
    for (CDevicePage* page : m_pages) {
        if (!page) continue;
        // A folder removed meanwhile is made again: watched afresh.
        WatchDataFolderOf(page->Driver());
        // A page busy writing is looked at next time.
        if (page->IsWriting()) {
            looksAgain = true;
            continue;
        }
        const CDevicePage::OutsideChanges changes = page->TakeOutsideChanges();
        busy = busy || changes.savePending;
        // The profile loaded was deleted by another program: the device
        // takes the one its list holds now.
        if (changes.profileGone) {
            page->ForgetKeyEdits();
            if (page == CurrentDevice()) LockStep(false, true);
            page->Profiles()->Reload(true);
        }
    }
    if (busy) SayFolderBusy();
    else m_toldFolderBusy = false;
    if (busy || looksAgain) SetTimer(kTimerDataWatch, kDataWatchMs);
}

void CMainWnd::WatchDataFolderOf(const devices::CVendrakeUSBDevice& driver) {
    if (m_dataWatch.Watch(driver.DeviceDataFolder())) return;
    m_everyDataFolderWatched = false;
    SetTimer(kTimerDataWatch, kDataWatchMs);
}

void CMainWnd::LookAtDataSoon() { SetTimer(kTimerDataWatch, kDataWatchMs); }

void CMainWnd::SayFolderBusy() {
    if (m_toldFolderBusy) return;
    m_toldFolderBusy = true;
    ShowMessage(kFolderBusyText, MessageButtons::Ok);
}

// ---- the end ------------------------------------------------------------------

void CMainWnd::Exit(bool ask) {
    if (m_shutDown) return;
    if (m_exiting) {
        // The session ends while the user is being asked: nobody answers.
        if (!ask && m_exitAsks) {
            m_exitAsks = false;
            CloseMessageBoxes();
        }
        return;
    }
    m_exiting = true;
    m_exitAsks = ask;
    m_exitDeadline = std::chrono::steady_clock::now() + kExitWriteLimit;
    log::line(ask ? "退出: the user ends the program" : "退出: the program is asked to end");
    if (!ask) CloseMessageBoxes();
    CloseChildWindows();
    if (!ask && m_settings) m_settings->ForceClose();
    // A recording ends here and its macro is saved.
    m_inputHook.CancelInputHook();
    for (CDevicePage* page : m_pages)
        if (page->HasUnwrittenKeyEdits()) OfferKeyEditWrite(*page, m_exitAsks, [] {});
    FinishExit();
}

void CMainWnd::OfferKeyEditWrite(CDevicePage& device, bool ask, std::function<void()> then) {
    if (!device.HasUnwrittenKeyEdits()) {
        then();
        return;
    }
    const int answer = ask ? ShowMessage(kKeyEditsPendingText, MessageButtons::OkCancel) : 1;
    // The question may have been closed because the program must end: then
    // the edits are written. Left, they stay in memory, still waiting.
    const bool write = answer == 1 || (m_exiting && !m_exitAsks);
    if (!write || device.IsWriting()) {
        then();
        return;
    }
    device.Profiles()->WritePendingChanges([this, &device, then = std::move(then)] {
        device.Driver().SaveProfile();
        device.ForgetKeyEdits();
        if (&device == CurrentDevice()) LockStep(false, true);
        then();
    });
}

// The window ends once no device write runs any more and its child windows
// have left their loops (the settings window may be held open by an updater
// at work), or they took too long.
void CMainWnd::FinishExit() {
    const bool writing = std::any_of(m_pages.begin(), m_pages.end(), [](const CDevicePage* page) {
        return page && page->IsWriting();
    });
    const bool inTime = std::chrono::steady_clock::now() < m_exitDeadline;
    if (m_settings && !m_settings->RequestClose() && !inTime) m_settings->ForceClose();
    const bool childOpen = m_about || m_skinFrame || m_palette || m_settings || m_audioStyles;
    if ((writing || childOpen) && inTime) {
        SetTimer(kTimerExit, kExitPollMs);
        return;
    }
    if (writing) log::line("退出: a device write did not end in time");
    Close(0);
}

// ---- shutdown ---------------------------------------------------------------

void CMainWnd::Shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    SkinChangeObserver().DetachReceiver(this);
    log::line("退出测试");
    ShowWindow(false, false);
    // Commands 2, 4 and 5 end the companion; ours is waited for.
    m_audioLighting.Stop();
    m_threads.StopAll();
    for (CDevicePage* page : m_pages) {
        DeviceConnection device(*page);
        device.StopAllNotifications();
        device.Close();
    }
    if (m_bus) {
        m_bus->OnMessage(nullptr);
        m_bus->OnDeviceTableQuery(nullptr);
    }
}

void CMainWnd::OnFinalMessage() {
    Shutdown();
    if (m_onFinal) m_onFinal();
}

}  // namespace viremo::ui
