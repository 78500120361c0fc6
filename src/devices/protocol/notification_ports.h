#pragma once
// The interfaces on which a device reports its events, each with its own
// reader: one on the cable and one through the wireless receiver (a
// keyboard or mouse whose cable and receiver are both plugged has both at
// once). They are opened on the device's notification channel, apart from
// its command channel. Closing one stops only its reader.
//
// The handler runs on the reader's thread. An owner whose handler reaches
// its other members declares its ports after them, so that the readers
// stop before those members go.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "devices/protocol/command_channel.h"
#include "devices/protocol/notification_reader.h"

namespace viremo::devices {

enum class NotificationPath { Cable, Receiver };

// The port of an interface row's model: the receivers' models (6 and 9)
// report through the receiver, every other model on its cable.
NotificationPath notificationPathOf(uint16_t modelId);

class NotificationPorts {
public:
    using Handler = std::function<void(uint16_t code, NotificationPath path)>;

    NotificationPorts(CommandChannel& channel, Handler handler);
    ~NotificationPorts() { CloseAll(); }
    NotificationPorts(const NotificationPorts&) = delete;
    NotificationPorts& operator=(const NotificationPorts&) = delete;

    // Opens `path` (read and write, shared) on the port and starts its
    // reader; what the port had open is closed first. False when the path
    // cannot be opened.
    bool Open(NotificationPath port, const std::string& path);
    // Stops the port's reader, which closes its interface.
    void Close(NotificationPath port);
    void CloseAll();
    bool IsOpen(NotificationPath port) const;

private:
    struct Port {
        std::atomic<bool> open{false};
        NotificationReader reader;
    };

    Port& PortOf(NotificationPath port) { return ports_[port == NotificationPath::Receiver ? 1 : 0]; }
    hid::HidDevice& InterfaceOf(NotificationPath port);

    CommandChannel& channel_;
    Handler handler_;
    std::array<Port, 2> ports_;
};

}  // namespace viremo::devices
