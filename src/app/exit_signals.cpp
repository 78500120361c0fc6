/*
 * Self-pipe: the handler writes the signal number as one byte into a non-blocking pipe, a
 * QSocketNotifier on the read end wakes the UI thread, and OnReadable drains the pipe, calling
 * onExit once per byte. The global write end ties the handler to the one installed object. The
 * destructor puts back the previous handlers before clearing it and closing the pipe.
 */
#include "app/exit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/log.h"

namespace viremo::app {
namespace {

// The write end of the pipe of the one installed object.
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int signal) {
    // The interrupted code may be reading errno, and write can change it.
    const int saved = errno;
    // SIGHUP, SIGINT and SIGTERM are small numbers, so each fits in one byte.
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up; nothing more is needed.
    if (g_writeEnd >= 0 && ::write(g_writeEnd, &byte, 1) < 0) errno = saved;
    errno = saved;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int)> onExit) : m_onExit(std::move(onExit)) {
    // Non-blocking keeps the handler from ever waiting on a full pipe and ends the reader's loop
    // once the pipe is empty; O_CLOEXEC keeps both ends out of started programs.
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        log::line("exit signals: no pipe; SIGTERM, SIGINT and SIGHUP end the program at once");
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
    // The write end is published before any handler is installed, so a signal arriving right away
    // finds the pipe.
    g_writeEnd = m_pipe[1];
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    m_installed = true;
    // One failed sigaction marks the object not installed, but the handlers that did succeed stay
    // in place.
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (::sigaction(kSignals[i], &action, &m_previous[i]) != 0) m_installed = false;
}

ExitSignals::~ExitSignals() {
    // Without a pipe, no handler was installed and there is nothing to restore.
    if (m_pipe[0] < 0) return;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_writeEnd = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void ExitSignals::OnReadable() {
    unsigned char byte = 0;
    // A read on the empty non-blocking pipe fails, which ends the loop; several signals queued
    // together each give a call.
    while (::read(m_pipe[0], &byte, 1) == 1) {
        log::linef("signal %d: the program ends as by the tray's Exit", int(byte));
        if (m_onExit) m_onExit(byte);
    }
}

}  // namespace viremo::app
