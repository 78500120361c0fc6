#pragma once
// The base of every device driver. It owns the command channel of one
// product, the identity of the device, its rows of the device tables, the
// lighting record and the light colours. The kinds derive from it, override
// the operations below that they provide and compose the shared parts
// (session guard, device information, status block, profile binding,
// lighting engine) with their own tables; see devices/README.md.
//
// A driver knows nothing of windows. Its page (ui/device_page.h) owns it,
// shows what it reports through IDeviceView, IPowerDisplay and ILightPanel,
// and is where the operations the user sees live. Without a page (the
// command-line tool) nothing is shown and everything else works the same.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/device_info.h"
#include "devices/device_links.h"
#include "devices/interface_record.h"
#include "devices/lighting/light_colours.h"
#include "devices/lighting/lit_client.h"
#include "devices/protocol/command_channel.h"
#include "devices/protocol/device_result.h"
#include "devices/protocol/notification_ports.h"
#include "devices/status_block.h"
#include "platform/clock.h"
#include "profiles/profile_records.h"

namespace viremo::profiles {
class CBasicProfiledata;
}

namespace viremo::devices {

class ProfileBinding;

inline constexpr int kMaxKeys = 170;
inline constexpr int kAudioLevelCount = 25;
inline constexpr int kAudioBandCount = 6;

class CVendrakeUSBDevice : public LitClient {
public:
    explicit CVendrakeUSBDevice(hid::Backend& backend = hid::systemBackend(), const Clock& clock = systemClock());
    virtual ~CVendrakeUSBDevice();
    CVendrakeUSBDevice(const CVendrakeUSBDevice&) = delete;
    CVendrakeUSBDevice& operator=(const CVendrakeUSBDevice&) = delete;

    // The user's change of the lighting, always in this order: the record
    // kept in memory and in the profile, the profile saved to its file, the
    // kind's lighting taken from the record, the settings record written to
    // the device. The write's result (kNotDone for a kind without one).
    DeviceResult ChangeLighting(const profiles::LightRecord& lighting);
    // The same for the sound-reactive lighting, in the same order.
    DeviceResult ChangeAudioLighting(const profiles::AudioLightRecord& audio);
    // A lighting shown for a moment (a game's): the record kept in memory
    // and in the profile, whose file keeps the lighting it holds
    // (CBasicProfiledata::HoldStoredLighting), and the kind's lighting taken
    // from it. The caller has the settings record written.
    void ShowPassingLighting(const profiles::LightRecord& lighting);
    // The lighting of the profile in memory taken again (after a load or a
    // merge), in memory only; nothing for a kind without a profile.
    void ApplyLightingState();
    // Builds the frame of the current colours and writes it, without the
    // scheduler (the command-line tool, tests).
    void SendLightFrame();

    // What the lighting scheduler asks. Without the lighting control, before
    // the lighting is started and while the channel is closed nothing goes;
    // a device whose frames do not go (through a receiver, a mode the device
    // renders itself) is stepped only for the picture of an active window.
    Activity LightActivity() const final;
    void LightingPass() override {}
    std::vector<uint8_t> LightFrameBytes() override;
    // Writes the frame unless frames are held back after a failed one, and
    // counts it when the device took it.
    bool WriteLightFrame(std::span<const uint8_t> frame) final;
    // The frame's first report, under the same hold; not counted as a frame.
    bool WriteLightKeepAlive(std::span<const uint8_t> frame) final;
    uint64_t FramesSent() const { return framesSent_; }
    uint64_t LightsVersion() const override { return lightColours_.Version(); }
    void LightsChanged() override;
    bool PictureShown() const override { return windowShown_ && pageShown_; }
    virtual DeviceResult ReadAllFromDevice();
    virtual void ReadSettingsFromDevice();
    // Reads the status block (through a receiver only while the device
    // behind it is reachable), keeps it and shows it on the power display.
    virtual void PollPower();
    virtual int IsReachableThroughReceiver();
    // Binds the profile to the device's files and loads the selected one;
    // kNotDone when none is selected or the kind keeps no profile.
    DeviceResult LoadProfile();
    virtual void CheckMacroBindings();
    virtual void LoadDefaultProfile();
    virtual std::vector<int> GetUsedMacros();
    virtual DeviceResult WriteKeyAssignments(int page, const std::vector<profiles::KeyListEntry>& keys);
    virtual DeviceResult WriteKeyAssignmentsOf(int page);
    virtual DeviceResult WriteMacros(const std::vector<int>& macroNumbers);
    virtual DeviceResult WriteSettingsRecord(int profile, int value);
    void BindProfileFiles();
    std::string GetProfileName() const;
    void SaveProfile();
    void SetKindCode(int code);
    // The record in memory and in the profile in memory; nothing is saved
    // or sent.
    virtual void SetLightInfo(const profiles::LightRecord& lighting);
    virtual void SetAudioLightInfo(const profiles::AudioLightRecord& audio);
    virtual void OnAudioLevels(std::span<const int32_t, kAudioLevelCount> levels);
    virtual void OnAudioBands(std::span<const int32_t, kAudioBandCount> bands);
    // Brings what the page shows up to date and has the page show it (the
    // driver's half of ShowStateOnPanels).
    virtual void RefreshState();
    // The profile data of the device; null for a kind without one.
    profiles::CBasicProfiledata* ProfileData();
    // Takes the device's state (keys, lighting, settings) from the profile
    // in memory again, after another program's changes to the profile file
    // were merged into it.
    virtual void TakeProfileState() {}

    void SetLightColour(int light, LightColour colour);
    LightColour GetLightColour(int light) const;
    const LightColours& CurrentLights() const { return lightColours_; }
    int GetKindCode() const { return kindCode_; }
    profiles::AudioLightRecord GetAudioLightInfo();
    profiles::LightRecord GetLightingState() const;

    // The information block, read and kept (Info) on success.
    DeviceResult ReadDeviceInformation();
    const DeviceInfo& Info() const { return info_; }
    const DeviceInfoBlock& InfoBlock() const { return infoBlock_; }
    // The last status block PollPower read.
    std::optional<StatusBlock> LastStatus() const { return lastStatus_; }

    // Identity: the row of the device the driver stands for; setting it also
    // takes its model id and role.
    const InterfaceRecord& GetIdentity() const { return identity_; }
    void SetIdentity(const InterfaceRecord& identity);
    // The row of the interface the driver talks through. A receiver is only
    // the way in: its row gives the wired partner's row as the identity and
    // puts the driver on the receiver; any other row is the identity itself.
    void SetInterfaceRow(const InterfaceRecord& row);
    int GetModelId() const { return modelId_; }
    int GetRole() const { return role_; }

    int GetKindIndex() const { return kindIndex_; }
    void SetKindIndex(int index) { kindIndex_ = index; }
    int GetKeyCount() const { return keyCount_; }
    void SetKeyCount(int count);
    int GetLightCount() const { return lightCount_; }
    void SetLightCount(int count);
    const std::string& GetLightingPresetName() const { return lightingPresetName_; }
    void SetLightingPresetName(std::string name) { lightingPresetName_ = std::move(name); }
    const std::string& GetKindName() const { return kindName_; }
    void SetKindName(std::string name) { kindName_ = std::move(name); }

    // Where the driver reports; each may be null.
    void SetView(IDeviceView* view);
    IPowerDisplay* GetPowerDisplay() const { return powerDisplay_; }
    void SetPowerDisplay(IPowerDisplay* display) { powerDisplay_ = display; }
    ILightPanel* GetLightPanel() const { return lightPanel_; }
    void SetLightPanel(ILightPanel* panel) { lightPanel_ = panel; }

    // Battery powered: setting it also shows or hides the power display.
    bool IsBatteryPowered() const { return batteryPowered_; }
    void SetBatteryPowered(bool powered);
    // Status polling pauses while the main window is hidden; only battery
    // powered devices are polled at all.
    bool IsStatusPollingPaused() const { return statusPollingPaused_; }
    void SetStatusPollingPaused(bool paused);
    // Set while this program drives the device's lighting; software frames
    // are sent only then. Taking control of a wired keyboard tells it so.
    bool HasLightingControl() const { return lightingControl_; }
    void SetLightingControl(bool control);
    // Colours another program streams (a lighting SDK client's direct
    // mode): from BeginDirect to EndDirect the kind's own effects stand aside
    // and leave the lights to SetLightColour, and the frames go out as the
    // effects' frames do, by the same path, at the same pace, under the
    // lighting control and the channel's locks. Beginning takes the device
    // out of synchronised lighting; ending gives the lights back to the
    // stored lighting. User-interface thread.
    void BeginDirect();
    void EndDirect();
    bool IsDirect() const { return direct_; }
    // The kind's effects run (after the device was read).
    bool IsLightingStarted() const { return lightingStarted_; }
    // The main window is on the screen (shown, not minimised, focused or
    // not): effects that only the page's picture shows step only then.
    bool IsWindowShown() const { return windowShown_; }
    void SetWindowShown(bool shown);
    // The device's page is the one selected in the window; the picture is
    // on the screen while this and the window are.
    void SetPageShown(bool shown);
    bool IsOnReceiver() const { return onReceiver_; }
    void SetOnReceiver(bool onReceiver);

    CommandChannel& Channel() { return channel_; }
    CommandChannel& NotificationChannel() { return notificationChannel_; }

    // The interface of the row `modelId` on which the device reports its
    // events: attaching opens it and starts its reader (the cable's for a
    // wired model, the receiver's for a receiver model), detaching stops
    // that reader and closes it and leaves the other as it is. A kind that
    // reports no events attaches nothing (false).
    bool AttachNotificationInterface(const std::string& path, uint16_t modelId);
    void DetachNotificationInterface(uint16_t modelId);
    void DetachNotificationInterfaces();
    bool IsNotificationOpen(uint16_t modelId);

    // The device's data folder (created when missing) and its kind's factory
    // profile.
    std::filesystem::path DeviceDataFolder() const;
    std::filesystem::path DefaultProfilePath() const;

    // The clock the device's timing reads (injected by tests).
    const Clock& clock() const { return clock_; }

protected:
    LightColours& Lights() { return lightColours_; }
    const LightColours& Lights() const { return lightColours_; }
    const profiles::AudioLightRecord& AudioLighting() const { return audioLighting_; }
    // Guard the kinds' per-light effect list and custom-effect step list
    // against the lighting scheduler.
    std::mutex& PerLightListLock() { return perLightListLock_; }
    std::mutex& StepListLock() { return stepListLock_; }

    void KeepDeviceInfo(const DeviceInfoBlock& block);
    // The lighting record in memory alone (what the device reported, what
    // the profile holds).
    void KeepLightingRecord(const profiles::LightRecord& lighting);
    // The kind's lighting taken from `lighting`, the record now kept;
    // `before` is the record it replaced. The base has none.
    virtual void TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord& before);
    // The kind's profile binding, which it owns; the profile operations
    // above go to it. None for a kind without a profile.
    void UseProfileBinding(ProfileBinding& binding) { binding_ = &binding; }
    // The state of a profile just loaded taken; by default TakeProfileState.
    virtual void TakeLoadedProfile() { TakeProfileState(); }
    // The kind's event interfaces; none in the base.
    virtual NotificationPorts* Notifications() { return nullptr; }
    // What a kind does besides when direct colours begin and end.
    virtual void OnDirectBegun() {}
    virtual void OnDirectEnded() {}
    // The kind's effects run from the lighting start (after the device was
    // read) until the lighting stops; a kind without effects is started
    // from the beginning. Each run's end (a stop, a start again, the end of
    // the driver) logs the kind's `endLine`.
    void SetLightingEndLine(std::string endLine) { lightingEndLine_ = std::move(endLine); }
    void SetLightingStarted(bool started);
    // The kind's destructor: the run ends and the scheduler lets go.
    void EndLighting();
    // Whether frames go to the device now; a kind that streams only some
    // modes narrows it.
    virtual bool TakesLightFrames() const { return !onReceiver_; }
    // How busy the kind's own effect is in its current mode: FramesOnly for
    // a kind without effects.
    virtual Activity EffectActivity() const { return Activity::FramesOnly; }
    // The kind's writing of a frame's reports; true when all were taken.
    virtual bool WriteFrameReports(std::span<const uint8_t> frame);
    // The bytes of a frame that one of those reports carries.
    virtual size_t FrameReportSize() const;

    // The entries of the device's "macro.config"; 0 when it cannot be read.
    int MacroCount() const;

    // The page's calls, made only while a page is set; safe from any thread.
    void ShowStateOnPage();
    void TellPageDeviceChanged();
    void TellPageResynchronise();
    void TellPageOnboardProfile(int profile);
    // A refused light frame holds the next ones back for a while, so that a
    // device that stopped answering is not written at every pass.
    void PauseAfterFailedFrame();
    bool FramesHeldBack() const;

private:
    template <typename Call>
    void WithView(Call call);
    // The rest of a lighting change once the record is kept.
    DeviceResult SaveTakeAndWriteLighting(const profiles::LightRecord& before);

    CommandChannel channel_;
    CommandChannel notificationChannel_;
    const Clock& clock_;
    std::recursive_mutex viewLock_;
    IDeviceView* view_ = nullptr;
    ILightPanel* lightPanel_ = nullptr;
    IPowerDisplay* powerDisplay_ = nullptr;
    std::string lightingPresetName_;
    std::string kindName_;
    int modelId_ = 0;
    int role_ = 0;
    int keyCount_ = 0;
    int lightCount_ = 0;
    int kindIndex_ = -1;
    LightColours lightColours_;
    mutable std::mutex lightingLock_;
    profiles::LightRecord lighting_;
    profiles::AudioLightRecord audioLighting_;
    std::mutex perLightListLock_;
    std::mutex stepListLock_;
    std::atomic<bool> lightingControl_{false};
    std::atomic<bool> lightingStarted_{true};
    std::string lightingEndLine_;
    std::atomic<uint64_t> framesSent_{0};
    std::atomic<bool> windowShown_{false};
    std::atomic<bool> pageShown_{true};
    std::atomic<bool> direct_{false};
    std::atomic<bool> batteryPowered_{false};
    std::atomic<bool> statusPollingPaused_{false};
    InterfaceRecord identity_;
    DeviceInfoBlock infoBlock_{};
    DeviceInfo info_;
    std::optional<StatusBlock> lastStatus_;
    int kindCode_ = 0;
    ProfileBinding* binding_ = nullptr;
    std::atomic<bool> onReceiver_{false};
    // No frames on the wire before this time (the clock's ticks).
    std::atomic<Clock::Monotonic::rep> noFramesBefore_{Clock::Monotonic::min().time_since_epoch().count()};
};

// Gives a driver its kind's rows of the device tables (kind, counts, names,
// battery) and the row of the interface it talks through (SetInterfaceRow).
// An unknown kind is left as it is.
void configureDevice(CVendrakeUSBDevice& device, int kindIndex, const InterfaceRecord& row);

}  // namespace viremo::devices
