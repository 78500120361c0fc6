#pragma once
// The program's main window: the layout "XML_MAIN", the device pages with
// their tabs and power displays, the hot-plug handlers of the discovery
// thread, the routing of every notification by control name, the message
// and timer dispatchers, the title-bar buttons, the tray icon's messages and
// menu, fitting to the monitor, and the shutdown that stops every thread.
//
// The window starts hidden; it shows itself when discovery has made its first
// pass (the identity message), so that the user never sees an empty device
// strip.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/device_tables.h"
#include "devices/discovery/hotplug_discovery.h"
#include "devices/lighting/lighting_scheduler.h"
#include "devices/lighting/lighting_sync.h"
#include "profiles/profile_store.h"
#include "platform/device_hook.h"
#include "platform/folder_watch.h"
#include "toolkit/notify.h"
#include "toolkit/window.h"
#include "ui/links/audio_lighting.h"
#include "ui/windows/desktop_switch.h"
#include "ui/links/game_lighting.h"
#include "ui/windows/msg_wnd.h"
#include "ui/skin/skin_change.h"
#include "ui/links/headset_audio_link.h"
#include "ui/main_window/message_backlog.h"
#include "ui/main_window/program_messages.h"
#include "ui/main_window/thread_slots.h"
#include "ui/pages/window_services.h"
#include "update/update_service.h"

namespace viremo::platform {
class MessageBus;
}
namespace viremo::toolkit {
class CTabLayoutUI;
class CContainerUI;
}

namespace viremo::ui {

class CDeviceOptionUI;
class CMpDevicePowerUI;
class CDevicePage;
class CSetWnd;

class CMainWnd : public toolkit::CWindowWnd,
                 public toolkit::INotifyUI,
                 public devices::IDiscoveryListener,
                 public ISkinChangeReceiver,
                 public HookReceiver,
                 public WindowServices {
public:
    static constexpr std::string_view kSkin = "XML_MAIN";
    static constexpr int kDpiNormal = 96;
    static constexpr int kDpiLarge = 144;
    // A profile chosen in the list is switched to after this pause.
    static constexpr unsigned kTimerProfileSwitch = 1055;
    static constexpr unsigned kProfileSwitchDelayMs = 400;
    // A device write shows its progress once it has run this long, so that
    // quick writes do not flicker; the ring turns at each tick.
    static constexpr unsigned kTimerWriteProgress = 1072;
    static constexpr unsigned kWriteProgressTickMs = 50;
    static constexpr std::chrono::milliseconds kWriteProgressDelay{300};
    // While the program ends, the device writes still running are waited
    // for, looking at this pace, at most kExitWriteLimit.
    static constexpr unsigned kTimerExit = 1080;
    static constexpr unsigned kExitPollMs = 50;
    static constexpr std::chrono::seconds kExitWriteLimit{20};
    // Once a second the devices' folders are looked at for what other
    // programs changed (see CDevicePage::TakeOutsideChanges).
    static constexpr unsigned kTimerDataWatch = 1081;
    static constexpr unsigned kDataWatchMs = 1000;
    // How long the window waits for a data folder another program holds
    // before it says so and keeps the change for later.
    static constexpr std::chrono::milliseconds kFolderWait{250};

    // Devices are found on `backend`; `bus` (may be null) carries the
    // messages with other programs.
    explicit CMainWnd(hid::Backend& backend, platform::MessageBus* bus = nullptr);
    ~CMainWnd() override;

    // Builds the layout and creates the (hidden) window; false when the skin
    // cannot be built. The window-init procedure runs on the first layout.
    bool Build();

    // Builds a settings window as the settings button (beside it) or the
    // tray menu (centred) opens it, with the products of the devices open
    // now; false when it cannot be built.
    bool PrepareSettings(CSetWnd& settings, bool besideButton);
    const update::ServiceSettings& UpdateService() const { return m_updateService; }

    // Runs when the window has ended (after the shutdown procedure).
    void SetOnFinal(std::function<void()> onFinal) { m_onFinal = std::move(onFinal); }
    // The one place where a language is applied, by its index in the
    // language list (kStoredLanguage: the one the user chose last); true when
    // the language changed.
    static constexpr int kStoredLanguage = -1;
    void SetLanguageSwitch(std::function<bool(int languageIndex)> languageSwitch);
    // The index of the language in use, for the settings window's choice.
    void SetLanguageQuery(std::function<int()> currentLanguage) { m_currentLanguage = std::move(currentLanguage); }
    // The settings window's switch of the lighting SDK server (none: not shown).
    void SetSdkServerSwitch(DesktopSwitch sdkServer) { m_sdkServerSwitch = std::move(sdkServer); }
    // Where the settings window asks about updates.
    void SetUpdateService(update::ServiceSettings service) { m_updateService = std::move(service); }
    // The headsets' audio chip (not owned, outlives the window; null: none).
    void SetAudioChip(audio_chip::AudioChip* chip) { m_audioLink.SetChip(chip); }
    // Started with the session: the first pass leaves the window in the
    // tray (minimised where there is none); later requests show it.
    void SetStartHidden(bool hidden) { m_startHidden = hidden; }
    // A fixed DPI value instead of the monitor's choice (96 or 144).
    void SetFixedDpi(int dpi) { m_fixedDpi = dpi; }
    int GetDpi() const { return m_dpi; }

    // State for the application and the tests.
    bool IsFirstPassDone() const { return m_firstPassDone; }
    bool HasLightingControl() const { return m_lightingControl; }
    // Synchronised lighting of every device; the lighting panel writes its
    // effect settings.
    devices::LightingSync& LightingSync() { return m_lightingSync; }
    int TabCount();
    CDeviceOptionUI* Tab(int index);
    // Every device page made so far, connected or not, in the order made.
    const std::vector<CDevicePage*>& Pages() const { return m_pages; }
    int VisibleTabCount();
    // The device of the selected tab; null when none.
    CDevicePage* CurrentDevice();
    // Selects the first visible tab showing a device of this kind index.
    bool SelectKind(int kindIndex);

    // How the window asks for a file to open or save: the kinds of file
    // offered, each a description in the language in use with its patterns
    // ("Profile files", "*.json;"), and the file name a save proposes (the
    // profile's, macro's or gun's); "" when cancelled. The application gives
    // the desktop's dialogs; without one the commands that need a file do
    // nothing.
    struct FileFilter {
        std::string description;
        std::string pattern;
    };
    struct FileRequest {
        bool save = false;
        std::vector<FileFilter> filters;
        std::string suggestedName;
    };
    using FileChooser = std::function<std::string(const FileRequest& request)>;
    void SetFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    // Answers the message boxes instead of showing them (tests); a text
    // with a number comes formatted in the current language.
    using MessagePresenter = std::function<int(std::string_view textId, MessageButtons buttons)>;
    void SetMessagePresenter(MessagePresenter presenter) { m_messagePresenter = std::move(presenter); }

    // WindowServices, for the pages. A text with a number
    // ("message_text_16") gets the number into the text of the current
    // language, which is shown as it is.
    int ShowMessage(std::string_view textId, MessageButtons buttons, bool owned = true) override;
    int ShowMessageWithNumber(std::string_view textId, int number) override;
    bool CanChooseFiles() const override { return bool(m_fileChooser); }
    std::string ChooseFile(bool save, std::string_view descriptionId, std::string_view pattern,
                           std::string_view name = {}) override;
    // One palette at a time, with one colour.
    std::optional<toolkit::Color> ChooseColour(toolkit::Color shown) override;
    void ShowMenuAt(std::string_view layout, const toolkit::Rect& anchor) override;
    // The write's progress shows over the page while it runs longer than
    // kWriteProgressDelay; a write the shutdown cut short says nothing more.
    bool StartWrite(CDevicePage& page, std::function<int()> work, std::function<void(int)> done) override;
    void LockStep(bool lockSelector, bool unchanged) override;
    bool ShowsPage(const CDevicePage& page) override;
    // Key edits are written as by the write button, or left waiting, after
    // asking ("message_key_edits_text", when asking is on); while the
    // program ends on its own they are written.
    void OfferKeyEditWrite(CDevicePage& page, bool ask, std::function<void()> then) override;
    void LookAtDataSoon() override;

    // The link to the audio companion, whose blocks feed the first
    // keyboard's audio lighting.
    AudioCompanionLink& AudioCompanion() { return m_audioLighting.Link(); }

    // Stops discovery and closes the devices; idempotent.
    void Shutdown();

    // Ends the program: the tray's Exit, a signal, the session's end. Child
    // windows close; key edits applied but not written are written (after
    // asking, with `ask`; a Cancel leaves them unwritten); the device writes
    // running are waited for; then the window ends (Shutdown, then the
    // final handler). Without `ask` open message boxes are closed and
    // nothing more is asked. A second call while ending only stops asking.
    void Exit(bool ask);
    bool IsExiting() const { return m_exiting; }

    // The key-edit state: false while an applied key edit waits to be
    // written or a macro is being recorded.
    bool IsKeyEditUnchanged() const override { return m_keyEditUnchanged; }

    // The window's input hook: key capture for the key panel (message 1054)
    // and macro recording.
    CDeviceHook& InputHook() override { return m_inputHook; }

    // A command chosen from one of the window's menus (the tray menu, the
    // macro panel's event menu), by the element's name.
    void OnMenuCommand(const std::string& name);

    // toolkit::INotifyUI
    void Notify(toolkit::TNotifyUI& msg) override;
    // toolkit::CWindowWnd
    std::intptr_t HandleMessage(toolkit::Message& msg) override;
    // ISkinChangeReceiver: the background of "root" becomes the colour or
    // the image; 1 when it was applied.
    int OnPublish(const SkinChangedParam& param) override;
    // The skin frame while it is open; null otherwise.
    toolkit::CWindowWnd* SkinFrame() const { return m_skinFrame; }

    // devices::IDiscoveryListener, on the discovery thread
    void InterfaceFound(int entry, std::stop_token stop) override;
    void InterfaceLost(int entry, std::stop_token stop) override;
    void FirstPassDone() override;
    // HookReceiver: a key captured for the key panel of the current device.
    void keyboardHookMessage(int mode, int wParam, const KeyboardHookRecord& record) override;
    void mouseHookMessage(int, int, const MouseHookRecord&) override {}

protected:
    void OnFinalMessage() override;

private:
    struct Route;
    static const std::vector<Route>& Routes();

    // Start-up and the window's own behaviour (main_wnd.cpp).
    void WindowInit();
    void ConnectBus();
    void RestoreAndRaise();
    void FitToMonitor();
    // The window is on the screen: shown and not minimised, focused or not.
    bool IsPictureShown();
    // Effects only the page's picture shows step while it is on the screen.
    void TellPagesWhetherShown();
    void OnTimer(unsigned id);
    void OnTrayIcon(std::intptr_t mouseMessage);
    void ShowTrayMenu();
    void HideToTray();
    void CloseToTray();
    void ShowAbout();
    void OnSettingsButton(toolkit::TNotifyUI& msg, int);
    // Beside the settings button, or centred.
    void ShowSettings(bool besideButton);
    std::vector<int> FirmwareVersions();
    void OnRegisteredMessage(const toolkit::Message& msg);
    void OnPowerBroadcast(std::uintptr_t event);
    void OnLanguageChanged(int languageIndex);
    void ApplyLightingControl(bool control);
    void ShowLightingControl();
    void RestoreGameLighting();
    void ShowGameLighting();
    void ConnectGameLighting();
    CDevicePage* PageOfDriver(const devices::CVendrakeUSBDevice& driver);
    void OnLightingControlClick(toolkit::TNotifyUI& msg, int);
    void OnSameModeClick(toolkit::TNotifyUI& msg, int);
    void OnAudioStylesClick(toolkit::TNotifyUI& msg, int);
    void OnStyleColourSlider(toolkit::TNotifyUI& msg, int);
    void SetStatusPollingPaused(bool paused);
    void CloseChildWindows();
    void FinishExit();
    // Other programs' changes to the devices' data folders taken in: on a
    // change the folder watch tells of, and every kDataWatchMs while a save
    // waits, a page is busy writing or a folder cannot be watched.
    void WatchDataFolders();
    void WatchDataFolderOf(const devices::CVendrakeUSBDevice& driver);
    // "message_folder_busy_text", once until the folder is free again.
    void SayFolderBusy();
    void OnClose(toolkit::TNotifyUI& msg, int);
    void OnMinimize(toolkit::TNotifyUI& msg, int);
    void OnRestore(toolkit::TNotifyUI& msg, int);
    void OnNoDeviceOk(toolkit::TNotifyUI& msg, int);
    void OnFunctionTab(toolkit::TNotifyUI& msg, int);
    void OnSkinButton(toolkit::TNotifyUI& msg, int);

    // The commands the window keeps for the page shown (main_wnd_commands.cpp):
    // the pause after a profile is chosen, the write button, the lock step
    // and the write progress, the keys chosen on the picture.
    void OnProfileChosen(toolkit::TNotifyUI& msg, int);
    void SwitchProfile();
    void OnWriteToDevice(toolkit::TNotifyUI& msg, int);
    // "setting_progress" over the page while the shown device's write has
    // run longer than kWriteProgressDelay; false when no write runs.
    bool ShowWriteProgress();
    void OnCustomEqualiserSave(toolkit::TNotifyUI& msg, int);
    void OnKeyChosen(toolkit::TNotifyUI& msg, int key);
    // A row of the mouse's key information list chooses its key as the
    // picture does.
    void OnKeyInformationRow(toolkit::TNotifyUI& msg, int);
    void OnPictureSelection(toolkit::TNotifyUI& msg, int);
    void OnWindowSize(toolkit::TNotifyUI& msg, int);
    void OnWindowInit(toolkit::TNotifyUI& msg, int);

    // Device pages, hot-plug and tabs (main_wnd_devices.cpp).
    void CreateFirstPages();
    CDevicePage* CreateDevicePage(const devices::InterfaceRecord& row, int variant);
    // The primary screen's size, read at start and after a display change,
    // goes into every mouse's settings block.
    void TakeScreenSize();
    void GiveScreenSize(CDevicePage& page) const;
    CDevicePage* FindPage(const devices::InterfaceRecord& identity);
    devices::InterfaceRecord LookupRecord(const devices::InterfaceRecord& entry) const;
    bool PartnerConnected(int entry, const devices::InterfaceRecord& record) const;
    void OnInterfaceFound(int entry);
    void OnInterfaceLost(int entry);
    void Attach(int entry);
    void SwitchPath(int entry, bool toReceiver);
    void OnLinkState(int tabIndex, bool reachable);
    void LoseTab(int tabIndex);
    void SelectTab(int tabIndex, bool visible, bool activate);
    void OnDeviceSelected(toolkit::TNotifyUI& msg, int);
    void OnSelectPrevious(toolkit::TNotifyUI& msg, int);
    void OnSelectNext(toolkit::TNotifyUI& msg, int);
    int TabIndexOf(CDevicePage* page);
    void ShowNoDeviceLink();
    toolkit::CContainerUI* TabStrip();
    toolkit::CTabLayoutUI* Switch(std::string_view name);

    hid::Backend& m_backend;
    platform::MessageBus* m_bus;
    std::shared_ptr<MessageBacklog> m_busBacklog = std::make_shared<MessageBacklog>();
    devices::HotplugDiscovery m_discovery;
    ThreadSlots m_threads;
    // Runs every page's lighting and the synchronised lighting.
    devices::LightingScheduler m_lightingScheduler{systemClock(), "同步灯光线程设定退出"};
    devices::LightingSync m_lightingSync;
    GameLighting m_gameLighting;
    HeadsetAudioLink m_audioLink;
    // The device pages, in the order they were made; "device_switch" owns them.
    std::vector<CDevicePage*> m_pages;
    FileChooser m_fileChooser;
    MessagePresenter m_messagePresenter;
    // The same by kind index: mice, keyboards, mouse pads, headsets.
    std::array<std::vector<CDevicePage*>, devices::kKindCount> m_devicesByKind;
    std::vector<CMpDevicePowerUI*> m_powerDisplays;
    CDeviceHook m_inputHook;
    std::function<void()> m_onFinal;
    std::function<bool(int)> m_languageSwitch;
    toolkit::CWindowWnd* m_about = nullptr;
    toolkit::CWindowWnd* m_skinFrame = nullptr;
    toolkit::CWindowWnd* m_palette = nullptr;
    CSetWnd* m_settings = nullptr;
    std::function<int()> m_currentLanguage;
    update::ServiceSettings m_updateService;
    DesktopSwitch m_sdkServerSwitch;
    toolkit::CWindowWnd* m_audioStyles = nullptr;
    // The companion's blocks feed the first keyboard (pages live as long as
    // the window).
    AudioLighting m_audioLighting{*this};
    int m_dpi = kDpiNormal;
    int m_fixedDpi = 0;
    int m_languageId = -1;  // index of the language applied last
    bool m_lightingControl = true;
    bool m_suspended = false;
    bool m_displayChanged = false;
    std::optional<toolkit::Size> m_screenSize;
    bool m_firstPassDone = false;
    bool m_startHidden = false;
    bool m_initDone = false;
    bool m_shutDown = false;
    bool m_gameTickRunning = false;
    bool m_toldFolderBusy = false;
    bool m_exiting = false;
    bool m_exitAsks = false;
    std::chrono::steady_clock::time_point m_exitDeadline{};
    bool m_keyEditUnchanged = true;
    bool m_everyDataFolderWatched = true;
    std::atomic<bool> m_dataChangePosted{false};
    // Last: its thread stops before the window's other parts go.
    FolderWatch m_dataWatch{[this] {
        if (!m_dataChangePosted.exchange(true)) PostMessage({kMsgDataChanged, 0, 0});
    }};
};

}  // namespace viremo::ui
