#include "device_backend.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hid/emulated_bus.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/sdbus_message_bus.h"
#include "profiles/json_file.h"

namespace viremoctl {
namespace {

// Every viremoctl run makes a fresh demo set; the memory the host writes
// (settings, key tables, macros, recoil patterns, colour pages) is kept
// between runs in <application data>/demo/<device>.memory.json, one
// hexadecimal text per region, so that a read shows what an earlier write
// left.
constexpr std::array<std::string_view, 5> kKeptRegions{"settings", "key table", "macro memory", "recoil memory",
                                                       "colour pages"};

// The files carry the version of the firmware memory they were saved from.
// Files of an earlier version are read as absent, so that the factory memory
// stands: a mouse saved before its settings memory was emulated kept 512 zero
// bytes there, which would override its factory profile slots.
constexpr int kMemoryVersion = 2;
constexpr const char* kVersionMember = "memoryVersion";

std::string hexText(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly `size` bytes as two hexadecimal digits each; anything else is
// another firmware's memory or damage, and gives nothing.
std::optional<std::vector<uint8_t>> bytesOf(const std::string& text, size_t size) {
    if (text.size() != size * 2) return std::nullopt;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = uint8_t(high << 4 | low);
    }
    return bytes;
}

using Region = std::vector<uint8_t>;

// A device's kept regions as this run found them, so that at exit only what
// the run changed is saved over what other runs saved meanwhile.
struct KeptDevice {
    const char* name;
    std::shared_ptr<viremo::emulator::DeviceFirmware> firmware;
    std::vector<Region> atStart;  // by kKeptRegions
};

std::filesystem::path memoryFolder() {
    const auto folder = viremo::folders::applicationData() / "demo";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path memoryFile(const char* name) { return memoryFolder() / (std::string(name) + ".memory.json"); }

// The regions a memory file holds, nothing for those it lacks or holds at
// another size (another firmware's). A file that cannot be read is kept
// aside, so that the memory saved at exit does not replace it.
std::vector<std::optional<Region>> readMemoryFile(const KeptDevice& device) {
    std::vector<std::optional<Region>> regions(kKeptRegions.size());
    const auto file = memoryFile(device.name);
    const viremo::json::Document document = viremo::json::readDocument(file);
    if (document.state == viremo::json::FileState::Absent) return regions;
    if (document.state == viremo::json::FileState::Broken || !document.root.isObject()) {
        const auto kept = viremo::keepAsBad(file);
        std::fprintf(stderr, "viremoctl: cannot read %s; %s\n",
                     document.problem.empty() ? file.c_str() : document.problem.c_str(),
                     kept ? ("kept as " + kept->filename().string()).c_str() : "it could not be moved aside");
        return regions;
    }
    const Json::Value& version = document.root[kVersionMember];
    if (!version.isInt() || version.asInt() != kMemoryVersion) return regions;
    for (size_t r = 0; r < kKeptRegions.size(); ++r) {
        const auto text = viremo::json::stringMember(document.root, kKeptRegions[r]);
        if (text) regions[r] = bytesOf(*text, device.firmware->memory(kKeptRegions[r]).size());
    }
    return regions;
}

void loadMemory(KeptDevice& device) {
    const auto regions = readMemoryFile(device);
    for (size_t r = 0; r < kKeptRegions.size(); ++r) {
        if (regions[r]) device.firmware->writeMemory(kKeptRegions[r], 0, *regions[r]);
        device.atStart.push_back(device.firmware->memory(kKeptRegions[r]));
    }
}

bool changedInThisRun(const KeptDevice& device) {
    for (size_t r = 0; r < kKeptRegions.size(); ++r)
        if (device.firmware->memory(kKeptRegions[r]) != device.atStart[r]) return true;
    return false;
}

// Two runs at once each save the bytes they changed; the bytes another run
// changed meanwhile stay. A run that changed nothing writes nothing.
void saveMemory(const KeptDevice& device) {
    if (!changedInThisRun(device)) return;
    const auto saved = readMemoryFile(device);
    Json::Value document(Json::objectValue);
    document[kVersionMember] = kMemoryVersion;
    for (size_t r = 0; r < kKeptRegions.size(); ++r) {
        Region bytes = device.firmware->memory(kKeptRegions[r]);
        if (bytes.empty()) continue;
        if (saved[r] && device.atStart[r].size() == bytes.size())
            for (size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] == device.atStart[r][i]) bytes[i] = (*saved[r])[i];
        document[std::string(kKeptRegions[r])] = hexText(bytes);
    }
    if (!viremo::json::writeFile(memoryFile(device.name), document))
        std::fprintf(stderr, "viremoctl: %s cannot be written; the next run starts from the memory kept before\n",
                     memoryFile(device.name).c_str());
}

// The bus outlives the set, so that unplugging at exit finds the firmware.
// Loading and saving hold the demo folder's lock, only for as long as they
// take: a long run does not keep others waiting.
struct Demo {
    Demo() : devices{{"keyboard", set.keyboard, {}}, {"mouse", set.mouse, {}}, {"mousepad", set.mousePad, {}},
                     {"headset", set.headset, {}}} {
        const viremo::FolderLock lock(memoryFolder());
        for (auto& device : devices) loadMemory(device);
    }
    ~Demo() {
        const viremo::FolderLock lock(memoryFolder());
        for (const auto& device : devices) saveMemory(device);
    }

    viremo::hid::EmulatedBus bus;
    viremo::emulator::DemoSet set = viremo::emulator::plugDemoSet(bus);
    std::vector<KeptDevice> devices;
};

Demo& demo() {
    static Demo instance;
    return instance;
}

}  // namespace

viremo::hid::Backend& deviceBackend(const Options& options) {
    if (options.demo) return demo().bus;
    // A running viremo drives the devices (light frames every few
    // milliseconds); packets of ours would interleave with its own.
    if (const auto pid = viremo::platform::FindRunningInstance()) {
        std::fprintf(stderr, "viremoctl: viremo (process %d) is running and owns the devices; quit it first\n", *pid);
        std::exit(1);
    }
    return viremo::hid::systemBackend();
}

viremo::emulator::DemoSet& demoSet() { return demo().set; }

}  // namespace viremoctl
