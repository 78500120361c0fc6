#include "devices/light_settings/light_settings_device.h"

#include "devices/protocol/packet_log.h"
#include "devices/protocol/result_code.h"
#include "devices/protocol/session.h"
#include "platform/folders.h"
#include "platform/log.h"

namespace viremo::devices {

CLightSettingsDevice::CLightSettingsDevice(LitDevice lit, std::string lightingExitLine, hid::Backend& backend,
                                           const Clock& clock, RandomSource* random)
    : CVendrakeUSBDevice(backend, clock),
      engine_(lit, clock, random ? *random : systemRandom_) {
    SetLightingStarted(false);
    SetLightingEndLine(std::move(lightingExitLine));
    SetLightingControl(true);
}

CLightSettingsDevice::~CLightSettingsDevice() {
    notifications_.CloseAll();
    EndLighting();
}

// ---- Mode list and settings block ------------------------------------------

void CLightSettingsDevice::ReloadModes() {
    modes_ = devices::readModeList(folders::defaultData() / devices::kModeFileName, GetKindCode());
}

const devices::ModeList& CLightSettingsDevice::Modes() {
    if (!modes_) ReloadModes();
    return *modes_;
}

LightSettings CLightSettingsDevice::Settings() const {
    std::lock_guard lock(settingsLock_);
    return settings_;
}

DeviceResult CLightSettingsDevice::ReadLightSettings() {
    CommandChannel& channel = Channel();
    channel.SetSyncFlag(0);
    std::array<uint8_t, 1> profile{};
    if (const int result = channel.ReadSettings(0, profile); result != kSuccess) return DeviceResult(result);
    std::array<uint8_t, kLightSettingsReadSize> block{};
    const uint16_t address = uint16_t(profile[0] * kLightSettingsProfileStride);
    if (const int result = channel.ReadSettings(address, block); result != kSuccess) return DeviceResult(result);
    const LightSettings read = settingsFromDevice(std::span(block).first<kLightSettingsSize>(), Modes());
    {
        std::lock_guard lock(settingsLock_);
        settings_ = read;
    }
    const profiles::LightRecord lighting = read.Lighting(GetLightingState());
    engine_.SetLighting(lighting);
    CVendrakeUSBDevice::SetLightInfo(lighting);
    return DeviceResult(kSuccess);
}

void CLightSettingsDevice::ReadSettingsFromDevice() { logFailure(ReadLightSettings(), "reading the settings block"); }

DeviceResult CLightSettingsDevice::WriteSettingsRecord(int slot, int) {
    const LightSettingsBytes wire = settingsToDevice(Settings(), Modes());
    CommandChannel& channel = Channel();
    Session session(channel);
    return DeviceResult(channel.WriteSettings(uint16_t(slot * kLightSettingsSlotStride), wire));
}

// ---- Profile -----------------------------------------------------------------

void CLightSettingsDevice::BindProfileFiles() {
    if (auto name = BindProfileStore(LitProfile())) profileName_ = std::move(*name);
}

DeviceResult CLightSettingsDevice::LoadProfile() {
    BindProfileFiles();
    profiles::CBasicProfiledata& profile = LitProfile();
    if (profile.GetProfilePath().empty()) return DeviceResult(kNotDone);
    profile.LoadProfile(profile.GetProfilePath());
    ApplyLightingState();
    TakeProfileState();
    return DeviceResult(kSuccess);
}

void CLightSettingsDevice::LoadDefaultProfile() {
    BindProfileFiles();
    LitProfile().LoadProfile(DefaultProfilePath());
    ApplyLightingState();
    SaveProfile();
    RefreshState();
}

void CLightSettingsDevice::ApplyLightingState() {
    profiles::CBasicProfiledata& profile = LitProfile();
    const profiles::LightRecord lighting = profile.GetLightInfo();
    CVendrakeUSBDevice::SetLightInfo(lighting);
    {
        std::lock_guard lock(settingsLock_);
        settings_ = withLighting(settings_, lighting);
    }
    profile.LoadLightConfig(profile.GetLightConfigPath());
    engine_.ApplyLightingState(lighting, profile.GetLightList(), profile.GetLightEffect());
    NudgeLighting();
}

std::string CLightSettingsDevice::GetProfileName() const { return profileName_; }

void CLightSettingsDevice::SaveProfile() { LitProfile().Save(); }

void CLightSettingsDevice::SetKindCode(int code) {
    CVendrakeUSBDevice::SetKindCode(code);
    LitProfile().SetProfileIndex(0);
    modes_.reset();
}

void CLightSettingsDevice::SetLightInfo(const profiles::LightRecord& lighting) {
    CVendrakeUSBDevice::SetLightInfo(lighting);
    LitProfile().SetLightInfo(lighting);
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
    if (log::enabled()) log::line("灯光\n" + hexLine(bytes));
}

void CLightSettingsDevice::LightingPass() {
    if (IsDirect()) return;
    engine_.Pass();
    const LightColours& colours = engine_.Colours();
    for (int light = 0; light < colours.Count(); ++light) SetLightColour(light, colours.Get(light));
}

LitClient::Activity CLightSettingsDevice::EffectActivity() const {
    return engine_.IsStill() ? Activity::Still : Activity::Moving;
}

}  // namespace viremo::devices
