#pragma once
// Synchronised lighting across devices: a client of the lighting scheduler
// that computes the common effect once and gives every light of every
// device whose sync flag is set the same colour and brightness, then nudges
// those devices, whose frames then go out. Meanwhile the devices' own
// effects stand aside (they make no passes while the sync flag is set).
//
// The effect steps once every P(speed) ticks of 2 ms while a synchronised
// open device exists, and costs nothing while none does.
#include <array>
#include <chrono>
#include <mutex>
#include <vector>

#include "devices/device_tables.h"
#include "devices/lighting/lit_client.h"
#include "devices/lighting/sync_effect.h"
#include "devices/vendrake_usb_device.h"
#include "platform/clock.h"

namespace viremo::devices {

// The tick the common effect's speed counts.
inline constexpr std::chrono::milliseconds kSyncTick{2};

class LightingSync : public LitClient {
public:
    explicit LightingSync(const Clock& clock = systemClock());
    ~LightingSync();
    LightingSync(const LightingSync&) = delete;
    LightingSync& operator=(const LightingSync&) = delete;

    // A device joins the list of its kind (GetKindIndex) for good; it must
    // outlive the synchronisation's time in the scheduler. Devices of an
    // unknown kind are not taken.
    void AddDevice(CVendrakeUSBDevice& device);

    // Written by the lighting panel; read on the next step.
    SyncSettings& Settings() { return settings_; }

    // Synchronises every open device with `selected`: its mode becomes the
    // common effect, and each device takes its own kind's mode for it with
    // the selected device's brightness, speed, direction and colours, keeps
    // that as its lighting state (profile, device, settings record) and has
    // its sync flag set. A mode with no common effect stops the
    // synchronisation of every device instead; false then. Called on the
    // user-interface thread.
    bool SynchroniseFrom(const CVendrakeUSBDevice& selected);

    // Moving while a synchronised open device exists, Idle otherwise.
    Activity LightActivity() const override;
    std::chrono::milliseconds PassPeriod() const override;
    // One step of the effect, shown on every synchronised device's lights.
    void LightingPass() override;

private:
    bool AnySynchronisedOpen() const;
    void ShowEffectOf(const profiles::LightRecord& lighting, uint8_t effect);

    const Clock& clock_;
    SyncSettings settings_;
    SyncEffectState state_;
    // By kind index; the lists only grow.
    mutable std::mutex listLock_;
    std::array<std::vector<CVendrakeUSBDevice*>, kKindCount> devices_;
};

}  // namespace viremo::devices
