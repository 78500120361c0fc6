/*
 * Admit and Handled share a count of waiting messages, and each true Admit needs exactly one
 * Handled.
 */
#include "ui/main_window/message_backlog.h"

#include "platform/log.h"

namespace viremo::ui {

bool MessageBacklog::Admit() {
    if (waiting_.fetch_add(1) < kMaxWaiting) return true;
    waiting_.fetch_sub(1);
    if (!flooded_.exchange(true)) log::line("messages from other programs come faster than they are handled, some dropped");
    return false;
}

void MessageBacklog::Handled() {
    // Reaching zero re-arms the flood's log line.
    if (waiting_.fetch_sub(1) == 1) flooded_ = false;
}

}  // namespace viremo::ui
