#pragma once
// What the mouse pad and the headset share: the 21-byte settings block (read
// back from the device, written to slot 0), the profile's lighting applied to
// the block and to the software lighting engine, which the lighting
// scheduler steps once per pass (while synchronised, the common effect sets
// the colours instead). The kinds give their profile data, their light
// layout and their frame.
//
// Threads: the user-interface thread calls the operations; the lighting
// scheduler runs the passes and sends the frames.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "devices/lighting/mode_list.h"
#include "devices/profile_binding.h"
#include "devices/light_settings/light_settings_block.h"
#include "devices/lighting/lighting_engine.h"
#include "devices/vendrake_usb_device.h"
#include "profiles/basic_profile_data.h"

namespace viremo::devices {

class CLightSettingsDevice : public CVendrakeUSBDevice {
public:
    ~CLightSettingsDevice() override;

    // Start: the information block, the profile, the kind's own state, the
    // state shown, the lighting started.
    DeviceResult ReadAllFromDevice() override;
    // The mode names read again, and the state shown.
    void RefreshState() override;
    void ReadSettingsFromDevice() override;
    void LoadDefaultProfile() override;
    // Writes the block to `slot` (every caller passes 0); the channel's result.
    DeviceResult WriteSettingsRecord(int slot, int value) override;

    // The active profile number and the block: 1 when both reads succeeded;
    // otherwise the previous block stays and the result is the failed read's
    // (0 while the channel is closed).
    DeviceResult ReadLightSettings();
    LightSettings Settings() const;
    profiles::LightRecord GetLightInfo() const { return GetLightingState(); }
    const devices::ModeList& Modes() { return binding_.Modes(); }
    void ReloadModes() { binding_.ReloadModes(); }

    void StartLighting() { SetLightingStarted(true); }
    void StopLighting() { SetLightingStarted(false); }
    // One pass of the lighting scheduler: the engine's step, whose colours
    // the lights take unless direct colours are shown.
    void LightingPass() override;
    int QuietPasses() const override { return engine_.QuietPasses(); }
    void CountQuietPasses(int passes) override { engine_.CountQuietPasses(passes); }

    LightingEngine& Engine() { return engine_; }

    // The kind's profile data.
    profiles::CBasicProfiledata& LitProfile() { return binding_.Profile(); }
    const profiles::CBasicProfiledata& LitProfile() const { return binding_.Profile(); }

protected:
    // `profile`: the kind's profile data (a member of the kind, bound here
    // and used only once the kind is built), of which the shared part keeps
    // the lighting.
    CLightSettingsDevice(LitDevice lit, std::string lightingExitLine, profiles::CBasicProfiledata& profile,
                         hid::Backend& backend, const Clock& clock, RandomSource* random);

    // A profile loaded: its lighting, then the kind's part.
    void TakeLoadedProfile() override;
    // The kind's part of loading a profile, after the lighting.
    void TakeProfileState() override {}
    // The settings block and the engine take the record; the engine with
    // the profile's per-light list and custom effect, read again.
    void TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord& before) override;
    // The kind's part of the start, after the profile.
    virtual void ReadKindState() {}
    // The information block read at the start, in a session of its own; a
    // kind that uses none reads none.
    virtual DeviceResult ReadInformation();
    // Light data as sent, in the debug log ("灯光" and the bytes).
    static void LogLightData(std::span<const uint8_t> bytes);
    // The pad's secondary interface, the headset's only one: both ask with
    // 0x0401 to have their settings read again; other codes do nothing.
    NotificationPorts* Notifications() override { return &notifications_; }
    Activity EffectActivity() const override;

private:
    SystemRandom systemRandom_;
    LightingEngine engine_;
    mutable std::mutex settingsLock_;
    LightSettings settings_;
    ProfileBinding binding_;
    NotificationPorts notifications_{NotificationChannel(), [this](uint16_t code, NotificationPath) {
                                         if (code == kSynchroniseCode) TellPageResynchronise();
                                     }};
};

}  // namespace viremo::devices
