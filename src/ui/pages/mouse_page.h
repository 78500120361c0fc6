#pragma once
// The mouse's page: the device page with the mouse's lighting mode list,
// its profiles, its key and macro panels, the key information list (what
// each button does now), and its DPI panel ("DPIControlItem"): five stages, each
// switched on or off, one active, with a DPI value and a colour, and the
// report rate. A change on the panel goes to the driver, is saved in the
// profile and sent to the mouse. Its recoil panel ("ShootControlItem")
// keeps the four guns in the mouse's data folder.
#include <memory>
#include <optional>

#include "devices/mouse/mouse_device.h"
#include "toolkit/geometry.h"
#include "ui/pages/key_panel_page.h"
#include "ui/panels/dpi_commands.h"
#include "ui/panels/recoil_commands.h"
#include "ui/panels/shoot_control.h"

namespace viremo::ui {

class CMouseDevicePage : public CKeyPanelPage {
public:
    explicit CMouseDevicePage(std::shared_ptr<devices::CVendrakeMouseDevice> mouse);

    std::string_view GetClass() const override;

    devices::CVendrakeMouseDevice& Mouse() const { return *mouse_; }

    void Initialise() override;
    void Notify(toolkit::TNotifyUI& msg) override;
    void LoadPanelLists() override;
    void ShowState() override;
    bool UseProfileFile(const std::filesystem::path& file) override;
    // The key panel, hidden until then, shows the key chosen.
    void SetSelectedItem(int index) override;
    // The key position's label, as the key information list names it.
    devices::mouse::AssignmentText KeyName(int key) const override;
    // The key information list too.
    void RefreshTexts() override;

    const std::vector<profiles::KeyListEntry>& KeyAssignments() const override { return mouse_->KeyAssignments(); }
    std::filesystem::path ProfileFile() const override { return mouse_->Profile().GetProfilePath(); }
    RecoilCommands* Recoil() override { return recoil_ ? &*recoil_ : nullptr; }
    DpiCommands* Dpi() override { return &dpi_; }

    // The colour of DPI stage `stage` (0-4) as the mouse keeps it; black for
    // a stage it has no record of.
    toolkit::Color DpiStageColour(int stage) const;
    // Gives DPI stage `stage` this colour: stored, saved and sent. False
    // (nothing changed) for a stage outside 0-4.
    bool ChooseDpiStageColour(int stage, toolkit::Color colour);
    // The DPI of stage `stage` (0-4), held to what the sensors take, becomes
    // the level of the mouse's sensor: stored, saved and sent, and the stage
    // shows the DPI of that level. Nothing is taken while the sensor's
    // scale is unknown.
    void TakeDpiValue(int stage, int dpi);
    // The same for a level of the sensor (the slider's), held to 0 to the
    // highest level.
    void TakeDpiLevel(int stage, int level);
    // The stage's edit shows the DPI of its slider's level (while dragging).
    void ShowDpiOfSlider(int stage);

protected:
    void SetKeyAssignment(int key, const profiles::KeyListEntry& entry) override {
        mouse_->SetKeyAssignment(key, entry);
    }
    // The key information list follows the key too.
    void KeyAssignmentChanged(int key) override;

private:
    void InitialiseShootPanel();
    void ShowKeyInformation();
    void ShowDpiStages();
    void ShowDpiLevel(int stage, int level);
    void ShowReportRate();
    void LockEnableBoxes();
    void EnableStage(int stage, bool enabled);
    void SelectStage(int stage);
    void TakeReportRate(int index);
    // Saves the profile and sends the settings block to the mouse.
    void SaveAndSend();

    devices::CVendrakeMouseDevice* mouse_;
    CShootControlUI* shootPanel_ = nullptr;
    std::optional<RecoilCommands> recoil_;  // with the skin's recoil panel
    DpiCommands dpi_{*this};
    // Set while the page shows the driver's state, so that the controls it
    // sets are not taken back as changes.
    bool showing_ = false;
};

}  // namespace viremo::ui
