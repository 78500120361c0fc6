/*
 * Bridges emulated USB interfaces to the Linux kernel through /dev/uhid. plug checks the report
 * descriptor, opens one uhid descriptor for the interface, sends the create event and connects the
 * firmware to a sender that turns its input reports into input events; unplug destroys the device
 * and closes the descriptor. A thread started by the constructor polls every plugged descriptor
 * together with an eventfd, which plug, unplug and a stop request write to so that the poll
 * rebuilds its list. On that thread output reports go to the firmware, and GetReport and SetReport
 * requests are answered with an I/O error. mutex_ guards the device map; each device has its own
 * dispatch and io mutexes.
 */
#include "emulator/uhid_adapter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "emulator/uhid_events.h"
#include "hid/report_descriptor.h"
#include "platform/log.h"
#include "platform/thread_name.h"

namespace viremo::emulator {
namespace {

// Retries on EINTR; a short or failed write returns false, and an empty event is refused without
// writing.
bool writeEvent(int fd, const std::vector<uint8_t>& event) {
    if (event.empty()) return false;
    ssize_t written;
    do {
        written = ::write(fd, event.data(), event.size());
    } while (written < 0 && errno == EINTR);
    return written == ssize_t(event.size());
}

// Must run right after the failing call, before errno changes.
std::string errorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// Shared by the map, the server's watch list and the senders' weak pointers, so unplug can remove
// it from the map while a handler still holds it.
struct UhidAdapter::Device {
    hid::EmulatedUsbInterface usb;
    bool usesReportIds = false;
    std::mutex dispatch;  // held while events from the kernel are handled
    std::mutex io;        // guards fd
    int fd = -1;          // -1 once unplugged, never reused

    // False when the device is gone or the kernel refuses the event.
    bool write(const std::vector<uint8_t>& event) {
        std::lock_guard lock(io);
        // fd is checked under io, so a write never reaches a descriptor that unplug has closed.
        return fd >= 0 && writeEvent(fd, event);
    }
};

// A non-blocking eventfd, so waking and draining never block. If it cannot be made, the failure is
// only logged and wakeServer does nothing.
UhidAdapter::UhidAdapter() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wake_ < 0) log::line(errorText("uhid: eventfd"));
    // The thread starts after wake_ is set, since serve polls it at once.
    server_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

UhidAdapter::~UhidAdapter() {
    // The stop request runs the stop_callback in serve, which wakes its poll; the join ensures
    // that no handleEvent runs while the devices are unplugged below.
    server_.request_stop();
    server_.join();
    std::vector<std::string> nodes;
    {
        std::lock_guard lock(mutex_);
        // The nodes are copied out first because unplug takes mutex_ itself.
        for (const auto& entry : devices_) nodes.push_back(entry.first);
    }
    for (const auto& node : nodes) unplug(node);
    // Closed last, since each unplug above still writes to it.
    if (wake_ >= 0) ::close(wake_);
}

bool UhidAdapter::plug(hid::EmulatedUsbInterface usbInterface, std::string* why) {
    const std::string node = usbInterface.node;
    // Logs the reason, copies it to `why` when given, and returns false for plug to return.
    auto refuse = [&](const std::string& reason) {
        log::linef("uhid: %s not plugged: %s", node.c_str(), reason.c_str());
        if (why) *why = reason;
        return false;
    };
    if (!usbInterface.firmware) return refuse("no firmware");
    if (usbInterface.reportDescriptor.size() > uhid::kDataMax) return refuse("report descriptor too long");
    const auto layout = hid::parseReportDescriptor(usbInterface.reportDescriptor);
    if (!layout.ok()) return refuse("report descriptor: " + layout.error);
    if (layout.collections.empty()) return refuse("report descriptor: no collection");

    std::lock_guard lock(mutex_);
    // mutex_ is held from this check until the device is in the map, so two plugs of one node
    // cannot both succeed.
    if (devices_.count(node)) return refuse("node already plugged");
    // Non-blocking, so the read loop in handleEvent ends once the kernel's queue is empty.
    const int fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(errorText("/dev/uhid"));

    uhid::DeviceDescription description;
    description.name = "viremo " + node;
    // Counted before the create event, so a refused device still uses a number and no two phys
    // strings from this adapter are the same, e.g. viremo-uhid-3/input1.
    description.phys = "viremo-uhid-" + std::to_string(++plugged_) + "/input" +
                       std::to_string(usbInterface.interfaceNumber);
    description.vendorId = usbInterface.vendorId;
    description.productId = usbInterface.productId;
    description.version = usbInterface.versionNumber;
    description.reportDescriptor = usbInterface.reportDescriptor;
    if (!writeEvent(fd, uhid::create2Event(description))) {
        // The text is built before close, so it carries the write's errno.
        const std::string reason = errorText("the kernel refused the device");
        ::close(fd);
        return refuse(reason);
    }

    auto device = std::make_shared<Device>();
    device->usb = std::move(usbInterface);
    device->usesReportIds = layout.collections.front().usesReportIds;
    device->fd = fd;
    // The sender holds only a weak pointer, so a firmware that keeps it after unplug does not keep
    // the device alive.
    device->usb.firmware->connect(inputReportSender(device));
    devices_.emplace(node, device);
    log::linef("uhid: %s plugged as %04x:%04x, %s", node.c_str(), description.vendorId, description.productId,
               description.phys.c_str());
    // Wakes the server so that it adds the new descriptor to its poll.
    wakeServer();
    return true;
}

void UhidAdapter::unplug(const std::string& node) {
    std::shared_ptr<Device> device;
    {
        std::lock_guard lock(mutex_);
        const auto found = devices_.find(node);
        // An unknown node is ignored, so a second unplug does nothing.
        if (found == devices_.end()) return;
        device = found->second;
        devices_.erase(found);
    }
    {
        // dispatch waits for any handleEvent on this device to finish; it is taken before io, in
        // the same order as handleEvent takes them.
        std::lock_guard handling(device->dispatch);
        std::lock_guard lock(device->io);
        writeEvent(device->fd, uhid::destroyEvent());
        ::close(device->fd);
        // -1 makes later reads and writes return at once.
        device->fd = -1;
    }
    // Called after the device locks are released, since a sender call in flight takes device->io.
    device->usb.firmware->disconnect();
    log::linef("uhid: %s unplugged", node.c_str());
    wakeServer();
}

bool UhidAdapter::isPlugged(const std::string& node) const {
    std::lock_guard lock(mutex_);
    return devices_.count(node) != 0;
}

void UhidAdapter::wakeServer() {
    const uint64_t one = 1;
    // EAGAIN means the counter is already nonzero, so the server wakes anyway.
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0 && errno != EAGAIN)
        log::line(errorText("uhid: waking the server"));
}

// Waits for events of every plugged device, and for the eventfd that says the
// set of devices changed or the adapter stops.
void UhidAdapter::serve(std::stop_token stop) {
    nameThisThread("emu uhid");
    // The poll waits with no time-out, so only this wake lets a stop request end the loop.
    std::stop_callback wakeOnStop(stop, [this] { wakeServer(); });
    while (!stop.stop_requested()) {
        // watched keeps each device alive through the poll and its handling, even if it is
        // unplugged meanwhile.
        std::vector<std::shared_ptr<Device>> watched;
        // Slot 0 is always the eventfd; watched device i is in slot i + 1.
        std::vector<pollfd> fds{{wake_, POLLIN, 0}};
        {
            std::lock_guard lock(mutex_);
            for (const auto& entry : devices_) {
                std::lock_guard io(entry.second->io);
                if (entry.second->fd < 0) continue;
                watched.push_back(entry.second);
                fds.push_back({entry.second->fd, POLLIN, 0});
            }
        }
        // Any poll error other than EINTR ends the server thread for good.
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            log::line(errorText("uhid: poll"));
            return;
        }
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            // Reading resets the counter, so the next poll blocks until the next wake.
            if (::read(wake_, &count, sizeof count) < 0 && errno != EAGAIN) log::line(errorText("uhid: eventfd"));
        }
        for (size_t i = 0; i < watched.size(); ++i)
            if (fds[i + 1].revents & POLLIN) handleEvent(*watched[i]);
    }
}

// Reads and answers every event the kernel has queued for the device.
void UhidAdapter::handleEvent(Device& device) {
    // dispatch is held through the whole loop, so unplug cannot close the device while an event is
    // being handled.
    std::lock_guard handling(device.dispatch);
    std::vector<uint8_t> bytes(uhid::kEventSize);
    for (;;) {
        ssize_t length;
        {
            std::lock_guard lock(device.io);
            if (device.fd < 0) return;
            // io is released between reads: the firmware's reply, sent from onOutputReport through
            // the sender, takes io itself.
            length = ::read(device.fd, bytes.data(), bytes.size());
        }
        // Zero or an error, such as EAGAIN once the queue is empty, ends the loop.
        if (length <= 0) return;
        const auto event = uhid::parseKernelEvent(std::span(bytes).first(size_t(length)));
        if (!event) continue;
        switch (event->type) {
        case uhid::EventType::Output:
            // Only reports of Output type reach the firmware; other types are dropped.
            if (event->reportType == uhid::ReportType::Output) device.usb.firmware->onOutputReport(event->data);
            break;
        case uhid::EventType::GetReport:
            device.write(uhid::getReportReplyEvent(event->requestId, uhid::kErrorIo));
            break;
        case uhid::EventType::SetReport:
            device.write(uhid::setReportReplyEvent(event->requestId, uhid::kErrorIo));
            break;
        default:
            break;
        }
    }
}

hid::InputReportSender UhidAdapter::inputReportSender(const std::weak_ptr<Device>& weakDevice) {
    return [weakDevice](std::span<const uint8_t> report) {
        const auto device = weakDevice.lock();
        // Does nothing once the device is gone, or for an empty report.
        if (!device || report.empty()) return;
        // Without report ids the device sends no id byte; the firmware's is 0.
        if (!device->usesReportIds) {
            // Only reports whose id byte is 0 are sent, without that byte: {0, 0x05} goes out as
            // {0x05}, while {1, 0x05} is dropped.
            if (report.front() != 0) return;
            report = report.subspan(1);
        }
        if (!device->write(uhid::input2Event(report)))
            log::linef("uhid: input report of %s not delivered", device->usb.node.c_str());
    };
}

}  // namespace viremo::emulator
