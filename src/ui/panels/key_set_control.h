#pragma once
// The key assignment panel of a device page ("KeySetControlItem", class
// "KeySetControl"): what the key selected on the picture does. The function
// combo picks a page of "function_switch_tablayout"; the page's controls
// hold the parameters. The panel copies the assignment model's state to and
// from its named controls; saving, the key capture and the device write are
// the page's and the main window's.
#include <string>
#include <vector>

#include "devices/mouse/mouse_key_information.h"
#include "macros/key_assignment_model.h"
#include "toolkit/notify.h"
#include "ui/panels/keyboard_panels.h"
#include "ui/panels/skin_panel.h"

namespace viremo::ui {

class CKeySetControlUI : public CSkinPanelUI, public IKeySetPanel {
public:
    static constexpr std::string_view kClassName = "KeySetControl";
    static constexpr std::string_view kLayoutFile = "XML/CustomControlXML/KeySetControl.xml";
    static constexpr std::string_view kKeyEditName = "keyset_keyboard_text_edit";
    CKeySetControlUI() : CSkinPanelUI(std::string(kLayoutFile)) {}
    std::string_view GetClass() const override { return kClassName; }

    void Init() override;

    // The device's model id: which pages the function combo offers.
    void SetPanelType(int modelId);
    void SetMacroNames(const std::vector<std::string>& names);
    // Shows the key edit's key name in the language now in use (the combos
    // follow the language by themselves).
    void RefreshTexts();
    // The key being edited, named at the panel's top.
    void ShowEditedKeyName(devices::mouse::AssignmentText name);
    const std::vector<std::string>& MacroNames() const { return m_macroNames; }

    // IKeySetPanel. The system settings have a panel of their own.
    void ShowKeyAssignment(int key, const profiles::KeyListEntry& assignment) override;

    // The selected key; -1 before the user picked one.
    int SelectedKey() const { return m_key; }
    macros::KeyAssignmentModel& Model() { return m_model; }

    // What a control event of the panel asks of the page. The panel has
    // already shown its part (a page, the factory code, the repeat count).
    enum class Event { None, Shown, Save, CaptureStart, CaptureEnd };
    Event EventOf(const toolkit::TNotifyUI& msg);
    // The controls' state as a record of the selected key: the model's
    // current code (built from the controls) and the key's factory code.
    profiles::KeyListEntry ReadAssignment();
    // Shows the model's current or factory code on the controls.
    void ShowModelCurrent();
    void ShowModelFactory();
    // The panel's changed state (an edit waits to be written: its save,
    // cancel and write buttons enabled) or unchanged state (disabled).
    void SetKeyButtonsEnabled(bool enabled);

private:
    void OnFunctionChosen();
    void FillCombos();
    void ShowControls();
    void ShowKeyName();
    void ReadControls();
    template <class T>
    T* Find(std::string_view name) const;

    macros::KeyAssignmentModel m_model;
    std::vector<std::string> m_macroNames;
    profiles::KeyListEntry m_entry;
    int m_key = -1;
    devices::mouse::AssignmentText m_keyName;
};

}  // namespace viremo::ui
