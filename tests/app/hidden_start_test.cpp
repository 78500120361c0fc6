// viremo --hidden, as the session's autostart entry starts it, on a desktop
// with a notification area: an X server and a tray host of the test's own.
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app_test_support.h"
#include "private_session_bus.h"
#include "tray_host.h"

namespace viremo::app::testing {
namespace {

using HiddenStartTest = toolkit::qt::testing::QtHostTest;

// Lit and in the tray after the first pass, no window shown; a second start
// brings the window up.
TEST_F(HiddenStartTest, StartsInTheTrayAndASecondStartShowsTheWindow) {
    if (std::system("command -v Xvfb >/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xwininfo is missing (packages xvfb, x11-utils): no desktop to start on";
    VirtualXServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    viremo::testing::PrivateSessionBus dbus;
    ASSERT_TRUE(dbus.running());
    StatusNotifierWatcher tray(dbus.address());
    ASSERT_TRUE(tray.serving());

    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CURRENT_DESKTOP", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME"}) environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", QString::fromStdString(x.display()));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(dbus.address()));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(VIREMO_BINARY, {"--demo", "--debug", "--hidden"});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray log;
    const auto logged = [&](const char* text) {
        log += first.readAllStandardError();
        return log.count(text);
    };
    ASSERT_TRUE(RunUntil([&] { return logged("软件标示 ") == 1; }, 15000)) << log.toStdString();
    EXPECT_TRUE(RunUntil([&] { return !tray.Items().empty(); }, 5000)) << "no tray icon registered";
    // Lit as usual: the mouse pad's light frames go out ("灯光" and the frame).
    const auto framesBefore = logged("灯光\n");
    EXPECT_TRUE(RunUntil([&] { return logged("灯光\n") > framesBefore + 5; }, 5000));
    QThread::msleep(500);
    EXPECT_EQ(x.ViewableWindows("viremo"), 0);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(VIREMO_BINARY, {"--demo"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(RunUntil([&] { return x.ViewableWindows("viremo") == 1; }, 10000));

    first.terminate();
    if (!first.waitForFinished(5000)) first.kill();
}

}  // namespace
}  // namespace viremo::app::testing
