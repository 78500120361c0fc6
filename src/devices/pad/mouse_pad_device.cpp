/*
 * Wires the pad driver to the shared lit-device base. The constructor hands the base a reference
 * to the pad's own profile. The destructor ends lighting while profile_ still exists, and each
 * frame goes to the debug log before it is written.
 */
#include "devices/pad/mouse_pad_device.h"

#include "devices/device_tables.h"

namespace viremo::devices {

CVendrakeMousePadDevice::CVendrakeMousePadDevice(hid::Backend& backend, const Clock& clock, RandomSource* random)
    : CLightSettingsDevice(LitDevice::MousePad, "MP灯光线程设定退出", profile_, backend, clock, random) {}

CVendrakeMousePadDevice::~CVendrakeMousePadDevice() { EndLighting(); }

bool CVendrakeMousePadDevice::WriteFrameReports(std::span<const uint8_t> frame) {
    LogLightData(frame);
    return CLightSettingsDevice::WriteFrameReports(frame);
}

void configureMousePad(CVendrakeMousePadDevice& device, const InterfaceRecord& row) {
    configureDevice(device, kKindMousePad, row);
}

}  // namespace viremo::devices
