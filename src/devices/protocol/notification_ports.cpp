/*
 * Opens the notification interfaces on the same HidDevice objects the command channel uses, one
 * port per path. A reader started on each port passes every received code, with its path, to the
 * handler. Each open and close of an interface happens under the channel's I/O lock, so it does
 * not overlap an exchange on the wire.
 */
#include "devices/protocol/notification_ports.h"

#include <mutex>

#include "devices/interface_record.h"

namespace viremo::devices {

NotificationPath notificationPathOf(uint16_t modelId) {
    return isReceiverModel(modelId) ? NotificationPath::Receiver : NotificationPath::Cable;
}

NotificationPorts::NotificationPorts(CommandChannel& channel, Handler handler)
    : channel_(channel), handler_(std::move(handler)) {}

hid::HidDevice& NotificationPorts::InterfaceOf(NotificationPath port) {
    return port == NotificationPath::Receiver ? channel_.ReceiverInterface() : channel_.CableInterface();
}

bool NotificationPorts::Open(NotificationPath port, const std::string& path) {
    // Closing first stops the old reader, so reopening does not leave it running beside the new
    // one.
    Close(port);
    hid::HidDevice& device = InterfaceOf(port);
    {
        std::lock_guard lock(channel_.IoLock());
        if (!device.Open(path, true, true, true, false)) return false;
    }
    Port& opened = PortOf(port);
    opened.open = true;
    opened.reader.Start(device, [this, port](uint16_t code) { handler_(code, port); });
    return true;
}

void NotificationPorts::Close(NotificationPath port) {
    Port& closing = PortOf(port);
    closing.reader.Stop();
    std::lock_guard lock(channel_.IoLock());
    closing.open = false;
    InterfaceOf(port).Close();
}

void NotificationPorts::CloseAll() {
    Close(NotificationPath::Cable);
    Close(NotificationPath::Receiver);
}

bool NotificationPorts::IsOpen(NotificationPath port) const {
    // Index 1 holds the receiver port, 0 the cable.
    return ports_[port == NotificationPath::Receiver ? 1 : 0].open;
}

}  // namespace viremo::devices
