#pragma once
// The demo devices' memory kept between runs: each run of `viremoctl --demo`
// or `viremo --demo` makes a fresh demo set, and the memory the host writes
// (settings, key tables, macros, recoil patterns, colour pages) is kept in
// <folder>/<device>.memory.json, one hexadecimal text per region, so that a
// run sees what an earlier one wrote, as a real device would show it.
//
// A run saves only the bytes it changed, under the folder's lock, so runs
// at the same time keep each other's writes; a run that changed nothing
// saves nothing. Files of another memory version or size are not read.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emulator/demo_set.h"

namespace viremo::emulator {

class KeptDemoMemory {
public:
    // <application data>/demo, created when missing.
    static std::filesystem::path DefaultFolder();

    // Loads what earlier runs kept into the set's devices. `program` names
    // the messages about a file that cannot be read or written.
    KeptDemoMemory(const DemoSet& set, std::filesystem::path folder, std::string program);
    // Saves what this run changed.
    ~KeptDemoMemory();
    KeptDemoMemory(const KeptDemoMemory&) = delete;
    KeptDemoMemory& operator=(const KeptDemoMemory&) = delete;

    // A device's kept regions as this run found them, so that only what the
    // run changed is saved over what other runs saved meanwhile.
    struct Device {
        const char* name;
        std::shared_ptr<DeviceFirmware> firmware;
        std::vector<std::vector<uint8_t>> atStart;  // by kept region
    };

private:
    std::filesystem::path folder_;
    std::string program_;
    std::vector<Device> devices_;
};

}  // namespace viremo::emulator
