// The command channel and the base light frame: one Transact round trip over
// the emulated bus, building the frame of 170 lights, and a whole base
// SendLightFrame of 170 lights (ten packets) streamed to the emulated
// keyboard. The round trip and the frame run on the bus as it is (paced/0)
// and paced like the USB endpoints (paced/1: about 1 ms a packet, as on the
// cable), measured in real time. The same frame also goes through the
// hidraw connection and its writing thread to a socketpair whose far end
// answers each packet at once: the cost of the hand-overs on the host.
// Last, what a bare sleep of 1 ms costs in CPU: the least a paced report
// costs the thread that waits for it on this machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "devices/protocol/command_channel.h"
#include "devices/lighting/light_frame.h"
#include "devices/protocol/result_code.h"
#include "devices/vendrake_usb_device.h"
#include "emulator/demo_set.h"
#include "hid/hidraw_connection.h"

namespace {

using namespace viremo;
using namespace viremo::devices;

std::string keyboardCommandPath(hid::EmulatedBus& bus) {
    for (const auto& path : bus.enumeratePaths())
        if (path.find("pid_5078") != std::string::npos && path.find("&col04") != std::string::npos) return path;
    return {};
}

void fillLights(CVendrakeUSBDevice& device) {
    for (int light = 0; light < kMaxLights; ++light)
        device.SetLightColour(light, {uint8_t(light), uint8_t(255 - light), uint8_t(light * 3), 200});
}

hid::Pacing pacingOf(const benchmark::State& state) {
    return state.range(0) ? hid::Pacing::Endpoint : hid::Pacing::Immediate;
}

void BM_TransactRoundTrip(benchmark::State& state) {
    hid::EmulatedBus bus(pacingOf(state));
    const auto demo = emulator::plugDemoSet(bus);
    CommandChannel channel(bus);
    if (!channel.Attach(ConnectionMode::Cable, keyboardCommandPath(bus))) return state.SkipWithError("no keyboard");
    channel.SetConnectionMode(ConnectionMode::Cable);
    const Packet packet = buildPacket(Command::ReadStatus, 0, 6);
    Packet reply{};
    for (auto _ : state) {
        if (channel.Transact(packet, reply) != kSuccess) return state.SkipWithError("transaction failed");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_TransactRoundTrip)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime();

void BM_WakeUpAfterOneMillisecond(benchmark::State& state) {
    for (auto _ : state) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
BENCHMARK(BM_WakeUpAfterOneMillisecond)->Unit(benchmark::kMicrosecond);

void BM_BuildLightFrame170(benchmark::State& state) {
    LightColours lights;
    lights.SetCount(kMaxLights);
    for (int light = 0; light < kMaxLights; ++light) lights.Set(light, {uint8_t(light), 40, 80, 200});
    for (auto _ : state) {
        LightFrame frame = buildLightFrame(lights);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_BuildLightFrame170);

void BM_SendLightFrame170(benchmark::State& state) {
    hid::EmulatedBus bus(pacingOf(state));
    const auto demo = emulator::plugDemoSet(bus);
    CVendrakeUSBDevice device(bus);
    if (!device.Channel().Attach(ConnectionMode::Cable, keyboardCommandPath(bus)))
        return state.SkipWithError("no keyboard");
    device.Channel().SetConnectionMode(ConnectionMode::Cable);
    device.SetLightCount(kMaxLights);
    fillLights(device);
    device.SetLightingControl(true);
    for (auto _ : state) device.SendLightFrame();
}
BENCHMARK(BM_SendLightFrame170)->ArgName("paced")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A keyboard's command interface on one end of a socketpair; a thread at the
// other end answers every packet with the packet itself, command byte and
// all, status 0 (done).
class SocketpairKeyboard : public hid::Backend {
public:
    SocketpairKeyboard() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds_) != 0) return;
        ::fcntl(fds_[0], F_SETFL, ::fcntl(fds_[0], F_GETFL) | O_NONBLOCK);  // as a hidraw node is opened
        answerer_ = std::jthread([fd = fds_[1]] {
            uint8_t packet[kPacketSize];
            for (;;) {
                const ssize_t count = ::recv(fd, packet, sizeof packet, 0);
                if (count <= 0) return;
                packet[kPacketDataOffset - 1] = 0;
                if (::send(fd, packet, size_t(count), 0) < 0) return;
            }
        });
    }
    ~SocketpairKeyboard() override {
        if (fds_[1] >= 0) ::shutdown(fds_[1], SHUT_RDWR);
        if (answerer_.joinable()) answerer_.join();
        for (const int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    bool valid() const { return fds_[0] >= 0; }
    bool enumerate(std::vector<std::string>& paths) override {
        paths = {"socketpair"};
        return true;
    }
    std::unique_ptr<hid::Connection> open(const std::string&, const hid::OpenFlags&) override {
        hid::Collection collection;
        collection.usesReportIds = true;
        collection.inputReportIds = {4};
        collection.outputReportIds = {4};
        collection.inputReportByteLength = kPacketSize;
        collection.outputReportByteLength = kPacketSize;
        const int fd = ::dup(fds_[0]);
        return std::make_unique<hid::HidrawConnection>(fd, 0x320F, 0x5078, 0, collection);
    }
    std::unique_ptr<hid::ChangeMonitor> monitorChanges() override { return nullptr; }

private:
    int fds_[2] = {-1, -1};
    std::jthread answerer_;
};

void BM_SendLightFrame170OverSocketpair(benchmark::State& state) {
    SocketpairKeyboard backend;
    if (!backend.valid()) return state.SkipWithError("no socketpair");
    CVendrakeUSBDevice device(backend);
    if (!device.Channel().Attach(ConnectionMode::Cable, "socketpair")) return state.SkipWithError("no keyboard");
    device.Channel().SetConnectionMode(ConnectionMode::Cable);
    device.SetLightCount(kMaxLights);
    fillLights(device);
    device.SetLightingControl(true);
    for (auto _ : state) {
        const uint64_t sent = device.FramesSent();
        device.SendLightFrame();
        if (device.FramesSent() == sent) return state.SkipWithError("frame failed");
    }
}
BENCHMARK(BM_SendLightFrame170OverSocketpair)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
