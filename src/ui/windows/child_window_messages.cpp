/*
 * Handles the messages the small windows share: close ends the window with result 0, and a
 * language change marks the paint manager for update. Anything else returns false so the caller
 * can pass it to its default handling.
 */
#include "ui/windows/child_window_messages.h"

#include "ui/main_window/program_messages.h"

namespace viremo::ui {

bool answerChildWindowMessage(toolkit::CWindowWnd& window, const toolkit::Message& msg) {
    if (msg.id == toolkit::kMsgClose) {
        window.Close(0);
        return true;
    }
    if (msg.id == kMsgLanguageChanged) {
        window.GetPaintManager().NeedUpdate();
        return true;
    }
    return false;
}

}  // namespace viremo::ui
