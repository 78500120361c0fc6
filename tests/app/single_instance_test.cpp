/*
 * Tests SingleInstance, which guards a folder with a Unix socket at SocketPath(): the first
 * Acquire() returns First and listens there, and a later Acquire() on the same folder connects,
 * sends its request and returns Shown once the first has run its show callback. The helpers play
 * raw clients against that socket, check whether the server has closed them and count the
 * process's open descriptors. Other tests leave a folder, a regular file or a dead socket at the
 * path, and the last two start the built program as child processes.
 */
#include "app/single_instance.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app_test_support.h"
#include "private_session_bus.h"

namespace viremo::app::testing {
namespace {

using SingleInstanceTest = toolkit::qt::testing::QtHostTest;
using Outcome = SingleInstance::Outcome;

// strncpy copies at most sizeof sun_path - 1 bytes, and the value-initialised struct supplies the
// final zero, so an overlong path is cut short but stays terminated.
sockaddr_un AddressOf(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toUtf8().constData(), sizeof address.sun_path - 1);
    return address;
}

// A client that connects and says nothing.
int SilentClient(const QString& path) {
    // Non-blocking, so connect() returns at once instead of waiting for the server to accept; this
    // lets the flood test open 200 connections while the server's backlog is full.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_un address = AddressOf(path);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return fd;
}

// recv() returning 0 means the server closed its end in order; no data yet (-1 with EAGAIN) or a
// byte read both give false, and MSG_DONTWAIT keeps the check pollable from RunUntil.
bool ClosedByPeer(int fd) {
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

// Counts the entries of /proc/self/fd; the iterator's own descriptor is counted in every call, so
// it cancels out of a difference.
int OpenDescriptors() {
    return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(SingleInstanceTest, ASecondStartAsksTheFirstToShowItself) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int showRequests = 0;
    first.OnShowRequest([&] { ++showRequests; });
    ASSERT_EQ(first.Acquire(), Outcome::First);

    SingleInstance second(folder.path());
    EXPECT_EQ(second.Acquire(), Outcome::Shown);
    EXPECT_TRUE(RunUntil([&] { return showRequests == 1; }));
}

// Connections that say nothing are closed after a second, only a few are
// held at once, and a second start is still answered meanwhile.
TEST_F(SingleInstanceTest, AFloodOfSilentConnectionsNeitherPilesUpNorLetsASecondInstanceRun) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int showRequests = 0;
    first.OnShowRequest([&] { ++showRequests; });
    ASSERT_EQ(first.Acquire(), Outcome::First);

    const int before = OpenDescriptors();
    std::vector<int> silent;
    for (int i = 0; i < 200; ++i) {
        silent.push_back(SilentClient(first.SocketPath()));
        // Every 20 connections the event loop runs for 10 ms, so the server can accept and time
        // out connections while the flood goes on.
        if (i % 20 == 19) RunUntil([] { return false; }, 10);
    }
    RunUntil([] { return false; }, 100);
    // Allowed growth: the 200 client ends, at most kMaxConnections accepted ends held by the
    // server, and 4 for anything else the process opens meanwhile.
    EXPECT_LE(OpenDescriptors() - before, 200 + SingleInstance::kMaxConnections + 4);

    SingleInstance second(folder.path());
    EXPECT_EQ(second.Acquire(), Outcome::Shown);
    // The socket file must still be there: the first instance keeps its lock through the flood.
    EXPECT_TRUE(QFile::exists(first.SocketPath()));

    // Each silent client must see the server close it; 5000 ms leaves room for the one-second
    // limit to pass for every batch.
    EXPECT_TRUE(RunUntil([&] { return std::all_of(silent.begin(), silent.end(), ClosedByPeer); }, 5000));
    for (const int fd : silent) ::close(fd);

    SingleInstance third(folder.path());
    EXPECT_EQ(third.Acquire(), Outcome::Shown);
    EXPECT_TRUE(RunUntil([&] { return showRequests >= 1; }));
}

TEST_F(SingleInstanceTest, ARequestOtherThanShowIsClosedWithoutEffect) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int showRequests = 0;
    first.OnShowRequest([&] { ++showRequests; });
    ASSERT_EQ(first.Acquire(), Outcome::First);

    // The second request ends in "show\n" but starts with 100 other bytes, so a show at the end of
    // a longer line must not count either.
    for (const std::string& request : {std::string("hide\n"), std::string(100, 'x') + "show\n"}) {
        const int fd = SilentClient(first.SocketPath());
        // MSG_NOSIGNAL turns a write to a socket the server already closed into an error instead
        // of SIGPIPE.
        ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), ssize_t(request.size()));
        EXPECT_TRUE(RunUntil([&] { return ClosedByPeer(fd); }, 500)) << request;
        ::close(fd);
    }
    EXPECT_EQ(showRequests, 0);
}

// Whatever else lies at the socket's path stays there, and the start is
// refused with a message naming it: no instance runs without the lock.
TEST_F(SingleInstanceTest, SomethingElseAtTheSocketPathIsLeftAndNamed) {
    for (const char* what : {"a folder", "a regular file"}) {
        QTemporaryDir folder;
        SingleInstance instance(folder.path());
        const std::filesystem::path path = instance.SocketPath().toStdString();
        if (std::string_view(what) == "a folder") std::filesystem::create_directory(path);
        else std::ofstream(path) << "the user's notes";

        // The refusal message must name the kind of thing found and the path, and the thing itself
        // must still exist afterwards.
        EXPECT_EQ(instance.Acquire(), Outcome::Refused) << what;
        EXPECT_TRUE(instance.Problem().contains(what)) << instance.Problem().toStdString();
        EXPECT_TRUE(instance.Problem().contains(instance.SocketPath()));
        EXPECT_TRUE(std::filesystem::exists(path));
    }
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashDoesNotBlock) {
    QTemporaryDir folder;
    SingleInstance instance(folder.path());
    // A bound socket nobody listens on, as a killed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, instance.SocketPath().toUtf8().constData(), sizeof address.sun_path - 1);
    // Bound but never listened on, so a connect() to it is refused; Acquire() must take it as left
    // over and become First.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(instance.SocketPath()));

    EXPECT_EQ(instance.Acquire(), Outcome::First);
}

// The real program: a second viremo raises the first and exits with 0.
TEST_F(SingleInstanceTest, TheProgramStartedTwiceRaisesTheFirstAndEnds) {
    QTemporaryDir runtime;
    viremo::testing::PrivateSessionBus dbus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Runtime and data folders point into the temporary folder, so both processes find the same
    // socket and the user's own files are not touched.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_DATA_HOME", runtime.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (dbus.running()) environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(dbus.address()));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(VIREMO_BINARY, {"--demo", "--debug"});
    ASSERT_TRUE(first.waitForStarted());
    QByteArray log;
    const auto identityLines = [&] {
        log += first.readAllStandardError();
        // log accumulates because readAllStandardError() drains what it returns; a second marker
        // line from the first process is taken as its answer to the second start.
        return log.count("软件标示 ");
    };
    ASSERT_TRUE(RunUntil([&] { return identityLines() == 1; }, 10000));  // the first pass

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(VIREMO_BINARY, {"--demo"});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(RunUntil([&] { return identityLines() == 2; }, 5000));

    // terminate() sends SIGTERM; after 3 s without an exit the process is killed.
    first.terminate();
    if (!first.waitForFinished(3000)) first.kill();
}

TEST(ViremoVersion, TellsTheProjectsVersionAndEnds) {
    QProcess viremo;
    viremo.start(VIREMO_BINARY, {"--version"});
    ASSERT_TRUE(viremo.waitForFinished(5000));
    EXPECT_EQ(viremo.exitCode(), 0);
    EXPECT_EQ(viremo.readAllStandardOutput().toStdString(), "viremo " VIREMO_PROJECT_VERSION "\n");
}

}  // namespace
}  // namespace viremo::app::testing
