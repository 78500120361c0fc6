// Feeds a Message signal with any body to what reads it from the session
// bus, and what comes out to the main window's handling of registered
// messages from other programs: the names it accepts and the game events'
// parameters, against the demo mouse pad.
//
// The signal is built on a bus connection of its own (a socket pair, never
// started talking), sealed and read back as a received one would be. The
// input is a list of arguments: a byte choosing the type, then its value.
#include <sys/socket.h>
#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "devices/device_tables.h"
#include "devices/interface_probe.h"
#include "devices/pad/mouse_pad_device.h"
#include "emulator/demo_set.h"
#include "fuzz_support.h"
#include "platform/message_bus.h"
#include "platform/sdbus_message_bus.h"
#include "ui/links/game_lighting.h"
#include "ui/main_window/program_messages.h"

namespace {

using namespace viremo;

struct Input {
    const uint8_t* at;
    const uint8_t* end;
    size_t left() const { return size_t(end - at); }
    uint8_t byte() { return at < end ? *at++ : 0; }
    uint64_t word() {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = value << 8 | byte();
        return value;
    }
    std::string text() {
        const size_t length = std::min<size_t>(byte(), left());
        std::string value(reinterpret_cast<const char*>(at), length);
        at += length;
        return value;
    }
};

sd_bus* openBus() {
    int pair[2];
    sd_bus* bus = nullptr;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 || sd_bus_new(&bus) < 0) return nullptr;
    if (sd_bus_set_fd(bus, pair[0], pair[0]) < 0 || sd_bus_start(bus) < 0) return nullptr;
    return bus;
}

// The registered names that game lighting and the other handlers know,
// so that the fuzzer can reach them.
const std::string_view kNames[] = {"Game_Start", "Game_End", "Game_Kill", "Game_Death", ui::kLightingRequestName,
                                   ui::kUpdateProgressName, kIdentity};

void append(sd_bus_message* message, Input& input) {
    switch (input.byte() % 9) {
    case 0: {
        const std::string name = input.byte() % 2 ? std::string(kNames[input.byte() % std::size(kNames)]) : input.text();
        sd_bus_message_append(message, "s", name.c_str());
        break;
    }
    case 1: sd_bus_message_append(message, "x", int64_t(input.word())); break;
    case 2: sd_bus_message_append(message, "x", int64_t(input.byte() % 4)); break;
    case 3: sd_bus_message_append(message, "i", int32_t(input.word())); break;
    case 4: sd_bus_message_append(message, "t", input.word()); break;
    case 5: sd_bus_message_append(message, "b", int(input.byte() % 2)); break;
    case 6: sd_bus_message_append(message, "o", input.text().c_str()); break;
    case 7: {
        const std::string bytes = input.text();
        sd_bus_message_append_array(message, 'y', bytes.data(), bytes.size());
        break;
    }
    default: sd_bus_message_append(message, "v", "s", input.text().c_str());
    }
}

struct DemoPad {
    hid::EmulatedBus bus;
    emulator::DemoSet set = emulator::plugDemoSet(bus);
    devices::CVendrakeMousePadDevice pad{bus};
    DemoPad() {
        const auto found = devices::probeCommandInterface(bus, devices::kKindMousePad);
        if (!found) return;
        devices::configureMousePad(pad, devices::hidInterfaceTable()[size_t(found->row)]);
        pad.Channel().Attach(devices::ConnectionMode::Cable, found->path);
        pad.LoadProfile();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFolder scratch("bus");
    static sd_bus* bus = openBus();
    static DemoPad demo;
    static FakeClock clock;
    if (!bus) return 0;
    sd_bus_message* message = nullptr;
    if (sd_bus_message_new_signal(bus, &message, std::string(platform::kBusObjectPath).c_str(),
                                  std::string(platform::kBusInterface).c_str(),
                                  std::string(platform::kBusSignalMessage).c_str()) < 0)
        return 0;
    Input input{data, data + size};
    for (int count = 0; count < 6 && input.left() > 0; ++count) append(message, input);
    static uint64_t cookie = 0;
    if (sd_bus_message_seal(message, ++cookie, 0) >= 0 && sd_bus_message_rewind(message, 1) >= 0) {
        if (const auto received = platform::ReadMessageSignal(message); received && ui::IsAcceptedFromOtherPrograms(received->name)) {
            ui::GameLighting game(clock);
            game.OnGameEvent(&demo.pad, received->wParam, received->lParam);
            clock.advance(ui::kGameLightingTime);
            game.RestoreWhenDue();
        }
    }
    sd_bus_message_unref(message);
    return 0;
}
