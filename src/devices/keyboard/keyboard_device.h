#pragma once
// The driver of the keyboards, on their cable (model 1) and through their
// wireless receiver (model 9). It reads and writes the keyboard's
// memory regions (device information, settings, key table with its key
// attribute block, macro memory, colour pages), streams light frames while
// the program drives the lights, listens for the keyboard's notifications
// on its consumer-control interfaces and runs its lighting engine. The base
// driver reads its information and status blocks.
//
// Threads: the user-interface thread calls every operation; the lighting
// scheduler steps the effects and sends the frames; the notification readers only set the active
// profile index and tell the page the rest (a resynchronisation, a change
// to show), which the page moves to the user-interface thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/keyboard/keyboard_effects.h"
#include "devices/keyboard/keyboard_layout.h"
#include "devices/lighting/mode_list.h"
#include "devices/protocol/notification_ports.h"
#include "devices/keyboard/keyboard_panels.h"
#include "devices/keyboard/keyboard_settings.h"
#include "devices/lighting/random_source.h"
#include "devices/profile_binding.h"
#include "devices/vendrake_usb_device.h"
#include "profiles/keyboard_profile_data.h"

namespace viremo::devices {

class CVendrakeKeyboardDevice : public CVendrakeUSBDevice {
public:
    explicit CVendrakeKeyboardDevice(hid::Backend& backend = hid::systemBackend(), const Clock& clock = systemClock());
    // Effects with their chance from `random` (tests).
    CVendrakeKeyboardDevice(hid::Backend& backend, const Clock& clock, RandomSource& random);
    ~CVendrakeKeyboardDevice() override;

    std::vector<uint8_t> LightFrameBytes() override;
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
    DeviceResult WriteSettingsRecord(int profile, int value) override;
    void SetAudioLightInfo(const profiles::AudioLightRecord& audio) override;
    void OnAudioLevels(std::span<const int32_t, kAudioLevelCount> levels) override;
    void OnAudioBands(std::span<const int32_t, kAudioBandCount> bands) override;

    // Keyboard operations.
    profiles::LightRecord GetLightInfo() const;
    // The custom colour group to edit in mode 20: kept in the lighting
    // record and the saved profile, its colours shown and written as the
    // keyboard's colour page. The page write's result (kNotDone before the
    // key layout is read or while the keyboard is closed).
    DeviceResult ChooseCustomGroup(int group);
    DeviceResult PrepareMode20();
    // The custom colour edit of mode 20, for the key clicked or the keys a
    // selection covers: they take the state's colour together and, while a
    // custom group is being edited, the group is stored and its colour page
    // written once.
    void SetCustomColours(std::span<const int> lights);

    // The lighting panel of the page, for the custom colour group being
    // edited; null when there is none.
    void SetLightingPanel(keyboard::ILightingPanel* panel) { lightingPanel_ = panel; }
    // Reads the mode list file again.
    void ReloadModes();

    // Steps 1 to 3 of the read-all: device information, key table and key
    // attribute block in one session, then the key and light position maps.
    // Nothing is kept unless all three reads succeed.
    bool ReadKeyLayout();
    // After ReadKeyLayout: the remembered key positions could not be read
    // and their file was kept aside; one line naming it, empty otherwise.
    const std::string& LayoutFileProblem() const { return layoutFileProblem_; }
    // The key panel's save: stores one key's assignment in the list and the
    // profile in memory.
    void SetKeyAssignment(int key, const profiles::KeyListEntry& assignment);

    // One pass of the lighting scheduler: the mode's effect, then the
    // per-light effects of "LightList".
    void LightingPass() override;
    // The mode's ticks towards its next step, while no per-light effect moves.
    int QuietPasses() const override;
    void CountQuietPasses(int passes) override;
    // A key pressed (1) or released (2) at a key table position starts the
    // reaction of the lighting mode at its light.
    void OnKeyEvent(int position, uint8_t kind);
    void ReactToKey(int light, uint8_t kind);
    // Whether frames stream in the current mode and connection (not
    // through the receiver, not in the modes the keyboard renders itself
    // unless direct colours are shown).
    bool StreamsLightFrames() const;
    bool TakesLightFrames() const override { return StreamsLightFrames(); }
    const keyboard::KeyboardEffects& Effects() const { return effects_; }

    // What the last reads left.
    int KeyPositionCount() const { return Info().keyCount; }
    size_t MacroCapacity() const;
    const std::vector<uint8_t>& KeyTableCopy() const { return keyTable_; }
    const keyboard::KeyMaps& Maps() const { return maps_; }
    const keyboard::SettingsBlock& SettingsMirror() const { return mirror_; }
    uint8_t ActiveProfile() const { return activeProfile_; }
    uint8_t SecondIndex() const { return secondIndex_; }
    const std::vector<profiles::KeyListEntry>& KeyAssignments() const { return keys_; }
    const keyboard::SystemSettings& SystemStages() const { return system_; }
    void SetSystemStages(const keyboard::SystemSettings& system);
    const devices::ModeList& Modes() { return binding_.Modes(); }
    profiles::CKeyboardProfiledata& Profile() { return profile_; }
    const profiles::CKeyboardProfiledata& Profile() const { return profile_; }

    static uint16_t LastNotificationCode() { return lastNotificationCode_; }

protected:
    // The consumer-control interfaces of models 1 (cable) and 9 (receiver).
    NotificationPorts* Notifications() override { return &notifications_; }
    void OnDirectBegun() override;
    void OnDirectEnded() override;
    void TakeLighting(const profiles::LightRecord& lighting, const profiles::LightRecord& before) override;
    // Still in the static, off and custom colour modes unless a per-light
    // effect moves; the modes the keyboard renders itself move only on the
    // picture.
    Activity EffectActivity() const override;

private:
    // The member system source is named only once construction has begun,
    // hence the pointer (null: the system's).
    CVendrakeKeyboardDevice(hid::Backend& backend, const Clock& clock, RandomSource* random);

    bool ReadSettingsMirror();
    DeviceResult WriteSettingsRecordWith(int profile, int value, const profiles::LightRecord& lighting);
    void RunModeChange(uint8_t mode);
    void KeepAudioLighting(const profiles::AudioLightRecord& audio);
    DeviceResult WriteColourPage();
    void StoreCustomColours(int group);
    int UploadMacros(const std::vector<int>& macroNumbers);
    void TakeProfileState() override;
    void OnNotification(uint16_t code, bool onCable);

    profiles::CKeyboardProfiledata profile_;
    ProfileBinding binding_{*this, profile_, [this] { TakeProfileState(); }};
    std::vector<uint8_t> keyTable_;
    std::vector<uint8_t> keyAttributes_;
    keyboard::KeyMaps maps_ = keyboard::KeyMaps::absent();
    bool layoutRead_ = false;  // the maps come from this keyboard
    bool directRecordWritten_ = false;  // a streamed mode's record while direct
    std::string layoutFileProblem_;
    keyboard::SettingsBlock mirror_{};
    std::atomic<uint8_t> activeProfile_{0};
    std::atomic<uint8_t> secondIndex_{0};
    std::vector<profiles::KeyListEntry> keys_;
    keyboard::SystemSettings system_;
    // The profile's "LightList", under the per-light list lock, for the
    // per-light effects laid over the passes' steps.
    std::vector<profiles::LightRecord> perLightList_;
    std::atomic<bool> perLightListMoves_{false};

    keyboard::ILightingPanel* lightingPanel_ = nullptr;

    SystemRandom systemRandom_;
    keyboard::KeyboardEffects effects_;

    // Last: the readers stop before the effects they reach go.
    NotificationPorts notifications_{NotificationChannel(), [this](uint16_t code, NotificationPath path) {
                                         OnNotification(code, path == NotificationPath::Cable);
                                     }};

    static std::atomic<uint16_t> lastNotificationCode_;
};

// Gives a keyboard driver its rows of the device tables (kind, counts,
// names) and the row of the interface it talks through (the cable's, or the
// receiver's, which keeps the cable's row as the identity).
void configureKeyboard(CVendrakeKeyboardDevice& device, const InterfaceRecord& row);

}  // namespace viremo::devices
