#pragma once
// The macro panel's commands that need more than the panel: recording
// through the window's input capture (which locks the device selector while
// it runs), the event menu of a row, import and export through the file
// chooser, and deleting or renaming a macro, which the keys bound to
// macros follow.
#include <string_view>

#include "toolkit/notify.h"

namespace viremo::ui {

class CKeyPanelPage;
class CMacroControlUI;

class MacroCommands {
public:
    MacroCommands(CKeyPanelPage& page, CMacroControlUI& panel) : page_(page), panel_(panel) {}

    void OnRecord(toolkit::TNotifyUI& msg, int);
    // The recording started by the record button or an item of the event
    // menu (`trigger`, the control's or the item's name).
    void StartRecording(std::string_view trigger);
    void OnStop(toolkit::TNotifyUI& msg, int);
    // The event menu of a macro panel row; its recording items start a
    // recording that places events around or into that row.
    void OnEventMenu(toolkit::TNotifyUI& msg, int);
    // An item of the event menu that inserts a mouse event.
    void InsertMouseEvent(std::string_view item);
    void OnImport(toolkit::TNotifyUI& msg, int);
    void OnDelete(toolkit::TNotifyUI& msg, int);
    void OnRename(toolkit::TNotifyUI& msg, int);
    void OnExport(toolkit::TNotifyUI& msg, int);

private:
    CKeyPanelPage& page_;
    CMacroControlUI& panel_;
};

}  // namespace viremo::ui
