#pragma once
// An eventfd that another thread sets to wake a poll() at once: a thread
// that waits on its descriptors and this one needs no time-out to see a stop
// request or new work.
namespace viremo {

class WakeEvent {
public:
    WakeEvent();
    ~WakeEvent();
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    // -1 when the eventfd could not be made; a poll then ignores the entry,
    // and its owner must wait with a time-out instead.
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Any thread; it stays set until cleared.
    void set();
    void clear();

private:
    int fd_;
};

}  // namespace viremo
