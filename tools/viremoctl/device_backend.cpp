#include "device_backend.h"

#include <cstdlib>
#include <string>

#include "emulator/kept_demo_memory.h"
#include "hid/emulated_bus.h"
#include "platform/sdbus_message_bus.h"

namespace viremoctl {
namespace {

// The bus outlives the set, so that unplugging at exit finds the firmware;
// the memory a run wrote is kept for the next one (and for viremo --demo).
// The bus keeps the pace of the USB wire, so a command takes as long as on
// the real devices.
struct Demo {
    viremo::hid::EmulatedBus bus{viremo::hid::Pacing::Endpoint};
    viremo::emulator::DemoSet set = viremo::emulator::plugDemoSet(bus);
    viremo::emulator::KeptDemoMemory kept{set, viremo::emulator::KeptDemoMemory::DefaultFolder(), "viremoctl"};
};

Demo& demo() {
    static Demo instance;
    return instance;
}

}  // namespace

viremo::hid::Backend& deviceBackend(const Options& options) {
    if (options.demo) return demo().bus;
    // A running viremo drives the devices (light frames every few
    // milliseconds); packets of ours would interleave with its own.
    if (const auto pid = viremo::platform::FindRunningInstance()) {
        fail("viremo (process " + std::to_string(*pid) + ") is running and owns the devices; quit it first");
        std::exit(kFailure);
    }
    return viremo::hid::systemBackend();
}

viremo::emulator::DemoSet& demoSet() { return demo().set; }

}  // namespace viremoctl
