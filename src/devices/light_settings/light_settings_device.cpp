/*
 * A device whose lights the program drives in software on top of the USB device base. A lighting
 * engine works out the colours, and `LightingPass` copies them onto the lights unless the device
 * is in direct mode. The device's settings block is held in `settings_` behind `settingsLock_`:
 * `ReadLightSettings` and `TakeLighting` update it and `WriteSettingsRecord` sends it out.
 * Starting up goes through `ReadAllFromDevice`, which reads the information, loads the profile,
 * reads the kind state, refreshes the page and then starts the lighting.
 */
#include "devices/light_settings/light_settings_device.h"

#include "devices/protocol/packet_log.h"
#include "devices/protocol/result_code.h"
#include "devices/protocol/session.h"
#include "platform/log.h"

namespace viremo::devices {

// With no random source given, the engine uses the device's own system source.
CLightSettingsDevice::CLightSettingsDevice(LitDevice lit, std::string lightingExitLine,
                                           profiles::CBasicProfiledata& profile, hid::Backend& backend,
                                           const Clock& clock, RandomSource* random)
    : CVendrakeUSBDevice(backend, clock),
      engine_(lit, clock, random ? *random : systemRandom_),
      binding_(*this, profile, [this] { TakeProfileState(); }) {
    UseProfileBinding(binding_);
    // Lighting begins stopped; `ReadAllFromDevice` starts it once the start-up reads are done.
    SetLightingStarted(false);
    SetLightingEndLine(std::move(lightingExitLine));
    SetLightingControl(true);
}

CLightSettingsDevice::~CLightSettingsDevice() {
    // Notifications are closed before the lighting is ended.
    notifications_.CloseAll();
    EndLighting();
}

// ---- Mode list and settings block ------------------------------------------

LightSettings CLightSettingsDevice::Settings() const {
    // Returns a copy taken under the lock, so a caller never sees a block half-replaced by
    // `ReadLightSettings` or `TakeLighting`.
    std::lock_guard lock(settingsLock_);
    return settings_;
}

DeviceResult CLightSettingsDevice::ReadLightSettings() {
    CommandChannel& channel = Channel();
    channel.SetSyncFlag(0);
    std::array<uint8_t, 1> profile{};
    // Address 0 holds the active profile, which gives the block's address: profile 2 reads from
    // address 50.
    if (const int result = channel.ReadSettings(0, profile); result != kSuccess) return DeviceResult(result);
    std::array<uint8_t, kLightSettingsReadSize> block{};
    const uint16_t address = uint16_t(profile[0] * kLightSettingsProfileStride);
    // The device answers with 26 bytes, and only the first 21 are used.
    if (const int result = channel.ReadSettings(address, block); result != kSuccess) return DeviceResult(result);
    const LightSettings read = settingsFromDevice(std::span(block).first<kLightSettingsSize>(), Modes());
    {
        std::lock_guard lock(settingsLock_);
        settings_ = read;
    }
    // The block is laid over the current lighting state, and the engine and the kept record both
    // get the result.
    const profiles::LightRecord lighting = read.Lighting(GetLightingState());
    engine_.SetLighting(lighting);
    KeepLightingRecord(lighting);
    return DeviceResult(kSuccess);
}

// A failure is only logged; nothing goes back to the caller.
void CLightSettingsDevice::ReadSettingsFromDevice() { logFailure(ReadLightSettings(), "reading the settings block"); }

// The second argument is ignored. Each slot lies 64 bytes apart, so slot 1 is written at address
// 64, inside a session on the channel.
DeviceResult CLightSettingsDevice::WriteSettingsRecord(int slot, int) {
    const LightSettingsBytes wire = settingsToDevice(Settings(), Modes());
    CommandChannel& channel = Channel();
    Session session(channel);
    return DeviceResult(channel.WriteSettings(uint16_t(slot * kLightSettingsSlotStride), wire));
}

// ---- Profile -----------------------------------------------------------------

void CLightSettingsDevice::TakeLoadedProfile() {
    // The lighting state is applied before the profile state is taken.
    ApplyLightingState();
    TakeProfileState();
}

void CLightSettingsDevice::LoadDefaultProfile() {
    // The default profile is applied, saved and then shown through `RefreshState`.
    binding_.LoadDefault();
    ApplyLightingState();
    SaveProfile();
    RefreshState();
}

void CLightSettingsDevice::TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord&) {
    profiles::CBasicProfiledata& profile = LitProfile();
    {
        std::lock_guard lock(settingsLock_);
        // Updating the bytes means the next `WriteSettingsRecord` sends this lighting; the second
        // lighting argument is ignored.
        settings_ = withLighting(settings_, lighting);
    }
    // The light config is reloaded from its path, so the engine gets the current list and effect.
    profile.LoadLightConfig(profile.GetLightConfigPath());
    engine_.ApplyLightingState(lighting, profile.GetLightList(), profile.GetLightEffect());
    NudgeLighting();
}

// ---- Start and lighting --------------------------------------------------------

DeviceResult CLightSettingsDevice::ReadInformation() {
    Session session(Channel());
    return ReadDeviceInformation();
}

// The profile, the page and the lighting follow whatever the information
// read gave: nothing of the start depends on the block.
DeviceResult CLightSettingsDevice::ReadAllFromDevice() {
    if (!Channel().IsOpen()) return DeviceResult(kNotDone);
    const DeviceResult information = ReadInformation();
    // Without a bound profile the device keeps the state it holds.
    static_cast<void>(LoadProfile());
    ReadKindState();
    RefreshState();
    StartLighting();
    return information;
}

void CLightSettingsDevice::RefreshState() {
    ReloadModes();
    ShowStateOnPage();
}

void CLightSettingsDevice::LogLightData(std::span<const uint8_t> bytes) {
    // The hex line is only built when logging is on.
    if (log::enabled()) log::line("灯光\n" + hexLine(bytes));
}

void CLightSettingsDevice::LightingPass() {
    // In direct mode the engine is not advanced and the lights are left alone.
    if (IsDirect()) return;
    engine_.Pass();
    const LightColours& colours = engine_.Colours();
    for (int light = 0; light < colours.Count(); ++light) SetLightColour(light, colours.Get(light));
}

LitClient::Activity CLightSettingsDevice::EffectActivity() const {
    // Reports Still while the engine's colours are not changing, and Moving otherwise.
    return engine_.IsStill() ? Activity::Still : Activity::Moving;
}

}  // namespace viremo::devices
