// viremoctl commands of the mouse:
//
//   read mouse           identity, button table, settings of the active onboard profile
//   apply mouse          writes the current profile: used macros, button table, settings
//   status mouse         battery level
//   lighting mouse [--mode 0-9] [--brightness 0-4] [--speed 0-4] [--direction 0|1]
//                  [--color RRGGBB] [--multicolor 0|1]
//   dpi mouse [--stages N] [--stage I --dpi V [--color RRGGBB]] [--active I]
//   rate mouse 125|250|500|1000
//   recoil apply         the four guns' recoil patterns into the mouse
//   effect mouse --run SECONDS   the software effect of the profile, streamed
//
// The changes are stored in the current profile and written to the mouse's
// profile slot 0. Values out of range are refused before anything is sent.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "command.h"
#include "device_backend.h"
#include "devices/device_tables.h"
#include "devices/lighting/lighting_scheduler.h"
#include "devices/lighting/mode_descriptor.h"
#include "devices/mouse/mouse_device.h"
#include "devices/protocol/packet_log.h"
#include "lighting_options.h"
#include "macros/assignment_text.h"
#include "macros/macro_image.h"
#include "macros/recoil_store.h"
#include "open_device.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "whole_number.h"

namespace viremoctl {
namespace {

using namespace viremo::devices;
using viremo::profiles::DpiStage;
using viremo::profiles::LightRecord;

// Runs the mouse subcommands. Each one opens the mouse through openMouse and mostly works under
// the device data folder's lock: it loads or reads the profile, changes a part, saves it with
// SaveProfile and writes to profile slot 0, then reports the DeviceResult as JSON or text. read
// builds one JSON document from the last settings block and the button table, which both output
// modes print. apply writes used macros, the button table and settings, in that order, after
// checking every file they need. lighting, dpi and rate write only the settings record. recoil
// apply checks gun files first, and effect runs the lighting scheduler for a fixed time.
constexpr int kHighestStage = mouse::kDpiStageCount - 1;
// Through the receiver the frames stay on the page: the debug log shows
// them at the keep-alive's pace.
constexpr auto kReceiverFramePeriod = std::chrono::milliseconds(500);
// Upper bound in seconds for effect --run: one hour.
constexpr int kLongestEffectRun = 3600;

// One display name per key position, indexed by key in buttonsOf and printed by printRead.
constexpr const char* kButtonNames[mouse::kKeyPositions] = {
    "left", "right", "middle", "forward", "back", "dpi-up", "dpi-down", "dpi-cycle", "gm", "m8", "fire"};

// Returns null and fills failure with attachDevice's problem text when the mouse cannot be
// attached; callers pass that text to fail.
std::unique_ptr<CVendrakeMouseDevice> openMouse(const Options& options, std::string& failure) {
    viremo::hid::Backend& backend = deviceBackend(options);
    auto device = std::make_unique<CVendrakeMouseDevice>(backend);
    if (auto problem = attachDevice(*device, backend, kKindMouse, "mouse")) {
        failure = std::move(*problem);
        return nullptr;
    }
    return device;
}

bool isMouse(Arguments arguments) { return !arguments.empty() && arguments[0] == "mouse"; }

const char* connectionOf(const CVendrakeMouseDevice& device) {
    return device.IsOnReceiver() ? "through its receiver" : "on its cable";
}

// Three bytes as lowercase hex pairs, "xx xx xx": 8 characters plus the terminator fit the 12-byte
// buffer.
std::string codeText(const uint8_t* code) {
    char text[12];
    std::snprintf(text, sizeof text, "%02x %02x %02x", code[0], code[1], code[2]);
    return text;
}

// A rate index outside kReportRatesHz, such as a stray byte in the block, gives 0 Hz instead of
// reading past the table.
int reportRateHz(int index) {
    return index >= 0 && index < int(std::size(mouse::kReportRatesHz)) ? mouse::kReportRatesHz[index] : 0;
}

// ---- read ---------------------------------------------------------------

Json::Value stagesOf(const CVendrakeMouseDevice& device) {
    // Reads the stages from DpiStages, the profile as last set, not from the device block;
    // runMouseDpi uses it to show the result of its change.
    Json::Value stages(Json::arrayValue);
    const mouse::DpiScale scale = device.Scale();
    for (const DpiStage& stage : device.DpiStages()) {
        // As the mouse is given it: held to the sensor's highest level.
        const int level = scale.IsKnown() ? std::min<int>(stage.dpiX, scale.HighestLevel()) : stage.dpiX;
        Json::Value row(Json::objectValue);
        row["enabled"] = stage.enabled != 0;
        row["level"] = level;
        // The dpi field is left out when the scale cannot convert the level; printStages then
        // shows "?".
        if (const auto dpi = scale.DpiOfLevel(level)) row["dpi"] = *dpi;
        row["color"] = colourText(stage.red, stage.green, stage.blue);
        stages.append(row);
    }
    return stages;
}

// The mouse's button table names a macro by its place in the macro memory;
// shown, it is the macro's number in the library.
Json::Value buttonsOf(CVendrakeMouseDevice& device) {
    Json::Value buttons(Json::arrayValue);
    // Maps a place in the macro memory to the macro's library number; it is used when a button's
    // code names a macro.
    const std::vector<int> used = device.GetUsedMacros();
    const auto& table = device.ButtonTableCopy();
    for (int key = 0; key < mouse::kKeyPositions; ++key) {
        Json::Value entry(Json::objectValue);
        entry["key"] = key;
        entry["name"] = kButtonNames[key];
        // ButtonPositions gives the key's row in the table. With kNoButton, or a row whose three
        // bytes lie past the table's end, the entry keeps only key and name, and printRead shows
        // it as "not found". Row 4, for example, needs bytes 12 to 14, so the table must be at
        // least 15 bytes long.
        const uint8_t button = device.ButtonPositions()[size_t(key)];
        if (button != mouse::kNoButton && size_t(button) * 3 + 3 <= table.size()) {
            const uint8_t* code = table.data() + size_t(button) * 3;
            viremo::macros::AssignmentCode assignment{code[0], code[1], code[2]};
            // For a macro, the first byte is a place in used; place 1 with used {3, 7} shows as
            // macro 7. A place beyond the list keeps its raw value.
            if (assignment.isMacro() && assignment.first < used.size()) assignment.first = uint8_t(used[assignment.first]);
            entry["button"] = button;
            entry["code"] = codeText(code);
            entry["assignment"] = viremo::macros::describeAssignment(assignment);
        }
        buttons.append(entry);
    }
    return buttons;
}

Json::Value readDocument(CVendrakeMouseDevice& device) {
    // Relies on a settings block having been read first, as runMouseRead does before calling this.
    const auto& block = *device.LastBlock();
    Json::Value document(Json::objectValue);
    document["connection"] = connectionOf(device);
    document["activeProfile"] = device.ActiveProfile();
    document["lighting"] = lightingJson(device.GetLightingState());
    // The raw mode byte is kept next to the decoded mode, so both can be compared.
    document["lighting"]["modeCode"] = block[mouse::block_at::kMode];
    document["reportRate"] = reportRateHz(block[mouse::block_at::kReportRate]);
    document["activeStage"] = device.GetActiveDpiStage();
    document["stages"] = Json::Value(Json::arrayValue);
    const mouse::DpiScale scale = device.Scale();
    for (int i = 0; i < mouse::kDpiStageCount; ++i) {
        // Unlike stagesOf, this decodes the stages straight from the block, and the level is not
        // clamped. Each stage takes DpiStage::kSize bytes: byte 0 is the on flag, bytes 2 and 3
        // hold the level low byte first, and bytes 6 to 8 hold the colour. Bytes 0x20 0x01 give
        // 0x20 | 0x100 = 288.
        const uint8_t* stage = block.data() + mouse::block_at::kFirstStage + DpiStage::kSize * size_t(i);
        Json::Value row(Json::objectValue);
        row["enabled"] = stage[0] != 0;
        row["level"] = stage[2] | stage[3] << 8;
        if (const auto dpi = scale.DpiOfLevel(row["level"].asInt())) row["dpi"] = *dpi;
        row["color"] = colourText(stage[6], stage[7], stage[8]);
        document["stages"].append(row);
    }
    document["correction"]["minSq"] = block[mouse::block_at::kCorrectMinSq];
    document["correction"]["pixThresh"] = block[mouse::block_at::kCorrectPixThresh];
    document["buttons"] = buttonsOf(device);
    document["macroCapacity"] = Json::UInt64(device.MacroCapacity());
    return document;
}

void printStages(const Json::Value& stages, int active) {
    for (Json::ArrayIndex i = 0; i < stages.size(); ++i) {
        const Json::Value& s = stages[i];
        // The active stage is marked with "*". The temporary from std::to_string lives until
        // printf returns, so its c_str stays valid for the call.
        std::printf("  %u%s %-3s level %3d  %5s DPI  colour %s\n", i, int(i) == active ? "*" : " ",
                    s["enabled"].asBool() ? "on" : "off", s["level"].asInt(),
                    s.isMember("dpi") ? std::to_string(s["dpi"].asInt()).c_str() : "?", s["color"].asCString());
    }
}

// Prints the same document that JSON mode prints whole, so both modes show the same values.
void printRead(const Json::Value& d) {
    const Json::Value& l = d["lighting"];
    std::printf("mouse %s\n", d["connection"].asCString());
    std::printf("active profile: %d\n", d["activeProfile"].asInt());
    std::printf("lighting: mode %d (device code %d), brightness %d, speed %d, multicolour %d, colour %s\n",
                l["mode"].asInt(), l["modeCode"].asInt(), l["brightness"].asInt(), l["speed"].asInt(),
                l["multicolor"].asInt(), l["color"].asCString());
    std::printf("report rate: %d Hz\n", d["reportRate"].asInt());
    std::printf("DPI stages (active %d):\n", d["activeStage"].asInt());
    printStages(d["stages"], d["activeStage"].asInt());
    std::printf("correction: minimum square %d, pixel threshold %d\n", d["correction"]["minSq"].asInt(),
                d["correction"]["pixThresh"].asInt());
    std::printf("macro memory: %d bytes\n", d["macroCapacity"].asInt());
    std::printf("buttons (key, name, button, code, assignment):\n");
    for (const Json::Value& b : d["buttons"]) {
        // A key whose button row was not found has no "button" member (see buttonsOf).
        if (!b.isMember("button")) {
            std::printf("  %2d  %-9s  not found\n", b["key"].asInt(), b["name"].asCString());
            continue;
        }
        std::printf("  %2d  %-9s  %2d  %s  %s\n", b["key"].asInt(), b["name"].asCString(), b["button"].asInt(),
                    b["code"].asCString(), b["assignment"].asCString());
    }
}

// Prints the result of a settings write; the exit code.
int reportSettingsWrite(const Options& options, Json::Value document, const DeviceResult& result) {
    if (options.json) {
        document["written"]["settings"] = result.succeeded();
        document["settingsCode"] = result.code();
        printJson(document);
    } else {
        std::printf("settings: %s\n", result.succeeded() ? "written" : result.describe().c_str());
    }
    return result.succeeded() ? kSuccess : kFailure;
}

}  // namespace

int runMouseRead(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || !isMouse(arguments)) return failUsage(options);
    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    const viremo::FolderLock lock(device->DeviceDataFolder());
    // Both reads must succeed before readDocument uses the last block and the device state.
    if (!device->ReadAllFromDevice().succeeded() || !device->ReadDeviceState().succeeded())
        return fail("reading the mouse failed (not reachable? see --debug)");
    const Json::Value document = readDocument(*device);
    if (options.json) printJson(document);
    else printRead(document);
    return kSuccess;
}

int runMouseApply(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || !isMouse(arguments)) return failUsage(options);
    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    // The button layout is read before the lock is taken and the profile is loaded.
    if (!device->ReadButtonLayout()) return fail("reading the button table failed (not reachable? see --debug)");
    const viremo::FolderLock lock(device->DeviceDataFolder());
    if (!device->LoadProfile().succeeded()) return fail("the mouse's profile cannot be loaded");

    // As the main window writes: used macros, button table, settings;
    // nothing at all when a macro file cannot be read, nor when buttons use
    // macros and the macro list is missing. The profile's key list stays as
    // it is: a binding beyond the macro list goes as the factory code.
    if (const auto problem = viremo::macros::macroListProblem(device->DeviceDataFolder(), device->KeyAssignments()))
        return fail("cannot read " + *problem + "; nothing written");
    // The library numbers of the macros the mouse's macro memory will hold; the same list maps
    // memory places to numbers in buttonsOf.
    const std::vector<int> used = device->GetUsedMacros();
    if (const auto problem = viremo::macros::macroFilesProblem(device->DeviceDataFolder(), used))
        return fail("cannot read " + *problem + "; nothing written");
    const DeviceResult macros = device->WriteMacros(used);
    // An overflow stops the command here, before the button table and settings are sent.
    if (macros.overflow() > 0) return fail(macros.describe() + "; nothing written");
    const DeviceResult buttons = device->WriteKeyAssignmentsOf(0);
    const DeviceResult settings = device->WriteSettingsRecord(0, 0);
    // The profile is saved whatever the three writes returned; the exit code below reports any
    // failure.
    device->SaveProfile();

    if (options.json) {
        Json::Value document(Json::objectValue);
        document["usedMacros"] = Json::Value(Json::arrayValue);
        for (int macro : used) document["usedMacros"].append(macro);
        document["written"]["macros"] = macros.succeeded();
        document["written"]["buttonTable"] = buttons.succeeded();
        document["written"]["settings"] = settings.succeeded();
        document["macroCode"] = macros.code();
        document["buttonTableCode"] = buttons.code();
        document["settingsCode"] = settings.code();
        printJson(document);
    } else {
        std::printf("macros: %zu used, %s\n", used.size(), macros.describe().c_str());
        std::printf("button table: %s\n", buttons.describe().c_str());
        std::printf("settings: %s\n", settings.describe().c_str());
    }
    // Success only when macros, the button table and settings all succeeded.
    return macros.succeeded() && buttons.succeeded() && settings.succeeded() ? kSuccess : kFailure;
}

int runMouseStatus(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || !isMouse(arguments)) return failUsage(options);
    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    // No lock and no profile are needed: only the power poll and the status block it leaves.
    device->PollPower();
    const auto status = device->LastStatus();
    // An empty status means the mouse gave no reply to the poll.
    if (!status) return fail("the mouse's status cannot be read (not reachable?)");
    if (options.json) {
        Json::Value document(Json::objectValue);
        document["battery"] = (*status)[kStatusBatteryByte];
        document["receiver"] = (*status)[kStatusLinkByte];
        document["status"] = hexLine(*status);
        printJson(document);
    } else {
        std::printf("mouse %s\n", connectionOf(*device));
        std::printf("battery: %d%%\n", (*status)[kStatusBatteryByte]);
        std::printf("status block: %s\n", hexLine(*status).c_str());
    }
    return kSuccess;
}

int runMouseLighting(const Options& options, Arguments arguments) {
    if (!isMouse(arguments)) return failUsage(options);
    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    const viremo::FolderLock lock(device->DeviceDataFolder());
    if (!device->LoadProfile().succeeded()) return fail("the mouse's profile cannot be loaded");
    // Starts from the profile's lighting, so options left out keep their stored values.
    LightRecord lighting = device->GetLightingState();
    // The mouse's highest mode bounds --mode; the other ranges are checked inside
    // applyLightingOptions.
    if (const auto problem = applyLightingOptions(lighting, arguments.subspan(1), modeDescriptorOf(kKindMouse)->highestMode))
        return fail(*problem);
    device->ReadButtonLayout();  // the sensor's range for the DPI stages
    return reportSettingsWrite(options, lightingJson(lighting), device->ChangeLighting(lighting));
}

namespace {

struct DpiRequest {
    // Each field stays empty when its option is not given.
    std::optional<int> stages;
    std::optional<int> stage;
    std::optional<std::string> dpi;  // judged by the sensor's range, read first
    std::optional<std::string> colour;
    std::optional<int> active;
};

// The options, each checked for its form and its fixed range (--dpi later,
// by the sensor's); nullopt and the reason when one is wrong.
std::optional<DpiRequest> parseDpiRequest(Arguments options, std::string& problem) {
    DpiRequest request;
    // Options come as name and value pairs; an odd count means one name has no value.
    if (options.size() % 2 != 0) {
        problem = "each dpi option takes a value";
        return std::nullopt;
    }
    // A repeated option overwrites the earlier value.
    for (size_t i = 0; i + 1 < options.size(); i += 2) {
        const std::string& name = options[i];
        const std::string& value = options[i + 1];
        // Returns nullopt, which becomes an empty optional<DpiRequest> for the caller.
        const auto wrong = [&](const std::string& range) {
            problem = name + " takes " + range;
            return std::nullopt;
        };
        if (name == "--stages") {
            if (!(request.stages = wholeNumberIn(value, 1, mouse::kDpiStageCount))) return wrong("a number from 1 to 5");
        } else if (name == "--stage") {
            if (!(request.stage = wholeNumberIn(value, 0, kHighestStage))) return wrong("a number from 0 to 4");
        } else if (name == "--active") {
            if (!(request.active = wholeNumberIn(value, 0, kHighestStage))) return wrong("a number from 0 to 4");
        } else if (name == "--dpi") {
            request.dpi = value;
        } else if (name == "--color") {
            // The colour goes through applyLightingOptions on a scratch record, so it is parsed
            // exactly as the lighting command parses it. It is kept as colourText, which
            // runMouseDpi turns back into bytes.
            LightRecord scratch;
            const std::string pair[] = {"--color", value};
            if (auto bad = applyLightingOptions(scratch, pair, 0)) {
                problem = *bad;
                return std::nullopt;
            }
            request.colour = colourText(scratch.red, scratch.green, scratch.blue);
        } else {
            problem = "unknown option " + name;
            return std::nullopt;
        }
    }
    // --stage and --dpi come both or neither, and --color needs --stage. "--stage 2" alone is
    // refused, and so is "--color" without --stage.
    if (request.stage.has_value() != request.dpi.has_value() || (request.colour && !request.stage)) {
        problem = "--stage and --dpi go together (with --color, if any)";
        return std::nullopt;
    }
    return request;
}

}  // namespace

int runMouseDpi(const Options& options, Arguments arguments) {
    if (!isMouse(arguments)) return failUsage(options);
    std::string problem;
    // Options are checked before the mouse is opened, so a wrong option never touches the device.
    const auto request = parseDpiRequest(arguments.subspan(1), problem);
    if (!request) return fail(problem);

    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    // The button layout read also gives the sensor's range, which --dpi is checked against below.
    if (!device->ReadButtonLayout()) return fail("reading the mouse failed (not reachable? see --debug)");
    const viremo::FolderLock lock(device->DeviceDataFolder());
    if (!device->LoadProfile().succeeded()) return fail("the mouse's profile cannot be loaded");

    std::vector<DpiStage> stages = device->DpiStages();
    // Resized to the full stage count, so any index from 0 to kHighestStage can be written even
    // when the profile holds fewer stages.
    stages.resize(mouse::kDpiStageCount);
    if (request->stages)
        for (int i = 0; i < mouse::kDpiStageCount; ++i) stages[size_t(i)].enabled = i < *request->stages ? 1 : 0;
    if (request->stage) {
        const mouse::DpiScale scale = device->Scale();
        const auto lowest = scale.DpiOfLevel(0);
        const auto highest = scale.HighestDpi();
        // Both ends of the range are needed before --dpi can be judged.
        if (!lowest || !highest) return fail("the mouse's sensor did not give its DPI range; nothing written");
        const auto dpi = wholeNumberIn(*request->dpi, *lowest, *highest);
        if (!dpi)
            return fail("--dpi takes " + std::to_string(*lowest) + " to " + std::to_string(*highest) +
                        " on this mouse; nothing written");
        DpiStage& stage = stages[size_t(*request->stage)];
        // The DPI becomes a sensor level, and the same level is used for X and Y.
        stage.dpiX = stage.dpiY = uint16_t(*scale.LevelOfDpi(*dpi));
        if (request->colour) {
            const unsigned rgb = unsigned(std::stoul(*request->colour, nullptr, 16));
            // The 24-bit value is split into bytes: the high byte is red, the middle green, the
            // low blue.
            stage.red = uint8_t(rgb >> 16), stage.green = uint8_t(rgb >> 8), stage.blue = uint8_t(rgb);
        }
    }
    const int active = request->active.value_or(device->GetActiveDpiStage());
    // The active stage must be on after any --stages change. "--stages 2" while stage 3 is active
    // is refused unless --active names stage 0 or 1.
    if (active < 0 || active > kHighestStage || stages[size_t(active)].enabled == 0)
        return fail("the active stage " + std::to_string(active) + " is not switched on; nothing written");
    device->SetDpiStages(stages);
    device->SetActiveDpiStage(active);
    // The profile is saved before the write, so it keeps the change even if the write fails.
    device->SaveProfile();

    Json::Value document(Json::objectValue);
    document["activeStage"] = active;
    // Read back from the device after SetDpiStages, so the output shows the levels as stored.
    document["stages"] = stagesOf(*device);
    if (!options.json) {
        std::printf("DPI stages (active %d):\n", active);
        printStages(document["stages"], active);
    }
    return reportSettingsWrite(options, document, device->WriteSettingsRecord(0, 0));
}

int runMouseRate(const Options& options, Arguments arguments) {
    if (arguments.size() != 2 || !isMouse(arguments)) return failUsage(options);
    int index = -1;
    // The argument must match a rate's decimal text exactly, so "0125" is refused. The rate's
    // place in kReportRatesHz is what SetReportRate receives.
    for (size_t i = 0; i < std::size(mouse::kReportRatesHz); ++i)
        if (arguments[1] == std::to_string(mouse::kReportRatesHz[i])) index = int(i);
    if (index < 0) return fail("rate: no report rate '" + arguments[1] + "' (125, 250, 500 or 1000)");

    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    const viremo::FolderLock lock(device->DeviceDataFolder());
    if (!device->LoadProfile().succeeded()) return fail("the mouse's profile cannot be loaded");
    device->SetReportRate(index);
    device->SaveProfile();
    device->ReadButtonLayout();  // the sensor's range for the DPI stages
    Json::Value document(Json::objectValue);
    document["reportRate"] = mouse::kReportRatesHz[index];
    if (!options.json) std::printf("report rate: %d Hz\n", mouse::kReportRatesHz[index]);
    return reportSettingsWrite(options, document, device->WriteSettingsRecord(0, 0));
}

int runRecoilApply(const Options& options, Arguments arguments) {
    if (arguments.size() != 1 || arguments[0] != "apply") return failUsage(options);
    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    const viremo::FolderLock lock(device->DeviceDataFolder());
    // Guns never edited are the factory patterns; a gun that has neither
    // file goes as an empty pattern.
    const viremo::macros::RecoilStore store(device->DeviceDataFolder(), viremo::folders::defaultData());
    std::vector<std::string> replaced;
    // Fills replaced with one line for each gun file that could not be read and was replaced.
    store.initialise(&replaced);
    // A gun file that could not be read is now the factory pattern, which the
    // user has not seen: the mouse keeps what it has until they apply again.
    for (const auto& line : replaced) warn(line);
    if (!replaced.empty()) return fail("recoil patterns not written; check them with 'recoil show' and apply again");
    // A file that is JSON but no recoil pattern is the user's and stays; it
    // does not go as an empty pattern, nor does a factory pattern that could
    // not be copied (a full disk, a read-only folder).
    for (int gun = 0; gun < viremo::macros::RecoilStore::kGuns; ++gun) {
        const viremo::json::Document document = store.readGun(gun);
        if (document.state == viremo::json::FileState::Broken)
            return fail("cannot read " + document.problem + "; nothing written");
        // This overload of exists does not throw; an error counts as no factory file.
        std::error_code ignored;
        // A missing gun file next to an existing factory file means the factory pattern could not
        // be copied.
        if (document.state == viremo::json::FileState::Absent && std::filesystem::exists(store.factoryFile(gun), ignored))
            return fail(store.gunFile(gun).string() + ": cannot be made from the factory pattern; nothing written");
    }
    const DeviceResult result = device->WriteRecoilData();
    if (options.json) {
        Json::Value document(Json::objectValue);
        document["written"] = result.succeeded();
        document["code"] = result.code();
        printJson(document);
    } else {
        std::printf("recoil patterns: %s\n", result.succeeded() ? "written" : result.describe().c_str());
    }
    return result.succeeded() ? kSuccess : kFailure;
}

namespace {

// The colours of the lights as the page shows them, one "rrggbb/level" each.
std::string frameText(const CVendrakeMouseDevice& device) {
    std::string text = "frame:";
    const LightColours& colours = device.Engine().Colours();
    for (int light = 0; light < colours.Count(); ++light) {
        const LightColour colour = colours.Get(light);
        text += " " + colourText(colour.red, colour.green, colour.blue) + "/" + std::to_string(colour.level);
    }
    return text;
}

}  // namespace

int runMouseEffect(const Options& options, Arguments arguments) {
    if (arguments.size() != 3 || !isMouse(arguments) || arguments[1] != "--run") return failUsage(options);
    const auto seconds = wholeNumberIn(arguments[2], 1, kLongestEffectRun);
    if (!seconds) return fail("--run takes a number of seconds from 1 to " + std::to_string(kLongestEffectRun));

    std::string failure;
    const auto device = openMouse(options, failure);
    if (!device) return fail(failure);
    {
        // The lock is held only for the read, not for the whole run.
        const viremo::FolderLock lock(device->DeviceDataFolder());
        if (!device->ReadAllFromDevice().succeeded()) return fail("reading the mouse failed (not reachable? see --debug)");
    }
    // Lighting control is switched on for the run and off again after the scheduler has stopped.
    device->SetLightingControl(true);
    // Someone looks at the lights: through the receiver they are stepped for
    // the frames shown below.
    device->SetWindowShown(true);
    LightingScheduler scheduler;
    scheduler.Add(*device);
    scheduler.Start();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(*seconds);
    // The count before the run, so frames below counts only this run.
    const uint64_t framesBefore = device->FramesSent();
    // Frames are printed only with --debug through the receiver, every 500 ms from the start; a 10
    // s run gives 20 lines.
    if (options.debug && device->IsOnReceiver())
        for (auto next = start; next < end; next += kReceiverFramePeriod) {
            std::this_thread::sleep_until(next);
            std::fprintf(stderr, "%s\n", frameText(*device).c_str());
        }
    // Waits out the whole run whether or not frames were printed.
    std::this_thread::sleep_until(end);
    // The scheduler is stopped before the device is removed from it.
    scheduler.Stop();
    scheduler.Remove(*device);
    const auto frames = int64_t(device->FramesSent() - framesBefore);
    device->SetLightingControl(false);
    // The time is measured after the stop, so it includes shutting down. 600 frames in 10.0 s give
    // 60.0 per second.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const LightRecord lighting = device->GetLightingState();
    Json::Value document(Json::objectValue);
    document["mode"] = lighting.mode;
    document["frames"] = Json::Int64(frames);
    document["framesPerSecond"] = elapsed > 0 ? double(frames) / elapsed : 0.0;
    // Through the receiver the mouse plays the effect itself: the frames
    // stay on the page.
    document["sent"] = !device->IsOnReceiver();
    if (options.json) {
        printJson(document);
    } else {
        std::printf("mouse %s, lighting mode %d\n", connectionOf(*device), lighting.mode);
        std::printf("frames: %lld in %.1f s (%.1f per second)%s\n", static_cast<long long>(frames), elapsed,
                    document["framesPerSecond"].asDouble(), device->IsOnReceiver() ? ", not sent through the receiver" : "");
    }
    return kSuccess;
}

}  // namespace viremoctl
