/*
 * Logs a lighting write the device refused, naming the device's kind; a successful result logs
 * nothing.
 */
#include "devices/lighting/lighting_write_log.h"

#include "devices/vendrake_usb_device.h"

namespace viremo::devices {

void logFailedLightingWrite(const CVendrakeUSBDevice& device, const DeviceResult& result) {
    logFailure(result, "lighting: " + device.GetKindName() + " not written");
}

}  // namespace viremo::devices
