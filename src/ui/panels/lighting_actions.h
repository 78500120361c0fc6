#pragma once
// What a change on a lighting panel does to its device: the lighting state
// is read from the device, the changed bytes are put in, and the device
// changes its lighting (ChangeLighting: the record, the saved profile, the
// lighting shown and the settings record written). The panel is updated where a change shows elsewhere on
// it (a colour in the edits and the palette, the groups of a new mode). A
// change of the lighting takes the device out of the lighting of every
// device; a change of the audio lighting is kept the same way.
#include <span>

#include "devices/lighting/lighting_sync.h"
#include "devices/vendrake_usb_device.h"
#include "toolkit/notify.h"
#include "ui/panels/light_control.h"

namespace viremo::ui {

class CDevicePage;

// The one way a lighting change is written, whoever makes it (the panel,
// a lighting SDK client): the device leaves synchronised lighting and any
// direct colours and changes its lighting (ChangeLighting); a write the
// device did not take is logged.
void WriteLightingChange(devices::CVendrakeUSBDevice& device, const profiles::LightRecord& lighting);

// False when the notification is not one of the panel's changes.
bool HandleLightingChange(CLightControlUI& panel, devices::CVendrakeUSBDevice& device, toolkit::TNotifyUI& msg);

// The all-devices offer ("deng_same_mode") of the lighting panel of
// `selected`: every open device takes the lighting of `selected` in a mode
// of its own kind (or, for a mode the others cannot follow, every device
// goes back to its own lighting), and the panels of `pages` show what their
// devices now do. False when the mode has nothing the others could follow.
bool LightEveryDeviceAlike(devices::LightingSync& sync, const devices::CVendrakeUSBDevice& selected,
                           std::span<CDevicePage* const> pages);

}  // namespace viremo::ui
