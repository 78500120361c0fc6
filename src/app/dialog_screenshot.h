#pragma once
// Pictures of the windows the main window opens (message boxes, the colour
// and about windows, file choosers, the skin frame): a control of the main
// window is clicked, the window it opens is drawn and closed again without
// an answer, so that nothing changes.
#include <string>

namespace viremo::ui {
class CMainWnd;
}

namespace viremo::app {

// Clicks the control `name` of the main window (its menu command of that
// name when there is no such control), saves the picture of the window that
// opens as PNG and closes that window. Exit code: 0 once saved, 1 when no
// window opened or the file cannot be written.
int TakeDialogScreenshot(ui::CMainWnd& window, const std::string& name, const std::string& pngPath);

}  // namespace viremo::app
