/*
 * Serves the AudioChip interface from the ALSA mixer of the headset's sound card. All state lives
 * in one shared State guarded by `mutex`. init starts an event thread that polls the udev card
 * monitor, a wake-up event and the mixer's descriptors. createDeviceList then finds the card and
 * opens the mixer. The thread turns mixer changes into PropertyChanged events by comparing
 * snapshots, and card removal or arrival into events for both directions, handed to the callback
 * outside `mutex`. Only the recording device has properties: its capture stream is the microphone
 * and its playback stream the monitor. uninit joins the thread before the mixer goes.
 */
#include "platform/audio_chip/alsa_audio_chip.h"

#include <alsa/asoundlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/audio_chip/alsa_mixer.h"
#include "platform/audio_chip/properties.h"
#include "platform/audio_chip/sound_card_monitor.h"
#include "platform/audio_chip/sound_cards.h"
#include "platform/log.h"
#include "platform/thread_name.h"
#include "platform/wake_event.h"

namespace viremo::audio_chip {
namespace {

// Without a wake-up eventfd the event thread sees a stop request or a new
// mixer within this.
constexpr int kPollMs = 100;
// Fixed ids: there is at most one device per direction.
constexpr int32_t kPlaybackId = 0;
constexpr int32_t kRecordingId = 1;

// Scalar is a 0–1 level; the three ranges are read-only facts of the mixer.
enum class Quantity { Scalar, Decibels, Mute, MinDecibels, MaxDecibels, DecibelStep };

// The recording device's properties that the mixer has.
struct MixerProperty {
    std::string_view name;
    Stream stream;
    Quantity quantity;
};
// Six properties per stream, all served for the recording device. The playback stream carries the
// monitor properties.
constexpr std::array<MixerProperty, 12> kMixerProperties{{
    {property::VolumeScalarControl, Stream::Capture, Quantity::Scalar},
    {property::VolumeControl, Stream::Capture, Quantity::Decibels},
    {property::MuteControl, Stream::Capture, Quantity::Mute},
    {property::GetMinVol, Stream::Capture, Quantity::MinDecibels},
    {property::GetMaxVol, Stream::Capture, Quantity::MaxDecibels},
    {property::GetVolStep, Stream::Capture, Quantity::DecibelStep},
    {property::AAVolumeScalarControl, Stream::Playback, Quantity::Scalar},
    {property::AAVolumeControl, Stream::Playback, Quantity::Decibels},
    {property::AAMuteControl, Stream::Playback, Quantity::Mute},
    {property::GetAAMinVol, Stream::Playback, Quantity::MinDecibels},
    {property::GetAAMaxVol, Stream::Playback, Quantity::MaxDecibels},
    {property::GetAAVolStep, Stream::Playback, Quantity::DecibelStep},
}};

// A linear search; an unknown name gives nullptr, which callers answer with NotSupported.
const MixerProperty* mixerProperty(std::string_view name) {
    for (const auto& property : kMixerProperties)
        if (property.name == name) return &property;
    return nullptr;
}

bool isVolume(Quantity quantity) { return quantity != Quantity::Mute; }

// A mute property needs the stream's switch, and every other property needs its volume control.
bool supported(const AlsaMixer& mixer, const MixerProperty& property) {
    return isVolume(property.quantity) ? mixer.hasVolume(property.stream) : mixer.hasSwitch(property.stream);
}

std::string numberText(double value) {
    char digits[32];
    // Narrowed to float so the text is the shortest form of the 32-bit value the library works
    // with; for example 0.1 gives "0.1".
    const auto end = std::to_chars(digits, digits + sizeof digits, float(value)).ptr;
    return std::string(digits, end);
}

std::optional<std::string> read(const AlsaMixer& mixer, const MixerProperty& property) {
    const Stream stream = property.stream;
    std::optional<double> value;
    switch (property.quantity) {
    case Quantity::Scalar: value = mixer.scalar(stream); break;
    case Quantity::Decibels: value = mixer.decibels(stream); break;
    case Quantity::MinDecibels:
        if (const auto range = mixer.decibelRange(stream)) value = range->first;
        break;
    case Quantity::MaxDecibels:
        if (const auto range = mixer.decibelRange(stream)) value = range->second;
        break;
    case Quantity::DecibelStep: value = mixer.decibelStep(stream); break;
    case Quantity::Mute:
        // The library's mute is the inverse of the ALSA switch: a switch that is on reads as "0",
        // not muted.
        if (const auto on = mixer.switchOn(stream)) return *on ? "0" : "1";
        return std::nullopt;
    }
    // No value reads as Failed in getProperty.
    if (!value) return std::nullopt;
    return numberText(*value);
}

bool write(AlsaMixer& mixer, const MixerProperty& property, PropertyValue value) {
    const Stream stream = property.stream;
    const float* number = std::get_if<float>(&value);
    const int32_t* integer = std::get_if<int32_t>(&value);
    switch (property.quantity) {
    case Quantity::Scalar:
        // A level must arrive as a float within [0, 1]; an int32_t is refused.
        return number && std::isfinite(*number) && *number >= 0 && *number <= 1 && mixer.setScalar(stream, *number);
    case Quantity::Decibels: return number && std::isfinite(*number) && mixer.setDecibels(stream, *number);
    // Writing 0 turns the switch on, which unmutes; writing 1 mutes.
    case Quantity::Mute: return integer && (*integer == 0 || *integer == 1) && mixer.setSwitch(stream, *integer == 0);
    default: return false;  // ranges are read only
    }
}

// The values the callback watches, to tell which property changed.
struct Watched {
    // Levels and switches of both streams. A nullopt compared with a value counts as a change.
    std::optional<double> micLevel, monitorLevel;
    std::optional<bool> micOn, monitorOn;
};

Watched watched(const AlsaMixer& mixer) {
    return {mixer.scalar(Stream::Capture), mixer.scalar(Stream::Playback), mixer.switchOn(Stream::Capture),
            mixer.switchOn(Stream::Playback)};
}

// Every event is for the recording device, because the monitor properties belong to it too.
// Example: a new microphone level gives two events, VolumeScalarControl and VolumeControl.
std::vector<ChangeEvent> changesBetween(const Watched& before, const Watched& after) {
    std::vector<ChangeEvent> events;
    auto changed = [&](bool differs, std::initializer_list<std::string_view> names) {
        if (differs)
            for (const auto name : names)
                events.push_back({ChangeEvent::Kind::PropertyChanged, Direction::Recording, std::string(name)});
    };
    changed(before.micLevel != after.micLevel, {property::VolumeScalarControl, property::VolumeControl});
    changed(before.micOn != after.micOn, {property::MuteControl});
    changed(before.monitorLevel != after.monitorLevel, {property::AAVolumeScalarControl, property::AAVolumeControl});
    changed(before.monitorOn != after.monitorOn, {property::AAMuteControl});
    return events;
}

// Card events carry no property name.
std::vector<ChangeEvent> bothDevices(ChangeEvent::Kind kind) {
    return {{kind, Direction::Playback, {}}, {kind, Direction::Recording, {}}};
}

// The card named by the environment, else the card with the headset's USB id.
std::optional<int> headsetCard() {
    // A set, non-empty variable decides alone: a card name it does not match gives no card, with
    // no fallback to the USB id.
    if (const char* named = std::getenv(kAudioCardVariable); named && *named) {
        const int index = snd_card_get_index(named);
        if (index < 0) log::linef("alsa: no card %s (%s)", named, kAudioCardVariable);
        return index >= 0 ? std::optional(index) : std::nullopt;
    }
    return findCardByUsbId("/proc/asound", kHeadsetUsbId);
}

bool isHeadsetCard(const SoundCardEvent& event) {
    // The same rule as headsetCard, applied to an arriving card.
    if (const char* named = std::getenv(kAudioCardVariable); named && *named)
        return snd_card_get_index(named) == event.card;
    return event.usbId == kHeadsetUsbId;
}

}  // namespace

struct AlsaAudioChip::State {
    std::mutex mutex;
    bool initialised = false;
    std::optional<int> card;
    std::unique_ptr<AlsaMixer> mixer;
    bool removed = false;
    Watched last;
    ChangeCallback callback;
    // Held while the callback runs and while it is replaced (taken before
    // `mutex`); recursive, so that a callback may replace itself.
    std::recursive_mutex calling;
    // Set when the mixer is replaced, so that the event thread waits on the
    // new one's descriptors, and on a stop request.
    WakeEvent wake;
    std::jthread events;  // last: stopped and joined first

    // A record matches only what deviceById hands out: `reserved` holds the card index and
    // `usable` is 1. The recording device also needs the mixer's microphone.
    std::optional<Direction> deviceOf(const DeviceRecord& device) const {
        if (!initialised || !mixer || removed || !card || device.reserved != *card || device.usable != 1)
            return std::nullopt;
        if (device.id == kPlaybackId && device.type == kPlaybackDeviceTypes[0]) return Direction::Playback;
        if (device.id == kRecordingId && device.type == kRecordingDeviceType && mixer->hasMicrophone())
            return Direction::Recording;
        return std::nullopt;
    }

    // The callback is copied under `mutex` and called without it, so it may call getProperty or
    // setProperty. Holding `calling` makes registerCallback wait for the call to end.
    void notify(const std::vector<ChangeEvent>& changes) {
        std::lock_guard call(calling);
        ChangeCallback copy;
        {
            std::lock_guard lock(mutex);
            copy = callback;
        }
        if (copy)
            for (const auto& change : changes) copy(change);
    }

    // With the lock held: the changes since the last look, or the removal.
    std::vector<ChangeEvent> takeMixerEvents() {
        // A failure of handleEvents is taken as the card having gone.
        if (!mixer || removed) return {};
        if (!mixer->handleEvents()) return markRemoved();
        const Watched now = watched(*mixer);
        auto changes = changesBetween(last, now);
        // The snapshot moves on, so each change is reported once.
        last = now;
        return changes;
    }

    std::vector<ChangeEvent> markRemoved() {
        // Only the first removal reports; `removed` stays set until createDeviceList.
        if (removed) return {};
        removed = true;
        log::linef("alsa: card %d is gone", card.value_or(-1));
        return bothDevices(ChangeEvent::Kind::DeviceRemoved);
    }

    std::vector<ChangeEvent> takeCardEvents(SoundCardMonitor& monitor) {
        std::vector<ChangeEvent> changes;
        // Drains every pending udev event, taking the lock for each one in turn.
        while (const auto event = monitor.receive()) {
            std::lock_guard lock(mutex);
            // A removal only counts for the card whose mixer is open.
            if (event->kind == SoundCardEvent::Kind::Removed && event->card == card && mixer) {
                for (auto& change : markRemoved()) changes.push_back(std::move(change));
            } else if (event->kind == SoundCardEvent::Kind::Added && isHeadsetCard(*event)) {
                // An arrival is only reported; the mixer is opened by createDeviceList.
                for (auto& change : bothDevices(ChangeEvent::Kind::DeviceArrived)) changes.push_back(std::move(change));
            }
        }
        return changes;
    }

    // The event thread: waits on the udev monitor and the mixer together.
    void watch(std::stop_token stop) {
        nameThisThread("sound events");
        // Makes poll return at once when a stop is requested.
        std::stop_callback wakeOnStop(stop, [this] { wake.set(); });
        SoundCardMonitor monitor;
        for (;;) {
            // Cleared before the stop request and the mixer are looked at, so
            // that a wake-up set after that look is not lost.
            wake.clear();
            if (stop.stop_requested()) break;
            // Index 0 is the card monitor and index 1 the wake-up; any further entries are the
            // mixer's.
            std::vector<pollfd> descriptors{{monitor.fd(), POLLIN, 0}, {wake.fd(), POLLIN, 0}};
            {
                std::lock_guard lock(mutex);
                if (mixer && !removed)
                    for (const auto& descriptor : mixer->pollDescriptors()) descriptors.push_back(descriptor);
            }
            // With a valid wake event the wait has no timeout, because a stop or a new mixer sets
            // it. A timeout or a poll error loops back to the stop check.
            if (::poll(descriptors.data(), descriptors.size(), wake.valid() ? -1 : kPollMs) <= 0) continue;
            std::vector<ChangeEvent> changes;
            // More than two descriptors means a mixer was open when the wait began.
            if (descriptors.size() > 2) {
                std::lock_guard lock(mutex);
                changes = takeMixerEvents();
            }
            if (descriptors[0].revents & POLLIN)
                for (auto& change : takeCardEvents(monitor)) changes.push_back(std::move(change));
            // Called outside `mutex`; an empty list calls nothing.
            notify(changes);
        }
    }

    void stopWatching() {
        // Makes a second uninit, or one without init, return at once.
        if (!events.joinable()) return;
        events.request_stop();
        events.join();
    }
};

// One State is created per chip and lives for the chip's whole lifetime.
AlsaAudioChip::AlsaAudioChip() : state_(std::make_shared<State>()) {}

// Joins the event thread before State can go.
AlsaAudioChip::~AlsaAudioChip() { uninit(); }

bool AlsaAudioChip::init() {
    std::lock_guard lock(state_->mutex);
    // A repeated init starts no second thread.
    if (state_->initialised) return true;
    state_->initialised = true;
    // The raw pointer stays valid because uninit, and so the destructor, joins the thread before
    // state_ is freed.
    state_->events = std::jthread([state = state_.get()](std::stop_token stop) { state->watch(stop); });
    return true;
}

void AlsaAudioChip::createDeviceList() {
    std::lock_guard lock(state_->mutex);
    if (!state_->initialised) return;
    // The old mixer is dropped first, so no device shows while the card is being looked for.
    state_->mixer.reset();
    state_->removed = false;
    state_->card = headsetCard();
    if (state_->card) state_->mixer = AlsaMixer::open(*state_->card);
    // The baseline, so that the first events compare against the mixer as it was opened.
    if (state_->mixer) state_->last = watched(*state_->mixer);
    // Wakes the thread so it polls the new mixer's descriptors.
    state_->wake.set();
}

int AlsaAudioChip::deviceCount(Direction direction) {
    std::lock_guard lock(state_->mutex);
    if (!state_->initialised || !state_->mixer || state_->removed) return 0;
    // Playback counts whenever a mixer is open; recording also needs a microphone.
    return direction == Direction::Playback || state_->mixer->hasMicrophone() ? 1 : 0;
}

std::optional<DeviceRecord> AlsaAudioChip::deviceById(Direction direction, int index) {
    // deviceCount takes `mutex` itself, so it runs before the lock, which is not recursive.
    if (index != 0 || deviceCount(direction) == 0) return std::nullopt;
    std::lock_guard lock(state_->mutex);
    const int32_t card = state_->card.value_or(-1);
    // `reserved` carries the card index, which deviceOf checks later.
    if (direction == Direction::Playback) return DeviceRecord{kPlaybackId, kPlaybackDeviceTypes[0], card, 1};
    return DeviceRecord{kRecordingId, kRecordingDeviceType, card, 1};
}

Status AlsaAudioChip::getProperty(const DeviceRecord& device, std::string_view name, const Channel&,
                                  std::string& text) {
    std::lock_guard lock(state_->mutex);
    const auto direction = state_->deviceOf(device);
    if (!direction) return Status::NoDevice;
    const MixerProperty* property = mixerProperty(name);
    // The playback device has no properties here: every name gives NotSupported.
    if (*direction != Direction::Recording || !property || !supported(*state_->mixer, *property))
        return Status::NotSupported;
    const auto value = read(*state_->mixer, *property);
    if (!value) return Status::Failed;
    text = *value;
    return Status::Ok;
}

Status AlsaAudioChip::setProperty(const DeviceRecord& device, std::string_view name, PropertyValue value,
                                  const Channel&) {
    std::lock_guard lock(state_->mutex);
    const auto direction = state_->deviceOf(device);
    if (!direction) return Status::NoDevice;
    const MixerProperty* property = mixerProperty(name);
    if (*direction != Direction::Recording || !property || !supported(*state_->mixer, *property))
        return Status::NotSupported;
    // A value of the wrong type or out of range gives Failed, like a mixer refusal.
    return write(*state_->mixer, *property, value) ? Status::Ok : Status::Failed;
}

void AlsaAudioChip::registerCallback(ChangeCallback callback) {
    // Takes `calling` before `mutex`, the same order as notify, and waits for any callback in
    // progress.
    std::lock_guard call(state_->calling);
    std::lock_guard lock(state_->mutex);
    state_->callback = std::move(callback);
}

void AlsaAudioChip::uninit() {
    // Joined before `mutex` is taken, because the event thread takes `mutex`, and joining while
    // holding it could deadlock.
    state_->stopWatching();
    std::lock_guard lock(state_->mutex);
    state_->initialised = false;
    state_->mixer.reset();
    state_->card.reset();
}

// This backend has no panel or test sound: all four operations give NotSupported.
Status AlsaAudioChip::showAsioPanel() { return Status::NotSupported; }
Status AlsaAudioChip::playTestSound(const DeviceRecord&) { return Status::NotSupported; }
Status AlsaAudioChip::stopTestSound(const DeviceRecord&) { return Status::NotSupported; }
Status AlsaAudioChip::closeTestSound() { return Status::NotSupported; }

}  // namespace viremo::audio_chip
