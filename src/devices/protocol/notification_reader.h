#pragma once
// A reader of a device's secondary (consumer-control) interface, on which
// the keyboard and the mouse report events as usage codes: 0x401 "read my
// settings again", 0x402 the same after an onboard reset, 0x10nn and 0x11nn
// a change of the active onboard profile (the mouse's with its DPI stage).
// Each report's first usage goes to the handler, on the reader's thread.
//
// The reader waits for each report without a time-out, so it wakes only
// for events; stopping it closes the interface, which ends its read at once.
// It is never killed.
#include <cstdint>
#include <functional>
#include <thread>

#include "hid/hid_device.h"

namespace viremo::devices {

inline constexpr uint16_t kSynchroniseCode = 0x0401;
inline constexpr uint16_t kSettingsResetCode = 0x0402;

class NotificationReader {
public:
    using Handler = std::function<void(uint16_t code)>;

    NotificationReader() = default;
    ~NotificationReader() { Stop(); }
    NotificationReader(const NotificationReader&) = delete;
    NotificationReader& operator=(const NotificationReader&) = delete;

    // Starts reading `device` (open, and left open while the reader runs).
    void Start(hid::HidDevice& device, Handler handler);
    // Closes the device and joins the reader.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }

private:
    static void Run(std::stop_token stop, hid::HidDevice& device, const Handler& handler);

    Handler handler_;
    std::jthread thread_;
};

// The event code of an input report as unpacked into the device's usage
// data: the first usage of the first record the report filled; 0 when there
// is none. (An interface that carries several reports, as the headset's
// does its command replies beside its events, keeps in the other reports'
// records what they held last.)
uint16_t eventCode(const hid::HidDevice& device);

}  // namespace viremo::devices
