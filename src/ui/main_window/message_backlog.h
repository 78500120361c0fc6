#pragma once
// Messages from other programs wait on the UI queue until the window has
// handled them. Anyone on the session bus may send them as fast as the bus
// carries them, so only kMaxWaiting may wait at once: the rest are dropped,
// and the log says so once for each flood.
#include <atomic>

namespace viremo::ui {

class MessageBacklog {
public:
    static constexpr int kMaxWaiting = 64;

    // Any thread: takes a place for one message; false when all are taken.
    bool Admit();
    // The UI thread: the message has been handled (or will never be).
    void Handled();

private:
    std::atomic<int> waiting_{0};
    std::atomic<bool> flooded_{false};
};

}  // namespace viremo::ui
