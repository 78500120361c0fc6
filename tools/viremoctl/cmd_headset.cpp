// viremoctl commands of the headset (0C76:1630):
//
//   headset show                      every audio setting, and what the backend serves
//   headset eq PRESET                 equaliser preset 1 to 12
//   headset eq custom NAME            a custom equaliser by name
//   headset eq-custom add NAME GAIN...  ten band gains saved as a custom equaliser
//   headset eq-custom delete NAME
//   headset mic LEVEL|mute|unmute     microphone level 0-100 and mute
//   headset monitor LEVEL|mute|unmute
//   headset voice off|1-4             voice changer off, or on with a voice type
//   headset surround on|off
//   lighting headset [...]            as for the pad
//   effect headset --run SECONDS      the live colour reports (--debug shows them)
//
// The audio goes through the emulated chip with --demo (its state kept in
// <application data>/demo/headset.chip.json between runs), otherwise through
// the ALSA mixer of the headset's sound card.
#include <cstdio>

#include "command.h"
#include "devices/headset/headset_device.h"
#include "help.h"
#include "lit_device_commands.h"
#include "platform/audio_chip/chip_for_run.h"
#include "platform/folder_lock.h"
#include "platform/text.h"
#include "whole_number.h"

namespace viremoctl {
namespace {

using namespace viremo::devices;
using headset::HeadsetAudio;
using viremo::audio_chip::Status;
using viremo::profiles::HeadsetSettings;

// The device word used in this file's messages and passed to the shared lit-device helpers.
const std::string kHeadset = "headset";

Opened<CVendrakeHS6533Device> openHeadset(const Options& options) {
    return openLitDevice<CVendrakeHS6533Device>(options, kKindHeadset, configureHeadset, kHeadset);
}

// Writes value only when the text is a whole number within lowest to highest, and otherwise leaves
// it unchanged.
bool number(const std::string& text, int lowest, int highest, int& value) {
    const auto number = wholeNumberIn(text, lowest, highest);
    if (number) value = *number;
    return number.has_value();
}

// Returns the index of the first name that matches exactly, case included, or -1 when no name
// matches.
int customIndex(const HeadsetAudio& audio, const std::string& name) {
    const auto& names = audio.State().customNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -1;
}

const char* onOff(int32_t on) { return on ? "on" : "off"; }

// Builds the --json output: lower camel case keys with no underscores, the ten band gains, the
// custom names and a "supported" object for each audio feature.
Json::Value stateJson(const headset::AudioState& state, const char* backend, bool ready) {
    Json::Value document(Json::objectValue);
    // Named as the other outputs name things; the profile file keeps its
    // own keys ("EqType", "CustomEqSeletIndex" ...).
    document["backend"] = backend;
    document["audioReady"] = ready;
    const HeadsetSettings& s = state.settings;
    document["eqPreset"] = s.eqType;  // 1-12, or 13: a custom equaliser
    document["customEqIndex"] = s.customEqSelectIndex;
    document["microphoneOn"] = s.micInSelect != 0;
    document["microphoneLevel"] = s.micInValue;
    document["monitorOn"] = s.micMonitorSelect != 0;
    document["monitorLevel"] = s.micMonitorValue;
    document["voiceChanger"] = s.magicEnable != 0;
    document["voiceType"] = s.magicType;
    document["bands"] = Json::Value(Json::arrayValue);
    for (const int32_t gain : state.bands) document["bands"].append(gain);
    document["customNames"] = Json::Value(Json::arrayValue);
    for (const auto& name : state.customNames) document["customNames"].append(name);
    document["surround"] = state.surround;
    Json::Value& support = document["supported"];
    support["equaliser"] = state.support.equaliser;
    support["microphone"] = state.support.microphone;
    support["monitor"] = state.support.monitor;
    support["voiceChanger"] = state.support.voiceChanger;
    support["surround"] = state.support.surround;
    return document;
}

// Prints the same state as stateJson in readable lines. Each feature the backend does not serve is
// marked "(not supported)".
void printState(const headset::AudioState& state, const char* backend, bool ready) {
    const HeadsetSettings& s = state.settings;
    const auto unsupported = [](bool supported) { return supported ? "" : " (not supported)"; };
    std::printf("headset audio: %s, %s\n", backend, ready ? "ready" : "not available");
    if (s.eqType == headset::kCustomPreset) {
        // customSelection is checked against both ends of customNames before indexing. Any value
        // outside the list prints "(unsaved)".
        const bool named = state.customSelection >= 0 && size_t(state.customSelection) < state.customNames.size();
        std::printf("equaliser: custom %s%s\n", named ? viremo::text::displayable(state.customNames[size_t(state.customSelection)]).c_str() : "(unsaved)",
                    unsupported(state.support.equaliser));
    } else {
        std::printf("equaliser: preset %d%s\n", s.eqType, unsupported(state.support.equaliser));
    }
    std::printf("bands:");
    for (const int32_t gain : state.bands) std::printf(" %d", gain);
    std::printf("\ncustom equalisers:");
    for (const auto& name : state.customNames) std::printf(" \"%s\"", viremo::text::displayable(name).c_str());
    // After the names comes only the newline; with no names it prints " none".
    std::printf("%s\n", state.customNames.empty() ? " none" : "");
    std::printf("microphone: level %d, %s%s\n", s.micInValue, s.micInSelect ? "on" : "muted",
                unsupported(state.support.microphone));
    std::printf("monitor: level %d, %s%s\n", s.micMonitorValue, s.micMonitorSelect ? "on" : "muted",
                unsupported(state.support.monitor));
    std::printf("voice changer: %s, type %d%s\n", onOff(s.magicEnable), s.magicType,
                unsupported(state.support.voiceChanger));
    std::printf("surround: %s%s\n", onOff(state.surround), unsupported(state.support.surround));
}

// Runs one audio operation; "" when it was done, else the reason (`usage`
// when the words are no operation).
std::string runOperation(HeadsetAudio& audio, Arguments a, const std::string& usage) {
    // Ok maps to "", so callers can check each chip step by whether the text is empty.
    const auto outcome = [](Status status) -> std::string {
        if (status == Status::Ok) return "";
        return std::string("the audio chip answered: ") + viremo::audio_chip::statusText(status);
    };
    const std::string& what = a[0];
    int value = 0;
    // show changes nothing; runHeadset prints the state after every operation that succeeds.
    if (what == "show" && a.size() == 1) return "";
    if (what == "eq" && a.size() == 2) {
        // The word must be a whole number from 1 to 12. The refusal text is the one the tests look
        // for.
        if (!number(a[1], headset::kFirstPreset, headset::kLastPreset, value)) return "the preset is 1 to 12";
        return outcome(audio.SelectPreset(value));
    }
    if (what == "eq" && a.size() == 3 && a[1] == "custom") {
        const int index = customIndex(audio, a[2]);
        if (index < 0) return "no custom equaliser is named \"" + a[2] + "\"";
        return outcome(audio.ApplyCustomEqualiser(index));
    }
    // Needs "eq-custom", "add", the name and one gain per band; with ten bands that is 13 words.
    // Any other count falls through to usage.
    if (what == "eq-custom" && a.size() == 3 + headset::kBands && a[1] == "add") {
        const std::string& name = a[2];
        if (viremo::text::trimmed(name).empty()) return "the custom equaliser needs a name";
        if (!viremo::text::isDisplayableName(name)) return "the name is not UTF-8 text or holds control characters";
        // Refused before the bands reach the chip, so that a refusal changes nothing.
        switch (audio.CanAddCustomEqualiser(name)) {
        case 0: return "a custom equaliser of that name is already there";
        case -1: return "there are already 20 custom equalisers";
        }
        // Every gain is parsed before any band moves, so one bad gain leaves the chip as it was. A
        // chip error partway through MoveBand can still leave the earlier bands moved.
        headset::BandGains gains{};
        for (int band = 0; band < headset::kBands; ++band)
            if (!number(a[3 + size_t(band)], headset::kLowestGain, headset::kHighestGain, gains[size_t(band)]))
                return "each gain is a number from " + std::to_string(headset::kLowestGain) + " to " +
                       std::to_string(headset::kHighestGain);
        for (int band = 0; band < headset::kBands; ++band)
            if (const std::string problem = outcome(audio.MoveBand(band, gains[size_t(band)])); !problem.empty())
                return problem;
        // Saves the bands that are now on the chip under the name; only 1 counts as saved.
        if (audio.SaveCustomEqualiser(name) != 1) return "the custom equaliser could not be saved";
        return "";
    }
    if (what == "eq-custom" && a.size() == 3 && a[1] == "delete") {
        const int index = customIndex(audio, a[2]);
        if (index < 0) return "no custom equaliser is named \"" + a[2] + "\"";
        // DeleteCustomEqualiser takes no name, so the equaliser is applied first to make it the
        // one that is deleted.
        if (const std::string problem = outcome(audio.ApplyCustomEqualiser(index)); !problem.empty()) return problem;
        return outcome(audio.DeleteCustomEqualiser());
    }
    if ((what == "mic" || what == "monitor") && a.size() == 2) {
        const bool mic = what == "mic";
        // The mute words are checked before any number, so "mute" never reaches the level parser.
        if (a[1] == "mute" || a[1] == "unmute") {
            const bool muted = a[1] == "mute";
            return outcome(mic ? audio.SetMicrophoneMuted(muted) : audio.SetMonitorMuted(muted));
        }
        // The same 0 to 100 range and message serve both the microphone and the monitor.
        if (!number(a[1], 0, 100, value)) return "the level is 0 to 100, or mute or unmute";
        return outcome(mic ? audio.SetMicrophoneLevel(value) : audio.SetMonitorLevel(value));
    }
    if (what == "voice" && a.size() == 2) {
        if (a[1] == "off") return outcome(audio.SetVoiceChanger(false));
        if (!number(a[1], 1, 4, value)) return "the voice is off or a type from 1 to 4";
        // The changer is turned on before the type is set. If turning it on fails, the type is
        // left as it was.
        if (const std::string problem = outcome(audio.SetVoiceChanger(true)); !problem.empty()) return problem;
        return outcome(audio.SelectVoiceType(value));
    }
    if (what == "surround" && a.size() == 2 && (a[1] == "on" || a[1] == "off"))
        return outcome(audio.SetSurround(a[1] == "on"));
    // Any other word, or a wrong word count, returns the usage line.
    return usage;
}

}  // namespace

// Opens the headset, locks its data folder, loads its profile and sets up the chip: the emulated
// one with --demo, otherwise the ALSA mixer. It then runs one operation and prints the resulting
// state only if the operation succeeded.
int runHeadset(const Options& options, Arguments arguments) {
    if (arguments.empty()) return failUsage(options);
    auto opened = openHeadset(options);
    if (!opened.device) return fail(opened.failure);
    CVendrakeHS6533Device& device = *opened.device;
    // The lock stays held until the function returns, so it covers both the profile load and the
    // chip work.
    const viremo::FolderLock lock(device.DeviceDataFolder());
    if (!device.LoadProfile().succeeded()) return fail("the headset's profile cannot be loaded");
    viremo::audio_chip::ChipForRun chip(options.demo);
    // A chip problem is printed only as a warning. The run goes on, and ready then says whether
    // audio could be initialised.
    if (!chip.problem().empty()) std::fprintf(stderr, "viremoctl: %s\n", chip.problem().c_str());
    // The operation is attempted even when ready is false. The printed state reports ready either
    // way.
    const bool ready = device.InitialiseAudio(chip.get());
    // Usage for the command comes from the shared help, so a failed operation on unmatched words
    // returns that usage line.
    if (const std::string problem = runOperation(device.Audio(), arguments, usageLine(*options.command));
        !problem.empty()) return fail(problem);
    if (options.json) printJson(stateJson(device.Audio().State(), chip.name(), ready));
    else printState(device.Audio().State(), chip.name(), ready);
    return kSuccess;
}

int runHeadsetLighting(const Options& options, Arguments arguments) {
    auto opened = openHeadset(options);
    if (!opened.device) return fail(opened.failure);
    // Drops the first argument word and passes the rest to the lighting code shared with the other
    // lit devices.
    return setLitDeviceLighting(options, *opened.device, kHeadset, arguments.subspan(1));
}

int runHeadsetEffect(const Options& options, Arguments arguments) {
    auto opened = openHeadset(options);
    if (!opened.device) return fail(opened.failure);
    // Like lighting, this drops the first word and passes the rest on. The effect's reports show
    // only with --debug.
    return runLitDeviceEffect(options, *opened.device, kHeadset, arguments.subspan(1));
}

}  // namespace viremoctl
