#pragma once
// What the SDK server asks of the program: the devices present now, each
// described as a controller under a key that stays the same while the
// device is there, and the changes clients make to their lights.
#include <cstdint>
#include <span>
#include <vector>

#include "sdk/controller.h"

namespace viremo::sdk {

class ILightingHost {
public:
    struct Entry {
        uint64_t key = 0;
        Controller controller;
    };

    virtual ~ILightingHost() = default;

    // In the order clients number them. A controller's first mode is its
    // direct mode (per-LED colours); the others carry the program's number
    // of the device's lighting mode as their value.
    virtual std::vector<Entry> Controllers() = 0;
    // The keys of Controllers() alone, asked often to notice devices that
    // come and go.
    virtual std::vector<uint64_t> PresentKeys() = 0;
    // Direct mode: one colour per LED of the controller's description. The
    // first call takes the lights from the device's own lighting.
    virtual void ShowDirect(uint64_t key, std::span<const Colour> colours) = 0;
    // The device's own stored lighting comes back.
    virtual void EndDirect(uint64_t key) = 0;
    // A lighting mode of the device (a mode of the description with the
    // client's settings), kept and written as the program's own lighting
    // changes are; a device in direct mode leaves it.
    virtual void ApplyMode(uint64_t key, const Mode& mode) = 0;
};

}  // namespace viremo::sdk
