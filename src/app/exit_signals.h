#pragma once
// The ways a desktop ends a program from outside: SIGTERM (logout, system
// shutdown, `kill`), SIGINT (Ctrl-C in a terminal) and SIGHUP (the terminal
// went away). Each becomes a call on the UI thread, so that it can take the
// same road as the tray's Exit; the handler itself only writes a byte into a
// pipe, which is all a signal handler may safely do.
//
// One object at a time; the previous handlers come back when it goes.
#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <functional>
#include <memory>

namespace viremo::app {

class ExitSignals : public QObject {
public:
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    // `onExit` runs on the UI thread for each signal that arrives.
    explicit ExitSignals(std::function<void(int signal)> onExit);
    ~ExitSignals() override;
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // False when the pipe or a handler could not be set up.
    bool IsInstalled() const { return m_installed; }

private:
    void OnReadable();

    std::function<void(int)> m_onExit;
    std::array<int, 2> m_pipe{-1, -1};
    std::array<struct sigaction, kSignals.size()> m_previous{};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_installed = false;
};

}  // namespace viremo::app
