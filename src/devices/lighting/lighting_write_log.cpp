#include "devices/lighting/lighting_write_log.h"

#include "devices/vendrake_usb_device.h"
#include "platform/log.h"

namespace viremo::devices {

void logFailedLightingWrite(const CVendrakeUSBDevice& device, const DeviceResult& result) {
    if (result.succeeded()) return;
    log::linef("lighting: %s not written: %s", device.GetKindName().c_str(), result.describe().c_str());
}

}  // namespace viremo::devices
