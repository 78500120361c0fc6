#include "ui/links/audio_lighting.h"

#include <algorithm>
#include <cstdlib>

#include "companion/audio_styles.h"
#include "platform/log.h"
#include "toolkit/message_queue.h"
#include "toolkit/window.h"
#include "ui/pages/device_page.h"
#include "ui/panels/light_control.h"

namespace viremo::ui {
namespace {

// The keyboard's audio lighting mode.
constexpr uint8_t kAudioLightingMode = 29;
// Our companion has this long (in watch periods) to answer once started.
constexpr int kStartAttempts = 30;
// It ends with 1 when it finds no sound server.
constexpr int kExitNoSoundServer = 1;

// The trace shows the 16-bit samples' magnitudes on its 13-bit scale.
constexpr int32_t kTraceShift = 2;

}  // namespace

AudioLighting::AudioLighting(toolkit::CWindowWnd& window, const Clock& clock)
    : window_(window), clock_(clock), self_(std::make_shared<AudioLighting*>(this)) {
    link_ = std::make_unique<AudioCompanionLink>(AudioDataReceiver::Handlers{
        [this](const BandLevels& levels) {
            if (auto* keyboard = keyboard_.load()) keyboard->OnAudioLevels(levels);
        },
        [this](const companion::BandBlock& bands) {
            if (auto* keyboard = keyboard_.load()) keyboard->OnAudioBands(bands);
            OnBands(bands);
        },
        [this](const companion::SampleBlock& samples) { OnSamples(samples); }});
}

AudioLighting::~AudioLighting() { Stop(); }

void AudioLighting::SetKeyboard(CDevicePage& page) {
    if (keyboardPage_) return;
    keyboardPage_ = &page;
    keyboard_ = &page.Driver();
}

void AudioLighting::Connect() {
    link_->SetGreetingColour(AudioStyleFile().Load().SelectedColour());
    link_->Connect();
}

bool AudioLighting::AudioLightingChosen() const {
    const devices::CVendrakeUSBDevice* keyboard = keyboard_.load();
    return keyboard && keyboard->GetLightingState().mode == kAudioLightingMode;
}

// Audio lighting chosen with no companion to feed it: ours is started, and
// greeted once it listens.
void AudioLighting::FollowLightingMode() {
    if (!AudioLightingChosen() || watching_) return;
    link_->Connect();
    if (!link_->IsConnected() && !process_.IsRunning() && process_.Start()) {
        startAttempts_ = 0;
        Show(State::Starting);
    }
    watching_ = true;
    Watch();
}

bool AudioLighting::OnTimer(unsigned id) {
    if (id != kTimerCompanionWatch) return false;
    Watch();
    return true;
}

// Every watch period while audio lighting is chosen: a companion that
// answers makes it available, one that is gone (or never came) unavailable,
// until one answers again. Without one, ours is started again, after a
// pause that grows with each attempt that found none.
void AudioLighting::Watch() {
    if (!AudioLightingChosen()) {
        watching_ = false;
        return;
    }
    if (!link_->IsConnected()) link_->Connect();
    if (link_->IsConnected()) {
        restartDelay_ = kFirstRestartDelay;
        nextRestart_.reset();
        Show(State::Available);
    } else if (process_.IsRunning() && ++startAttempts_ < kStartAttempts) {
        // A restart keeps showing why the audio lighting is unavailable.
        if (shown_ != State::Unavailable) Show(State::Starting);
    } else {
        Show(State::Unavailable);
        RestartWhenDue();
    }
    window_.SetTimer(kTimerCompanionWatch, kWatchPeriodMs);
}

void AudioLighting::RestartWhenDue() {
    if (process_.IsRunning()) return;
    const Clock::Monotonic now = clock_.now();
    if (!nextRestart_) {
        nextRestart_ = now + restartDelay_;
        return;
    }
    if (now < *nextRestart_) return;
    nextRestart_.reset();
    restartDelay_ = std::min(restartDelay_ * 2, kLongestRestartDelay);
    if (process_.Start()) startAttempts_ = 0;
}

void AudioLighting::Show(State state) {
    if (state == shown_) return;
    shown_ = state;
    available_ = state == State::Available;
    std::string_view reason;
    if (state == State::Starting) reason = "audio_state_starting";
    if (state == State::Unavailable) {
        const std::optional<int> exit = process_.ExitCode();
        reason = exit == kExitNoSoundServer ? "audio_state_no_sound_server" : "audio_state_no_companion";
        log::linef("audio lighting is unavailable: the audio companion ended (%d)", exit.value_or(-1));
    }
    CLightControlUI* panel = keyboardPage_ ? keyboardPage_->GetLightControl() : nullptr;
    if (panel) panel->ShowAudioAvailable(available_, reason);
}

void AudioLighting::Stop() {
    link_->Disconnect();
    process_.Stop();
}

// ---- the sound display ------------------------------------------------------

void AudioLighting::OnSamples(const companion::SampleBlock& samples) {
    {
        std::lock_guard lock(soundLock_);
        std::transform(samples.begin(), samples.end(), levels_.begin(),
                       [](int32_t sample) { return int32_t(std::min<int64_t>(std::llabs(sample) >> kTraceShift, INT32_MAX)); });
    }
    RequestDisplay();
}

void AudioLighting::OnBands(const companion::BandBlock& bands) {
    std::lock_guard lock(soundLock_);
    bands_ = bands;
}

// One repaint at a time, and at most one per display period.
void AudioLighting::RequestDisplay() {
    const Clock::Monotonic now = clock_.now();
    {
        std::lock_guard lock(soundLock_);
        if (now - lastDisplay_ < kDisplayPeriod) return;
        if (displayPending_.exchange(true)) return;
        lastDisplay_ = now;
    }
    std::weak_ptr<AudioLighting*> alive = self_;
    toolkit::UiQueue().PostTask([alive] {
        if (auto self = alive.lock()) (*self)->ShowSound();
    });
}

void AudioLighting::ShowSound() {
    {
        std::lock_guard lock(soundLock_);
        shownLevels_ = levels_;
        shownBands_ = bands_;
        displayPending_ = false;
    }
    CLightControlUI* panel = keyboardPage_ ? keyboardPage_->GetLightControl() : nullptr;
    if (panel && panel->IsVisible()) panel->ShowSound(shownLevels_, shownBands_);
}

}  // namespace viremo::ui
