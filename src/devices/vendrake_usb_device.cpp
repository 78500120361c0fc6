/*
 * Implements the shared driver base: a lighting change updates the lighting record under its lock,
 * goes through the profile binding, is handed to the kind through the TakeLighting hook, and ends
 * with a settings-record write. Light frames go out on the command channel, and after a refused
 * frame they are held back for a time read from the injected clock. Every page call runs through
 * WithView under a recursive lock, and event interfaces are reached through the kind's
 * Notifications(). Many operations here return kNotDone or do nothing until a kind overrides them,
 * and configureDevice fills a driver from its row of the kind tables.
 */
#include "devices/vendrake_usb_device.h"

#include <algorithm>
#include <chrono>

#include "devices/device_tables.h"
#include "devices/lighting/light_frame.h"
#include "devices/profile_binding.h"
#include "macros/macro_config.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "profiles/basic_profile_data.h"

namespace viremo::devices {
namespace {

// How long frames stay held back after the channel refuses one, measured on clock_.
constexpr auto kFailedFramePause = std::chrono::milliseconds(200);

}  // namespace

// Both channels are built on the same backend; the clock is held by reference, so it must outlive
// the driver.
CVendrakeUSBDevice::CVendrakeUSBDevice(hid::Backend& backend, const Clock& clock)
    : channel_(backend), notificationChannel_(backend), clock_(clock) {}

// The scheduler is left before the channels are detached, because it reaches the channel through
// LightActivity and WriteLightFrame.
CVendrakeUSBDevice::~CVendrakeUSBDevice() {
    LeaveLightingScheduler();
    channel_.Detach();
    notificationChannel_.Detach();
}

// `before` is read before SetLightInfo overwrites lighting_, so that TakeLighting is given the
// record being replaced.
DeviceResult CVendrakeUSBDevice::ChangeLighting(const profiles::LightRecord& lighting) {
    const profiles::LightRecord before = GetLightingState();
    SetLightInfo(lighting);
    return SaveTakeAndWriteLighting(before);
}

DeviceResult CVendrakeUSBDevice::ChangeAudioLighting(const profiles::AudioLightRecord& audio) {
    const profiles::LightRecord before = GetLightingState();
    SetAudioLightInfo(audio);
    return SaveTakeAndWriteLighting(before);
}

// The result is the settings write's; in the base that is kNotDone, after the profile was still
// saved and the lighting taken.
DeviceResult CVendrakeUSBDevice::SaveTakeAndWriteLighting(const profiles::LightRecord& before) {
    SaveProfile();
    TakeLighting(GetLightingState(), before);
    return WriteSettingsRecord(0, 0);
}

// Neither saves the profile nor writes the settings record.
void CVendrakeUSBDevice::ShowPassingLighting(const profiles::LightRecord& lighting) {
    const profiles::LightRecord before = GetLightingState();
    SetLightInfo(lighting);
    TakeLighting(lighting, before);
}

// KeepLightingRecord rather than SetLightInfo, so the profile's own record is not written back
// into it.
void CVendrakeUSBDevice::ApplyLightingState() {
    profiles::CBasicProfiledata* profile = ProfileData();
    if (!profile) return;
    const profiles::LightRecord before = GetLightingState();
    const profiles::LightRecord lighting = profile->GetLightInfo();
    KeepLightingRecord(lighting);
    TakeLighting(lighting, before);
}

void CVendrakeUSBDevice::TakeLighting(const profiles::LightRecord&, const profiles::LightRecord&) {}

// A second call while direct does nothing; clearing the sync flag makes LightActivity stop
// reporting FramesOnly because of synchronised lighting.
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
    OnDirectEnded();
    NudgeLighting();
}

// An empty frame (no lighting control, or on a receiver) writes nothing.
void CVendrakeUSBDevice::SendLightFrame() {
    const std::vector<uint8_t> frame = LightFrameBytes();
    if (!frame.empty()) WriteLightFrame(frame);
}

// For example, with control, started and open but on a receiver, TakesLightFrames is false: with
// the window hidden the device is Idle, and with it shown it falls through to FramesOnly or the
// kind's EffectActivity.
LitClient::Activity CVendrakeUSBDevice::LightActivity() const {
    if (!lightingControl_ || !lightingStarted_ || !channel_.IsOpen()) return Activity::Idle;
    if (!TakesLightFrames() && !windowShown_) return Activity::Idle;
    if (direct_ || channel_.SyncFlag()) return Activity::FramesOnly;
    return EffectActivity();
}

// Keeps three bytes per light: with 100 lights the frame is 300 bytes.
std::vector<uint8_t> CVendrakeUSBDevice::LightFrameBytes() {
    if (!lightingControl_ || onReceiver_) return {};
    const LightFrame frame = buildLightFrame(lightColours_);
    return {frame.begin(), frame.begin() + 3 * lightColours_.Count()};
}

// framesSent_ counts only frames the channel took; a held-back frame is not written at all.
bool CVendrakeUSBDevice::WriteLightFrame(std::span<const uint8_t> frame) {
    if (FramesHeldBack() || !WriteFrameReports(frame)) return false;
    ++framesSent_;
    return true;
}

// Sends at most one report's payload: with a 64-byte payload and a 300-byte frame, only the first
// 64 bytes go.
bool CVendrakeUSBDevice::WriteLightKeepAlive(std::span<const uint8_t> frame) {
    return !FramesHeldBack() && WriteFrameReports(frame.first(std::min(frame.size(), FrameReportSize())));
}

size_t CVendrakeUSBDevice::FrameReportSize() const { return channel_.PayloadSize(); }

// Any result other than kSuccess starts the hold-back.
bool CVendrakeUSBDevice::WriteFrameReports(std::span<const uint8_t> frame) {
    if (channel_.StreamLightFrame(frame) == kSuccess) return true;
    PauseAfterFailedFrame();
    return false;
}

void CVendrakeUSBDevice::PauseAfterFailedFrame() {
    // Stored as raw ticks so that it fits the atomic; FramesHeldBack compares the clock's ticks
    // against it.
    noFramesBefore_ = (clock_.now() + kFailedFramePause).time_since_epoch().count();
}

// The initial value is the clock's minimum, so nothing is held back until a frame fails.
bool CVendrakeUSBDevice::FramesHeldBack() const {
    return clock_.now().time_since_epoch().count() < noFramesBefore_.load();
}

void CVendrakeUSBDevice::SetLightColour(int light, LightColour colour) { lightColours_.Set(light, colour); }

LightColour CVendrakeUSBDevice::GetLightColour(int light) const { return lightColours_.Get(light); }

DeviceResult CVendrakeUSBDevice::ReadAllFromDevice() { return DeviceResult(kNotDone); }

void CVendrakeUSBDevice::ReadSettingsFromDevice() {}

// Returns without touching lastStatus_ when the channel is closed, polling is paused, the device
// is not online, or the read fails. The link byte is overwritten with how the driver is connected.
void CVendrakeUSBDevice::PollPower() {
    if (!channel_.IsOpen() || statusPollingPaused_ || !channel_.QueryOnline()) return;
    StatusBlock status{};
    if (channel_.ReadStatus(0, status) != kSuccess) return;
    status[kStatusLinkByte] = onReceiver_ ? 1 : 0;
    lastStatus_ = status;
    if (powerDisplay_) powerDisplay_->ShowPowerReport(status);
}

// On failure the previously kept info stays as it was.
DeviceResult CVendrakeUSBDevice::ReadDeviceInformation() {
    DeviceInfoBlock block{};
    const DeviceResult result(channel_.ReadDeviceInfo(block));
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

// With a binding whose selected profile loads, TakeLoadedProfile (TakeProfileState by default)
// takes its state.
DeviceResult CVendrakeUSBDevice::LoadProfile() {
    if (!binding_ || !binding_->LoadSelected()) return DeviceResult(kNotDone);
    TakeLoadedProfile();
    return DeviceResult(kSuccess);
}

void CVendrakeUSBDevice::RefreshState() { ShowStateOnPage(); }

void CVendrakeUSBDevice::CheckMacroBindings() {}

void CVendrakeUSBDevice::LoadDefaultProfile() {}

std::vector<int> CVendrakeUSBDevice::GetUsedMacros() { return {}; }

DeviceResult CVendrakeUSBDevice::WriteKeyAssignments(int, const std::vector<profiles::KeyListEntry>&) {
    return DeviceResult(kNotDone);
}

DeviceResult CVendrakeUSBDevice::WriteKeyAssignmentsOf(int) { return DeviceResult(kNotDone); }

// Reported as a failed macro upload, not kNotDone.
DeviceResult CVendrakeUSBDevice::WriteMacros(const std::vector<int>&) {
    return DeviceResult::MacroUpload(kWriteFailed);
}

DeviceResult CVendrakeUSBDevice::WriteSettingsRecord(int, int) { return DeviceResult(kNotDone); }

profiles::CBasicProfiledata* CVendrakeUSBDevice::ProfileData() {
    return binding_ ? &binding_->Profile() : nullptr;
}

void CVendrakeUSBDevice::BindProfileFiles() {
    if (binding_) binding_->Bind();
}

std::string CVendrakeUSBDevice::GetProfileName() const { return binding_ ? binding_->Name() : std::string(); }

// After saving, a profile still marked SavePending has the view, when one is set, defer the save.
void CVendrakeUSBDevice::SaveProfile() {
    if (!binding_) return;
    binding_->Save();
    if (const profiles::CBasicProfiledata* profile = ProfileData(); profile && profile->SavePending())
        WithView([](IDeviceView& view) { view.SaveDeferred(); });
}

void CVendrakeUSBDevice::SetKindCode(int code) {
    kindCode_ = code;
    if (binding_) binding_->KindChanged();
}

void CVendrakeUSBDevice::SetLightInfo(const profiles::LightRecord& lighting) {
    KeepLightingRecord(lighting);
    if (profiles::CBasicProfiledata* profile = ProfileData()) profile->SetLightInfo(lighting);
}

// The lock is released before NudgeLighting, so the nudge never runs while holding lightingLock_.
void CVendrakeUSBDevice::KeepLightingRecord(const profiles::LightRecord& lighting) {
    {
        std::lock_guard lock(lightingLock_);
        lighting_ = lighting;
    }
    NudgeLighting();
}

// Returns a copy taken under the lock, so a reader on the scheduler's thread never sees a
// half-written record.
profiles::LightRecord CVendrakeUSBDevice::GetLightingState() const {
    std::lock_guard lock(lightingLock_);
    return lighting_;
}

void CVendrakeUSBDevice::SetAudioLightInfo(const profiles::AudioLightRecord& audio) {
    audioLighting_ = audio;
    if (lightPanel_) lightPanel_->ShowAudioLightInfo(audio);
}

// While a panel is set, its values replace the stored audio record before it is returned.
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

// A receiver row yields its wired partner's row as the identity and sets onReceiver_; any other
// row clears it.
void CVendrakeUSBDevice::SetInterfaceRow(const InterfaceRecord& row) {
    SetIdentity(wiredEquivalent(row));
    SetOnReceiver(isReceiverModel(row.modelId));
}

// For example, 200 becomes 170 and -1 becomes 0.
void CVendrakeUSBDevice::SetKeyCount(int count) { keyCount_ = std::clamp(count, 0, kMaxKeys); }

void CVendrakeUSBDevice::SetLightCount(int count) {
    lightCount_ = std::clamp(count, 0, kMaxLights);
    // The colour store follows the clamped count, not the requested one.
    lightColours_.SetCount(lightCount_);
}

void CVendrakeUSBDevice::SetView(IDeviceView* view) {
    std::lock_guard lock(viewLock_);
    view_ = view;
}

// viewLock_ is recursive, so a view callback that reaches WithView again on the same thread does
// not deadlock, and SetView from another thread waits for a running call to end.
template <typename Call>
void CVendrakeUSBDevice::WithView(Call call) {
    std::lock_guard lock(viewLock_);
    if (view_) call(*view_);
}

void CVendrakeUSBDevice::LightsChanged() {
    // Only reported while this program has lighting control.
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
    // False for a kind without event interfaces; the model picks the cable or the receiver port.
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
    // exchange returns the previous value, so the end line is logged whenever a run was going,
    // including a start on top of a start.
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
    // Nudges only on an actual change, unlike SetWindowShown, which nudges every time.
    if (pageShown_.exchange(shown) != shown) NudgeLighting();
}

void CVendrakeUSBDevice::SetOnReceiver(bool onReceiver) {
    onReceiver_ = onReceiver;
    NudgeLighting();
}

void CVendrakeUSBDevice::SetStatusPollingPaused(bool paused) {
    // Ignored for a device that is not battery powered, whose flag stays false.
    if (batteryPowered_) statusPollingPaused_ = paused;
}

void CVendrakeUSBDevice::SetLightingControl(bool control) {
    lightingControl_ = control;
    // Only gaining control of the wired keyboard model sends anything; giving control up sends
    // nothing.
    if (control && modelId_ == kModelWiredKeyboard) channel_.TakeLightControl();
    NudgeLighting();
}

std::filesystem::path CVendrakeUSBDevice::DeviceDataFolder() const { return folders::deviceData(kindName_); }

std::filesystem::path CVendrakeUSBDevice::DefaultProfilePath() const {
    return folders::defaultData() / (kindName_ + ".Json");
}

int CVendrakeUSBDevice::MacroCount() const {
    const macros::MacroConfig config = macros::readMacroConfig(DeviceDataFolder());
    // A config that cannot be read counts as 0 macros.
    return config.state == json::FileState::Read ? int(config.entries.size()) : 0;
}

void configureDevice(CVendrakeUSBDevice& device, int kindIndex, const InterfaceRecord& row) {
    // An index outside the tables leaves the driver unchanged.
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
    // The interface row is set last, after the counts and names, and also decides onReceiver_.
    device.SetInterfaceRow(row);
}

}  // namespace viremo::devices
