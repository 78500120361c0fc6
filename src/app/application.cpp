#include "app/application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "app/demo_light_log.h"
#include "app/dialog_screenshot.h"
#include "app/exit_signals.h"
#include "app/qt_window_chrome.h"
#include "app/sdk_socket_server.h"
#include "app/single_instance.h"
#include "devices/device_tables.h"
#include "emulator/demo_set.h"
#include "emulator/kept_demo_memory.h"
#include "hid/emulated_bus.h"
#include "platform/audio_chip/chip_for_run.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/sdbus_message_bus.h"
#include "platform/settings_store.h"
#include "toolkit/language.h"
#include "toolkit/option.h"
#include "toolkit/paint_manager.h"
#include "toolkit/qt/file_dialog.h"
#include "toolkit/qt/private_fonts.h"
#include "toolkit/qt/qt_translations.h"
#include "toolkit/qt/qt_window_host.h"
#include "toolkit/qt/qt_window_system.h"
#include "toolkit/qt/screenshot.h"
#include "toolkit/qt/tray_icon.h"
#include "ui/controls/program_controls.h"
#include "ui/controls/stand_in_control.h"
#include "ui/links/sdk_lighting_host.h"
#include "ui/main_window/main_wnd.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_page.h"
#include "ui/skin/font_files.h"
#include "ui/skin/localisation.h"
#include "ui/windows/set_wnd.h"
#include "update/service_settings.h"

namespace viremo::app {

namespace {

// How long a screenshot waits after the first pass for devices behind a
// receiver, whose tabs show once their link check has answered.
constexpr auto kSettleAfterFirstPass = std::chrono::milliseconds(800);
constexpr auto kFirstPassLimit = std::chrono::seconds(5);
constexpr auto kLightsShownAfterSelection = std::chrono::milliseconds(600);
// A screenshot of the settings window waits this long at most for its check.
constexpr auto kSettingsCheckLimit = std::chrono::seconds(20);
constexpr std::string_view kSettingsPage = "settings";
// The lighting SDK server in the settings file: on (1) or off, and where it
// listens when not on 127.0.0.1:6742.
constexpr std::string_view kSdkServerSetting = "SDK_SERVER";
constexpr std::string_view kSdkAddressSetting = "SDK_SERVER_ADDRESS";
constexpr std::string_view kSdkPortSetting = "SDK_SERVER_PORT";

// Handles events as they come, sleeping between them, until `done` says
// so or `limit` has passed. Whatever `done` looks at changes on this thread,
// in the handling of an event.
void ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QTimer timeLimit;
    timeLimit.setSingleShot(true);
    timeLimit.start(limit);
    while (!done() && timeLimit.isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ProcessEventsFor(std::chrono::milliseconds duration) {
    ProcessEventsUntil([] { return false; }, duration);
}

// The settings window once its update check has ended (or given up).
int TakeSettingsScreenshot(ui::CMainWnd& window, const Options& options) {
    ui::CSetWnd settings(window.UpdateService());
    if (!window.PrepareSettings(settings, false)) {
        std::fprintf(stderr, "viremo: cannot build the settings window\n");
        return 1;
    }
    settings.ShowWindow(true, false);
    ProcessEventsFor(std::chrono::milliseconds(100));
    ProcessEventsUntil([&settings] { return !settings.IsChecking(); }, kSettingsCheckLimit);
    ProcessEventsFor(std::chrono::milliseconds(50));
    if (!toolkit::qt::SaveScreenshot(settings, options.screenshot)) {
        std::fprintf(stderr, "viremo: cannot write %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}

void SelectFunctionTab(ui::CMainWnd& window, const std::string& tab) {
    ui::CDevicePage* device = window.CurrentDevice();
    auto* option = device ? dynamic_cast<toolkit::COptionUI*>(device->FindSubControl(FunctionTab(tab))) : nullptr;
    if (!option || !option->IsVisible()) {
        std::fprintf(stderr, "viremo: this page has no %s tab; the page is drawn as it is\n", tab.c_str());
        return;
    }
    option->Selected(true);
}

int TakeScreenshot(ui::CMainWnd& window, const Options& options) {
    ProcessEventsUntil([&window] { return window.IsFirstPassDone(); }, kFirstPassLimit);
    ProcessEventsFor(kSettleAfterFirstPass);
    if (options.page == kSettingsPage) return TakeSettingsScreenshot(window, options);
    if (!options.page.empty() && !window.SelectKind(PageKind(options.page)))
        std::fprintf(stderr, "viremo: no %s is connected; the window is drawn as it is\n", options.page.c_str());
    if (!options.tab.empty()) SelectFunctionTab(window, options.tab);
    // The lighting scheduler has the picture follow the lights.
    ProcessEventsFor(kLightsShownAfterSelection);
    if (!options.click.empty()) return TakeDialogScreenshot(window, options.click, options.screenshot);
    if (!toolkit::qt::SaveScreenshot(window, options.screenshot)) {
        std::fprintf(stderr, "viremo: cannot write %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}

SdkEndpoint StoredSdkEndpoint(const SettingsStore& settings) {
    SdkEndpoint endpoint;
    if (const auto address = settings.text(kSdkAddressSetting); address && !QHostAddress(QString::fromStdString(*address)).isNull())
        endpoint.address = *address;
    if (const auto port = settings.integer(kSdkPortSetting); port && *port > 0 && *port <= 65535)
        endpoint.port = uint16_t(*port);
    return endpoint;
}

// The settings window's switch of the lighting SDK server, kept in the
// settings file; the server starts at once when the file or the command
// line asks for it (and `start`).
void OfferSdkServer(ui::CMainWnd& window, SdkSocketServer& server, SettingsStore& settings, const Options& options,
                    bool start) {
    const SdkEndpoint endpoint = options.sdkServer.value_or(StoredSdkEndpoint(settings));
    const QHostAddress address(QString::fromStdString(endpoint.address));
    const auto turn = [&server, &settings, address, port = endpoint.port](bool on) {
        if (on) server.Start(address, port);
        else server.Stop();
        settings.setInteger(kSdkServerSetting, server.IsRunning() ? 1 : 0);
        return server.IsRunning();
    };
    window.SetSdkServerSwitch({[&server] { return server.IsRunning(); }, turn,
                               endpoint.address + ":" + std::to_string(endpoint.port)});
    if (start && (options.sdkServer || settings.integer(kSdkServerSetting).value_or(0) == 1))
        server.Start(address, endpoint.port);
}

}  // namespace

std::optional<SdkEndpoint> ParseSdkEndpoint(std::string_view text) {
    SdkEndpoint endpoint;
    std::string_view port = text;
    if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        std::string_view address = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (address.starts_with('[') && address.ends_with(']')) address = address.substr(1, address.size() - 2);
        else if (address.find(':') != std::string_view::npos) return std::nullopt;  // IPv6 needs its brackets
        if (QHostAddress(QString::fromUtf8(address.data(), qsizetype(address.size()))).isNull()) return std::nullopt;
        endpoint.address = std::string(address);
    }
    unsigned number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (error != std::errc() || end != port.data() + port.size() || number == 0 || number > 65535) return std::nullopt;
    endpoint.port = uint16_t(number);
    return endpoint;
}

const char* Usage() {
    return "usage: viremo [--version] [--demo] [--debug] [--dpi 96|144] [--hidden|--minimized] [--sdk-server[=[ADDRESS:]PORT]]"
           " [--screenshot FILE [--page keyboard|mouse|pad|headset|settings]"
           " [--tab light|key|macro|system|cursor|voice|magic|virtual] [--click CONTROL]]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--demo")) options.demo = true;
        else if (!std::strcmp(argv[i], "--debug")) options.debug = true;
        else if (!std::strcmp(argv[i], "--version")) options.version = true;
        else if (!std::strcmp(argv[i], "--hidden") || !std::strcmp(argv[i], "--minimized")) options.hidden = true;
        else if (!std::strcmp(argv[i], "--sdk-server")) options.sdkServer = SdkEndpoint{};
        else if (std::string_view(argv[i]).starts_with("--sdk-server=")) {
            options.sdkServer = ParseSdkEndpoint(std::string_view(argv[i]).substr(std::strlen("--sdk-server=")));
            if (!options.sdkServer) return std::nullopt;
        }
        else if (!std::strcmp(argv[i], "--screenshot") && hasValue) options.screenshot = argv[++i];
        else if (!std::strcmp(argv[i], "--page") && hasValue) options.page = argv[++i];
        else if (!std::strcmp(argv[i], "--tab") && hasValue) options.tab = argv[++i];
        else if (!std::strcmp(argv[i], "--click") && hasValue) options.click = argv[++i];
        else if (!std::strcmp(argv[i], "--dpi") && hasValue)
            options.dpi = std::string_view(argv[++i]) == "96" ? 96 : std::string_view(argv[i]) == "144" ? 144 : -1;
        else return std::nullopt;
    }
    if (options.dpi != 0 && options.dpi != ui::CMainWnd::kDpiNormal && options.dpi != ui::CMainWnd::kDpiLarge)
        return std::nullopt;
    const bool knownPage = PageKind(options.page) >= 0 || options.page == kSettingsPage;
    if (!options.page.empty() && (options.screenshot.empty() || !knownPage)) return std::nullopt;
    if (!options.tab.empty() && (PageKind(options.page) < 0 || FunctionTab(options.tab).empty())) return std::nullopt;
    if (!options.click.empty() && (options.screenshot.empty() || options.page == kSettingsPage)) return std::nullopt;
    return options;
}

std::string_view FunctionTab(const std::string& tab) {
    static constexpr std::pair<std::string_view, std::string_view> kTabs[] = {
        {"light", "deng_Op_tab"},     {"key", "key_Op_tab"},           {"macro", "macro_Op_tab"},
        {"system", "system_Op_tab"},  {"cursor", "cursor_Op_tab"},     {"voice", "6533_voice_Op_tab"},
        {"magic", "magic_Op_tab"},    {"virtual", "Virtual7.1_Op_tab"},
    };
    for (const auto& [name, option] : kTabs)
        if (name == tab) return option;
    return {};
}

int PageKind(const std::string& page) {
    if (page == "keyboard") return devices::kKindKeyboard;
    if (page == "mouse") return devices::kKindMouse;
    if (page == "pad") return devices::kKindMousePad;
    if (page == "headset") return devices::kKindHeadset;
    return -1;
}

int Run(const Options& options) {
    if (options.debug) log::toStderr();
    const bool screenshot = !options.screenshot.empty();
    const std::filesystem::path skin = folders::resources() / "skin";
    toolkit::qt::LoadPrivateFontFiles(ui::ReadFontFiles(folders::resources() / "Font" / "fonts.json"));

    // A screenshot is a drawing, not a running program: it neither takes the
    // single instance nor the bus name.
    SingleInstance instance;
    log::linef("软件标示：%u", ui::Registered().identity);
    if (!screenshot) {
        const SingleInstance::Outcome outcome = instance.Acquire();
        if (outcome != SingleInstance::Outcome::First) {
            toolkit::qt::RemovePrivateFonts();
            if (outcome == SingleInstance::Outcome::Shown) return 0;
            std::fprintf(stderr, "viremo: cannot take the single-instance lock: %s\n", qPrintable(instance.Problem()));
            return 1;
        }
        for (const auto& file : folders::cleanUpInterruptedWrites())
            std::fprintf(stderr, "viremo: removed %s, left by a write that was interrupted\n", file.c_str());
    }

    toolkit::qt::CQtWindowSystem windowSystem;
    QtWindowChrome chrome;
    ui::SetWindowChrome(&chrome);
    toolkit::CPaintManagerUI::SetResourcePath(skin);
    ui::RegisterProgramControls();
    ui::RegisterControlStandIns();  // the program's classes still to come
    SettingsStore settings;
    ui::CLocalisation localisation(folders::defaultData() / "Language.config", skin, settings, toolkit::Language());
    localisation.LoadInitialTexts();
    // The words of Qt's own dialogs follow the program's language.
    toolkit::qt::CQtTranslations qtWords;

    // The demo devices keep the pace of the USB wire, so that the program
    // spends its time on them as on the real ones.
    hid::EmulatedBus emulatedBus(hid::Pacing::Endpoint);
    std::optional<emulator::DemoSet> demoSet;
    if (options.demo) demoSet.emplace(emulator::plugDemoSet(emulatedBus));
    // The demo devices start from the memory earlier demo runs (of this
    // program or viremoctl) wrote, and keep what this run writes; declared
    // after the set, it saves before the set goes.
    std::optional<emulator::KeptDemoMemory> keptMemory;
    if (demoSet) keptMemory.emplace(*demoSet, emulator::KeptDemoMemory::DefaultFolder(), "viremo");
    std::optional<DemoLightLog> demoLightLog;
    if (demoSet && options.debug && !screenshot) demoLightLog.emplace(*demoSet);
    hid::Backend& backend = options.demo ? static_cast<hid::Backend&>(emulatedBus) : hid::systemBackend();
    audio_chip::ChipForRun audioChip(options.demo);
    if (!audioChip.problem().empty()) std::fprintf(stderr, "viremo: %s\n", audioChip.problem().c_str());

    platform::SdBusMessageBus bus;
    const bool haveBus = !screenshot && bus.Open(true);
    if (!screenshot && !haveBus) log::line("viremo: no session bus; other programs cannot reach this one");

    // Every way out from outside takes the tray's Exit, asking nothing:
    // SIGTERM, SIGINT, SIGHUP (caught until the program's end, so that a
    // second one cannot cut the teardown short), the desktop's logout and
    // logind's end of the session. A screenshot ends by itself.
    toolkit::WindowHandle exitTarget = toolkit::kNoWindow;
    bool exitRequested = false;
    std::optional<ExitSignals> exitSignals;
    if (!screenshot)
        exitSignals.emplace([&exitTarget, &exitRequested](int) {
            exitRequested = true;
            if (exitTarget != toolkit::kNoWindow) toolkit::UiQueue().Post(exitTarget, {ui::kMsgEndSession, 1, 0});
        });

    int exitCode = 0;
    {
        auto window = std::make_unique<ui::CMainWnd>(backend, haveBus ? &bus : nullptr);
        window->SetLanguageSwitch([&localisation, &qtWords](int index) {
            const bool changed = index == ui::CMainWnd::kStoredLanguage ? localisation.ApplyStartLanguage()
                                                                        : localisation.ApplyLanguage(index);
            qtWords.Follow(localisation.ActiveLanguageName());
            return changed;
        });
        window->SetLanguageQuery([&localisation] { return localisation.CurrentLanguage(); });
        window->SetUpdateService(update::readServiceSettings(settings));
        window->SetFixedDpi(options.dpi);
        window->SetStartHidden(options.hidden && !screenshot);
        window->SetFileChooser([owner = window.get()](const ui::CMainWnd::FileRequest& request) {
            toolkit::qt::FileDialogOptions dialog;
            dialog.owner = owner;
            for (const auto& [description, pattern] : request.filters) dialog.filters.push_back({description, pattern});
            dialog.initialName = request.suggestedName;
            return request.save ? toolkit::qt::GetSaveFileName(dialog) : toolkit::qt::GetOpenFileName(dialog);
        });
        window->SetAudioChip(audioChip.get());
        ui::SdkLightingHost sdkHost(*window);
        SdkSocketServer sdkServer(sdkHost);
        OfferSdkServer(*window, sdkServer, settings, options, !screenshot);
        if (!window->Build()) {
            std::fprintf(stderr, "viremo: cannot build the main window from the skin in %s\n", skin.c_str());
            exitCode = 1;
        } else if (screenshot) {
            exitCode = TakeScreenshot(*window, options);
        } else {
            const toolkit::WindowHandle handle = window->GetHWND();
            instance.OnShowRequest([handle] { toolkit::UiQueue().Post(handle, {ui::Registered().identity, 0, 1}); });
            // A new size of the primary screen, or another screen becoming
            // primary, is a display change.
            const auto displayChanged = [handle] { toolkit::UiQueue().Post(handle, {ui::kMsgDisplayChange, 0, 0}); };
            if (QScreen* screen = QGuiApplication::primaryScreen())
                QObject::connect(screen, &QScreen::geometryChanged, displayChanged);
            QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, [displayChanged](QScreen* screen) {
                if (screen) QObject::connect(screen, &QScreen::geometryChanged, displayChanged);
                displayChanged();
            });
            if (haveBus) {
                bus.WatchSleep([handle](bool sleeping) {
                    toolkit::UiQueue().Post(handle, {ui::kMsgPowerBroadcast, sleeping ? ui::kPowerSuspend : ui::kPowerResume, 0});
                });
                bus.WatchSessionEnd([handle] { toolkit::UiQueue().Post(handle, {ui::kMsgEndSession, 1, 0}); });
            }
            // A signal that came while the window was being built ends it now.
            exitTarget = handle;
            if (exitRequested) toolkit::UiQueue().Post(handle, {ui::kMsgEndSession, 1, 0});
            QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &*exitSignals,
                             [handle](QSessionManager&) { toolkit::UiQueue().Post(handle, {ui::kMsgEndSession, 1, 0}); });
            toolkit::qt::CTrayIcon tray(*window, ui::kMsgTrayIcon, "image/icons/tray.svg", std::string(ui::kIdentity));
            if (auto* host = toolkit::qt::QtHostOf(*window); host && !tray.IsShown()) host->SetMinimizeInsteadOfHide(true);
            window->SetOnFinal([] { QCoreApplication::quit(); });
            QCoreApplication::exec();
        }
        // Lights driven directly go back to their stored lighting while the
        // devices are still open.
        sdkServer.Stop();
        window->SetSdkServerSwitch({});
        // However the loop ended, the devices' threads are joined here.
        exitTarget = toolkit::kNoWindow;
        window->Shutdown();
    }
    bus.Close();
    ui::SetWindowChrome(nullptr);
    toolkit::qt::RemovePrivateFonts();
    if (keptMemory) {
        keptMemory.reset();
        log::line("viremo: ended; the demo devices' memory is kept");
    }
    return exitCode;
}

}  // namespace viremo::app
