// A device that answers anything: the keyboard, the mouse or the mouse pad
// on its cable, whose command interface replies to every packet with bytes
// of the input (a reply that repeats the command with any status and data,
// or any 64 bytes at all, or a stale reply first). The driver reads
// everything it reads at start (information block, tables, settings), then
// the status block as the power display shows it; last, the rest of the
// input goes out as input reports of every other collection of the device,
// read as the notification readers read them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "devices/device_tables.h"
#include "devices/interface_probe.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/mouse/mouse_device.h"
#include "devices/pad/mouse_pad_device.h"
#include "devices/protocol/notification_reader.h"
#include "devices/status_block.h"
#include "emulator/command_target.h"
#include "emulator/emulated_product.h"
#include "emulator/interface_firmware.h"
#include "emulator/products.h"
#include "emulator/report_descriptors.h"
#include "fuzz_support.h"
#include "hid/hid_device.h"
#include "ui/pages/power_report.h"

namespace {

using namespace viremo;

volatile int sink;

class Script {
public:
    void reset(const uint8_t* at, const uint8_t* end) {
        at_ = at;
        end_ = end;
    }
    bool empty() const { return at_ >= end_; }
    uint8_t byte() { return at_ < end_ ? *at_++ : 0; }
    std::vector<uint8_t> bytes(size_t count) {
        std::vector<uint8_t> taken(count, 0);
        for (auto& b : taken) b = byte();
        return taken;
    }

private:
    const uint8_t* at_ = nullptr;
    const uint8_t* end_ = nullptr;
};

Script script;

// Every packet gets at least one reply and, when the first does not repeat
// its command, a second: the host then never waits for its time-out.
class AnsweringAnything : public emulator::CommandTarget {
public:
    std::vector<emulator::Report> answer(std::span<const uint8_t> report) override {
        const auto command = emulator::commandOf(report);
        if (!command) return {};
        if (script.empty()) return {emulator::buildReply(*command, emulator::kStatusAccepted)};
        switch (script.byte() % 4) {
        case 0: return {emulator::buildReply(*command, script.byte(), script.bytes(emulator::kMaxDataLength))};
        case 1: return {emulator::buildReply(*command, emulator::kStatusAccepted, script.bytes(emulator::kMaxDataLength))};
        case 2: {
            emulator::Report raw = script.bytes(emulator::kPacketLength);
            raw[0] = emulator::kCommandReportId;
            return {raw, emulator::buildReply(*command, emulator::kStatusAccepted, script.bytes(emulator::kMaxDataLength))};
        }
        default:
            return {emulator::buildBareReply(script.byte(), script.byte()),
                    emulator::buildReply(*command, script.byte(), script.bytes(emulator::kMaxDataLength))};
        }
    }
};

struct Kind {
    int index;
    uint16_t productId;
    std::unique_ptr<devices::CVendrakeUSBDevice> (*make)(hid::Backend&, const devices::InterfaceRecord&);
};

template <typename Device, void (*configure)(Device&, const devices::InterfaceRecord&)>
std::unique_ptr<devices::CVendrakeUSBDevice> made(hid::Backend& backend, const devices::InterfaceRecord& row) {
    auto device = std::make_unique<Device>(backend);
    configure(*device, row);
    return device;
}

const Kind kKinds[] = {
    {devices::kKindKeyboard, emulator::kKeyboardProductId,
     made<devices::CVendrakeKeyboardDevice, devices::configureKeyboard>},
    {devices::kKindMouse, emulator::kMouseProductId, made<devices::CVendrakeMouseDevice, devices::configureMouse>},
    {devices::kKindMousePad, emulator::kMousePadProductId,
     made<devices::CVendrakeMousePadDevice, devices::configureMousePad>},
};

// A product of the kind whose command interface answers anything, plugged
// once, with its driver attached.
struct Hostile {
    emulator::EmulatedProduct product;
    std::unique_ptr<devices::CVendrakeUSBDevice> device;
    std::vector<std::string> inputPaths;  // every collection but the command one

    Hostile(hid::EmulatedBus& bus, const Kind& kind) {
        product.name = "hostile-" + std::to_string(kind.index);
        product.vendorId = emulator::kVendrakeVendorId;
        product.productId = kind.productId;
        product.versionNumber = 0x0100;
        product.interfaces.push_back(
            {0, emulator::bootKeyboardDescriptor(), std::make_shared<emulator::InterfaceFirmware>()});
        product.interfaces.push_back(
            {1, emulator::commandInterfaceDescriptor(),
             std::make_shared<emulator::InterfaceFirmware>(std::make_shared<AnsweringAnything>(),
                                                           emulator::kConsumerReportId)});
        if (!product.plug(bus)) return;
        const auto found = devices::probeCommandInterface(bus, kind.index);
        if (!found) return;
        device = kind.make(bus, devices::hidInterfaceTable()[size_t(found->row)]);
        // Without control of the lights the lighting thread sends nothing, so
        // that every reply comes from the input of the run that asked.
        if (device->Channel().Attach(devices::ConnectionMode::Cable, found->path))
            device->SetLightingControl(false);
        else
            device.reset();
        std::vector<std::string> paths;
        bus.enumerate(paths);
        for (const auto& path : paths)
            if (path.starts_with("emulated/" + product.name + "/") && path != found->path) inputPaths.push_back(path);
    }
};

// The input reports of every collection but the command one, as a reader
// takes them.
void sendInputReports(hid::EmulatedBus& bus, const Hostile& hostile) {
    for (const auto& path : hostile.inputPaths) {
        hid::HidDevice device(bus);
        if (!device.Open(path, true, false, true, false) || device.InputUsageData().empty()) continue;
        const std::vector<uint8_t> report = script.bytes(1 + script.byte() % 16);
        for (const auto& usb : hostile.product.interfaces) usb.firmware->sendInputReport(report);
        std::array<uint8_t, 65> read{};
        size_t length = 0;
        if (device.Read(read.data(), read.size(), &length, 0)) sink = devices::eventCode(device);
    }
}

}  // namespace

// The first byte picks the kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::ScratchFolder scratch("replies");
    static hid::EmulatedBus bus;
    static std::vector<std::unique_ptr<Hostile>> hostiles = [] {
        std::vector<std::unique_ptr<Hostile>> made;
        for (const Kind& kind : kKinds) made.push_back(std::make_unique<Hostile>(bus, kind));
        return made;
    }();
    if (size == 0) return 0;
    Hostile& hostile = *hostiles[data[0] % hostiles.size()];
    script.reset(data + 1, data + size);
    if (hostile.device) {
        hostile.device->ReadAllFromDevice();
        devices::StatusBlock status{};
        if (hostile.device->Channel().ReadStatus(0, status) == devices::kSuccess)
            for (const int model : {1, 2, 3, 7, 9}) sink = ui::ReadPowerReport(status, model).level;
    }
    sendInputReports(bus, hostile);
    return 0;
}
