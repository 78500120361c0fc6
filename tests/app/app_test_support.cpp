/*
 * Fixtures shared by the application tests. MainWindowTest sets the skin path, registers the
 * controls, plugs the demo set into the emulated bus and builds the main window. It then runs the
 * Qt loop until the window's first pass is done, four tabs are visible and every visible tab has
 * started. PrivateDataTest points XDG_DATA_HOME at a fresh folder before that setup and restores
 * it once the window is gone. MessageBoxWatcher closes real message boxes from a polling timer,
 * and SendKey delivers key events to the window's native handle.
 */
#include "app_test_support.h"

#include <unistd.h>

#include <QKeyEvent>
#include <QWindow>

#include <cstdlib>

#include "toolkit/paint_manager.h"
#include "ui/main_window/device_option.h"
#include "ui/main_window/device_connection.h"
#include "ui/pages/device_page.h"
#include "ui/windows/msg_wnd.h"
#include "ui/controls/program_controls.h"
#include "ui/controls/stand_in_control.h"

namespace viremo::app::testing {

void MainWindowTest::SetUp() {
    QtHostTest::SetUp();
    toolkit::CPaintManagerUI::SetResourcePath(VIREMO_SOURCE_DIR "/resources/skin");
    ui::RegisterProgramControls();
    ui::RegisterControlStandIns();
    demo.emplace(emulator::plugDemoSet(bus));
    StartWindow();
}

void MainWindowTest::StartWindow() {
    window = std::make_unique<ui::CMainWnd>(bus);
    window->SetAudioChip(&chip);
    ASSERT_TRUE(window->Build());
    // A tab shows at once; its device is read and its page filled 500 ms on.
    const auto allStarted = [&] {
        // Hidden tabs are not waited for; only a visible tab that has not started holds the wait.
        for (int i = 0; i < window->TabCount(); ++i)
            if (window->Tab(i)->IsVisibleFlag() && !window->Tab(i)->HasStarted()) return false;
        return true;
    };
    // Waits up to 5000 ms; a timeout reports the visible tab count.
    ASSERT_TRUE(
        RunUntil([&] { return window->IsFirstPassDone() && window->VisibleTabCount() == 4 && allStarted(); }, 5000))
        << window->VisibleTabCount() << " tabs";
}

void MainWindowTest::TearDown() {
    window.reset();
    QtHostTest::TearDown();
}

void PrivateDataTest::SetUp() {
    // The pid in the name keeps concurrent test processes apart, and remove_all clears anything an
    // earlier run with the same pid left.
    folder = std::filesystem::temp_directory_path() / ("viremo-app-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    if (const char* previous = std::getenv("XDG_DATA_HOME")) previousDataHome_ = previous;
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    // The variable is set before MainWindowTest::SetUp, so the window built there already uses the
    // private data home.
    MainWindowTest::SetUp();
}

ui::CMouseDevicePage* PrivateDataTest::ShowMousePage() {
    if (!window->SelectKind(devices::kKindMouse)) return nullptr;
    auto* page = dynamic_cast<ui::CMouseDevicePage*>(window->CurrentDevice());
    if (!page || !RunUntil([&] { return page->Mouse().Scale().IsKnown(); }, 5000)) return nullptr;
    return page;
}

void PrivateDataTest::TearDown() {
    // The window is destroyed before the variable is restored and its data folder removed.
    MainWindowTest::TearDown();
    if (previousDataHome_) setenv("XDG_DATA_HOME", previousDataHome_->c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(folder);
}

MessageBoxWatcher::MessageBoxWatcher(toolkit::CWindowWnd& main) {
    // Every tick scans all top-level widgets. Each visible host holding a CMsgWnd is recorded with
    // its MessageText (empty when that control is absent) and whether main was enabled, then
    // closed. main is captured by reference, so it must outlive the watcher.
    QObject::connect(&timer_, &QTimer::timeout, [this, &main] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* host = dynamic_cast<toolkit::qt::CHostWidget*>(widget);
            auto* box = host && host->isVisible() ? dynamic_cast<ui::CMsgWnd*>(host->Window()) : nullptr;
            if (!box) continue;
            toolkit::CControlUI* text = box->GetPaintManager().FindControl("MessageText");
            seen.push_back({text ? text->GetText() : std::string(), toolkit::qt::testing::WidgetOf(main)->isEnabled()});
            box->Close(0);
        }
    });
    timer_.start(10);
}

void SendKey(toolkit::CWindowWnd& window, QEvent::Type type, Qt::Key key, unsigned linuxKey, bool autoRepeat) {
    QWidget* widget = toolkit::qt::testing::WidgetOf(window);
    ASSERT_TRUE(widget && widget->windowHandle());
    // The native scan code is linuxKey + 8, so 30 becomes 38; the event goes to the QWindow, not
    // the widget.
    QKeyEvent event(type, key, Qt::NoModifier, linuxKey + 8u, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(widget->windowHandle(), &event);
}

ui::CDeviceOptionUI* MainWindowTest::TabOfKind(int kind) {
    const int index = TabIndexOfKind(kind);
    return index < 0 ? nullptr : window->Tab(index);
}

int MainWindowTest::TabIndexOfKind(int kind) {
    // Tabs without a device are skipped, and the first match wins.
    for (int i = 0; i < window->TabCount(); ++i)
        if (window->Tab(i)->GetDevice() && window->Tab(i)->GetDevice()->Driver().GetKindIndex() == kind) return i;
    return -1;
}

int MainWindowTest::CurrentKind() {
    ui::CDevicePage* device = window->CurrentDevice();
    return device ? device->Driver().GetKindIndex() : -1;
}

}  // namespace viremo::app::testing
