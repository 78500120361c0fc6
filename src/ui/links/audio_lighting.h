#pragma once
// Sound-reactive lighting as the main window runs it: the link to the audio
// companion, whose blocks feed the first keyboard's audio effects and the
// sound display of that keyboard's lighting panel, and our own companion
// (viremo-audio), started when the keyboard's audio lighting is chosen and no
// companion answers.
//
// While the audio lighting is chosen the link is watched: the panel shows
// audio lighting as unavailable, with the reason, while no companion answers
// (ours ended, for instance without a sound server), and as available again
// as soon as one does. Meanwhile ours is started again, first a second after
// no companion answered, then waiting twice as long after each attempt that
// found none, up to a minute.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "companion/audio_companion_link.h"
#include "companion/audio_companion_process.h"
#include "platform/clock.h"

namespace viremo::devices {
class CVendrakeUSBDevice;
}
namespace viremo::toolkit {
class CWindowWnd;
}

namespace viremo::ui {

class CDevicePage;

class AudioLighting {
public:
    // The window's timer that watches the companion.
    static constexpr unsigned kTimerCompanionWatch = 1013;
    static constexpr unsigned kWatchPeriodMs = 100;
    // The sound display repaints at most this often, however fast blocks come.
    static constexpr std::chrono::milliseconds kDisplayPeriod{33};
    static constexpr std::chrono::milliseconds kFirstRestartDelay{1000};
    static constexpr std::chrono::milliseconds kLongestRestartDelay{60000};

    // Timers go to `window`; the sound display is painted on the
    // user-interface thread.
    explicit AudioLighting(toolkit::CWindowWnd& window, const Clock& clock = systemClock());
    ~AudioLighting();
    AudioLighting(const AudioLighting&) = delete;
    AudioLighting& operator=(const AudioLighting&) = delete;

    // The first keyboard's page; the first one given stays.
    void SetKeyboard(CDevicePage& page);

    // Greets a companion that runs already, with the selected style's colour;
    // from now on the link connects again whenever the companion goes away.
    void Connect();
    // After any change on the page shown: when the first keyboard shows its
    // audio lighting, a companion is looked for (ours started) and watched.
    void FollowLightingMode();
    // A timer of the window; false when it is not this one's.
    bool OnTimer(unsigned id);
    // Says goodbye to the companion and ends ours.
    void Stop();

    AudioCompanionLink& Link() { return *link_; }
    bool IsAvailable() const { return available_; }

private:
    enum class State { Idle, Starting, Available, Unavailable };

    bool AudioLightingChosen() const;
    void Watch();
    void RestartWhenDue();
    void Show(State state);
    void OnSamples(const companion::SampleBlock& samples);
    void OnBands(const companion::BandBlock& bands);
    void RequestDisplay();
    void ShowSound();

    toolkit::CWindowWnd& window_;
    const Clock& clock_;
    CDevicePage* keyboardPage_ = nullptr;
    // The first keyboard's driver, read by the link's reader thread.
    std::atomic<devices::CVendrakeUSBDevice*> keyboard_{nullptr};
    std::unique_ptr<AudioCompanionLink> link_;
    AudioCompanionProcess process_;
    int startAttempts_ = 0;
    std::chrono::milliseconds restartDelay_ = kFirstRestartDelay;
    std::optional<Clock::Monotonic> nextRestart_;
    bool watching_ = false;
    bool available_ = true;
    State shown_ = State::Idle;

    // The latest blocks, written by the reader thread, shown by the
    // user-interface thread: the trace takes the samples' magnitudes.
    std::mutex soundLock_;
    std::array<int32_t, companion::kSampleCount> levels_{};
    companion::BandBlock bands_{};
    std::array<int32_t, companion::kSampleCount> shownLevels_{};
    companion::BandBlock shownBands_{};
    std::atomic<bool> displayPending_{false};
    Clock::Monotonic lastDisplay_{};
    // Work posted to the user-interface thread holds this weakly.
    std::shared_ptr<AudioLighting*> self_;
};

}  // namespace viremo::ui
