// Feeds bytes as they come from a device to what takes them apart: an
// information block and the key table and attribute block it sizes (as the
// keyboard's key maps and the mouse's button map), a keyboard settings
// record and a lighting settings block (against the factory mode lists),
// a status block (as the power display of each model shows it) and input
// reports of the demo keyboard's and mouse's notification collections (as
// their readers take the event code from them). Faster than driving a whole
// device (fuzz_device_replies), so that every block gets many inputs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/device_info.h"
#include "devices/keyboard/keyboard_layout.h"
#include "devices/keyboard/keyboard_settings.h"
#include "devices/light_settings/light_settings_block.h"
#include "devices/lighting/mode_list.h"
#include "devices/mouse/mouse_buttons.h"
#include "devices/protocol/notification_reader.h"
#include "devices/status_block.h"
#include "emulator/demo_set.h"
#include "hid/hid_device.h"
#include "platform/folders.h"
#include "ui/pages/power_report.h"

namespace {

using namespace viremo;

volatile int sink;

// The bytes of the input, zero beyond its end.
template <size_t N>
std::array<uint8_t, N> block(std::span<const uint8_t> bytes) {
    std::array<uint8_t, N> taken{};
    std::copy_n(bytes.begin(), std::min(N, bytes.size()), taken.begin());
    return taken;
}

void readLayout(std::span<const uint8_t> bytes) {
    const auto info = devices::decodeDeviceInfo(block<devices::kDeviceInfoSize>(bytes));
    sink = int(info.KeyTableSize());
    const auto rest = bytes.subspan(std::min(bytes.size(), devices::kDeviceInfoSize));
    const size_t tableSize = std::min(rest.size(), size_t(info.keyCount) * devices::kKeyTableBytesPerKey);
    const auto table = rest.first(tableSize);
    const auto attributes = rest.subspan(tableSize, std::min(rest.size() - tableSize, size_t(info.keyCount)));
    sink = devices::keyboard::buildKeyMaps(table, attributes, info.keyCount).keyPosition[0];
    sink = devices::mouse::buildButtonMap(table)[0];
}

void readSettings(std::span<const uint8_t> bytes) {
    static const devices::ModeList keyboardModes =
        devices::readModeList(folders::defaultData() / devices::kModeFileName, 1);
    static const devices::ModeList padModes =
        devices::readModeList(folders::defaultData() / devices::kModeFileName, 3);
    const auto record = block<devices::keyboard::kSettingsRecordSize>(bytes);
    sink = devices::keyboard::lightingOfRecord(record, keyboardModes, {}).mode;
    sink = devices::keyboard::systemOfRecord(record, {}).pollingRate;
    const auto lighting = block<devices::kLightSettingsSize>(bytes);
    sink = devices::settingsFromDevice(lighting, padModes).Lighting({}).mode;
}

void readStatus(std::span<const uint8_t> bytes) {
    for (const int model : {1, 2, 3, 7, 9}) sink = ui::ReadPowerReport(bytes, model).level;
}

// The demo set's notification collections, open as their readers open them.
struct Notifications {
    hid::EmulatedBus bus;
    emulator::DemoSet set = emulator::plugDemoSet(bus);
    std::vector<std::pair<std::string, std::unique_ptr<hid::HidDevice>>> readers;
    Notifications() {
        std::vector<std::string> paths;
        bus.enumerate(paths);
        for (const auto& path : paths) {
            auto device = std::make_unique<hid::HidDevice>(bus);
            if (device->Open(path, true, false, true, false) && !device->InputUsageData().empty())
                readers.emplace_back(path.substr(0, path.find('#')), std::move(device));
        }
    }
};

void readInputReport(std::span<const uint8_t> bytes) {
    static Notifications notifications;
    for (auto& [node, device] : notifications.readers) {
        notifications.bus.sendInputReport(node, bytes.first(std::min<size_t>(bytes.size(), 65)));
        std::array<uint8_t, 65> read{};
        size_t length = 0;
        while (device->Read(read.data(), read.size(), &length, 0)) sink = devices::eventCode(*device);
    }
}

}  // namespace

// The first byte picks the block.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: readLayout(bytes); break;
    case 1: readSettings(bytes); break;
    case 2: readStatus(bytes); break;
    default:
        if (!bytes.empty()) readInputReport(bytes);
    }
    return 0;
}
