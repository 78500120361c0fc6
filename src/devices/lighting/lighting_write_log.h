#pragma once
// A lighting change the device did not take is worth a line in the debug
// log: the change stays in the profile and on the page, and the user sees
// the device go on with its old lighting.
#include "devices/protocol/device_result.h"

namespace viremo::devices {

class CVendrakeUSBDevice;

// "lighting: <kind> not written: <what the result says>" unless it
// succeeded.
void logFailedLightingWrite(const CVendrakeUSBDevice& device, const DeviceResult& result);

}  // namespace viremo::devices
