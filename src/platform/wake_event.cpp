/*
 * Wraps an eventfd counter: set() adds one and clear() reads it back to zero. The non-blocking
 * flag turns a full counter or an empty read into EAGAIN, which is not logged.
 */
#include "platform/wake_event.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/log.h"

namespace viremo {

WakeEvent::WakeEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) log::linef("eventfd: %d", errno);
}

WakeEvent::~WakeEvent() {
    if (fd_ >= 0) ::close(fd_);
}

void WakeEvent::set() {
    const uint64_t one = 1;
    if (fd_ >= 0 && ::write(fd_, &one, sizeof one) < 0 && errno != EAGAIN) log::linef("eventfd: %d", errno);
}

void WakeEvent::clear() {
    uint64_t count = 0;
    if (fd_ >= 0 && ::read(fd_, &count, sizeof count) < 0 && errno != EAGAIN) log::linef("eventfd: %d", errno);
}

}  // namespace viremo
