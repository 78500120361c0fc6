// A device whose nodes the user may open only a moment after they appear,
// as when the system's access rules come after the node and no change is
// announced when they do: the discovery thread, running as an ordinary
// user, still finds it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devices/discovery/hotplug_discovery.h"
#include "plugged_keyboard.h"

namespace viremo::kernel_tests {
namespace {

constexpr uid_t kOrdinaryUser = 65534;
constexpr int kKeyboardCommandEntry = 0;  // the first row of the interface table
constexpr int kFound = 0, kNotFound = 1, kNoUser = 2;

class CommandInterfaceWatch : public devices::IDiscoveryListener {
public:
    void InterfaceFound(int entry, std::stop_token) override {
        if (entry == kKeyboardCommandEntry) found = true;
    }
    void InterfaceLost(int, std::stop_token) override {}
    void FirstPassDone() override { firstPassDone = true; }
    std::atomic<bool> found{false};
    std::atomic<bool> firstPassDone{false};
};

// The child's part: discovery as an ordinary user, until the keyboard's
// command interface is found (kFound) or five seconds have passed. It says
// on `ready` when its first pass is done.
int discoverAsOrdinaryUser(int ready) {
    if (::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0 ||
        ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0)
        return kNoUser;
    CommandInterfaceWatch watch;
    devices::HotplugDiscovery discovery(hid::systemBackend(), watch);
    discovery.Start();
    if (!eventually([&] { return watch.firstPassDone.load(); })) return kNotFound;
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) return kNotFound;
    return eventually([&] { return watch.found.load(); }) ? kFound : kNotFound;
}

// "/dev/hidraw3" of "/dev/hidraw3#vid_320f&...".
std::string nodeOf(const std::string& path) { return path.substr(0, path.find('#')); }

TEST(LateAccess, ANodeReadableOnlyAfterItAppearsIsFound) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::_exit(discoverAsOrdinaryUser(pipeEnds[1]));
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    const bool ready = ::read(pipeEnds[0], &byte, 1) == 1;
    ::close(pipeEnds[0]);

    if (ready) {
        // The nodes appear owned by root and closed to others; their access
        // comes 300 ms later.
        PluggedKeyboard keyboard;
        EXPECT_TRUE(keyboard.plugged) << keyboard.failure;
        std::vector<std::string> nodes;
        for (const auto& path : keyboard.paths) nodes.push_back(nodeOf(path));
        for (const auto& node : nodes) {
            struct stat status {};
            ASSERT_EQ(::stat(node.c_str(), &status), 0) << node;
            EXPECT_EQ(status.st_mode & 0066, 0u) << node << " is open to others from the start";
        }
        std::this_thread::sleep_for(300ms);
        for (const auto& node : nodes) EXPECT_EQ(::chmod(node.c_str(), 0666), 0) << node;
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kFound) << "1: not found; 2: no ordinary user";
        return;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    FAIL() << "the discovery did not start (exit " << WEXITSTATUS(status) << ")";
}

}  // namespace
}  // namespace viremo::kernel_tests
