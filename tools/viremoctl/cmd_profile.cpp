// viremoctl profile <kind> ...: the named profiles of a device kind, in the
// same data folder the application uses.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "command.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "profiles/headset_profile_data.h"
#include "profiles/keyboard_profile_data.h"
#include "profiles/mouse_profile_data.h"
#include "profiles/profile_store.h"
#include "whole_number.h"

namespace viremoctl {
namespace {

// Chooses which profile data class decodedProfile builds; several command words can map to the
// same kind.
enum class Kind { Keyboard, Mouse, Pad, Headset };

// One accepted command word. findKind matches it exactly, with letter case, so "Pad" or "hd" is
// not found.
struct KindRow {
    const char* word;
    const char* folder;  // the device data folder and the factory file's stem
    // Passed unchanged to the ProfileStore constructor in runProfile.
    int modelId;
    Kind kind;
};

// The pad and the headset each have two words with the same row data. For example, both "pad" and
// "MousePad" give folder "MousePad", model 3 and Kind::Pad.
const KindRow kKinds[] = {
    {"keyboard", "keyboard", 1, Kind::Keyboard}, {"mouse", "mouse", 2, Kind::Mouse},
    {"pad", "MousePad", 3, Kind::Pad},           {"MousePad", "MousePad", 3, Kind::Pad},
    {"headset", "HD", 7, Kind::Headset},         {"HD", "HD", 7, Kind::Headset},
};

// Scans the table in order and returns a pointer into the static table, so the row outlives every
// caller. It returns nullptr for an unknown word, which runProfile turns into an error listing the
// short words.
const KindRow* findKind(const std::string& word) {
    for (const auto& row : kKinds) {
        if (word == row.word) return &row;
    }
    return nullptr;
}

// The factory file sits in the default data folder and is named after the row's folder. For
// example, "HD" gives defaultData()/"HD.Json". The same path is given to the ProfileStore and to
// the decoded profile.
std::filesystem::path factoryFile(const KindRow& kind) {
    return viremo::folders::defaultData() / (std::string(kind.folder) + ".Json");
}

// Formats in upper case, zero-padded to at least the given number of digits. The width is only a
// minimum, so hex(0x1234, 2) gives "1234", not "34".
std::string hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Produces two hex digits per byte, separated by single spaces. For example, {0x0A, 0xFF} gives
// "0A FF". The separator test works because hex never returns an empty string.
template <size_t N>
std::string hexBytes(const std::array<uint8_t, N>& bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += (text.empty() ? "" : " ") + hex(byte, 2);
    return text;
}

// Keeps the raw record bytes next to the decoded fields, so both can be compared in one output.
Json::Value lightJson(const viremo::profiles::LightRecord& light) {
    Json::Value out;
    out["bytes"] = hexBytes(light.toBytes());
    out["mode"] = light.mode;
    out["brightness"] = light.brightness;
    out["speed"] = light.speed;
    out["direction"] = light.direction;
    out["multiColor"] = light.multiColor;
    // Packs the three channels into one 24-bit value. For example, red 0x12, green 0x34 and blue
    // 0x56 give 0x123456, shown as "#123456".
    out["color"] = "#" + hex(uint32_t(light.red) << 16 | uint32_t(light.green) << 8 | light.blue, 6);
    out["zzccLedMode"] = light.zzccLedMode;
    out["customGroup"] = light.customGroup;
    out["oldLedMode"] = light.oldLedMode;
    return out;
}

// Each key gives its position plus its current and factory codes, each printed as six hex digits.
Json::Value keysJson(const std::vector<viremo::profiles::KeyListEntry>& keys) {
    Json::Value out(Json::arrayValue);
    for (const auto& key : keys) {
        Json::Value row;
        row["position"] = key.current.position;
        row["assignment"] = hex(key.current.code(), 6);
        row["factory"] = hex(key.factory.code(), 6);
        out.append(row);
    }
    return out;
}

Json::Value wordsJson(const std::array<uint32_t, 3>& words) {
    Json::Value out(Json::arrayValue);
    for (const uint32_t word : words) out.append(hex(word, 8));
    return out;
}

Json::Value bandsJson(const std::vector<int32_t>& bands) {
    Json::Value out(Json::arrayValue);
    for (const int32_t band : bands) out.append(band);
    return out;
}

// The current profile's records, read through the data class of the kind.
Json::Value decodedProfile(const KindRow& kind, const viremo::profiles::ProfileStore& store) {
    // The switch covers all four Kind values, so data is set for every table row. The pad uses the
    // base class itself, so it carries only the records shared by all kinds.
    std::unique_ptr<viremo::profiles::CBasicProfiledata> data;
    switch (kind.kind) {
        case Kind::Keyboard:
            data = std::make_unique<viremo::profiles::CKeyboardProfiledata>();
            break;
        case Kind::Mouse:
            data = std::make_unique<viremo::profiles::CMouseProfiledata>();
            break;
        case Kind::Pad:
            data = std::make_unique<viremo::profiles::CBasicProfiledata>();
            break;
        case Kind::Headset:
            data = std::make_unique<viremo::profiles::CHs6533Profiledata>();
            break;
    }
    // Both paths are set before LoadProfile runs, and the profile path is the same current profile
    // file that is then loaded.
    data->SetDefaultDataPath(factoryFile(kind));
    data->SetProfilePath(store.CurrentProfileFile());
    data->LoadProfile(store.CurrentProfileFile());
    // A non-empty LastRepair only produces a warning. The output is still built from whatever the
    // data object now holds.
    if (!data->LastRepair().empty()) warn("cannot read " + data->LastRepair());

    Json::Value out;
    out["file"] = store.CurrentProfileFile().string();
    out["lighting"] = lightJson(data->GetLightInfo());
    out["audioLighting"] = hexBytes(data->GetAudioLightInfo().toBytes());
    out["lightList"] = Json::Value(Json::arrayValue);
    for (const auto& light : data->GetLightList()) out["lightList"].append(lightJson(light));
    out["keys"] = keysJson(data->GetKeyList());

    // Each dynamic_cast succeeds only for an object of that class or one derived from it. The
    // pad's base-class object matches none of them and so gets only the shared fields.
    if (auto* keyboard = dynamic_cast<viremo::profiles::CKeyboardProfiledata*>(data.get())) {
        out["systemWords"] = wordsJson(keyboard->GetSystemStages());
        out["customGroup"] = keyboard->GetCustomLightGroup();
    }
    if (auto* mouse = dynamic_cast<viremo::profiles::CMouseProfiledata*>(data.get())) {
        out["systemWords"] = wordsJson(mouse->GetSystemStages());
        out["dpiStages"] = Json::Value(Json::arrayValue);
        for (const auto& stage : mouse->GetDpiStages()) out["dpiStages"].append(hexBytes(stage.toBytes()));
        out["activeDpiStage"] = mouse->GetActiveDpiStage();
    }
    if (auto* headset = dynamic_cast<viremo::profiles::CHs6533Profiledata*>(data.get())) {
        const auto settings = headset->GetSystemSetStages();
        // The eight headset settings are written in this fixed order. printDecoded prints them as
        // one space-separated line.
        out["settings"] = bandsJson({settings.magicEnable, settings.magicType, settings.eqType,
                                     settings.customEqSelectIndex, settings.micInSelect, settings.micInValue,
                                     settings.micMonitorSelect, settings.micMonitorValue});
        Json::Value presets;
        // Presets 1 to 12 are stored under string keys "1" to "12", because they form a JSON
        // object. printDecoded reads back the same keys.
        for (int preset = 1; preset <= 12; ++preset) presets[std::to_string(preset)] = bandsJson(headset->GetEqValues(preset));
        out["eqPresets"] = presets;
        Json::Value custom(Json::arrayValue);
        const auto names = headset->GetCustomEqNames();
        // The custom EQ band values are fetched by the same index as the name, so name i pairs
        // with bands i.
        for (size_t i = 0; i < names.size(); ++i) {
            Json::Value row;
            row["name"] = names[i];
            row["bands"] = bandsJson(headset->GetCustomEqValues(int(i)));
            custom.append(row);
        }
        out["customEq"] = custom;
    }
    return out;
}

// Reads only the JSON built by decodedProfile, so its key names must stay in step with that
// function. Sections that only some kinds produce are printed only when the key is present.
void printDecoded(const Json::Value& profile) {
    std::printf("file            %s\n", profile["file"].asCString());
    const Json::Value& light = profile["lighting"];
    std::printf("lighting        %s  (mode %d, brightness %d, speed %d, colour %s)\n", light["bytes"].asCString(),
                light["mode"].asInt(), light["brightness"].asInt(), light["speed"].asInt(), light["color"].asCString());
    std::printf("audio lighting  %s\n", profile["audioLighting"].asCString());
    for (Json::ArrayIndex i = 0; i < profile["lightList"].size(); ++i)
        std::printf("light %-9u %s\n", i, profile["lightList"][i]["bytes"].asCString());
    for (const auto& key : profile["keys"])
        std::printf("key %-11d %s (factory %s)\n", key["position"].asInt(), key["assignment"].asCString(),
                    key["factory"].asCString());
    if (profile.isMember("systemWords")) {
        const Json::Value& words = profile["systemWords"];
        // Indexes three words because wordsJson always builds them from a three-element array.
        std::printf("system words    %s %s %s\n", words[0].asCString(), words[1].asCString(), words[2].asCString());
    }
    if (profile.isMember("dpiStages")) {
        for (Json::ArrayIndex i = 0; i < profile["dpiStages"].size(); ++i)
            std::printf("DPI stage %u%s     %s\n", i, int(i) == profile["activeDpiStage"].asInt() ? "*" : " ",
                        profile["dpiStages"][i].asCString());
    }
    auto bandsText = [](const Json::Value& bands) {
        std::string text;
        for (const auto& band : bands) text += (text.empty() ? "" : " ") + std::to_string(band.asInt());
        return text;
    };
    if (profile.isMember("settings")) std::printf("settings        %s\n", bandsText(profile["settings"]).c_str());
    if (profile.isMember("eqPresets")) {
        for (int preset = 1; preset <= 12; ++preset)
            std::printf("EQ preset %-5d %s\n", preset, bandsText(profile["eqPresets"][std::to_string(preset)]).c_str());
        for (const auto& custom : profile["customEq"])
            std::printf("custom EQ       %s: %s\n", viremo::text::displayable(custom["name"].asString()).c_str(),
                        bandsText(custom["bands"]).c_str());
    }
}

// The current profile is the store's StoredSelection. The JSON form marks it per row and repeats
// it as "selected"; the text form puts '*' before its index.
int list(const Options& options, const viremo::profiles::ProfileStore& store) {
    const auto& profiles = store.Profiles();
    if (options.json) {
        Json::Value out;
        out["profiles"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i < profiles.size(); ++i) {
            Json::Value row;
            row["index"] = int(i);
            row["name"] = profiles[i].name;
            row["id"] = profiles[i].id;
            row["current"] = int(i) == store.StoredSelection();
            out["profiles"].append(row);
        }
        out["selected"] = store.StoredSelection();
        printJson(out);
        return kSuccess;
    }
    for (size_t i = 0; i < profiles.size(); ++i) {
        // The name is padded to 24 columns. Names and ids pass through displayable before
        // printing.
        std::printf("%c %2zu  %-24s %s\n", int(i) == store.StoredSelection() ? '*' : ' ', i,
                    viremo::text::displayable(profiles[i].name).c_str(), viremo::text::displayable(profiles[i].id).c_str());
    }
    return kSuccess;
}

// A profile named by its index or by its name (in any letter case).
int findProfile(const viremo::profiles::ProfileStore& store, const std::string& word) {
    const auto& profiles = store.Profiles();
    char* end = nullptr;
    // strtol skips leading spaces and accepts a sign, so " 2" and "+2" count as index 2.
    const long index = std::strtol(word.c_str(), &end, 10);
    // A word that parses wholly as a number is only ever taken as an index. An out-of-range number
    // such as "-1" or "99" gives -1 without a name lookup, so a profile literally named "3" can be
    // chosen only as index 3.
    if (!word.empty() && *end == '\0') return index >= 0 && size_t(index) < profiles.size() ? int(index) : -1;
    // Names are compared ignoring case, and the first match in list order wins when two names
    // differ only by case.
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (viremo::text::equalsIgnoringCase(profiles[i].name, word)) return int(i);
    }
    return -1;
}

// Builds the result's description, followed by the store's Problem in parentheses when one is set.
std::string failure(const viremo::profiles::ProfileStore& store, viremo::profiles::ProfileResult result) {
    const std::string& problem = store.Problem();
    return std::string(viremo::profiles::describe(result)) + (problem.empty() ? "" : " (" + problem + ")");
}

// Reports a finished change; the list after it with --json, whose
// "selected" is the selection the list now stores: the current profile of
// the next run.
int report(const Options& options, viremo::profiles::ProfileStore& store, viremo::profiles::ProfileResult result,
           const std::string& done) {
    // A failed change returns before anything is printed, so the done text built by the caller is
    // then unused.
    if (result != viremo::profiles::ProfileResult::Done) return fail(failure(store, result));
    // With --json a successful change prints the whole list instead of the done text.
    if (options.json) return list(options, store);
    std::printf("%s\n", viremo::text::displayable(done).c_str());
    return kSuccess;
}

}  // namespace

// Takes the form <kind> <action> [operand]. rename, import, export and switch need exactly one
// operand, and every other action needs none. For example, "pad switch 2" is accepted, while "pad
// list x" is a usage error.
int runProfile(const Options& options, Arguments arguments) {
    if (arguments.size() < 2) return failUsage(options);
    const KindRow* kind = findKind(arguments[0]);
    if (!kind) return fail("unknown device kind '" + arguments[0] + "' (keyboard, mouse, pad or headset)");
    const std::string& action = arguments[1];
    const auto operands = arguments.subspan(2);
    const bool needsOperand = action == "rename" || action == "import" || action == "export" || action == "switch";
    if (operands.size() != (needsOperand ? 1u : 0u)) return failUsage(options);

    // Notices from LoadProfileList go to stderr even when loading fails, because they are printed
    // before the result is checked.
    viremo::profiles::ProfileStore store(viremo::folders::deviceData(kind->folder), factoryFile(*kind), kind->modelId);
    const auto loaded = store.LoadProfileList();
    for (const std::string& notice : store.Notices()) std::fprintf(stderr, "viremoctl: %s\n", notice.c_str());
    if (loaded != viremo::profiles::ProfileResult::Done)
        return fail("cannot read the profile list: " + failure(store, loaded));
    // Captured before any action runs, so rename, copy, delete, reset and export messages name the
    // profile as it was.
    const std::string current = store.Profiles()[size_t(store.GetSelectedProfileIndex())].name;

    if (action == "list") return list(options, store);
    if (action == "show") {
        const Json::Value profile = decodedProfile(*kind, store);
        if (options.json) printJson(profile);
        else printDecoded(profile);
        return kSuccess;
    }
    if (action == "add") {
        const auto result = store.AddProfile();
        // The message reads the last profile after the change, since an added profile is appended
        // at the end.
        return report(options, store, result, "added " + store.Profiles().back().name + "; it is now the current profile");
    }
    if (action == "copy") {
        const auto result = store.CopyProfile();
        return report(options, store, result, "copied " + current + " to " + store.Profiles().back().name);
    }
    if (action == "rename") return report(options, store, store.RenameProfile(operands[0]), "renamed " + current + " to " + operands[0]);
    if (action == "delete") {
        const auto result = store.DeleteProfile();
        const auto& profiles = store.Profiles();
        // Reads the new current profile after the deletion; the text is empty when no profile
        // remains.
        const std::string now = profiles.empty() ? "" : profiles[size_t(store.GetSelectedProfileIndex())].name;
        return report(options, store, result, "deleted " + current + "; current profile: " + now);
    }
    if (action == "reset") return report(options, store, store.ResetProfile(), "reset " + current + " to the factory settings");
    if (action == "import") {
        const auto result = store.ImportProfile(operands[0]);
        return report(options, store, result, "imported " + store.Profiles().back().name);
    }
    if (action == "export") return report(options, store, store.ExportProfile(operands[0]), "exported " + current + " to " + operands[0]);
    if (action == "switch") {
        // The operand may be an index or a case-insensitive name; findProfile returns -1 when
        // neither matches.
        const int index = findProfile(store, operands[0]);
        if (index < 0)
            return fail("no profile '" + operands[0] + "' (" + numbersOf(store.Profiles().size()) + ", or a name)");
        return report(options, store, store.SelectProfile(index), "current profile: " + store.Profiles()[size_t(index)].name);
    }
    return fail("unknown profile action '" + action + "'");
}

}  // namespace viremoctl
