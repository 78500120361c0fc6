// Every way out from outside is a clean exit: SIGTERM, SIGINT and SIGHUP end
// the real program as the tray's Exit does: its threads joined, the demo
// devices' memory kept, the single-instance socket removed, exit 0; and the
// next start (the next signal's run) finds nothing in its way.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include "app_test_support.h"
#include "platform/identity.h"

namespace viremo::app::testing {
namespace {

class CleanExitTest : public toolkit::qt::testing::QtHostTest {
protected:
    void SetUp() override {
        QtHostTest::SetUp();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", folder.path());
        environment.insert("XDG_DATA_HOME", folder.path() + "/data");
        environment.insert("XDG_CONFIG_HOME", folder.path() + "/config");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No session bus: nothing reaches beyond the test.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.path() + "/no-bus");
    }

    // Starts `viremo --demo` and waits for its first discovery pass, then a
    // moment more so that the keyboard's software effect streams.
    void Start(QProcess& program) {
        log.clear();
        program.setProcessEnvironment(environment);
        program.start(VIREMO_BINARY, {"--demo", "--debug"});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(RunUntil(
            [&] {
                log += program.readAllStandardError();
                return log.contains("软件标示 ");
            },
            15000))
            << log.toStdString();
        RunUntil([] { return false; }, 1000);
    }

    QString SocketPath() const { return QDir(folder.path()).filePath(QString::fromUtf8(kIdentity.data())); }

    QTemporaryDir folder;
    QProcessEnvironment environment;
    QByteArray log;  // the program's debug output
};

TEST_F(CleanExitTest, EachSignalEndsTheProgramAsTheTraysExitDoes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess program;
        Start(program);
        ASSERT_TRUE(QFile::exists(SocketPath())) << "the single instance was not taken";
        ::kill(static_cast<pid_t>(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(15000));
        log += program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(SocketPath()));
        EXPECT_TRUE(log.contains("同步灯光线程设定退出")) << "the threads were not stopped";
        EXPECT_TRUE(log.contains("viremo: ended; the demo devices' memory is kept")) << log.right(400).toStdString();
    }
}

}  // namespace
}  // namespace viremo::app::testing
