/*
 * Sets up the headset's audio chip and turns panel actions into chip property writes, with each
 * accepted change mirrored into the settings and the profile. Initialise resets all state, starts
 * the chip, picks the playback and recording devices, and learns which groups the backend serves.
 * It then gives unanswered switches a first value and reads the chip's current values. Every
 * setter checks its group's support flag, writes through set or get, and only on Ok updates
 * state_. It then calls keep, which saves the profile and shows the state, or on failure calls
 * refuse, which only shows it. MoveBand and SetSurround show the state without saving.
 */
#include "devices/headset/headset_audio.h"

#include <algorithm>
#include <cctype>

#include "platform/audio_chip/levels.h"
#include "platform/audio_chip/property_reads.h"
#include "platform/log.h"

namespace viremo::devices::headset {
namespace {

namespace property = audio_chip::property;
using audio_chip::Direction;

// Cap on stored custom equaliser names; CanAddCustomEqualiser returns -1 once the list holds this
// many.
constexpr size_t kMaxCustomNames = 20;

// Written once at start to a property that does not answer, so that the
// chip starts from a known state. Levels are left out: a read that failed
// must not turn into a silent microphone or monitor.
constexpr std::string_view kFirstValueSwitches[] = {
    property::EnableEncLfx,  property::EnableEqGfx,  property::EnableRfxGfx,     property::RfxEnvironment,
    property::RfxRoomSize,   property::MuteControl,  property::AAMuteControl,    property::EnableMagicVoice,
    property::MagicVoiceSelection,
};

// Gains read from a profile file are held to the sliders' range before they
// can reach the chip.
BandGains bandsOf(const std::vector<int32_t>& values) {
    // Value-initialised, so a profile row shorter than the band count leaves the remaining bands
    // at 0, and extra entries in a longer row are ignored.
    BandGains bands{};
    for (size_t band = 0; band < std::min(values.size(), bands.size()); ++band)
        bands[band] = std::clamp<int32_t>(values[band], kLowestGain, kHighestGain);
    return bands;
}

std::vector<int32_t> valuesOf(const BandGains& bands) { return {bands.begin(), bands.end()}; }

// Each char goes through unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Ok or Failed means the backend knows the property even if this read failed; any other status
// counts as the property being absent.
bool answers(Status status) { return status == Status::Ok || status == Status::Failed; }

}  // namespace

// ---- Start -------------------------------------------------------------------

bool HeadsetAudio::Initialise(audio_chip::AudioChip* chip) {
    // Cleared before the chip is checked, so a failed start leaves IsInitialised false and every
    // support flag false.
    chip_ = nullptr;
    devices_ = {};
    recordingFeatures_.reset();
    state_.support = {};
    if (!chip || !chip->init()) {
        log::line("ConfLibInit called failed!");
        return false;
    }
    chip_ = chip;
    chip_->createDeviceList();
    // Devices are chosen only when a playback device exists. Otherwise devices_ stays empty,
    // deviceFor finds nothing, and findSupport turns every group off.
    if (chip_->deviceCount(Direction::Playback) > 0) {
        devices_ = audio_chip::chooseDevices(*chip_);
        std::string features;
        if (devices_.recording &&
            chip_->getProperty(*devices_.recording, property::GetSupportFeature, audio_chip::kNoChannel, features) ==
                Status::Ok)
            recordingFeatures_ = audio_chip::parseSupportFeatures(features);
        if (!recordingFeatures_) log::line("UpdateAPOAvailable failed!");
    }
    // Support must be known before ReadChipState, which reads the monitor and voice-changer values
    // only for supported groups.
    findSupport();
    giveFirstValues();
    ReadChipState();
    return true;
}

// A group is served when its device is there and the backend has its
// property at all (a read may still fail now and then).
void HeadsetAudio::findSupport() {
    std::string ignored;
    const auto has = [&](std::string_view name, const audio_chip::Channel& channel) {
        const audio_chip::DeviceRecord* device = deviceFor(name);
        return device && answers(chip_->getProperty(*device, name, channel, ignored));
    };
    AudioSupport& support = state_.support;
    // The equaliser counts as present when the first band's slider answers; the other bands are
    // not probed.
    support.equaliser = has(*audio_chip::eqSliderProperty(0), audio_chip::kNoChannel);
    support.microphone = has(property::MuteControl, audio_chip::kNoChannel);
    support.monitor = has(property::GetAAMaxVol, audio_chip::kNoChannel);
    // The voice changer needs the recording device's feature list to offer it as well as the
    // property to answer; a missing feature list rules it out.
    support.voiceChanger = recordingFeatures_ && recordingFeatures_->voiceChanger() &&
                           has(property::EnableMagicVoice, audio_chip::kNoChannel);
    support.surround = has(property::VirtualSurroundEffectControl, audio_chip::kSurroundChannel);
}

// A zero is written only where get returns Failed, which includes a reply that does not parse as a
// number. NoDevice leaves the property unwritten, and Ok leaves the chip's value in place.
void HeadsetAudio::giveFirstValues() {
    int32_t value = 0;
    if (get(property::VirtualSurroundEffectControl, audio_chip::kSurroundChannel, value) == Status::Failed)
        set(property::VirtualSurroundEffectControl, 0, audio_chip::kSurroundChannel);
    for (const std::string_view name : kFirstValueSwitches)
        if (get(name, audio_chip::kNoChannel, value) == Status::Failed) set(name, 0);
    for (int band = 0; band < kBands; ++band) {
        const std::string slider = *audio_chip::eqSliderProperty(band);
        if (get(slider, audio_chip::kNoChannel, value) == Status::Failed) set(slider, 0);
    }
}

// Loads the profile's settings, custom names and band gains. The band gains are clamped by
// bandsOf.
void HeadsetAudio::TakeProfile() {
    state_.settings = profile_.GetSystemSetStages();
    const profiles::HeadsetSettings& settings = state_.settings;
    state_.customNames = profile_.GetCustomEqNames();
    if (settings.eqType == kCustomPreset) {
        state_.bands = bandsOf(profile_.GetCustomEqValues(settings.customEqSelectIndex));
        // Example: customEqSelectIndex 3 with two names loads row 3's bands but leaves no custom
        // selection, so saving with an empty name is then refused.
        const bool listed = settings.customEqSelectIndex >= 0 &&
                            size_t(settings.customEqSelectIndex) < state_.customNames.size();
        state_.customSelection = listed ? settings.customEqSelectIndex : kNoCustomSelection;
    } else {
        state_.bands = bandsOf(profile_.GetEqValues(settings.eqType));
        state_.customSelection = kNoCustomSelection;
    }
}

void HeadsetAudio::ReadChipState() {
    if (!chip_) return;
    profiles::HeadsetSettings& settings = state_.settings;
    int32_t value = 0;
    // The chip reports 1 for muted, while micInSelect keeps 0 for muted and 1 for live, hence the
    // inversion.
    if (get(property::MuteControl, audio_chip::kNoChannel, value) == Status::Ok) settings.micInSelect = value ? 0 : 1;
    if (devices_.recording)
        audio_chip::readLevel(*chip_, *devices_.recording, property::VolumeScalarControl,
                              audio_chip::kMicrophoneChannel, settings.micInValue);
    if (state_.support.monitor) {
        if (get(property::AAMuteControl, audio_chip::kNoChannel, value) == Status::Ok)
            settings.micMonitorSelect = value ? 0 : 1;
        audio_chip::readLevel(*chip_, *devices_.recording, property::AAVolumeScalarControl,
                              audio_chip::kMonitorChannel, settings.micMonitorValue);
    }
    if (state_.support.voiceChanger) {
        if (get(property::EnableMagicVoice, audio_chip::kNoChannel, value) == Status::Ok)
            settings.magicEnable = value ? 1 : 0;
        if (get(property::MagicVoiceSelection, audio_chip::kNoChannel, value) == Status::Ok)
            if (const auto type = audio_chip::voiceTypeOfSelection(value)) settings.magicType = *type;
    }
    if (get(property::VirtualSurroundEffectControl, audio_chip::kSurroundChannel, value) == Status::Ok)
        state_.surround = value != 0;
}

// ---- Chip access ---------------------------------------------------------------

const audio_chip::DeviceRecord* HeadsetAudio::deviceFor(std::string_view name) const {
    // Properties with a direction go to that direction's device. Of the rest, only the equaliser
    // sliders are placed, on the playback device; any other name has no device.
    const auto direction = audio_chip::directionOf(name);
    if (!direction) {
        // The equaliser sliders belong to the playback device.
        for (int band = 0; band < kBands; ++band)
            if (name == *audio_chip::eqSliderProperty(band)) return devices_.playback ? &*devices_.playback : nullptr;
        return nullptr;
    }
    const auto& device = *direction == Direction::Playback ? devices_.playback : devices_.recording;
    return device ? &*device : nullptr;
}

Status HeadsetAudio::set(std::string_view name, audio_chip::PropertyValue value, const audio_chip::Channel& channel) {
    const audio_chip::DeviceRecord* device = chip_ ? deviceFor(name) : nullptr;
    if (!device) return Status::NoDevice;
    return chip_->setProperty(*device, name, value, channel);
}

// value changes only on Ok; a reply that is not a number is reported as Failed, like a failed
// read.
Status HeadsetAudio::get(std::string_view name, const audio_chip::Channel& channel, int32_t& value) {
    const audio_chip::DeviceRecord* device = chip_ ? deviceFor(name) : nullptr;
    if (!device) return Status::NoDevice;
    std::string text;
    const Status status = chip_->getProperty(*device, name, channel, text);
    if (status != Status::Ok) return status;
    const auto number = audio_chip::parseNumber(text);
    if (!number) return Status::Failed;
    value = int32_t(*number);
    return Status::Ok;
}

Status HeadsetAudio::writeBands(const BandGains& bands) {
    // The equaliser is switched on before the sliders are written. The first slider that fails
    // ends the loop, and bands already written stay on the chip.
    if (const Status status = set(property::EnableEqGfx, 1); status != Status::Ok) return status;
    for (int band = 0; band < kBands; ++band)
        if (const Status status = set(*audio_chip::eqSliderProperty(band), bands[size_t(band)]); status != Status::Ok)
            return status;
    return Status::Ok;
}

// Writes all of state_.settings into the profile and saves it on every accepted change.
Status HeadsetAudio::keep(Status status) {
    profile_.SetSystemSetStages(state_.settings);
    profile_.Save();
    ShowState();
    return status;
}

// Shows the unchanged state again so a control the user moved springs back.
Status HeadsetAudio::refuse(Status status) {
    ShowState();
    return status;
}

void HeadsetAudio::ShowState() {
    if (panels_) panels_->ShowAudioState(state_);
}

// ---- Equaliser -------------------------------------------------------------------

Status HeadsetAudio::SelectPreset(int preset) {
    // Choosing Custom with nothing selected only records the custom type and saves. Bands and chip
    // stay as they are.
    if (preset == kCustomPreset) {
        state_.settings.eqType = kCustomPreset;
        if (state_.customSelection == kNoCustomSelection) return keep(Status::Ok);
        return ApplyCustomEqualiser(state_.customSelection);
    }
    // An unknown preset number has no gains and is refused as Failed before support is even
    // checked.
    const auto gains = presetGains(preset);
    if (!gains) return refuse(Status::Failed);
    if (!state_.support.equaliser) return refuse(Status::NotSupported);
    if (const Status status = writeBands(*gains); status != Status::Ok) return refuse(status);
    state_.bands = *gains;
    state_.settings.eqType = preset;
    // The written gains are also stored as the preset's row in the profile.
    profile_.SetEqValues(preset, valuesOf(*gains));
    return keep(Status::Ok);
}

Status HeadsetAudio::MoveBand(int band, int value) {
    if (band < 0 || band >= kBands) return refuse(Status::Failed);
    if (!state_.support.equaliser) return refuse(Status::NotSupported);
    const Status status = set(*audio_chip::eqSliderProperty(band), value);
    if (status != Status::Ok) return refuse(status);
    // Moving a band turns the settings into an unnamed custom equaliser. Nothing is saved until
    // SaveCustomEqualiser, since only ShowState follows.
    if (state_.settings.eqType != kCustomPreset) {
        state_.settings.eqType = kCustomPreset;
        state_.customSelection = kNoCustomSelection;
    }
    state_.bands[size_t(band)] = value;
    ShowState();
    return Status::Ok;
}

int HeadsetAudio::CanAddCustomEqualiser(const std::string& name) const {
    const std::vector<std::string>& names = state_.customNames;
    if (names.size() >= kMaxCustomNames) return -1;
    const std::string key = lowered(name);
    // Example: with names {"Rock"}, "ROCK" gives 0, while "Jazz" gives 1 when fewer than 20 names
    // exist.
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return lowered(n) == key; }) ? 0 : 1;
}

int HeadsetAudio::SaveCustomEqualiser(const std::string& name) {
    std::vector<std::string>& names = state_.customNames;
    // An empty name overwrites the selected custom row with the current bands instead of adding a
    // name.
    if (name.empty()) {
        if (state_.customSelection == kNoCustomSelection) return -1;
        state_.settings.customEqSelectIndex = state_.customSelection;
        profile_.SetCustomEqValues(state_.customSelection, valuesOf(state_.bands));
        keep(Status::Ok);
        return 1;
    }
    // Passes on 0 for a duplicate or -1 for a full list without changing anything.
    if (const int check = CanAddCustomEqualiser(name); check != 1) return check;
    names.push_back(name);
    // The new name is appended, so its row index is the last position and it becomes the
    // selection.
    state_.customSelection = int(names.size() - 1);
    state_.settings.customEqSelectIndex = state_.customSelection;
    profile_.SetCustomEqValues(state_.customSelection, valuesOf(state_.bands));
    profile_.SetCustomEqNames(names);
    keep(Status::Ok);
    return 1;
}

// The rows of the custom equalisers follow their names: the row of the
// deleted name goes with it and the later rows move up one place.
Status HeadsetAudio::DeleteCustomEqualiser() {
    std::vector<std::string>& names = state_.customNames;
    const int selected = state_.customSelection;
    if (selected < 0 || size_t(selected) >= names.size()) return refuse(Status::Failed);
    // Example: names {A, B, C} with B selected copies row 2 into row 1, then erases B.
    // KeepCustomEqRows(2) then drops the now-extra last row.
    for (size_t row = size_t(selected); row + 1 < names.size(); ++row)
        profile_.SetCustomEqValues(int(row), profile_.GetCustomEqValues(int(row + 1)));
    names.erase(names.begin() + selected);
    profile_.SetCustomEqNames(names);
    profile_.KeepCustomEqRows(int(names.size()));
    // With no names left the equaliser falls back to the first preset; otherwise the first
    // remaining custom equaliser is applied.
    if (names.empty()) {
        state_.customSelection = kNoCustomSelection;
        state_.settings.customEqSelectIndex = 0;
        return SelectPreset(kFirstPreset);
    }
    state_.customSelection = 0;
    return ApplyCustomEqualiser(0);
}

Status HeadsetAudio::ApplyCustomEqualiser(int custom) {
    // Range is checked before support, so a bad index reports Failed even when the equaliser is
    // unsupported.
    if (custom < 0 || size_t(custom) >= state_.customNames.size()) return refuse(Status::Failed);
    if (!state_.support.equaliser) return refuse(Status::NotSupported);
    // Stored gains are clamped to the slider range before reaching the chip.
    const BandGains bands = bandsOf(profile_.GetCustomEqValues(custom));
    if (const Status status = writeBands(bands); status != Status::Ok) return refuse(status);
    state_.customSelection = custom;
    state_.bands = bands;
    state_.settings.eqType = kCustomPreset;
    state_.settings.customEqSelectIndex = custom;
    return keep(Status::Ok);
}

// ---- Microphone, monitor, voice, surround -------------------------------------------

Status HeadsetAudio::setLevel(const Level& level, int value) {
    // The value is clamped first, and that clamped value is what gets stored in the settings.
    value = audio_chip::clampLevel(value);
    // Only called while the group is supported: the chip and its recording
    // device are there.
    const Status status = audio_chip::writeLevel(*chip_, *devices_.recording, level.scalar, level.channel, value);
    if (status != Status::Ok) return refuse(status);
    std::string decibels;
    chip_->getProperty(*devices_.recording, level.decibels, level.channel, decibels);
    // The pointer to member chooses micInValue or micMonitorValue, so one routine serves both
    // levels.
    state_.settings.*level.value = value;
    return keep(Status::Ok);
}

Status HeadsetAudio::SetMicrophoneLevel(int level) {
    if (!state_.support.microphone) return refuse(Status::NotSupported);
    return setLevel({property::VolumeScalarControl, property::VolumeControl, audio_chip::kMicrophoneChannel,
                     &profiles::HeadsetSettings::micInValue},
                    level);
}

Status HeadsetAudio::SetMonitorLevel(int level) {
    if (!state_.support.monitor) return refuse(Status::NotSupported);
    return setLevel({property::AAVolumeScalarControl, property::AAVolumeControl, audio_chip::kMonitorChannel,
                     &profiles::HeadsetSettings::micMonitorValue},
                    level);
}

Status HeadsetAudio::setMuted(const Mute& mute, bool muted) {
    // The chip takes 1 for muted, and the stored select is the inverse, 0 for muted.
    const Status status = set(mute.property, muted ? 1 : 0);
    if (status != Status::Ok) return refuse(status);
    state_.settings.*mute.select = muted ? 0 : 1;
    return keep(Status::Ok);
}

Status HeadsetAudio::SetMicrophoneMuted(bool muted) {
    if (!state_.support.microphone) return refuse(Status::NotSupported);
    return setMuted({property::MuteControl, &profiles::HeadsetSettings::micInSelect}, muted);
}

Status HeadsetAudio::SetMonitorMuted(bool muted) {
    if (!state_.support.monitor) return refuse(Status::NotSupported);
    return setMuted({property::AAMuteControl, &profiles::HeadsetSettings::micMonitorSelect}, muted);
}

// micInSelect 1 means live, so it passes muted=true; 0 means muted and unmutes.
Status HeadsetAudio::ToggleMicrophoneMute() { return SetMicrophoneMuted(state_.settings.micInSelect != 0); }

Status HeadsetAudio::ToggleMonitorMute() { return SetMonitorMuted(state_.settings.micMonitorSelect != 0); }

Status HeadsetAudio::SetVoiceChanger(bool on) {
    if (!state_.support.voiceChanger) return refuse(Status::NotSupported);
    if (const Status status = set(property::EnableMagicVoice, on ? 1 : 0); status != Status::Ok) return refuse(status);
    // Turning the voice changer on also writes EnableMicEcho off. That write's result does not
    // affect the returned status.
    if (on) set(property::EnableMicEcho, 0);
    state_.settings.magicEnable = on ? 1 : 0;
    return keep(Status::Ok);
}

Status HeadsetAudio::SelectVoiceType(int type) {
    if (!state_.support.voiceChanger) return refuse(Status::NotSupported);
    // Panel voice types map to chip selection values; a type with no mapping is refused as Failed.
    const auto selection = audio_chip::magicVoiceSelection(type);
    if (!selection) return refuse(Status::Failed);
    if (const Status status = set(property::MagicVoiceSelection, *selection); status != Status::Ok)
        return refuse(status);
    state_.settings.magicType = type;
    return keep(Status::Ok);
}

// Surround is kept only in state_, outside the profile settings, so a change is shown but not
// saved.
Status HeadsetAudio::SetSurround(bool on) {
    if (!state_.support.surround) return refuse(Status::NotSupported);
    const Status status = set(property::VirtualSurroundEffectControl, on ? 1 : 0, audio_chip::kSurroundChannel);
    if (status != Status::Ok) return refuse(status);
    state_.surround = on;
    ShowState();
    return Status::Ok;
}

}  // namespace viremo::devices::headset
