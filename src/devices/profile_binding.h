#pragma once
// The profile a driver works on, bound to its device's files: the kind's
// factory profile, the light configuration of its lighting presets and the
// profile file the device's profile list selects. The keyboard, mouse and
// lit-device drivers each compose one around their own profile data and
// reach it through the base driver's profile operations (load, save, name);
// the binding also keeps the kind's lighting mode list, read on first use.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "devices/lighting/mode_list.h"
#include "profiles/basic_profile_data.h"

namespace viremo::devices {

class CVendrakeUSBDevice;

class ProfileBinding {
public:
    // `onMerged` runs after a save merged another program's changes to the
    // profile file into the profile in memory.
    ProfileBinding(const CVendrakeUSBDevice& device, profiles::CBasicProfiledata& profile,
                   std::function<void()> onMerged);

    // Points the profile at the device's files (the profile list is made
    // when missing) and keeps the selected profile's name. With no selection
    // or a list that cannot be read the profile file and the name stay.
    void Bind();
    // Binds, then loads the selected profile file; false when none is bound.
    bool LoadSelected();
    // Binds, then loads the kind's factory profile.
    void LoadDefault();
    // The profile in memory into its file.
    void Save() { profile_.Save(); }
    // The name of the profile the list selected at the last binding.
    const std::string& Name() const { return name_; }
    // A new kind code: the profile's first entry, and the mode list of that
    // kind is read again when next asked.
    void KindChanged();

    const ModeList& Modes();
    void ReloadModes();
    void ForgetModes() { modes_.reset(); }

    profiles::CBasicProfiledata& Profile() { return profile_; }
    const profiles::CBasicProfiledata& Profile() const { return profile_; }

private:
    const CVendrakeUSBDevice& device_;
    profiles::CBasicProfiledata& profile_;
    std::function<void()> onMerged_;
    std::string name_;
    std::optional<ModeList> modes_;
};

}  // namespace viremo::devices
