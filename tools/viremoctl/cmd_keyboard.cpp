// viremoctl read, apply, lighting and status of the keyboard:
//
//   read keyboard       read-all: settings, key table with names, macro memory
//   apply keyboard      writes the current profile: used macros, key table, settings
//   lighting keyboard [--mode N] [--brightness 0-4] [--speed 0-4] [--direction 0|1]
//                     [--color RRGGBB] [--multicolor 0|1]
//                     [--run SECONDS [--reaction LIGHT]... [--audio LEVEL]]
//                       stores into the profile and writes the settings record;
//                       with --run then drives the lights in software for that
//                       long and prints the light frames per second
//   status keyboard     battery level
//
// The keyboard is taken on its cable, or through its receiver when only that
// is present.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command.h"
#include "device_backend.h"
#include "lighting_options.h"
#include "open_device.h"
#include "whole_number.h"
#include "devices/device_tables.h"
#include "devices/keyboard/key_names.h"
#include "devices/keyboard/keyboard_device.h"
#include "devices/lighting/lighting_scheduler.h"
#include "devices/lighting/mode_descriptor.h"
#include "devices/protocol/result_code.h"
#include "devices/protocol/packet_log.h"
#include "macros/assignment_text.h"
#include "macros/macro_image.h"
#include "platform/folder_lock.h"

namespace viremoctl {

namespace {

using namespace viremo::devices;
using viremo::profiles::LightRecord;

// After openKeyboard exactly one member is set: `device` when attaching worked, otherwise
// `failure` with the reason; callers test `device`.
struct OpenedKeyboard {
    std::unique_ptr<CVendrakeKeyboardDevice> device;
    std::string failure;
};

OpenedKeyboard openKeyboard(const Options& options) {
    viremo::hid::Backend& backend = deviceBackend(options);
    OpenedKeyboard opened;
    auto device = std::make_unique<CVendrakeKeyboardDevice>(backend);
    // attachDevice returns the problem text on failure; the device is then dropped and only the
    // text is kept.
    if (auto problem = attachDevice(*device, backend, kKindKeyboard, "keyboard")) opened.failure = std::move(*problem);
    else opened.device = std::move(device);
    return opened;
}

// Checks only the first argument; each caller checks the argument count itself.
bool isKeyboard(Arguments arguments) { return !arguments.empty() && arguments[0] == "keyboard"; }

// Prints three bytes as "xx xx xx" (8 characters plus the terminator, within 12); `code` must
// point at three readable bytes.
std::string codeText(const uint8_t* code) {
    char text[12];
    std::snprintf(text, sizeof text, "%02x %02x %02x", code[0], code[1], code[2]);
    return text;
}

// An index outside the device's mode list, such as -1 or the list's size, gives an empty name
// rather than failing.
std::string modeName(CVendrakeKeyboardDevice& device, int mode) {
    const auto& modes = device.Modes().modes;
    return mode >= 0 && size_t(mode) < modes.size() ? modes[size_t(mode)].name : std::string();
}

// ---- read ---------------------------------------------------------------

// What the settings record read from the keyboard says, in program terms.
Json::Value settingsOf(CVendrakeKeyboardDevice& device) {
    // Byte 0 of the settings mirror is the active profile; the lighting record's bytes sit at
    // kRecordInBlock onward and are read through recordByte.
    const auto& mirror = device.SettingsMirror();
    const auto recordByte = [&](size_t at) { return mirror[keyboard::kRecordInBlock + at]; };
    // The interpreted lighting values come from GetLightInfo, while modeCode and the flags below
    // are the raw record bytes as the device holds them.
    const LightRecord lighting = device.GetLightInfo();
    Json::Value settings(Json::objectValue);
    settings["activeProfile"] = mirror[0];
    settings["mode"] = lighting.mode;
    settings["modeName"] = modeName(device, lighting.mode);
    settings["modeCode"] = recordByte(keyboard::record_at::kMode);
    settings["brightness"] = lighting.brightness;
    settings["speed"] = lighting.speed;
    settings["direction"] = lighting.direction;
    settings["multicolor"] = lighting.multiColor;
    settings["color"] = colourText(lighting.red, lighting.green, lighting.blue);
    settings["specialMode"] = recordByte(keyboard::record_at::kSpecialMode);
    settings["wLock"] = recordByte(keyboard::record_at::kWFlag);
    settings["sixKey"] = recordByte(keyboard::record_at::kKey6Flag);
    settings["windowsLock"] = recordByte(keyboard::record_at::kWinFlag);
    settings["pollingRate"] = recordByte(keyboard::record_at::kPollingRate);
    settings["customGroup"] = recordByte(keyboard::record_at::kCustomGroup);
    return settings;
}

// The key table names a macro by its place in the macro memory; shown, it is
// the macro's number in the library, as everywhere else.
viremo::macros::AssignmentCode libraryNumbering(viremo::macros::AssignmentCode code, const std::vector<int>& used) {
    // Only macro codes whose memory place is inside `used` are renumbered; e.g. with used = {4,
    // 7}, memory place 1 is shown as macro 7. Other codes pass through unchanged.
    if (code.isMacro() && code.first < used.size()) code.first = uint8_t(used[code.first]);
    return code;
}

Json::Value keysOf(CVendrakeKeyboardDevice& device) {
    Json::Value keys(Json::arrayValue);
    const std::vector<int> used = device.GetUsedMacros();
    const auto& table = device.KeyTableCopy();
    // Every key number gets an entry; keys without a position, or whose 3-byte slot would run past
    // the key table, carry only number and name and are printed as "not found".
    for (int key = 0; key < keyboard::kKeyNumbers; ++key) {
        const uint8_t position = device.Maps().keyPosition[size_t(key)];
        Json::Value entry(Json::objectValue);
        entry["key"] = key;
        entry["name"] = keyboard::factoryKeyName(key);
        // position * 3 + 3 <= size guarantees all three bytes of the slot exist; e.g. position 10
        // needs a table of at least 33 bytes.
        if (position != keyboard::kAbsent && size_t(position) * 3 + 3 <= table.size()) {
            const uint8_t* code = table.data() + size_t(position) * 3;
            entry["position"] = position;
            // A key may have a position but no light; then "light" is left out and printed as "-".
            const uint8_t light = device.Maps().lightPosition[size_t(key)];
            if (light != keyboard::kAbsent) entry["light"] = light;
            entry["code"] = codeText(code);
            entry["assignment"] =
                viremo::macros::describeAssignment(libraryNumbering({code[0], code[1], code[2]}, used));
        }
        keys.append(entry);
    }
    return keys;
}

// Reads the document runRead builds; the members it asks for must all be present.
void printRead(const Json::Value& document) {
    const Json::Value& s = document["settings"];
    std::printf("keyboard %s\n", document["connection"].asCString());
    std::printf("active profile: %d\n", s["activeProfile"].asInt());
    std::printf("lighting: mode %d (%s, device code %d), brightness %d, speed %d, direction %d, multicolour %d, "
                "colour %s, special mode %d, custom group %d\n",
                s["mode"].asInt(), s["modeName"].asCString(), s["modeCode"].asInt(), s["brightness"].asInt(),
                s["speed"].asInt(), s["direction"].asInt(), s["multicolor"].asInt(), s["color"].asCString(),
                s["specialMode"].asInt(), s["customGroup"].asInt());
    std::printf("system: 6-key %d, W lock %d, Windows lock %d, polling rate %d\n", s["sixKey"].asInt(),
                s["wLock"].asInt(), s["windowsLock"].asInt(), s["pollingRate"].asInt());
    std::printf("key positions: %d, macro memory: %d bytes\n", document["keyPositions"].asInt(),
                document["macroCapacity"].asInt());
    std::printf("keys (number, name, position, light, code, assignment):\n");
    for (const Json::Value& key : document["keys"]) {
        if (!key.isMember("position")) {
            std::printf("  %3d  %-14s  not found\n", key["key"].asInt(), key["name"].asCString());
            continue;
        }
        std::printf("  %3d  %-14s  %3d  %3s  %s  %s\n", key["key"].asInt(), key["name"].asCString(),
                    key["position"].asInt(), key.isMember("light") ? std::to_string(key["light"].asInt()).c_str() : "-",
                    key["code"].asCString(), key["assignment"].asCString());
    }
}

// A layout file that cannot be read is only reported on stderr; the command carries on.
void reportLayoutFileProblem(const CVendrakeKeyboardDevice& device) {
    if (!device.LayoutFileProblem().empty())
        std::fprintf(stderr, "viremoctl: cannot read %s\n", device.LayoutFileProblem().c_str());
}

}  // namespace

// ReadAllFromDevice must succeed first, since the settings mirror, the key table and the macro
// list are all taken from what it read.
int runRead(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || !isKeyboard(arguments)) return failUsage(options);
    OpenedKeyboard opened = openKeyboard(options);
    if (!opened.device) return fail(opened.failure);
    CVendrakeKeyboardDevice& device = *opened.device;
    if (!device.ReadAllFromDevice().succeeded()) return fail("reading the keyboard failed (see --debug)");
    reportLayoutFileProblem(device);

    Json::Value document(Json::objectValue);
    document["connection"] = device.IsOnReceiver() ? "through its receiver" : "on its cable";
    document["settings"] = settingsOf(device);
    document["keyPositions"] = device.KeyPositionCount();
    document["macroCapacity"] = Json::UInt64(device.MacroCapacity());
    document["keys"] = keysOf(device);
    if (options.json) printJson(document);
    else printRead(document);
    return kSuccess;
}

// Order matters: the key layout is read from the device before the data folder is locked and the
// profile loaded, and all checks run before anything is written.
int runApply(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || !isKeyboard(arguments)) return failUsage(options);
    OpenedKeyboard opened = openKeyboard(options);
    if (!opened.device) return fail(opened.failure);
    CVendrakeKeyboardDevice& device = *opened.device;
    if (!device.ReadKeyLayout()) return fail("reading the key table failed (see --debug)");
    reportLayoutFileProblem(device);
    // The folder lock is held until the function returns, covering the profile load, the writes
    // and SaveProfile.
    const viremo::FolderLock lock(device.DeviceDataFolder());
    if (!device.LoadProfile().succeeded()) return fail("the keyboard's profile cannot be loaded");

    // As the main window writes: used macros, then the key table, then the
    // settings; nothing at all when a macro file cannot be read, nor when
    // keys use macros and the macro list is missing.
    if (const auto problem = viremo::macros::macroListProblem(device.DeviceDataFolder(), device.KeyAssignments()))
        return fail("cannot read " + *problem + "; nothing written");
    // Bindings are checked before the used-macro list is taken, so that list reflects the checked
    // key assignments.
    device.CheckMacroBindings();
    const std::vector<int> used = device.GetUsedMacros();
    if (const auto problem = viremo::macros::macroFilesProblem(device.DeviceDataFolder(), used))
        return fail("cannot read " + *problem + "; nothing written");
    const DeviceResult macros = device.WriteMacros(used);
    // A positive overflow returns before the key table and settings are written and before the
    // profile is saved.
    if (macros.overflow() > 0)
        return fail("the macros do not fit the keyboard's memory: " + std::to_string(macros.overflow()) +
                    " (events over the capacity, plus one); nothing written");
    const DeviceResult keys = device.WriteKeyAssignmentsOf(0);
    const DeviceResult settings = device.WriteSettingsRecord(0, 0);
    // The profile is saved whether or not the three writes succeeded.
    device.SaveProfile();

    if (options.json) {
        // "written" says what succeeded; the "...Code" members are the
        // devices' own result codes (macros: 0 done, -1 failed; others: 1 done).
        Json::Value document(Json::objectValue);
        document["usedMacros"] = Json::Value(Json::arrayValue);
        for (int macro : used) document["usedMacros"].append(macro);
        document["written"]["macros"] = macros.succeeded();
        document["written"]["keyTable"] = keys.succeeded();
        document["written"]["settings"] = settings.succeeded();
        document["macroCode"] = macros.code();
        document["keyTableCode"] = keys.code();
        document["settingsCode"] = settings.code();
        printJson(document);
    } else {
        std::printf("macros: %zu used, %s\n", used.size(), macros.succeeded() ? "written" : "writing failed");
        std::printf("key table: %s (result %d)\n", keys.succeeded() ? "written" : "failed", keys.code());
        std::printf("settings: %s (result %d)\n", settings.succeeded() ? "written" : "failed", settings.code());
    }
    // Success only when macros, key table and settings were all written.
    const bool written = macros.succeeded() && keys.succeeded() && settings.succeeded();
    return written ? kSuccess : kFailure;
}

namespace {

// What --run, --reaction and --audio ask for.
struct LightingRun {
    // Zero means no software run; applyRunOption only stores 1 to 3600.
    int seconds = 0;
    // Lights to press, one per --reaction, repeats included.
    std::vector<int> reactions;
    std::optional<int32_t> audioLevel;
};

// Takes --run, --reaction or --audio; `taken` says whether `name` was one.
std::optional<std::string> applyRunOption(LightingRun& run, const std::string& name, const std::string& value,
                                          bool& taken) {
    // Set first and cleared only for an option that is none of the three, so an invalid value
    // still counts as taken and its problem is returned.
    taken = true;
    const auto number = wholeNumber(value);
    if (name == "--run") {
        if (!number || *number < 1 || *number > 3600) return "--run takes a number of seconds from 1 to 3600";
        run.seconds = int(*number);
    } else if (name == "--reaction") {
        // Each --reaction must be below kMaxLights; every valid one is appended.
        if (!number || *number < 0 || *number >= kMaxLights) return "--reaction takes a light from 0 to 169";
        run.reactions.push_back(int(*number));
    } else if (name == "--audio") {
        // The range is checked before narrowing, so the cast to int32_t never wraps.
        if (!number || *number < INT32_MIN || *number > INT32_MAX)
            return "--audio takes a level from " + std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX);
        run.audioLevel = int32_t(*number);
    } else {
        taken = false;
    }
    // No problem both when the option was stored and when it was not one of these.
    return std::nullopt;
}

// How often the audio level is fed.
constexpr auto kFeedPeriod = std::chrono::milliseconds(5);

// Drives the lights as the window does: the lighting scheduler steps the
// effects and sends the frames that changed (and a keep-alive). The
// reactions are pressed at the start and released half-way; the audio level
// is fed every 5 ms. With `logFrames` each frame's packets go to the debug
// log. Returns the frames sent per second.
double runLights(CVendrakeKeyboardDevice& device, const LightingRun& run, bool logFrames) {
    using Steady = std::chrono::steady_clock;
    // Frame logging and lighting control are switched on before the scheduler starts, and control
    // is switched off again once the scheduler is stopped and the device removed.
    device.Channel().SetLightFrameLogging(logFrames);
    device.SetLightingControl(true);
    // Starts the lighting; without the settings read it runs on the profile's.
    if (const DeviceResult read = device.ReadAllFromDevice(); !read.succeeded())
        warn("reading the keyboard's settings failed: " + read.describe());
    LightingScheduler scheduler;
    scheduler.Add(device);
    scheduler.Start();
    // All reactions are pressed once before timing starts.
    for (const int light : run.reactions) device.ReactToKey(light, keyboard::kKeyPress);
    const Steady::time_point start = Steady::now();
    const Steady::time_point end = start + std::chrono::seconds(run.seconds);
    // Release falls at the midpoint; e.g. --run 10 releases at 5 s.
    const Steady::time_point release = start + (end - start) / 2;
    bool released = false;
    const uint64_t framesBefore = device.FramesSent();
    // Ticks are absolute times 5 ms apart, so sleep_until keeps a fixed pace without accumulating
    // drift; a 10-second run takes 2000 ticks.
    for (Steady::time_point tick = start; tick < end; tick += kFeedPeriod) {
        std::this_thread::sleep_until(tick);
        if (run.audioLevel) {
            // Every audio level and every band is set to the one requested level.
            std::array<int32_t, kAudioLevelCount> levels{};
            std::array<int32_t, kAudioBandCount> bands{};
            levels.fill(*run.audioLevel);
            bands.fill(*run.audioLevel);
            device.OnAudioLevels(levels);
            device.OnAudioBands(bands);
        }
        // The release happens once, on the first tick at or after the midpoint; for a 1-second run
        // that is the tick at 500 ms.
        if (!released && tick >= release) {
            for (const int light : run.reactions) device.ReactToKey(light, keyboard::kKeyRelease);
            released = true;
        }
    }
    // The last tick can fall up to 5 ms before the end, so this sleep makes the run last its full
    // length.
    std::this_thread::sleep_until(end);
    scheduler.Stop();
    scheduler.Remove(device);
    device.SetLightingControl(false);
    // Only frames sent during this run count, divided by the whole seconds; seconds is at least 1
    // whenever runLights is called.
    return double(device.FramesSent() - framesBefore) / run.seconds;
}

}  // namespace

int runLighting(const Options& options, Arguments arguments) {
    // The argument count must be odd: "keyboard" followed by option/value pairs.
    if (!isKeyboard(arguments) || arguments.size() % 2 != 1) return failUsage(options);
    OpenedKeyboard opened = openKeyboard(options);
    if (!opened.device) return fail(opened.failure);
    CVendrakeKeyboardDevice& device = *opened.device;
    const viremo::FolderLock lock(device.DeviceDataFolder());
    if (!device.LoadProfile().succeeded()) return fail("the keyboard's profile cannot be loaded");
    LightRecord lighting = device.GetLightInfo();
    LightingRun run;
    std::vector<std::string> lightingOptions;
    // Walks the pairs: run options are taken here, all others are passed on in their order to
    // applyLightingOptions.
    for (size_t i = 1; i + 1 < arguments.size(); i += 2) {
        bool taken = false;
        if (const auto problem = applyRunOption(run, arguments[i], arguments[i + 1], taken)) return fail(*problem);
        if (!taken) lightingOptions.insert(lightingOptions.end(), {arguments[i], arguments[i + 1]});
    }
    // --mode is limited by the highest mode of the keyboard's mode descriptor; option problems
    // fail before anything is written.
    if (const auto problem = applyLightingOptions(lighting, lightingOptions, modeDescriptorOf(kKindKeyboard)->highestMode))
        return fail(*problem);
    // --reaction or --audio without --run is refused, again before anything is written.
    if (run.seconds == 0 && (!run.reactions.empty() || run.audioLevel))
        return fail("--reaction and --audio need --run");

    // The colour pages of the custom colour mode need the key layout.
    device.ReadKeyLayout();
    const DeviceResult result = device.ChangeLighting(lighting);
    // The software run happens only with --run and only when the new lighting was written.
    const bool ran = run.seconds > 0 && result.succeeded();
    // --debug also sends each light frame's packets to the debug log.
    const double framesPerSecond = ran ? runLights(device, run, options.debug) : 0;
    if (options.json) {
        Json::Value document = lightingWrittenJson(lighting, result.succeeded(), result.code());
        if (ran) document["framesPerSecond"] = framesPerSecond;
        printJson(document);
    } else {
        std::printf("lighting: mode %d (%s), brightness %d, speed %d, direction %d, multicolour %d, colour %s\n",
                    lighting.mode, modeName(device, lighting.mode).c_str(), lighting.brightness, lighting.speed,
                    lighting.direction, lighting.multiColor,
                    colourText(lighting.red, lighting.green, lighting.blue).c_str());
        std::printf("settings: %s (result %d)\n", result.succeeded() ? "written" : "failed", result.code());
        if (ran)
            std::printf("light frames: %.1f per second%s\n", framesPerSecond,
                        framesPerSecond > 0 ? "" : " (the keyboard renders this mode itself, or through its receiver)");
    }
    return result.succeeded() ? kSuccess : kFailure;
}

int runStatus(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || !isKeyboard(arguments)) return failUsage(options);
    OpenedKeyboard opened = openKeyboard(options);
    if (!opened.device) return fail(opened.failure);
    CVendrakeKeyboardDevice& device = *opened.device;
    // PollPower fetches the status block that LastStatus then returns; an empty status means none
    // was obtained.
    device.PollPower();
    const auto status = device.LastStatus();
    if (!status) return fail("the keyboard's status cannot be read (not reachable?)");
    if (options.json) {
        Json::Value document(Json::objectValue);
        // Byte 4 of the status block is the battery percentage and byte 3 the receiver value; the
        // JSON also carries the whole block in hex.
        document["battery"] = (*status)[4];
        document["receiver"] = (*status)[3];
        document["status"] = hexLine(*status);
        printJson(document);
    } else {
        std::printf("keyboard %s\n", device.IsOnReceiver() ? "through its receiver" : "on its cable");
        std::printf("battery: %d%%\n", (*status)[4]);
        std::printf("status block: %s\n", hexLine(*status).c_str());
    }
    return kSuccess;
}

}  // namespace viremoctl
