/*
 * LightingSync is a scheduler client for synchronised lighting. LightActivity is Moving while any
 * listed device has an open channel with its sync flag set, and Idle otherwise. Each LightingPass
 * steps the common effect and writes its single colour into every light of the flagged devices in
 * kShowOrder, then nudges them so their own entries send frames. SynchroniseFrom rewrites each
 * open device's lighting and flag from the selected device and copies its settings into settings_.
 */
#include "devices/lighting/lighting_sync.h"

#include "devices/lighting/effect_tables.h"
#include "devices/lighting/sync_modes.h"

namespace viremo::devices {
namespace {

// The order in which the devices get the step's colours.
constexpr std::array<int, kKindCount> kShowOrder{kKindMouse, kKindMousePad, kKindHeadset, kKindKeyboard};

bool synchronisedOpen(CVendrakeUSBDevice& device) {
    return device.Channel().IsOpen() && device.Channel().SyncFlag() != 0;
}

}  // namespace

LightingSync::LightingSync(const Clock& clock) : clock_(clock) {}

LightingSync::~LightingSync() { LeaveLightingScheduler(); }

void LightingSync::AddDevice(CVendrakeUSBDevice& device) {
    const int kind = device.GetKindIndex();
    // Kinds outside the array are dropped, which keeps the index in range.
    if (kind < 0 || kind >= kKindCount) return;
    std::lock_guard lock(listLock_);
    devices_[static_cast<size_t>(kind)].push_back(&device);
}

LitClient::Activity LightingSync::LightActivity() const {
    return AnySynchronisedOpen() ? Activity::Moving : Activity::Idle;
}

// If speedPeriod gives 5, a pass comes every 5 × 2 = 10 ms.
std::chrono::milliseconds LightingSync::PassPeriod() const { return kSyncTick * speedPeriod(settings_.speed); }

void LightingSync::LightingPass() {
    const std::optional<SyncLight> step = stepSyncEffect(state_, settings_, clock_.now());
    // No step this pass: no light changes and no device is nudged.
    if (!step) return;
    const LightColour colour{step->colour.red, step->colour.green, step->colour.blue, step->brightness};
    std::lock_guard lock(listLock_);
    for (int kind : kShowOrder)
        for (CVendrakeUSBDevice* device : devices_[static_cast<size_t>(kind)]) {
            // A listed device with its flag clear keeps its own effect; the channel is not checked
            // here.
            if (!device->Channel().SyncFlag()) continue;
            for (int light = 0; light < device->GetLightCount(); ++light) device->SetLightColour(light, colour);
            // The nudge makes that device's own scheduler entry send the new frame.
            device->NudgeLighting();
        }
}

bool LightingSync::SynchroniseFrom(const CVendrakeUSBDevice& selected) {
    const profiles::LightRecord chosen = selected.GetLightingState();
    // An empty result means the selected mode has no common effect, which stops synchronisation
    // for every device.
    const std::optional<uint8_t> effect = syncEffectOfMode(selected.GetKindIndex(), chosen.mode);
    std::vector<CVendrakeUSBDevice*> all;
    {
        std::lock_guard lock(listLock_);
        // The pointers are copied so the device calls below run without holding listLock_.
        for (const auto& kind : devices_) all.insert(all.end(), kind.begin(), kind.end());
    }
    for (CVendrakeUSBDevice* device : all) {
        if (!effect) {
            // Every listed device, open or not, loses its flag and is nudged so its own lighting
            // can resume.
            device->Channel().SetSyncFlag(0);
            device->NudgeLighting();
            continue;
        }
        if (!device->Channel().IsOpen()) continue;
        profiles::LightRecord lighting = device->GetLightingState();
        // A kind with no mode for the effect keeps its current mode but still takes the shared
        // settings.
        lighting.mode = modeOfSyncEffect(device->GetKindIndex(), *effect).value_or(lighting.mode);
        lighting.brightness = chosen.brightness;
        lighting.speed = chosen.speed;
        lighting.direction = chosen.direction;
        lighting.multiColor = chosen.multiColor;
        lighting.red = chosen.red;
        lighting.green = chosen.green;
        lighting.blue = chosen.blue;
        device->Channel().SetSyncFlag(1);
        device->SetLightInfo(lighting);
        device->SaveProfile();
        device->ApplyLightingState();
        // A failed write is only logged, and the loop goes on with the remaining devices.
        logFailure(device->WriteSettingsRecord(0, 0), "synchronised lighting: the settings record");
    }
    if (effect) ShowEffectOf(chosen, *effect);
    // Wakes the scheduler so LightActivity is read again at once.
    NudgeLighting();
    return effect.has_value();
}

void LightingSync::ShowEffectOf(const profiles::LightRecord& lighting, uint8_t effect) {
    settings_.effect = effect;
    settings_.brightness = lighting.brightness;
    settings_.speed = lighting.speed;
    settings_.direction = lighting.direction;
    settings_.cycling = lighting.multiColor;
    settings_.red = lighting.red;
    settings_.green = lighting.green;
    settings_.blue = lighting.blue;
}

bool LightingSync::AnySynchronisedOpen() const {
    std::lock_guard lock(listLock_);
    for (const auto& kind : devices_)
        for (CVendrakeUSBDevice* device : kind)
            if (synchronisedOpen(*device)) return true;
    return false;
}

}  // namespace viremo::devices
