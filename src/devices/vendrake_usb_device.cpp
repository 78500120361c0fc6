#include "devices/vendrake_usb_device.h"

#include <algorithm>
#include <chrono>

#include "devices/device_tables.h"
#include "devices/lighting/light_frame.h"
#include "macros/macro_config.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "profiles/basic_profile_data.h"
#include "profiles/profile_store.h"

namespace viremo::devices {
namespace {

constexpr auto kFailedFramePause = std::chrono::milliseconds(200);

}  // namespace

CVendrakeUSBDevice::CVendrakeUSBDevice(hid::Backend& backend, const Clock& clock)
    : channel_(backend), notificationChannel_(backend), clock_(clock) {}

CVendrakeUSBDevice::~CVendrakeUSBDevice() {
    LeaveLightingScheduler();
    channel_.Detach();
    notificationChannel_.Detach();
}

DeviceResult CVendrakeUSBDevice::ApplyLightingState() { return kNotDone; }

void CVendrakeUSBDevice::EffectBreathing() { stepBreathing(effect_, GetLightingState(), lightColours_); }

void CVendrakeUSBDevice::EffectFourColourBreathing() {
    stepFourColourBreathing(effect_, GetLightingState(), lightColours_);
}

void CVendrakeUSBDevice::EffectStatic() { stepStatic(GetLightingState(), lightColours_); }

void CVendrakeUSBDevice::EffectSpectrum() { stepSpectrum(effect_, GetLightingState(), lightColours_); }

void CVendrakeUSBDevice::EffectBlink() { stepBlink(effect_, GetLightingState(), lightColours_, clock_.now()); }

void CVendrakeUSBDevice::EffectFourColourBlink() {
    stepFourColourBlink(effect_, GetLightingState(), lightColours_, clock_.now());
}

void CVendrakeUSBDevice::EffectOff() { stepOff(lightColours_); }

void CVendrakeUSBDevice::BeginDirect() {
    if (direct_) return;
    channel_.SetSyncFlag(0);
    direct_ = true;
    OnDirectBegun();
    NudgeLighting();
}

void CVendrakeUSBDevice::EndDirect() {
    if (!direct_) return;
    direct_ = false;
    ResetEffects();
    OnDirectEnded();
    NudgeLighting();
}

void CVendrakeUSBDevice::ResetEffects() {
    std::lock_guard lock(effectLock_);
    effect_ = EffectState{};
}

bool CVendrakeUSBDevice::StepModeEffect(std::span<const ModeEffect> table, uint8_t mode) {
    for (const ModeEffect& effect : table) {
        if (effect.mode != mode) continue;
        std::lock_guard lock(effectLock_);
        (this->*effect.step)();
        return true;
    }
    return false;
}

void CVendrakeUSBDevice::SendLightFrame() {
    const std::vector<uint8_t> frame = LightFrameBytes();
    if (!frame.empty()) WriteLightFrame(frame);
}

LitClient::Activity CVendrakeUSBDevice::LightActivity() const {
    if (!lightingControl_ || !lightingStarted_ || !channel_.IsOpen()) return Activity::Idle;
    if (!TakesLightFrames() && !windowShown_) return Activity::Idle;
    if (direct_ || channel_.SyncFlag()) return Activity::FramesOnly;
    return EffectActivity();
}

std::vector<uint8_t> CVendrakeUSBDevice::LightFrameBytes() {
    if (!lightingControl_ || onReceiver_) return {};
    const LightFrame frame = buildLightFrame(lightColours_);
    return {frame.begin(), frame.begin() + 3 * lightColours_.Count()};
}

bool CVendrakeUSBDevice::WriteLightFrame(std::span<const uint8_t> frame) {
    if (FramesHeldBack() || !WriteFrameReports(frame)) return false;
    ++framesSent_;
    return true;
}

bool CVendrakeUSBDevice::WriteFrameReports(std::span<const uint8_t> frame) {
    if (channel_.StreamLightFrame(frame) == kSuccess) return true;
    PauseAfterFailedFrame();
    return false;
}

void CVendrakeUSBDevice::PauseAfterFailedFrame() {
    noFramesBefore_ = (clock_.now() + kFailedFramePause).time_since_epoch().count();
}

bool CVendrakeUSBDevice::FramesHeldBack() const {
    return clock_.now().time_since_epoch().count() < noFramesBefore_.load();
}

void CVendrakeUSBDevice::SetLightColour(int light, LightColour colour) { lightColours_.Set(light, colour); }

LightColour CVendrakeUSBDevice::GetLightColour(int light) const { return lightColours_.Get(light); }

DeviceResult CVendrakeUSBDevice::ReadAllFromDevice() { return kNotDone; }

void CVendrakeUSBDevice::ReadSettingsFromDevice() {}

void CVendrakeUSBDevice::PollPower() {
    if (!channel_.IsOpen() || statusPollingPaused_ || !channel_.QueryOnline()) return;
    StatusBlock status{};
    if (channel_.ReadStatus(0, status) != kSuccess) return;
    status[kStatusLinkByte] = onReceiver_ ? 1 : 0;
    lastStatus_ = status;
    if (powerDisplay_) powerDisplay_->ShowPowerReport(status);
}

DeviceResult CVendrakeUSBDevice::ReadDeviceInformation() {
    DeviceInfoBlock block{};
    const DeviceResult result = channel_.ReadDeviceInfo(block);
    if (result.succeeded()) KeepDeviceInfo(block);
    return result;
}

void CVendrakeUSBDevice::KeepDeviceInfo(const DeviceInfoBlock& block) {
    infoBlock_ = block;
    info_ = decodeDeviceInfo(block);
}

// A device without its own link query counts as reachable while it is open;
// once closed (unplugged) it is not, so a late link check cannot show it again.
int CVendrakeUSBDevice::IsReachableThroughReceiver() { return Channel().IsOpen() ? kSuccess : 0; }

DeviceResult CVendrakeUSBDevice::LoadProfile() { return kNotDone; }

void CVendrakeUSBDevice::RefreshState() { ShowStateOnPage(); }

void CVendrakeUSBDevice::CheckMacroBindings() {}

void CVendrakeUSBDevice::LoadDefaultProfile() {}

std::vector<int> CVendrakeUSBDevice::GetUsedMacros() { return {}; }

DeviceResult CVendrakeUSBDevice::WriteKeyAssignments(int, const std::vector<profiles::KeyListEntry>&) {
    return kNotDone;
}

DeviceResult CVendrakeUSBDevice::WriteKeyAssignmentsOf(int) { return kNotDone; }

DeviceResult CVendrakeUSBDevice::WriteMacros(const std::vector<int>&) {
    return DeviceResult::MacroUpload(kWriteFailed);
}

DeviceResult CVendrakeUSBDevice::WriteSettingsRecord(int, int) { return kNotDone; }

void CVendrakeUSBDevice::SetKeyMap(const std::map<int, int>& map) { keyMap_ = map; }

void CVendrakeUSBDevice::DecayKeyLevel(int light, int style) { reactions_.Decay(light, style); }

void CVendrakeUSBDevice::LightFirstKeys() { reactions_.LightFirstKeys(); }

void CVendrakeUSBDevice::RotateKeys(uint8_t direction) { reactions_.Rotate(direction); }

void CVendrakeUSBDevice::ClearReactionBuffers() { reactions_.Clear(); }

void CVendrakeUSBDevice::BindProfileFiles() {}

std::string CVendrakeUSBDevice::GetProfileName() const { return {}; }

void CVendrakeUSBDevice::SaveProfile() {}

void CVendrakeUSBDevice::SetKindCode(int code) { kindCode_ = code; }

void CVendrakeUSBDevice::SetLightInfo(const profiles::LightRecord& lighting) {
    {
        std::lock_guard lock(lightingLock_);
        lighting_ = lighting;
    }
    NudgeLighting();
}

profiles::LightRecord CVendrakeUSBDevice::GetLightingState() const {
    std::lock_guard lock(lightingLock_);
    return lighting_;
}

void CVendrakeUSBDevice::SetAudioLightInfo(const profiles::AudioLightRecord& audio) {
    audioLighting_ = audio;
    if (lightPanel_) lightPanel_->ShowAudioLightInfo(audio);
}

profiles::AudioLightRecord CVendrakeUSBDevice::GetAudioLightInfo() {
    if (lightPanel_) audioLighting_ = lightPanel_->ReadAudioLightInfo();
    return audioLighting_;
}

void CVendrakeUSBDevice::OnAudioLevels(std::span<const int32_t, kAudioLevelCount>) {}

void CVendrakeUSBDevice::OnAudioBands(std::span<const int32_t, kAudioBandCount>) {}

void CVendrakeUSBDevice::SetIdentity(const InterfaceRecord& identity) {
    identity_ = identity;
    modelId_ = identity.modelId;
    role_ = identity.role;
}

void CVendrakeUSBDevice::SetInterfaceRow(const InterfaceRecord& row) {
    SetIdentity(wiredEquivalent(row));
    SetOnReceiver(isReceiverModel(row.modelId));
}

void CVendrakeUSBDevice::SetKeyCount(int count) { keyCount_ = std::clamp(count, 0, kMaxKeys); }

void CVendrakeUSBDevice::SetLightCount(int count) {
    lightCount_ = std::clamp(count, 0, kMaxLights);
    lightColours_.SetCount(lightCount_);
}

void CVendrakeUSBDevice::SetView(IDeviceView* view) {
    std::lock_guard lock(viewLock_);
    view_ = view;
}

template <typename Call>
void CVendrakeUSBDevice::WithView(Call call) {
    std::lock_guard lock(viewLock_);
    if (view_) call(*view_);
}

void CVendrakeUSBDevice::LightsChanged() {
    if (lightingControl_) WithView([](IDeviceView& view) { view.LightsChanged(); });
}

void CVendrakeUSBDevice::ShowStateOnPage() {
    WithView([](IDeviceView& view) { view.ShowState(); });
}

void CVendrakeUSBDevice::TellPageDeviceChanged() {
    WithView([](IDeviceView& view) { view.DeviceChanged(); });
}

void CVendrakeUSBDevice::TellPageResynchronise() {
    WithView([](IDeviceView& view) { view.ResynchroniseRequested(); });
}

void CVendrakeUSBDevice::TellPageOnboardProfile(int profile) {
    WithView([profile](IDeviceView& view) { view.OnboardProfileChanged(profile); });
}

bool CVendrakeUSBDevice::AttachNotificationInterface(const std::string& path, uint16_t modelId) {
    NotificationPorts* ports = Notifications();
    return ports && ports->Open(notificationPathOf(modelId), path);
}

void CVendrakeUSBDevice::DetachNotificationInterface(uint16_t modelId) {
    if (NotificationPorts* ports = Notifications()) ports->Close(notificationPathOf(modelId));
}

void CVendrakeUSBDevice::DetachNotificationInterfaces() {
    if (NotificationPorts* ports = Notifications()) ports->CloseAll();
}

bool CVendrakeUSBDevice::IsNotificationOpen(uint16_t modelId) {
    NotificationPorts* ports = Notifications();
    return ports && ports->IsOpen(notificationPathOf(modelId));
}

void CVendrakeUSBDevice::SetBatteryPowered(bool powered) {
    batteryPowered_ = powered;
    if (powerDisplay_) powerDisplay_->ShowPowerLayout(powered);
}

void CVendrakeUSBDevice::SetLightingStarted(bool started) {
    if (lightingStarted_.exchange(started) && !lightingEndLine_.empty()) log::line(lightingEndLine_);
    NudgeLighting();
}

void CVendrakeUSBDevice::EndLighting() {
    LeaveLightingScheduler();
    SetLightingStarted(false);
}

void CVendrakeUSBDevice::SetWindowShown(bool shown) {
    windowShown_ = shown;
    NudgeLighting();
}

void CVendrakeUSBDevice::SetPageShown(bool shown) {
    if (pageShown_.exchange(shown) != shown) NudgeLighting();
}

void CVendrakeUSBDevice::SetOnReceiver(bool onReceiver) {
    onReceiver_ = onReceiver;
    NudgeLighting();
}

void CVendrakeUSBDevice::SetStatusPollingPaused(bool paused) {
    if (batteryPowered_) statusPollingPaused_ = paused;
}

void CVendrakeUSBDevice::SetLightingControl(bool control) {
    lightingControl_ = control;
    if (control && modelId_ == kModelWiredKeyboard) channel_.TakeLightControl();
    NudgeLighting();
}

std::filesystem::path CVendrakeUSBDevice::DeviceDataFolder() const { return folders::deviceData(kindName_); }

std::filesystem::path CVendrakeUSBDevice::DefaultProfilePath() const {
    return folders::defaultData() / (kindName_ + ".Json");
}

std::optional<std::string> CVendrakeUSBDevice::BindProfileStore(profiles::CBasicProfiledata& profile) {
    const std::filesystem::path folder = DeviceDataFolder();
    profiles::ProfileStore store(folder, DefaultProfilePath(), wiredModel(uint16_t(modelId_)), clock_);
    profile.SetDefaultDataPath(DefaultProfilePath());
    profile.SetLightConfigPath(folder / (lightingPresetName_ + ".config"));
    profile.SetMergedHandler([this] { TakeProfileState(); });
    // A reload keeps the profile loaded until the user switches.
    if (store.LoadProfileList(profile.GetProfilePath().stem().string()) != profiles::ProfileResult::Done)
        return std::nullopt;
    profile.SetProfilePath(store.CurrentProfileFile());
    const int selected = store.GetSelectedProfileIndex();
    if (selected < 0 || size_t(selected) >= store.Profiles().size()) return std::nullopt;
    return store.Profiles()[size_t(selected)].name;
}

int CVendrakeUSBDevice::MacroCount() const {
    const macros::MacroConfig config = macros::readMacroConfig(DeviceDataFolder());
    return config.state == json::FileState::Read ? int(config.entries.size()) : 0;
}

void configureDevice(CVendrakeUSBDevice& device, int kindIndex, const InterfaceRecord& row) {
    if (kindIndex < 0 || kindIndex >= kKindCount) return;
    const DeviceKind& kind = kDeviceKindTable[size_t(kindIndex)];
    const DevicePage& page = kDevicePageTable[size_t(kindIndex)];
    device.SetKindIndex(kindIndex);
    device.SetKindName(std::string(kind.kindName));
    device.SetKindCode(kind.kindCode);
    device.SetKeyCount(page.keyCount);
    device.SetLightCount(page.lightCount);
    device.SetLightingPresetName(std::string(page.lightingPresetName));
    device.SetBatteryPowered(page.batteryPowered);
    device.SetInterfaceRow(row);
}

}  // namespace viremo::devices
