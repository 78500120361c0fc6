#pragma once
// Game lighting: a game reports an event ("Game_Start", "Game_End",
// "Game_Kill", "Game_Death", with two parameters) and the device shown
// shows the game's lighting mode for five seconds; then the lighting the
// user had comes back exactly. The game's mode is a moment, not a setting:
// it never reaches the profile file (the profile holds the user's lighting
// meanwhile, CBasicProfiledata::HoldStoredLighting).
//
// Games may send events by the thousand. Each event only replaces the one
// waiting for its device (the latest wins); the main window shows what
// waits at its light tick, one settings write per device per tick, and the
// write runs off the user-interface thread. The devices that were switched
// are the ones restored, whichever device is shown by then.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "profiles/profile_records.h"

namespace viremo::devices {
class CVendrakeUSBDevice;
}

namespace viremo::ui {

inline constexpr unsigned kTimerGameLighting = 1066;
inline constexpr std::chrono::milliseconds kGameLightingTime{5000};
// The tick at which waiting game lighting is shown.
inline constexpr unsigned kTimerGameLightTick = 1067;
inline constexpr unsigned kGameLightTickMs = 40;

class GameLighting {
public:
    // How a device's settings record reaches it: `canWrite` is false while
    // the device is busy with another write (what waits is shown at a later
    // tick); `write` starts the write. Without them the record is written
    // at once.
    struct Writer {
        std::function<bool(devices::CVendrakeUSBDevice&)> canWrite;
        std::function<void(devices::CVendrakeUSBDevice&)> write;
    };

    explicit GameLighting(const Clock& clock = systemClock()) : m_clock(clock) {}
    void SetWriter(Writer writer) { m_writer = std::move(writer); }

    // wParam 0, 1 or 2 have `device` (may be null) show the mode in lParam
    // over the user's lighting; with wParam 0 the mode that comes back after
    // is one of 1-20 (0 and modes above 20 come back as 1). Other wParams
    // and modes outside the mode list change nothing. Each event starts the
    // five seconds again. Nothing reaches the device before ShowPending.
    void OnGameEvent(devices::CVendrakeUSBDevice* device, int64_t wParam, int64_t lParam);
    // The light tick: what waits is shown, one write per device. True while
    // something still waits (a device was busy).
    bool ShowPending();
    bool HasPending() const;
    // After the five seconds: every switched device waits to show the
    // user's lighting again (ShowPending shows it). A device whose lighting
    // the user changed meanwhile keeps the user's change. False (nothing
    // done) before they are over or when nothing was switched.
    bool RestoreWhenDue();
    // The time left before the switched devices go back (at least 1 ms);
    // nothing when none waits. A timer that fired early waits this long more.
    std::optional<std::chrono::milliseconds> TimeLeft() const;

private:
    struct Switched {
        devices::CVendrakeUSBDevice* device = nullptr;
        profiles::LightRecord stored;  // the user's lighting
        uint8_t syncFlag = 0;
        bool checkStoredMode = false;  // a wParam 0 came
        std::optional<profiles::LightRecord> pending;
        std::optional<profiles::LightRecord> shown;
        bool restoring = false;
    };
    Switched& Entry(devices::CVendrakeUSBDevice& device);
    bool Show(Switched& entry);
    void End(Switched& entry, bool save);

    const Clock& m_clock;
    Writer m_writer;
    // Devices live as long as the main window; the list holds each once.
    std::vector<Switched> m_switched;
    Clock::Monotonic m_due{};
};

}  // namespace viremo::ui
