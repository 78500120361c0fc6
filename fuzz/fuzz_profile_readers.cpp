// Feeds a text to one reader of stored profiles: as a profile file to a
// profile data class (getters, then setters and a save on whatever document
// came out), as a light configuration and effect file, or as the profile
// list to the profile store, which then runs one of its operations. Files
// live in a scratch folder on /dev/shm.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "profiles/headset_profile_data.h"
#include "profiles/keyboard_profile_data.h"
#include "profiles/mouse_profile_data.h"
#include "profiles/profile_store.h"

namespace {

using viremo::profiles::CBasicProfiledata;
namespace fs = std::filesystem;

// Two folders under one root per process on /dev/shm: device takes each run's input files, and
// factory holds a fixed default keyboard profile that is written once and kept across runs.
struct Scratch {
    fs::path device;
    fs::path factory;
    Scratch() {
        // The process id in the root's name keeps parallel fuzzing processes from writing each
        // other's files.
        const fs::path root = fs::path("/dev/shm") / ("viremo-fuzz-" + std::to_string(::getpid()));
        device = root / "device";
        factory = root / "factory";
        fs::create_directories(factory);
        reset();
        viremo::writeFileAtomically(factory / "keyboard.Json",
                                    R"({"Device": [{"LightInfo": {"SelectItem": 1}, "KeyList": [{"Assignment": 1}]}]})");
    }
    // Removing device's parent deletes the whole root, factory included, when the static instance
    // is destroyed at exit.
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(device.parent_path(), ignored);
    }
    // Empties the device folder by deleting and recreating it; the factory folder is left alone.
    void reset() const {
        std::error_code ignored;
        fs::remove_all(device, ignored);
        fs::create_directories(device);
    }
};

// The paths are set before LoadProfile so that the load can find the factory default and the light
// config. Every getter then runs on whatever document came out, and the setters write back into
// that same document.
void exerciseCommon(CBasicProfiledata& data, const Scratch& scratch) {
    const fs::path profile = scratch.device / "p.Json";
    data.SetDefaultDataPath(scratch.factory / "keyboard.Json");
    data.SetProfilePath(profile);
    data.SetLightConfigPath(scratch.device / "quelm_light.config");
    data.LoadProfile(profile);
    data.GetLightInfo();
    data.GetAudioLightInfo();
    data.GetLightList();
    auto keys = data.GetKeyList();
    data.SetLightInfo(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E);
    data.SetAudioLightInfo(1, 2, 3);
    // The size is folded into 1 to 200, so the setter never gets an empty list: 0 keys become 1,
    // and 450 keys become 51.
    keys.resize(keys.size() % 200 + 1);
    data.SetKeyList(keys);
}

void exerciseKeyboard(const Scratch& scratch) {
    viremo::profiles::CKeyboardProfiledata keyboard;
    exerciseCommon(keyboard, scratch);
    keyboard.GetSystemStages();
    const int group = keyboard.GetCustomLightGroup();
    keyboard.GetCustomLightColors(group, 8);
    // The group read from the profile is reduced modulo 4 before it is written back, together with
    // one colour entry.
    keyboard.SetCustomLightColors(group % 4, {{1, 2, 3, 4}});
    keyboard.SetSystemStages(1, 2, 3);
    keyboard.Save();
}

void exerciseMouse(const Scratch& scratch) {
    viremo::profiles::CMouseProfiledata mouse;
    exerciseCommon(mouse, scratch);
    auto stages = mouse.GetDpiStages();
    mouse.GetSystemStages();
    mouse.GetCorrectList();
    mouse.SetDpiStages(stages);
    // The active stage is written back exactly as it was read, so the setter sees whatever index
    // the profile held.
    mouse.SetActiveDpiStage(mouse.GetActiveDpiStage());
    mouse.SetSystemStages(4, 5, 6);
    mouse.Save();
}

void exerciseHeadset(const Scratch& scratch) {
    viremo::profiles::CHs6533Profiledata headset;
    exerciseCommon(headset, scratch);
    const auto settings = headset.GetSystemSetStages();
    // The EQ type and the custom EQ index both come from the profile, so these getters are indexed
    // by input values.
    headset.GetEqValues(settings.eqType);
    headset.GetCustomEqValues(settings.customEqSelectIndex);
    headset.SetEqValues(settings.eqType, {1, 2, 3});
    headset.SetCustomEqValues(settings.customEqSelectIndex, {4});
    headset.SetCustomEqNames(headset.GetCustomEqNames());
    headset.SetSystemSetStages(settings);
    headset.Save();
}

// The text as light configuration and as the effect file it may name.
void exerciseLighting(const Scratch& scratch) {
    // The base class reads the config file itself as its profile, with no factory default set.
    CBasicProfiledata data;
    data.SetLightConfigPath(scratch.device / "quelm_light.config");
    data.LoadProfile(scratch.device / "quelm_light.config");
    data.GetKeyList();
    data.LoadLightConfig(data.GetLightConfigPath());
    // Each of the modes 0, 1 and 2 is set before the effect is read, so the effect reader runs
    // once under each mode.
    for (uint32_t mode = 0; mode < 3; ++mode) {
        data.SetLightInfo(mode, 0, 0, 0);
        data.GetLightEffect();
    }
}

// The text as the profile list, then one operation of the store.
void exerciseStore(const Scratch& scratch, uint8_t operation) {
    viremo::FakeClock clock;
    viremo::profiles::ProfileStore store(scratch.device, scratch.factory / "keyboard.Json", 7, clock);
    store.LoadProfileList();
    // The operation comes from choice / 5, while the reader comes from choice % 5. For example,
    // choice 24 picks the store (24 % 5 = 4), and 24 / 5 = 4 picks the export.
    switch (operation % 9) {
        case 0: store.AddProfile(); break;
        case 1: store.CopyProfile(); break;
        case 2: store.RenameProfile("Profile1"); break;
        case 3: store.ImportProfile(scratch.device / "ProfileList.ini"); break;
        case 4: store.ExportProfile(scratch.device / "exported.json"); break;
        case 5: store.ResetProfile(); break;
        case 6: store.SelectProfile(store.GetSelectedProfileIndex() + 1); break;
        case 7: store.DeleteProfile(); break;
        default: {
            const int count = store.GetProfileCount();
            // Asks for indices from -1 through count, stopping below 60, so both ends just outside
            // the list are tried.
            for (int i = -1; i <= count && i < 60; ++i) store.GetProfileFilePath(i);
        }
    }
}

}  // namespace

// The first byte picks the reader, the rest is the file's text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Created once per process, so the folders and the factory file persist from run to run.
    static const Scratch scratch;
    if (size == 0) return 0;
    const uint8_t choice = bytes[0];
    const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    switch (choice % 5) {
        case 0:
            // All three device kinds load p.Json, the profile path that exerciseCommon sets.
            viremo::writeFileAtomically(scratch.device / "p.Json", text);
            exerciseKeyboard(scratch);
            break;
        case 1:
            viremo::writeFileAtomically(scratch.device / "p.Json", text);
            exerciseMouse(scratch);
            break;
        case 2:
            viremo::writeFileAtomically(scratch.device / "p.Json", text);
            exerciseHeadset(scratch);
            break;
        case 3:
            // The same text serves both as the light config and as fx.light, the effect file the
            // config may name.
            viremo::writeFileAtomically(scratch.device / "quelm_light.config", text);
            viremo::writeFileAtomically(scratch.device / "fx.light", text);
            exerciseLighting(scratch);
            break;
        default:
            // The store leaves profile files behind: start from an empty folder.
            scratch.reset();
            // ProfileList.ini is both the list the store loads and the file that operation 3
            // imports.
            viremo::writeFileAtomically(scratch.device / "ProfileList.ini", text);
            viremo::writeFileAtomically(scratch.device / "p.Json", text);
            exerciseStore(scratch, uint8_t(choice / 5));
    }
    return 0;
}
