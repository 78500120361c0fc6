#pragma once
// The macro panel of a device page ("MacroControlItem", class
// "MacroControl"): the device's macro library in "macro_name_list", the
// events of the selected macro in "macro_action_list", the buttons that
// edit them, and recording from the window's keyboard and mouse. The files
// are the library's and the rows the event list's; the panel shows them.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "macros/macro_event_list.h"
#include "macros/macro_library.h"
#include "macros/macro_recording.h"
#include "platform/file_stamp.h"
#include "toolkit/notify.h"
#include "ui/panels/keyboard_panels.h"
#include "ui/panels/skin_panel.h"

namespace viremo::ui {

class CMacroControlUI : public CSkinPanelUI, public IMacroListPanel {
public:
    static constexpr std::string_view kClassName = "MacroControl";
    static constexpr std::string_view kLayoutFile = "XML/CustomControlXML/MacroControl.xml";
    CMacroControlUI();
    ~CMacroControlUI() override;
    std::string_view GetClass() const override { return kClassName; }

    void SetMacroFolder(const std::filesystem::path& folder);
    // IMacroListPanel: the list is read from the library itself, which
    // also knows each macro's identifier.
    void ShowMacroNames(const std::vector<std::string>& names) override;

    // -1 when none is selected.
    int GetSelectedMacroIndex() const;
    macros::MacroEventList& Events() { return m_events; }
    // Selects the event row `row` of "macro_action_list"; false when it is
    // not one of them.
    bool SelectEventRow(const toolkit::CControlUI& row);

    // What a control event of the panel did.
    enum class Event { None, Shown, NamesChanged };
    Event EventOf(const toolkit::TNotifyUI& msg);

    // A mouse item of the event menu ("left_down", "back_click", ...): its
    // events go after the selected row and the macro is saved. False for
    // another item.
    bool InsertMouseEvent(std::string_view menuItem);

    // Import and export through a path the window's file chooser gave.
    bool ImportMacro(const std::filesystem::path& source);
    bool ExportMacro(const std::filesystem::path& destination);

    // The selected macro takes the name typed in "macro_edit_macroname".
    macros::MacroResult RenameMacro();
    // Removes macro `index` from the library and the list; the first macro
    // is selected after. False when the library refused.
    bool DeleteMacro(int index);

    // Recording into the selected macro through the window's capture. A
    // refusal is said on the panel ("macro_record_text").
    macros::RecordingStart StartRecording(std::string_view controlName, CDeviceHook& hook);
    void StopRecording();
    bool IsRecording() const { return m_recording && m_recording->IsRecording(); }
    // Runs whenever a recording has ended and its macro is saved: stopped,
    // or ended by the capture going away.
    void SetRecordingEndedHandler(std::function<void()> handler) { m_onRecordingEnded = std::move(handler); }

    // What another program changed in the macro files since the panel last
    // looked: a list that differs is shown again (the selected macro stays
    // selected, found by its identifier), the selected macro's events when
    // its file changed. Not while recording, nor while a delay is typed.
    // True when the list changed.
    bool TakeOutsideChanges();

private:
    void LoadMacroList(int select = -1);
    // The identifier of the selected macro, from its row; "" when none.
    std::string SelectedGuid() const;
    // The selected macro's place in the library's list as it is now; -1
    // when another program removed it.
    int SelectedIndexOnDisk() const;
    std::filesystem::path SelectedEventFile() const;
    bool ShowsEntries(const std::vector<macros::MacroEntry>& entries) const;
    bool IsTypingDelay() const;
    void ShowSelectedMacro();
    void ShowEvents();
    void SaveMacro();
    void WriteMacro();
    // The events into the selected macro's file, the rows left as they are.
    bool WriteEvents();
    void SetMacroControlsEnabled(bool enabled);
    void SetRecordingState(bool recording);
    void EndRecording();
    void SetStopButtonArea();
    void SayOnPanel(std::string_view textId);
    // The delay edits' texts into the rows.
    void TakeDelayEdits();
    bool OnEventButton(std::string_view name);
    bool InsertMouseEvents(int message, int sub, bool click, std::string_view distance);

    std::optional<macros::MacroLibrary> m_library;
    macros::MacroEventList m_events;
    std::unique_ptr<macros::MacroRecording> m_recording;
    std::function<void()> m_onRecordingEnded;
    // The selected macro's event file as the panel last read or wrote it.
    std::optional<FileStamp> m_eventStamp;
};

}  // namespace viremo::ui
