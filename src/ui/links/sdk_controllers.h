#pragma once
// A device as a lighting SDK controller, and back: its name and type, one
// zone of its lights (the keyboard's keys by name, laid on the key grid),
// its direct mode followed by its lighting modes with what the lighting
// panel lets users set in each (speed, brightness, direction, colour), and
// a client's settings of a mode turned into the device's lighting record.
#include <optional>
#include <vector>

#include "devices/lighting/mode_list.h"
#include "devices/vendrake_usb_device.h"
#include "profiles/profile_records.h"
#include "sdk/controller.h"

namespace viremo::ui {

// The value of the direct mode: no lighting mode of a device has it.
inline constexpr int32_t kDirectModeValue = 256;

// The device's light of each LED, in the description's order.
std::vector<int> sdkLightsOf(const devices::CVendrakeUSBDevice& device);

sdk::Controller describeForSdk(devices::CVendrakeUSBDevice& device, const devices::ModeList& modes);

// The device's lighting with a client's mode: the mode (a lighting mode of
// the device by its value) and the settings the mode has; values out of
// range are brought into range. Nothing for a mode the device lacks.
std::optional<profiles::LightRecord> lightingOfSdkMode(const devices::CVendrakeUSBDevice& device,
                                                       const devices::ModeList& modes, const sdk::Mode& mode);

}  // namespace viremo::ui
