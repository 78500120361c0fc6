#include "hid/emulated_bus.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "hid/interface_path.h"
#include "hid/report_descriptor.h"
#include "platform/log.h"

namespace viremo::hid {
namespace {

using Time = std::chrono::steady_clock::time_point;

// Input reports wait here for a reader; like the kernel's buffer it holds a
// limited number, the oldest giving way.
constexpr size_t kQueuedReports = 64;

// An input report and when the host has it: at once unpaced, after its
// turn on the IN endpoint when paced.
struct InputReport {
    Time arrives;
    std::vector<uint8_t> bytes;
};

// The host side of one open interface. Its reports wait in a ring whose
// buffers are reused, so that a stream of answers costs no allocation.
struct Pipe {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<InputReport> ring = std::vector<InputReport>(kQueuedReports);
    size_t oldest = 0;
    size_t queued = 0;
    bool cancelled = false;
    bool unplugged = false;

    // Pads or cuts the report to `length`, as the HID stack delivers every
    // report of a collection at the length the collection declares.
    void push(Time arrives, std::span<const uint8_t> report, size_t length) {
        {
            std::lock_guard lock(mutex);
            if (queued == kQueuedReports) pop();
            InputReport& slot = ring[(oldest + queued++) % kQueuedReports];
            slot.arrives = arrives;
            slot.bytes.assign(report.begin(), report.begin() + std::min(report.size(), length));
            slot.bytes.resize(length, 0);
        }
        changed.notify_all();
    }

    // With the lock held.
    const InputReport* front() const { return queued == 0 ? nullptr : &ring[oldest]; }
    void pop() {
        oldest = (oldest + 1) % kQueuedReports;
        --queued;
    }

    void mark(bool Pipe::*flag) {
        {
            std::lock_guard lock(mutex);
            this->*flag = true;
        }
        changed.notify_all();
    }
};

struct MonitorState {
    std::mutex mutex;
    std::condition_variable changed;
    bool pending = false;
    bool interrupted = false;

    void interrupt() {
        {
            std::lock_guard lock(mutex);
            interrupted = true;
        }
        changed.notify_all();
    }

    void signal() {
        {
            std::lock_guard lock(mutex);
            pending = true;
        }
        changed.notify_all();
    }
};

// Every open interface is told of an unplug; only those opened for reading
// are handed input reports.
struct OpenPipe {
    uint8_t collectionNumber = 0;
    bool reads = false;
    std::weak_ptr<Pipe> pipe;
};

struct PluggedDevice {
    EmulatedUsbInterface usb;
    std::vector<Collection> collections;
    uint64_t generation = 0;  // tells a replug of the same node from the old one
    bool connected = false;   // the firmware has been connected: the host may see it
    std::vector<OpenPipe> pipes;
    // When the interrupt endpoints are free for the next report (paced).
    Time outFree{};
    Time inFree{};

    std::string pathOf(const Collection& collection) const {
        return collectionPath(usb.node, usb.vendorId, usb.productId, usb.interfaceNumber, collections.size(),
                              collection.number);
    }
};

}  // namespace

// The bus's one lock guards its lists; it is never held while the firmware
// is called, so firmware may call back into the bus from any of its calls.
struct EmulatedBus::Impl {
    using Interval = std::chrono::microseconds;

    explicit Impl(Pacing pacing) : interval(pacing == Pacing::Endpoint ? kInterruptInterval : Interval::zero()) {}

    const Interval interval;  // zero: unpaced
    mutable std::mutex mutex;
    std::vector<PluggedDevice> devices;
    std::vector<std::weak_ptr<MonitorState>> monitors;
    uint64_t nextGeneration = 1;

    // A node being plugged is taken but not yet seen by the host.
    PluggedDevice* find(std::string_view node, bool connectedOnly = true) {
        auto it = std::find_if(devices.begin(), devices.end(), [&](const auto& d) {
            return d.usb.node == node && (d.connected || !connectedOnly);
        });
        return it == devices.end() ? nullptr : &*it;
    }

    void signalMonitors() {
        std::erase_if(monitors, [](const auto& weak) { return weak.expired(); });
        for (const auto& weak : monitors)
            if (auto monitor = weak.lock()) monitor->signal();
    }

    // With the lock held: when the next report starts on an endpoint that is
    // free from `free` on, which then stays taken for an interval;
    // Time::min() (at once) unpaced.
    Time takeTurn(Time& free) const {
        if (interval == Interval::zero()) return Time::min();
        const Time turn = std::max(std::chrono::steady_clock::now(), free);
        free = turn + interval;
        return turn;
    }

    // An output report written now: when it has gone over the wire, and the
    // firmware that then takes it; no firmware when the device is gone.
    struct Output {
        Time gone;
        std::shared_ptr<EmulatedInterface> firmware;
    };
    Output output(std::string_view node, uint64_t generation) {
        std::lock_guard lock(mutex);
        PluggedDevice* device = find(node);
        if (!device || device->generation != generation) return {};
        const Time turn = takeTurn(device->outFree);
        return {interval == Interval::zero() ? turn : turn + interval, device->usb.firmware};
    }

    // Routes one report from the device to the readers of the collection that
    // owns its report id, at its turn on the IN endpoint. Reports of an
    // unplugged device are dropped.
    void deliver(std::string_view node, uint64_t generation, std::span<const uint8_t> report) {
        if (report.empty()) return;
        std::lock_guard lock(mutex);
        PluggedDevice* device = find(node);
        if (!device || (generation != 0 && device->generation != generation)) return;
        const Time arrives = takeTurn(device->inFree);
        for (const auto& collection : device->collections) {
            if (!collection.ownsInputReport(report[0])) continue;
            for (const auto& open : device->pipes) {
                if (!open.reads || open.collectionNumber != collection.number) continue;
                if (auto pipe = open.pipe.lock()) pipe->push(arrives, report, collection.inputReportByteLength);
            }
        }
    }

};

namespace {

class EmulatedConnection : public Connection {
public:
    EmulatedConnection(std::weak_ptr<EmulatedBus::Impl> bus, const PluggedDevice& device, Collection collection,
                       const OpenFlags& flags, std::shared_ptr<Pipe> pipe)
        : bus_(std::move(bus)), node_(device.usb.node), generation_(device.generation),
          vendorId_(device.usb.vendorId), productId_(device.usb.productId), version_(device.usb.versionNumber),
          collection_(std::move(collection)), flags_(flags), pipe_(std::move(pipe)),
          takesReportsAtOnce_(device.usb.firmware->takesReportsAtOnce()) {}

    const Collection& collection() const override { return collection_; }
    uint16_t vendorId() const override { return vendorId_; }
    uint16_t productId() const override { return productId_; }
    uint16_t versionNumber() const override { return version_; }

    IoStatus read(std::span<uint8_t> buffer, size_t& transferred, int timeoutMs) override {
        transferred = 0;
        if (!flags_.read || buffer.size() < collection_.inputReportByteLength) return IoStatus::Failed;
        std::optional<Time> deadline;  // set once the read has to wait
        std::unique_lock lock(pipe_->mutex);
        for (;;) {
            if (pipe_->cancelled) return IoStatus::Cancelled;
            if (pipe_->unplugged) return IoStatus::Failed;
            const Time now = std::chrono::steady_clock::now();
            const InputReport* next = pipe_->front();
            if (next && next->arrives <= now) break;
            if (!deadline)
                deadline = timeoutMs < 0 ? Time::max() : now + std::chrono::milliseconds(timeoutMs);
            if (now >= *deadline) return IoStatus::TimedOut;
            const Time wake = next ? std::min(*deadline, next->arrives) : *deadline;
            if (wake == Time::max()) pipe_->changed.wait(lock);
            else pipe_->changed.wait_until(lock, wake);
        }
        const std::vector<uint8_t>& report = pipe_->front()->bytes;
        std::copy(report.begin(), report.end(), buffer.begin());
        transferred = report.size();
        pipe_->pop();
        return IoStatus::Done;
    }

    // The firmware takes the report on this thread once it has gone over
    // the wire, with no lock of the bus held, so it may answer at once
    // through its sender. A paced write waits for its turn whatever its
    // time-out: the endpoint's queue is a few reports long at most. It
    // sleeps rather than waits on the pipe (a condition variable costs a
    // second system call per report), so like a hidraw write it is not cut
    // short; a cancel or unplug meanwhile keeps the report from the
    // firmware.
    IoStatus write(std::span<const uint8_t> report, size_t& transferred, int) override {
        transferred = 0;
        {
            std::lock_guard lock(pipe_->mutex);
            if (pipe_->cancelled) return IoStatus::Cancelled;
            if (pipe_->unplugged) return IoStatus::Failed;
        }
        const size_t length = report.empty() ? 0 : collection_.outputReportLength(report[0]);
        if (!flags_.write || length == 0 || report.size() < length) return IoStatus::Failed;
        const auto bus = bus_.lock();
        const auto output = bus ? bus->output(node_, generation_) : EmulatedBus::Impl::Output{};
        if (!output.firmware) return IoStatus::Failed;
        if (output.gone != Time::min()) {
            std::this_thread::sleep_until(output.gone);
            std::lock_guard lock(pipe_->mutex);
            if (pipe_->cancelled) return IoStatus::Cancelled;
            if (pipe_->unplugged) return IoStatus::Failed;
        }
        output.firmware->onOutputReport(report.first(length));
        transferred = length;
        return IoStatus::Done;
    }

    bool writeReturnsAtOnce() const override { return takesReportsAtOnce_; }

    void cancel() override { pipe_->mark(&Pipe::cancelled); }

private:
    std::weak_ptr<EmulatedBus::Impl> bus_;
    std::string node_;
    uint64_t generation_;
    uint16_t vendorId_, productId_, version_;
    Collection collection_;
    OpenFlags flags_;
    std::shared_ptr<Pipe> pipe_;
    bool takesReportsAtOnce_;
};

class EmulatedMonitor : public ChangeMonitor {
public:
    explicit EmulatedMonitor(std::shared_ptr<MonitorState> state) : state_(std::move(state)) {}

    bool waitForChange(int timeoutMs) override {
        std::unique_lock lock(state_->mutex);
        auto ready = [&] { return state_->pending || state_->interrupted; };
        if (timeoutMs < 0) state_->changed.wait(lock, ready);
        else state_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        state_->interrupted = false;
        return std::exchange(state_->pending, false);
    }

    void interrupt() override { state_->interrupt(); }

private:
    std::shared_ptr<MonitorState> state_;
};

}  // namespace

EmulatedBus::EmulatedBus(Pacing pacing) : impl_(std::make_shared<Impl>(pacing)) {}

EmulatedBus::~EmulatedBus() {
    std::vector<std::string> nodes;
    {
        std::lock_guard lock(impl_->mutex);
        for (const auto& device : impl_->devices) nodes.push_back(device.usb.node);
    }
    for (const auto& node : nodes) unplug(node);
}

bool EmulatedBus::plug(EmulatedUsbInterface usb) {
    if (!usb.firmware) return false;
    ParsedDescriptor parsed = parseReportDescriptor(usb.reportDescriptor);
    if (!parsed.ok()) {
        log::linef("emulated bus: descriptor of %s rejected: %s", usb.node.c_str(), parsed.error.c_str());
        return false;
    }
    const std::string node = usb.node;
    const std::shared_ptr<EmulatedInterface> firmware = usb.firmware;
    uint64_t generation = 0;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->find(node, false)) return false;
        generation = impl_->nextGeneration++;
        impl_->devices.push_back({std::move(usb), std::move(parsed.collections), generation, false, {}, {}, {}});
    }
    std::weak_ptr<Impl> bus = impl_;
    firmware->connect([bus, node, generation](std::span<const uint8_t> report) {
        if (auto impl = bus.lock()) impl->deliver(node, generation, report);
    });
    std::lock_guard lock(impl_->mutex);
    PluggedDevice* device = impl_->find(node, false);
    if (!device || device->generation != generation) return false;  // unplugged while connecting
    device->connected = true;
    impl_->signalMonitors();
    return true;
}

void EmulatedBus::unplug(const std::string& node) {
    std::shared_ptr<EmulatedInterface> firmware;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = std::find_if(impl_->devices.begin(), impl_->devices.end(),
                               [&](const auto& d) { return d.usb.node == node; });
        if (it == impl_->devices.end()) return;
        for (const auto& open : it->pipes)
            if (auto pipe = open.pipe.lock()) pipe->mark(&Pipe::unplugged);
        firmware = std::move(it->usb.firmware);
        impl_->devices.erase(it);
        impl_->signalMonitors();
    }
    firmware->disconnect();
}

bool EmulatedBus::isPlugged(const std::string& node) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->find(node) != nullptr;
}

void EmulatedBus::sendInputReport(const std::string& node, std::span<const uint8_t> report) {
    impl_->deliver(node, 0, report);
}

bool EmulatedBus::enumerate(std::vector<std::string>& paths) {
    std::lock_guard lock(impl_->mutex);
    paths.clear();
    for (const auto& device : impl_->devices)
        if (device.connected)
            for (const auto& collection : device.collections) paths.push_back(device.pathOf(collection));
    return true;
}

std::unique_ptr<Connection> EmulatedBus::open(const std::string& path, const OpenFlags& flags) {
    OpenError error;
    return tryOpen(path, flags, error);
}

std::unique_ptr<Connection> EmulatedBus::tryOpen(const std::string& path, const OpenFlags& flags, OpenError& error) {
    std::lock_guard lock(impl_->mutex);
    error = OpenError::NotFound;
    PluggedDevice* device = impl_->find(nodeOfPath(path));
    if (!device) return nullptr;
    for (const auto& collection : device->collections) {
        if (device->pathOf(collection) != path) continue;
        auto pipe = std::make_shared<Pipe>();
        std::erase_if(device->pipes, [](const auto& open) { return open.pipe.expired(); });
        device->pipes.push_back({collection.number, flags.read, pipe});
        error = OpenError::None;
        return std::make_unique<EmulatedConnection>(impl_, *device, collection, flags, std::move(pipe));
    }
    return nullptr;
}

std::unique_ptr<ChangeMonitor> EmulatedBus::monitorChanges() {
    auto state = std::make_shared<MonitorState>();
    std::lock_guard lock(impl_->mutex);
    impl_->monitors.push_back(state);
    return std::make_unique<EmulatedMonitor>(std::move(state));
}

}  // namespace viremo::hid
