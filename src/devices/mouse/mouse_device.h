#pragma once
// The driver of the gaming mouse, on its cable (model 2) or through its
// wireless receiver. It reads the mouse's identity and button table, writes
// and reads the 66-byte settings block of a profile slot (lighting, report
// rate, DPI stages, correction), writes the button table with the macros
// renumbered, the macro image and the recoil image, reacts to the mouse's
// own input reports (synchronisation, flash, profile and DPI stage changes)
// and runs the software lighting effects of its lights.
//
// Through the receiver every step that moves data is preceded by
// QueryOnline; a mouse that is not reachable ends the operation at once with
// result 0 (the macro write: -1 once it has started) and nothing more is
// sent, except the EndSession of a session already begun.
//
// Threads: the user-interface thread calls every operation; the lighting
// thread passes the lighting engine; the input-report readers only set the
// active profile and stage and tell the page.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/lighting/mode_list.h"
#include "devices/protocol/notification_ports.h"
#include "devices/lighting/lighting_engine.h"
#include "devices/lighting/random_source.h"
#include "devices/mouse/dpi_scale.h"
#include "devices/mouse/mouse_buttons.h"
#include "devices/mouse/mouse_settings.h"
#include "devices/mouse/pointer_settings.h"
#include "devices/profile_binding.h"
#include "devices/vendrake_usb_device.h"
#include "profiles/mouse_profile_data.h"

namespace viremo::devices {

namespace mouse {
// What the mouse reports on its input interfaces.
inline constexpr uint16_t kFlashCode = 0x0403;
inline constexpr uint16_t kProfileCodeHigh = 0x10;
inline constexpr uint16_t kProfileAndStageCodeHigh = 0x11;
// The input interfaces: kind 2 on the cable, kind 6 through the receiver.
inline constexpr int kCableInputKind = 2;
inline constexpr int kReceiverInputKind = 6;
// The recoil memory: four guns of at most 30 bullets of six events.
inline constexpr size_t kRecoilCapacity = 4096;
inline constexpr int kReportRatesHz[] = {125, 250, 500, 1000};
}  // namespace mouse

class CVendrakeMouseDevice : public CVendrakeUSBDevice {
public:
    explicit CVendrakeMouseDevice(hid::Backend& backend = hid::systemBackend(), const Clock& clock = systemClock());
    ~CVendrakeMouseDevice() override;

    DeviceResult ReadAllFromDevice() override;
    void ReadSettingsFromDevice() override;
    int IsReachableThroughReceiver() override;
    void RefreshState() override;
    void CheckMacroBindings() override;
    void LoadDefaultProfile() override;
    std::vector<int> GetUsedMacros() override;
    DeviceResult WriteKeyAssignments(int page, const std::vector<profiles::KeyListEntry>& keys) override;
    DeviceResult WriteKeyAssignmentsOf(int page) override;
    DeviceResult WriteMacros(const std::vector<int>& macroNumbers) override;
    // The settings block into slot `profile` with first argument `value`.
    DeviceResult WriteSettingsRecord(int profile, int value) override;
    void SetLightInfo(const profiles::LightRecord& lighting) override;

    // Steps 1 to 3 of the read-all: device information and button table in
    // one session, then the button position map. Nothing is kept unless
    // both reads succeed.
    bool ReadButtonLayout();
    // The settings read: active profile, then its slot. Result 1 when both
    // reads succeeded (the lighting state and the active stage then come
    // from the mouse and the profile is saved); 0 and nothing changed
    // otherwise.
    DeviceResult ReadDeviceState();
    // The settings block of the profile into `slot`.
    DeviceResult WriteSettingsBlock(uint8_t slot, uint8_t first, uint8_t third);
    // The four guns' recoil image. Refused with kRecoilTooLarge (nothing
    // sent) when it does not fit the mouse's recoil memory.
    DeviceResult WriteRecoilData();

    // The page's DPI and report-rate controls: each stores into the profile
    // in memory (SaveProfile writes it).
    const std::vector<profiles::DpiStage>& DpiStages() const { return stages_; }
    void SetDpiStages(const std::vector<profiles::DpiStage>& stages);
    int GetActiveDpiStage() const { return activeStage_; }
    void SetActiveDpiStage(int stage);
    int GetReportRate() const { return int(systemWords_[2] >> 16); }
    void SetReportRate(int index);
    mouse::PointerSettings GetPointerSettings() const { return mouse::PointerSettings::fromWords(systemWords_); }
    void SetPointerSettings(const mouse::PointerSettings& pointer);
    mouse::DpiScale Scale() const { return mouse::DpiScale(Info()); }
    const std::vector<profiles::KeyListEntry>& KeyAssignments() const { return keys_; }
    void SetKeyAssignment(int key, const profiles::KeyListEntry& assignment);

    // The screen size the settings block carries: the primary screen's, as
    // the program's display gives it. Without one (no display to ask) a
    // settings write keeps the size the mouse holds in that slot.
    void SetScreenSize(std::optional<mouse::ScreenSize> size);

    // What a report's event code does on input interface kind 2 (the
    // cable's) or 6 (the receiver's); the readers' handler. The readers run
    // while the interfaces are attached (AttachNotificationInterface with
    // the interface's model, 2 or 6).
    void OnInputReport(uint16_t code, int interfaceKind);
    void StartFlash() { engine_.StartFlash(); }

    const LightingEngine& Engine() const { return engine_; }
    // One pass of the lighting scheduler: the engine's step, whose colours
    // the lights take unless direct colours are shown.
    void LightingPass() override;
    int QuietPasses() const override { return engine_.QuietPasses(); }
    void CountQuietPasses(int passes) override { engine_.CountQuietPasses(passes); }

    // What the last reads left.
    uint8_t ActiveProfile() const { return activeProfile_; }
    const std::vector<uint8_t>& ButtonTableCopy() const { return buttonTable_; }
    const mouse::ButtonMap& ButtonPositions() const { return buttons_; }
    const std::optional<mouse::SettingsRead>& LastBlock() const { return lastBlock_; }
    size_t MacroCapacity() const;
    const devices::ModeList& Modes() { return binding_.Modes(); }
    profiles::CMouseProfiledata& Profile() { return profile_; }

protected:
    NotificationPorts* Notifications() override { return &inputs_; }

    void TakeProfileState() override;
    // The engine takes the record with the profile's per-light list and the
    // custom effect of its light configuration, read again.
    void TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord& before) override;
    Activity EffectActivity() const override;

private:
    int UploadMacros(const std::vector<int>& macroNumbers);
    // The screen size a write into `slot` carries; nothing when it must be
    // kept and the mouse's cannot be read.
    std::optional<mouse::ScreenSize> ScreenSizeFor(uint8_t slot);

    profiles::CMouseProfiledata profile_;
    ProfileBinding binding_{*this, profile_, [this] { TakeProfileState(); }};
    std::vector<uint8_t> buttonTable_;
    mouse::ButtonMap buttons_;
    std::optional<mouse::SettingsRead> lastBlock_;
    std::atomic<uint8_t> activeProfile_{0};
    std::atomic<int> activeStage_{0};
    std::vector<profiles::KeyListEntry> keys_;
    std::vector<profiles::DpiStage> stages_;
    std::array<uint32_t, 3> systemWords_{};
    // Set by the user-interface thread, read by the writes.
    mutable std::mutex screenLock_;
    std::optional<mouse::ScreenSize> screen_;

    SystemRandom random_;
    LightingEngine engine_;
    // Last: the readers stop before the engine they flash goes.
    NotificationPorts inputs_{NotificationChannel(), [this](uint16_t code, NotificationPath path) {
                                  OnInputReport(code, path == NotificationPath::Cable ? mouse::kCableInputKind
                                                                                      : mouse::kReceiverInputKind);
                              }};
};

// Gives a mouse driver its rows of the device tables and the row of the
// interface it talks through (the cable's, or the receiver's, which keeps
// the cable's row as the identity).
void configureMouse(CVendrakeMouseDevice& device, const InterfaceRecord& row);

}  // namespace viremo::devices
