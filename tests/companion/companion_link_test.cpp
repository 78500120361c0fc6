// The program's link and the companion's server talking over a real socket.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include "companion/little_endian.h"

#include "companion/audio_companion_link.h"
#include "companion/audio_companion_server.h"
#include "support/scratch_folder.h"

namespace viremo {
namespace {

using companion::Command;
using namespace std::chrono_literals;

// Collects what arrives on another thread and lets the test wait for it.
template <typename T>
class Inbox {
public:
    // Notifies under the lock so that a waiter cannot miss an item added between its check and its
    // wait.
    void add(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        arrived_.notify_all();
    }
    // Waits for at most 5 s and returns a copy of whatever has arrived. A short result lets the
    // test fail on its size instead of hanging.
    std::vector<T> waitFor(size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [&] { return items_.size() >= count; });
        return items_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<T> items_;
};

// Members are destroyed in reverse order, so the jthread requests stop and joins Serve before the
// server and the inboxes its handlers use go away.
struct CompanionSide {
    Inbox<std::pair<Command, int64_t>> commands;
    Inbox<companion::StyleColour> colours;
    std::unique_ptr<AudioCompanionServer> server;
    std::jthread serving;

    // The default is the system clock; the stalled-client test passes a FakeClock so it can move
    // time without sleeping.
    explicit CompanionSide(const std::filesystem::path& socket, const Clock& clock = systemClock()) {
        server = AudioCompanionServer::Listen(
            socket, {[this](Command c, int64_t a) { commands.add({c, a}); },
                     [this](const companion::StyleColour& c) { colours.add(c); }},
            nullptr, clock);
        // Serving starts only when Listen succeeded; otherwise server stays null and the tests
        // check for that.
        if (server) serving = std::jthread([this](std::stop_token stop) { server->Serve(stop); });
    }
};

sockaddr_un addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path, so the zeroed last byte always ends the string;
    // longer paths are cut short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A raw listening socket, for companions that misbehave.
int listeningSocket(const std::filesystem::path& path, int backlog) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(path);
    // Uses ADD_FAILURE because a fatal ASSERT cannot be used in a function that returns int.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0)
        ADD_FAILURE() << "cannot listen on " << path;
    return fd;
}

// A raw client: connected, non-blocking; -1 when the connection was refused.
int rawClient(const std::filesystem::path& path) {
    // Non-blocking, so connect fails at once when the listener's backlog is full instead of
    // waiting.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_un address = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
}

bool closedByPeer(int fd) {
    char byte;
    // recv returns 0 only when the peer has closed. An open socket with nothing to read gives -1
    // without waiting.
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds limit = 5s) {
    // Checks every 10 ms until the limit, then once more so that a condition met during the last
    // sleep still counts.
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

struct ProgramSide {
    Inbox<BandLevels> levels;
    Inbox<companion::BandBlock> bands;
    AudioCompanionLink link;

    // The third, empty handler leaves that callback unset.
    explicit ProgramSide(const std::filesystem::path& socket)
        : link({[this](const BandLevels& l) { levels.add(l); },
                [this](const companion::BandBlock& b) { bands.add(b); },
                {}},
               socket) {}
};

TEST(CompanionLink, GreetsSendsTheStyleColourAndSaysGoodbyeInOrder) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    CompanionSide companion(socket);
    ASSERT_TRUE(companion.server);
    ProgramSide program(socket);

    // Connect greets the companion with Connect (this process id), Reset and Start, the first
    // three commands expected below.
    ASSERT_TRUE(program.link.Connect());
    EXPECT_TRUE(program.link.SendStyleColour({3, 0, 9}));
    EXPECT_TRUE(program.link.SendCommand(Command::Green, 7));
    program.link.Disconnect();

    const auto colours = companion.colours.waitFor(1);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].red, 3);
    // A green of 0 arrives as 1.
    EXPECT_EQ(colours[0].green, 1);
    EXPECT_EQ(colours[0].blue, 9);
    using Sent = std::pair<Command, int64_t>;
    // Disconnect sends Stop, Release and Quit. The last Stop comes from the server when the
    // connection ends, which makes 8 commands.
    EXPECT_THAT(companion.commands.waitFor(8),
                ::testing::ElementsAre(Sent{Command::Connect, ::getpid()}, Sent{Command::Reset, 0},
                                       Sent{Command::Start, 0}, Sent{Command::Green, 7}, Sent{Command::Stop, 0},
                                       Sent{Command::Release, 0}, Sent{Command::Quit, 0},
                                       Sent{Command::Stop, 0}));  // the program went away
    EXPECT_FALSE(program.link.IsConnected());
}

TEST(CompanionLink, BlocksFromTheCompanionBecomeLevelsAndBands) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    CompanionSide companion(socket);
    ProgramSide program(socket);
    ASSERT_TRUE(program.link.Connect());
    // Waits for the greeting so the server has the program as a client before it sends anything.
    companion.commands.waitFor(3);

    companion::SampleBlock block{};
    // Three sample blocks are sent with values 0, 0 and 40. They come out as a single BandLevels
    // whose entries all equal 40.
    for (const int32_t value : {0, 0, 40}) {
        block.fill(value);
        EXPECT_TRUE(companion.server->SendSamples(block));
    }
    // Band blocks reach the program unchanged.
    EXPECT_TRUE(companion.server->SendBands({10, 20, 30, 40, 50, 60}));

    BandLevels forty;
    forty.fill(40);
    EXPECT_THAT(program.levels.waitFor(1), ::testing::ElementsAre(forty));
    EXPECT_THAT(program.bands.waitFor(1), ::testing::ElementsAre(companion::BandBlock{10, 20, 30, 40, 50, 60}));
}

TEST(CompanionLink, WithoutACompanionNothingIsSent) {
    testing::ScratchFolder folder;
    ProgramSide program(folder / "VIREMO VR-TKLAudioRecord");
    EXPECT_FALSE(program.link.Connect());
    EXPECT_FALSE(program.link.IsConnected());
    EXPECT_FALSE(program.link.SendStyleColour({1, 2, 3}));
}

TEST(CompanionLink, ASecondCompanionDoesNotTakeOverTheSocket) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    CompanionSide first(socket);
    ASSERT_TRUE(first.server);
    std::string problem;
    EXPECT_FALSE(AudioCompanionServer::Listen(socket, {}, &problem));
    EXPECT_THAT(problem, ::testing::HasSubstr("another companion is running"));

    // A socket left behind by a companion that died is taken over.
    first.serving = std::jthread();
    first.server.reset();
    ::close(listeningSocket(socket, 1));
    EXPECT_TRUE(AudioCompanionServer::Listen(socket, {}));
}

// Only a socket of ours is ever removed; anything else stays and is named.
TEST(CompanionLink, SomethingElseAtTheSocketPathIsLeftAndNamed) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    // Both kinds of obstacle are tried at the same path, and each is removed after its case.
    for (const std::string what : {"a regular file", "a folder"}) {
        if (what == "a folder") std::filesystem::create_directory(socket);
        else folder.put("VIREMO VR-TKLAudioRecord", "the user's notes");
        std::string problem;
        EXPECT_FALSE(AudioCompanionServer::Listen(socket, {}, &problem));
        // The message names the path and what kind of thing blocks it.
        EXPECT_EQ(problem, socket.string() + ": " + what + " is in the way; remove it");
        EXPECT_TRUE(std::filesystem::exists(socket));
        std::filesystem::remove(socket);
    }
}

// The companion restarts: the link finds the new one and greets it, with the
// style colour, without being asked again.
TEST(CompanionLink, ConnectsAgainWhenTheCompanionRestarts) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    ProgramSide program(socket);
    // Held by unique_ptr so the first companion can be torn down partway through the test.
    auto first = std::make_unique<CompanionSide>(socket);
    ASSERT_TRUE(program.link.Connect());
    EXPECT_TRUE(program.link.SendStyleColour({3, 4, 5}));
    first->commands.waitFor(3);
    first.reset();
    // The link notices on its own that the companion has gone.
    EXPECT_TRUE(waitUntil([&] { return !program.link.IsConnected(); }));

    CompanionSide second(socket);
    ASSERT_TRUE(second.server);
    using Sent = std::pair<Command, int64_t>;
    // The new companion receives the full greeting and the last style colour without Connect or
    // SendStyleColour being called again.
    EXPECT_THAT(second.commands.waitFor(3), ::testing::ElementsAre(Sent{Command::Connect, ::getpid()},
                                                                   Sent{Command::Reset, 0}, Sent{Command::Start, 0}));
    ASSERT_EQ(second.colours.waitFor(1).size(), 1u);
    // The second waitFor returns at once because the colour has already arrived.
    EXPECT_EQ(second.colours.waitFor(1)[0].blue, 5);
    EXPECT_TRUE(program.link.IsConnected());
}

// A frame that cannot be read closes the link; it is made again.
TEST(CompanionLink, ConnectsAgainAfterAnUnreadableFrame) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    // A backlog of 4 leaves room for the link's second connection to queue while the test reads
    // the first.
    const int listener = listeningSocket(socket, 4);
    ProgramSide program(socket);
    ASSERT_TRUE(program.link.Connect());

    const int first = ::accept(listener, nullptr, nullptr);
    std::vector<uint8_t> garbage;
    // Each frame starts with three little-endian 32-bit words: type, code and body length. Type 9
    // is not a known type.
    companion::appendU32(garbage, 9);  // no such frame type
    companion::appendU32(garbage, 0);
    companion::appendU32(garbage, 0);
    ASSERT_EQ(::send(first, garbage.data(), garbage.size(), MSG_NOSIGNAL), ssize_t(garbage.size()));
    const int second = ::accept(listener, nullptr, nullptr);  // blocks until the link comes back
    EXPECT_GE(second, 0);
    std::vector<uint8_t> greeting(20);
    // A command frame is 12 header bytes plus an 8-byte argument. Its code is the second word, at
    // offset 4.
    EXPECT_EQ(::recv(second, greeting.data(), greeting.size(), MSG_WAITALL), 20);
    EXPECT_EQ(companion::readU32(greeting, 4), uint32_t(Command::Connect));
    for (const int fd : {first, second, listener}) ::close(fd);
}

// A companion whose backlog is full never holds up the caller: connecting
// fails at once and is tried again later.
TEST(CompanionLink, ConnectDoesNotWaitWhileTheCompanionsBacklogIsFull) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    // A backlog of 0 lets the queue fill after very few connections.
    const int listener = listeningSocket(socket, 0);
    std::vector<int> queued;
    // Opens non-blocking clients until one is refused or 64 are queued.
    for (int fd; queued.size() < 64 && (fd = rawClient(socket)) >= 0;) queued.push_back(fd);

    ProgramSide program(socket);
    std::promise<bool> connected;
    // Connect runs on its own thread so that a call that blocks shows up as a timed-out future
    // instead of hanging the test.
    std::jthread caller([&] { connected.set_value(program.link.Connect()); });
    auto answer = connected.get_future();
    const bool answered = answer.wait_for(3s) == std::future_status::ready;
    ::close(listener);  // releases a connect() that blocks, so that the test ends either way
    EXPECT_TRUE(answered) << "Connect() waited for the companion";
    if (answered) {
        // A full backlog makes Connect report failure.
        EXPECT_FALSE(answer.get());
    }
    caller.join();
    for (const int fd : queued) ::close(fd);
}

// Clients that send nothing, or half a frame, do not keep the companion from
// serving the program; they are closed once their time is up, and no more
// than the cap are held.
TEST(CompanionServer, ServesSeveralClientsAndClosesStalledOnes) {
    testing::ScratchFolder folder;
    const auto socket = folder / "VIREMO VR-TKLAudioRecord";
    FakeClock clock;
    CompanionSide companion(socket, clock);
    ASSERT_TRUE(companion.server);
    const int silent = rawClient(socket);
    const int halfFrame = rawClient(socket);
    const auto frame = companion::commandFrame(uint32_t(Command::Red), 1);
    // Only 10 bytes are sent, fewer than the 12-byte header, so that frame can never be read
    // complete.
    ASSERT_EQ(::send(halfFrame, frame.data(), 10, MSG_NOSIGNAL), 10);

    ProgramSide program(socket);
    ASSERT_TRUE(program.link.Connect());
    // The program is greeted even though the two stalled clients connected before it.
    EXPECT_EQ(companion.commands.waitFor(3).size(), 3u);

    // Just past kFrameDeadline, the client holding half a frame is closed. The silent one still
    // has until kAnnounceDeadline.
    clock.advance(AudioCompanionServer::kFrameDeadline + 1ms);
    EXPECT_TRUE(waitUntil([&] { return closedByPeer(halfFrame); }));
    EXPECT_FALSE(closedByPeer(silent));
    clock.advance(AudioCompanionServer::kAnnounceDeadline);
    EXPECT_TRUE(waitUntil([&] { return closedByPeer(silent); }));
    // Announcing itself with Connect keeps the program past the deadline that closed the silent
    // client.
    EXPECT_TRUE(program.link.IsConnected()) << "the program, announced, stays";

    std::vector<int> flood;
    for (size_t i = 0; i < AudioCompanionServer::kMaxConnections + 4; ++i) flood.push_back(rawClient(socket));
    // With the program already held, kMaxConnections + 4 more clients make cap + 5 connections, so
    // at least 5 must be closed.
    EXPECT_TRUE(waitUntil([&] { return std::count_if(flood.begin(), flood.end(), closedByPeer) >= 5; }));
    // The program is still served after the flood.
    EXPECT_TRUE(program.link.SendCommand(Command::Blue, 2));
    EXPECT_EQ(companion.commands.waitFor(4).back(), (std::pair{Command::Blue, int64_t(2)}));
    for (const int fd : flood) ::close(fd);
    ::close(silent);
    ::close(halfFrame);
}

}  // namespace
}  // namespace viremo
