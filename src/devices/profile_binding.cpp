/*
 * Points a driver's profile data at its device's folder, factory profile and light configuration
 * file, then picks the profile file through a ProfileStore built afresh on every Bind.
 * LoadSelected and LoadDefault both bind first, so each load sees the current folder and preset
 * name. The kind's mode list is cached in modes_ and read from the default data folder on first
 * use, and again after KindChanged or ForgetModes.
 */
#include "devices/profile_binding.h"

#include "devices/device_tables.h"
#include "devices/vendrake_usb_device.h"
#include "platform/folders.h"
#include "profiles/profile_store.h"

namespace viremo::devices {

ProfileBinding::ProfileBinding(const CVendrakeUSBDevice& device, profiles::CBasicProfiledata& profile,
                               std::function<void()> onMerged)
    : device_(device), profile_(profile), onMerged_(std::move(onMerged)) {}

void ProfileBinding::Bind() {
    const std::filesystem::path folder = device_.DeviceDataFolder();
    profiles::ProfileStore store(folder, device_.DefaultProfilePath(), wiredModel(uint16_t(device_.GetModelId())),
                                 device_.clock());
    profile_.SetDefaultDataPath(device_.DefaultProfilePath());
    profile_.SetLightConfigPath(folder / (device_.GetLightingPresetName() + ".config"));
    profile_.SetMergedHandler(onMerged_);
    // A reload keeps the profile loaded until the user switches.
    if (store.LoadProfileList(profile_.GetProfilePath().stem().string()) != profiles::ProfileResult::Done) return;
    profile_.SetProfilePath(store.CurrentProfileFile());
    const int selected = store.GetSelectedProfileIndex();
    // The profile path has already been updated by now, so an index of -1 or one past the list
    // leaves name_ from an earlier binding beside a new path.
    if (selected < 0 || size_t(selected) >= store.Profiles().size()) return;
    name_ = store.Profiles()[size_t(selected)].name;
}

bool ProfileBinding::LoadSelected() {
    Bind();
    if (profile_.GetProfilePath().empty()) return false;
    profile_.LoadProfile(profile_.GetProfilePath());
    return true;
}

void ProfileBinding::LoadDefault() {
    Bind();
    profile_.LoadProfile(device_.DefaultProfilePath());
}

void ProfileBinding::KindChanged() {
    profile_.SetProfileIndex(0);
    modes_.reset();
}

const ModeList& ProfileBinding::Modes() {
    if (!modes_) ReloadModes();
    return *modes_;
}

void ProfileBinding::ReloadModes() {
    modes_ = readModeList(folders::defaultData() / kModeFileName, device_.GetKindCode());
}

}  // namespace viremo::devices
