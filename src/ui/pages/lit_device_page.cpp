/*
 * Drives the page of a device that only has lighting, through its CLightSettingsDevice. The mode
 * list is reloaded from the driver before it is shown, and ShowState adds the profiles and the
 * lighting state. A chosen profile file becomes the driver's profile path.
 */
#include "ui/pages/lit_device_page.h"

#include "ui/panels/light_control.h"

namespace viremo::ui {

CLitDevicePage::CLitDevicePage(std::shared_ptr<devices::CLightSettingsDevice> lit)
    : CDevicePage(lit), lit_(lit.get()) {}

std::string_view CLitDevicePage::GetClass() const { return "LitDevicePage"; }

void CLitDevicePage::LoadPanelLists() {
    lit_->ReloadModes();
    if (CLightControlUI* panel = GetLightControl()) panel->ShowModeList(lit_->Modes());
}

void CLitDevicePage::ShowState() {
    LoadPanelLists();
    ShowProfiles();
    if (CLightControlUI* panel = GetLightControl()) panel->ShowLightingState(lit_->GetLightingState());
}

bool CLitDevicePage::UseProfileFile(const std::filesystem::path& file) {
    lit_->LitProfile().SetProfilePath(file);
    return true;
}

// The stem drops the folder and the extension, so a profile at folder/P1.cfg is named "P1".
std::string CLitDevicePage::LoadedProfileId() const { return lit_->LitProfile().GetProfilePath().stem().string(); }

}  // namespace viremo::ui
