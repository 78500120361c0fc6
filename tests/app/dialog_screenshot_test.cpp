// `viremo --screenshot FILE --click CONTROL` draws the window that a click
// opens (here the about window, from its menu command) instead of the main
// window, and closes it unanswered; a click that opens nothing is an error.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app_test_support.h"

namespace viremo::app::testing {
namespace {

// Runs the program for one picture in a folder of its own; its exit code.
int RunScreenshot(const QTemporaryDir& folder, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    environment.insert("XDG_DATA_HOME", folder.path() + "/data");
    environment.insert("XDG_CONFIG_HOME", folder.path() + "/config");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.path() + "/no-bus");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(VIREMO_BINARY, QStringList{"--demo", "--dpi", "96"} + arguments);
    if (!program.waitForFinished(60000)) return -1;
    return program.exitCode();
}

TEST(DialogScreenshotTest, TheWindowAClickOpensIsDrawnAtItsOwnSize) {
    QTemporaryDir folder;
    const QString picture = folder.filePath("about.png");
    ASSERT_EQ(RunScreenshot(folder, {"--screenshot", picture, "--click", "about_menu"}), 0);
    const QImage image(picture);
    // The about window's layout is 400 x 232 at 96 DPI; the main window is 800 x 572.
    EXPECT_EQ(image.size(), QSize(400, 232));

    EXPECT_EQ(RunScreenshot(folder, {"--screenshot", folder.filePath("none.png"), "--click", "no_such_control"}), 1);
    EXPECT_FALSE(QFile::exists(folder.filePath("none.png")));
}

}  // namespace
}  // namespace viremo::app::testing
