#pragma once
// The application's tests: the main window on the Qt host (offscreen) over
// the emulated demo set, with the Qt host tests' application and fixture.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "emulator/demo_set.h"
#include "hid/emulated_bus.h"
#include "platform/audio_chip/emulated_audio_chip.h"
#include "qt_test_support.h"
#include "ui/main_window/main_wnd.h"
#include "ui/pages/mouse_page.h"

namespace viremo::app::testing {

class MainWindowTest : public toolkit::qt::testing::QtHostTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the window over the plugged demo set and waits until every
    // device is shown and read.
    void StartWindow();

    // The tab showing the device of this kind index; null when none.
    ui::CDeviceOptionUI* TabOfKind(int kind);
    int TabIndexOfKind(int kind);
    int CurrentKind();

    hid::EmulatedBus bus;
    std::optional<emulator::DemoSet> demo;
    // The headset's audio chip, as with --demo.
    audio_chip::EmulatedAudioChip chip;
    std::unique_ptr<ui::CMainWnd> window;
};

// A key as X11 and Wayland deliver it to the window (the XKB key code is the
// Linux key code + 8).
void SendKey(toolkit::CWindowWnd& window, QEvent::Type type, Qt::Key key, unsigned linuxKey, bool autoRepeat = false);

// The main window with the devices' data folders and "main.ini" in a folder
// of the test's own ($XDG_DATA_HOME), removed afterwards.
class PrivateDataTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The mouse's page once the driver has read the mouse's information;
    // null when the page or the information does not come.
    ui::CMouseDevicePage* ShowMousePage();

    std::filesystem::path folder;  // the test's folder; the data home is folder / "data"

private:
    std::optional<std::string> previousDataHome_;
};

// Closes the real message boxes as they open (where no presenter answers
// them), noting each box's text and whether `main` was still enabled.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(toolkit::CWindowWnd& main);
    struct Seen {
        std::string text;
        bool mainEnabled = false;
    };
    std::vector<Seen> seen;

private:
    QTimer timer_;
};

}  // namespace viremo::app::testing
