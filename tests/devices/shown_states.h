#pragma once
// A device page stand-in that counts how often the driver has it show the
// driver's state on the panels.
#include "devices/device_links.h"

namespace viremo::devices::testing {

struct ShownStates : IDeviceView {
    int shown = 0;
    void ShowLights(const LightColours&) override {}
    void ShowState() override { ++shown; }
    void DeviceChanged() override {}
    void ResynchroniseRequested() override {}
};

}  // namespace viremo::devices::testing
