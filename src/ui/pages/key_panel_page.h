#pragma once
// The page of a device whose keys the user assigns (the keyboard, the
// mouse): the key assignment panel ("KeySetControlItem") shows the key
// chosen on the picture and keeps the user's choice in memory; the macro
// panel ("MacroControlItem") keeps the device's macros, which the key panel
// offers. Both are found by name in the device skin. The device writes the
// keys and the macros they play when the user asks (the write button of the
// profile commands).
#include <filesystem>
#include <optional>
#include <vector>

#include "devices/mouse/mouse_key_information.h"
#include "profiles/profile_records.h"
#include "ui/pages/device_page.h"
#include "ui/panels/key_set_control.h"
#include "ui/panels/keyboard_panels.h"
#include "ui/panels/macro_commands.h"
#include "ui/panels/macro_control.h"

namespace viremo::ui {

class CKeyPanelPage : public CDevicePage {
public:
    using CDevicePage::CDevicePage;

    // Also binds the key and macro panels.
    void Initialise() override;
    // The key and macro panels' events, after the base's.
    void Notify(toolkit::TNotifyUI& msg) override;
    void SetSelectedItem(int index) override;
    // A key taken while the key edit has the focus becomes the keyboard
    // function's key, saved as by the save button.
    void OnCapturedKey(int wParam, const KeyboardHookRecord& record) override;
    void RefreshTexts() override;
    // Also the macro files another program changed.
    OutsideChanges TakeOutsideChanges() override;

    // The device's keys as held in memory, and the file of the profile
    // loaded.
    virtual const std::vector<profiles::KeyListEntry>& KeyAssignments() const = 0;
    // The name the key panel gives key `key`: by default what the key does
    // from the factory ("Esc").
    virtual devices::mouse::AssignmentText KeyName(int key) const;
    virtual std::filesystem::path ProfileFile() const = 0;
    // Replaces every key's entry in memory (after the macros were
    // renumbered); the picture follows.
    void SetKeyAssignments(const std::vector<profiles::KeyListEntry>& keys);

    // The panels of the skin; null without them.
    CMacroControlUI* MacroPanel() const { return macroControl_; }
    CKeySetControlUI* KeySetPanel() const { return keySetControl_; }
    MacroCommands* Macros() override { return macros_ ? &*macros_ : nullptr; }

protected:
    // The same; true when one of the panels took the event (or it has no
    // sender): the page's own handlers then leave it, as the panel may have
    // replaced the control that sent it.
    bool NotifyPanels(toolkit::TNotifyUI& msg);
    // One key's entry in memory.
    virtual void SetKeyAssignment(int key, const profiles::KeyListEntry& entry) = 0;
    // A key's assignment changed in memory: the key on the picture shows
    // whether it left its default, and what it does as its tooltip.
    virtual void KeyAssignmentChanged(int key);
    // The macro names of the device's "macro.config" on both panels.
    void ShowMacroNames();
    // Marks on the picture every key whose assignment differs from its
    // factory one, and gives each key its assignment as tool tip.
    void ShowKeyMarks();
    std::string LoadedProfileId() const override;

private:
    // The key panel's events; true when `msg` was one.
    bool OnKeySetEvent(toolkit::TNotifyUI& msg);
    void SaveKeyAssignment();

    IMacroListPanel* macroPanel_ = nullptr;
    CMacroControlUI* macroControl_ = nullptr;  // the same panel, when it is the skin's
    IKeySetPanel* keySetPanel_ = nullptr;
    CKeySetControlUI* keySetControl_ = nullptr;  // the same panel, when it is the skin's
    std::optional<MacroCommands> macros_;  // with the skin's macro panel
};

}  // namespace viremo::ui
