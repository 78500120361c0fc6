/*
 * Emulates the audio chip as a flat list of Property records, looked up by direction and name,
 * behind one device per direction. Device calls answer only while the chip is initialised, listed
 * and present, so init and then createDeviceList must run before getProperty or setProperty
 * succeed. Every write goes through store, which checks type, range and writability and keeps each
 * linked scalar and decibel pair in step. Events are sent by notify after mutex_ is released,
 * under the recursive calling_ lock, so a callback may call back into the chip.
 */
#include "platform/audio_chip/emulated_audio_chip.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/audio_chip/properties.h"

namespace viremo::audio_chip {

namespace {

using enum Direction;
using Property = EmulatedAudioChip::Property;

// The ids inside the two fixed device records; deviceOf tells the devices apart by comparing whole
// records.
constexpr int32_t kPlaybackDeviceId = 0;
constexpr int32_t kRecordingDeviceId = 1;
// Every EQ band slider accepts whole numbers from -24 to 24.
constexpr int32_t kEqGainLimit = 24;

// Field 1 of the recording device has 0x20000: the voice changer is there.
constexpr const char* kPlaybackFeatures = "16447,0,0,0,1,0,3";
// Returned unchanged for GetSupportFeature until setSupportFeature replaces a device's text.
constexpr const char* kRecordingFeatures = "131135,0,0,0,1,0,3";

// A writable integer Property whose value starts at 0; given a channel, it accepts calls only on
// that channel.
Property integer(std::string_view name, Direction direction, int32_t min, int32_t max,
                 std::optional<Channel> channel = std::nullopt) {
    return {std::string(name), direction, false, true, std::move(channel), double(min), double(max), 0};
}

Property switchOf(std::string_view name, Direction direction) { return integer(name, direction, 0, 1); }

// A scalar level and its value in decibels, kept in step.
struct LevelLink {
    std::string_view scalar;
    std::string_view decibels;
    double minDb;
    double maxDb;
};
// Both spans are 42 dB: the microphone runs from -12 to 30, the monitor from -30 to 12.
constexpr LevelLink kMicrophone{property::VolumeScalarControl, property::VolumeControl, -12.0, 30.0};
constexpr LevelLink kMonitor{property::AAVolumeScalarControl, property::AAVolumeControl, -30.0, 12.0};
// store walks this list to move the other half of a pair after a write to either.
constexpr std::array<LevelLink, 2> kLevelLinks{kMicrophone, kMonitor};

// The scalar and decibel properties of a level, and the chip's range for it.
std::vector<Property> level(const LevelLink& link, const Channel& channel, double scalar,
                            std::string_view minName, std::string_view maxName) {
    // The decibel value follows the scalar linearly: the microphone's 0.8 gives -12 + 0.8 × 42 =
    // 21.6, and the monitor's 0.5 gives -30 + 0.5 × 42 = -9. The min and max entries are
    // read-only, with a range of the single value they report.
    const double db = link.minDb + scalar * (link.maxDb - link.minDb);
    return {
        {std::string(link.scalar), Recording, true, true, channel, 0, 1, scalar},
        {std::string(link.decibels), Recording, true, true, channel, link.minDb, link.maxDb, db},
        {std::string(minName), Recording, true, false, std::nullopt, link.minDb, link.minDb, link.minDb},
        {std::string(maxName), Recording, true, false, std::nullopt, link.maxDb, link.maxDb, link.maxDb},
    };
}

// A read-only float; store refuses any write to it, and settings leaves it out.
Property constant(std::string_view name, double value) {
    return {std::string(name), Recording, true, false, std::nullopt, value, value, value};
}

std::vector<Property> factoryProperties() {
    std::vector<Property> properties{
        integer(property::VirtualSurroundEffectControl, Playback, 0, 1, kSurroundChannel),
        switchOf(property::EnableEqGfx, Playback),
        switchOf(property::EnableRfxGfx, Playback),
        integer(property::RfxEnvironment, Playback, 0, 100),
        integer(property::RfxRoomSize, Playback, 0, 100),
        switchOf(property::MuteControl, Recording),
        constant(property::GetVolStep, 0.5),
        switchOf(property::AAMuteControl, Recording),
        constant(property::GetAAVolStep, 1.5),
        switchOf(property::EnableMagicVoice, Recording),
        integer(property::MagicVoiceSelection, Recording, 0, kVoiceTypes - 1),
        switchOf(property::EnableMicEcho, Recording),
        switchOf(property::EnableEncLfx, Recording),
        switchOf(property::EncSelfCalib, Recording),
    };
    // The microphone starts at scalar 0.8 and the monitor at 0.5, both on the recording device.
    for (auto& p : level(kMicrophone, kMicrophoneChannel, 0.8, property::GetMinVol, property::GetMaxVol))
        properties.push_back(std::move(p));
    for (auto& p : level(kMonitor, kMonitorChannel, 0.5, property::GetAAMinVol, property::GetAAMaxVol))
        properties.push_back(std::move(p));
    for (int band = 0; band < kEqBands; ++band)
        properties.push_back(integer(*eqSliderProperty(band), Playback, -kEqGainLimit, kEqGainLimit));
    return properties;
}

// Floats print through std::to_chars on the float, the shortest text that reads back to the same
// float, so a stored 21.6 reads as "21.6" and not as the double's longer digits.
std::string textOf(const Property& property) {
    if (!property.isFloat) return std::to_string(int32_t(property.value));
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, float(property.value)).ptr;
    return std::string(digits, end);
}

// A value is taken only when its binary type matches the property and it is finite within
// min..max: an int32 sent to VolumeScalarControl, or 31.0f sent to VolumeControl (max 30), gives
// nullopt.
std::optional<double> acceptedValue(const Property& property, PropertyValue value) {
    if (std::holds_alternative<float>(value) != property.isFloat) return std::nullopt;  // wrong binary type
    const double number = property.isFloat ? double(std::get<float>(value)) : double(std::get<int32_t>(value));
    if (!std::isfinite(number) || number < property.min || number > property.max) return std::nullopt;
    return number;
}

bool channelFits(const Property& property, const Channel& channel) {
    return !property.channel || *property.channel == channel;
}

}  // namespace

EmulatedAudioChip::EmulatedAudioChip()
    : properties_(factoryProperties()), features_{{Playback, kPlaybackFeatures}, {Recording, kRecordingFeatures}} {}

DeviceRecord EmulatedAudioChip::playbackRecord() { return {kPlaybackDeviceId, kPlaybackDeviceTypes[0], 0, 1}; }
DeviceRecord EmulatedAudioChip::recordingRecord() { return {kRecordingDeviceId, kRecordingDeviceType, 0, 1}; }

bool EmulatedAudioChip::init() {
    std::lock_guard lock(mutex_);
    initialised_ = !failInit_;
    return initialised_;
}

// The devices enter the list only when the chip is initialised and the headset present; after
// restoreDevice they are seen only once this runs again.
void EmulatedAudioChip::createDeviceList() {
    std::lock_guard lock(mutex_);
    listed_ = initialised_ && present_;
}

int EmulatedAudioChip::deviceCount(Direction) {
    std::lock_guard lock(mutex_);
    return initialised_ && listed_ ? 1 : 0;
}

std::optional<DeviceRecord> EmulatedAudioChip::deviceById(Direction direction, int index) {
    std::lock_guard lock(mutex_);
    if (!initialised_ || !listed_ || index != 0) return std::nullopt;
    return direction == Playback ? playbackRecord() : recordingRecord();
}

// The caller holds mutex_.
std::optional<Direction> EmulatedAudioChip::deviceOf(const DeviceRecord& device) const {
    if (!initialised_ || !listed_ || !present_) return std::nullopt;
    if (device == playbackRecord()) return Playback;
    if (device == recordingRecord()) return Recording;
    return std::nullopt;
}

// The checks run in order: an unknown device gives NoDevice; GetSupportFeature is answered before
// any lookup or fault; an unknown name gives NotSupported; a wrong channel or an injected fault
// gives Failed. The channel test comes first in the ||, so a call on the wrong channel uses up no
// fault.
Status EmulatedAudioChip::getProperty(const DeviceRecord& device, std::string_view name, const Channel& channel,
                                      std::string& text) {
    std::lock_guard lock(mutex_);
    const auto direction = deviceOf(device);
    if (!direction) return Status::NoDevice;
    if (name == property::GetSupportFeature) {
        text = features_[*direction];
        return Status::Ok;
    }
    const Property* property = find(*direction, name);
    if (!property) return Status::NotSupported;
    if (!channelFits(*property, channel) || takeFault(Operation::Get, name)) return Status::Failed;
    text = textOf(*property);
    return Status::Ok;
}

// mutex_ is released before notify, so a callback that calls into the chip does not block on the
// non-recursive lock. A value that store refuses returns Failed and sends no event.
Status EmulatedAudioChip::setProperty(const DeviceRecord& device, std::string_view name, PropertyValue value,
                                      const Channel& channel) {
    Direction direction;
    Status status;
    {
        std::lock_guard lock(mutex_);
        const auto known = deviceOf(device);
        if (!known) return Status::NoDevice;
        direction = *known;
        const Property* property = find(direction, name);
        if (!property) return Status::NotSupported;
        if (!channelFits(*property, channel) || takeFault(Operation::Set, name)) return Status::Failed;
        status = store(direction, name, value);
    }
    if (status == Status::Ok) notify({{ChangeEvent::Kind::PropertyChanged, direction, std::string(name)}});
    return status;
}

// With the lock held: the value and, for a level, its linked value.
Status EmulatedAudioChip::store(Direction direction, std::string_view name, PropertyValue value) {
    Property* property = find(direction, name);
    const auto accepted = property && property->writable ? acceptedValue(*property, value) : std::nullopt;
    if (!accepted) return Status::Failed;
    property->value = *accepted;
    for (const auto& link : kLevelLinks) {
        const double span = link.maxDb - link.minDb;
        if (name == link.scalar) find(direction, link.decibels)->value = link.minDb + *accepted * span;
        if (name == link.decibels) find(direction, link.scalar)->value = (*accepted - link.minDb) / span;
    }
    return Status::Ok;
}

// calling_ is taken before mutex_, the order notify uses, so a replacement waits for a running
// callback to return; because calling_ is recursive, a callback can replace itself.
void EmulatedAudioChip::registerCallback(ChangeCallback callback) {
    std::lock_guard call(calling_);
    std::lock_guard lock(mutex_);
    callback_ = std::move(callback);
}

void EmulatedAudioChip::uninit() {
    std::lock_guard lock(mutex_);
    initialised_ = false;
    listed_ = false;
    testSound_.clear();
}

Status EmulatedAudioChip::showAsioPanel() { return Status::NotSupported; }

Status EmulatedAudioChip::playTestSound(const DeviceRecord& device) {
    std::lock_guard lock(mutex_);
    const auto direction = deviceOf(device);
    if (!direction) return Status::NoDevice;
    testSound_[*direction] = true;
    return Status::Ok;
}

Status EmulatedAudioChip::stopTestSound(const DeviceRecord& device) {
    std::lock_guard lock(mutex_);
    const auto direction = deviceOf(device);
    if (!direction) return Status::NoDevice;
    testSound_[*direction] = false;
    return Status::Ok;
}

Status EmulatedAudioChip::closeTestSound() {
    std::lock_guard lock(mutex_);
    testSound_.clear();
    return Status::Ok;
}

void EmulatedAudioChip::failInit(bool fail) {
    std::lock_guard lock(mutex_);
    failInit_ = fail;
}

// Faults are kept in the order added and takeFault uses the first match, so two faults on one
// property are spent one after the other.
void EmulatedAudioChip::injectFault(Operation operation, std::string property, int times) {
    if (times == 0) return;
    std::lock_guard lock(mutex_);
    faults_.push_back({operation, std::move(property), times});
}

void EmulatedAudioChip::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// The caller holds mutex_. With times 2, the first call leaves 1 and fails; the second reaches 0,
// erases the fault and fails; the third finds nothing. The return right after erase keeps the
// invalidated iterator unused.
bool EmulatedAudioChip::takeFault(Operation operation, std::string_view property) {
    for (auto fault = faults_.begin(); fault != faults_.end(); ++fault) {
        if (fault->operation != operation || fault->property != property) continue;
        if (fault->remaining != kForever && --fault->remaining == 0) faults_.erase(fault);
        return true;
    }
    return false;
}

// When the headset is already removed, this does nothing and sends no events; otherwise the two
// events, playback first, go out after the lock is released.
void EmulatedAudioChip::removeDevice() {
    {
        std::lock_guard lock(mutex_);
        if (!present_) return;
        present_ = false;
        listed_ = false;
        testSound_.clear();
    }
    notify({{ChangeEvent::Kind::DeviceRemoved, Playback, {}}, {ChangeEvent::Kind::DeviceRemoved, Recording, {}}});
}

// listed_ stays false, so the devices answer NoDevice until createDeviceList runs again.
void EmulatedAudioChip::restoreDevice() {
    {
        std::lock_guard lock(mutex_);
        if (present_) return;
        present_ = true;
    }
    notify({{ChangeEvent::Kind::DeviceArrived, Playback, {}}, {ChangeEvent::Kind::DeviceArrived, Recording, {}}});
}

// Only presence is checked, not init, listing, channel or faults. The name is looked up first, so
// an unknown name gives NotSupported where store alone would give Failed.
Status EmulatedAudioChip::changeOnDevice(Direction direction, std::string_view name, PropertyValue value) {
    Status status;
    {
        std::lock_guard lock(mutex_);
        if (!present_) return Status::NoDevice;
        status = find(direction, name) ? store(direction, name, value) : Status::NotSupported;
    }
    if (status == Status::Ok) notify({{ChangeEvent::Kind::PropertyChanged, direction, std::string(name)}});
    return status;
}

void EmulatedAudioChip::setSupportFeature(Direction direction, std::string text) {
    std::lock_guard lock(mutex_);
    features_[direction] = std::move(text);
}

// Only writable properties are listed, so the level min, max and step constants are never saved.
std::map<std::string, PropertyValue> EmulatedAudioChip::settings(Direction direction) const {
    std::lock_guard lock(mutex_);
    std::map<std::string, PropertyValue> values;
    for (const auto& property : properties_) {
        if (property.direction != direction || !property.writable) continue;
        if (property.isFloat) values[property.name] = float(property.value);
        else values[property.name] = int32_t(property.value);
    }
    return values;
}

// No device check, fault or callback; the result tells whether type and range let the value in.
bool EmulatedAudioChip::restoreSetting(Direction direction, std::string_view name, PropertyValue value) {
    std::lock_guard lock(mutex_);
    return store(direction, name, value) == Status::Ok;
}

// This also answers while the chip is uninitialised or the headset is removed.
std::optional<PropertyValue> EmulatedAudioChip::value(Direction direction, std::string_view name) const {
    std::lock_guard lock(mutex_);
    const Property* property = find(direction, name);
    if (!property) return std::nullopt;
    if (property->isFloat) return float(property->value);
    return int32_t(property->value);
}

// A direction never started, or cleared by uninit, closeTestSound or removeDevice, reads as not
// playing.
bool EmulatedAudioChip::testSoundPlaying(Direction direction) const {
    std::lock_guard lock(mutex_);
    const auto playing = testSound_.find(direction);
    return playing != testSound_.end() && playing->second;
}

namespace {

template <typename Properties>
auto findIn(Properties& properties, Direction direction, std::string_view name) -> decltype(&properties.front()) {
    auto it = std::find_if(properties.begin(), properties.end(),
                           [&](const Property& p) { return p.direction == direction && p.name == name; });
    return it == properties.end() ? nullptr : &*it;
}

}  // namespace

EmulatedAudioChip::Property* EmulatedAudioChip::find(Direction direction, std::string_view name) {
    return findIn(properties_, direction, name);
}

const EmulatedAudioChip::Property* EmulatedAudioChip::find(Direction direction, std::string_view name) const {
    return findIn(properties_, direction, name);
}

// The callback is copied under mutex_ and called outside it, with calling_ held, once per event in
// the order given; a callback replaced from inside itself still finishes this batch.
void EmulatedAudioChip::notify(const std::vector<ChangeEvent>& events) {
    std::lock_guard call(calling_);
    ChangeCallback callback;
    {
        std::lock_guard lock(mutex_);
        callback = callback_;
    }
    if (!callback) return;
    for (const auto& event : events) callback(event);
}

}  // namespace viremo::audio_chip
