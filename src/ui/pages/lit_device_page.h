#pragma once
// The page of a device that is lit and nothing more on its own (the mouse
// pad; the headset's page adds its audio): the lighting panel lists the
// driver's modes and shows its lighting state, and the profile panel
// switches the driver's profile file.
#include <memory>

#include "devices/light_settings/light_settings_device.h"
#include "ui/pages/device_page.h"

namespace viremo::ui {

// The pad and the headset are read again half a second after they ask.
inline constexpr unsigned kLitResynchroniseDelayMs = 500;

class CLitDevicePage : public CDevicePage {
public:
    explicit CLitDevicePage(std::shared_ptr<devices::CLightSettingsDevice> lit);

    std::string_view GetClass() const override;

    void LoadPanelLists() override;
    void ShowState() override;
    bool UseProfileFile(const std::filesystem::path& file) override;

protected:
    std::string LoadedProfileId() const override;
    unsigned ResynchroniseDelayMs() const override { return kLitResynchroniseDelayMs; }

private:
    devices::CLightSettingsDevice* lit_;
};

}  // namespace viremo::ui
