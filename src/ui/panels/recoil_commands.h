#pragma once
// The mouse's recoil panel as the window routes it: import and export of a
// gun through the file chooser, the reset of the gun shown, and the
// download of the four guns to the mouse, with a message box when the mouse
// does not take them.
#include "toolkit/notify.h"

namespace viremo::ui {

class CMouseDevicePage;
class CShootControlUI;

class RecoilCommands {
public:
    RecoilCommands(CMouseDevicePage& page, CShootControlUI& panel) : page_(page), panel_(panel) {}

    void OnImport(toolkit::TNotifyUI& msg, int);
    void OnExport(toolkit::TNotifyUI& msg, int);
    void OnReset(toolkit::TNotifyUI& msg, int);
    void OnDownload(toolkit::TNotifyUI& msg, int);

private:
    CMouseDevicePage& page_;
    CShootControlUI& panel_;
};

}  // namespace viremo::ui
