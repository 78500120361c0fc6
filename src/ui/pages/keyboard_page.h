#pragma once
// The keyboard's page: the device page with the keyboard's panels (lighting,
// macro list, key settings), found by name in the skin. It shows the mode
// list, the lighting presets, the macro names, the lighting state, the
// system settings and the selected key's assignment.
#include <filesystem>
#include <memory>

#include "devices/keyboard/keyboard_device.h"
#include "ui/pages/key_panel_page.h"

namespace viremo::ui {

class CKeyboardDevicePage : public CKeyPanelPage {
public:
    explicit CKeyboardDevicePage(std::shared_ptr<devices::CVendrakeKeyboardDevice> keyboard);
    ~CKeyboardDevicePage() override;

    std::string_view GetClass() const override;

    devices::CVendrakeKeyboardDevice& Keyboard() const { return *keyboard_; }

    // Also finds the lighting panel.
    void Initialise() override;
    void Notify(toolkit::TNotifyUI& msg) override;
    void LoadPanelLists() override;
    void ShowState() override;
    bool UseProfileFile(const std::filesystem::path& file) override;
    // The keyboard's lights are its keys: key N shows light N.
    void ShowLights(const devices::LightColours& colours) override;
    void SelectKeysForLighting(std::span<const int> keys) override;

    const std::vector<profiles::KeyListEntry>& KeyAssignments() const override { return keyboard_->KeyAssignments(); }
    std::filesystem::path ProfileFile() const override { return keyboard_->Profile().GetProfilePath(); }

protected:
    void SetKeyAssignment(int key, const profiles::KeyListEntry& entry) override {
        keyboard_->SetKeyAssignment(key, entry);
    }

private:
    std::filesystem::path PresetFile() const;
    void ResetKeyRepeat();
    void ShowPanelLists();

    devices::CVendrakeKeyboardDevice* keyboard_;
    devices::keyboard::ILightingPanel* lightingPanel_ = nullptr;
};

}  // namespace viremo::ui
