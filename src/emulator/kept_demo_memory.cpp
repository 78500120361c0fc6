#include "emulator/kept_demo_memory.h"

#include <array>
#include <cstdio>
#include <optional>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/json_file.h"

namespace viremo::emulator {
namespace {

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

using KeptDevice = KeptDemoMemory::Device;

std::filesystem::path memoryFile(const std::filesystem::path& folder, const char* name) {
    return folder / (std::string(name) + ".memory.json");
}

// The regions a memory file holds, nothing for those it lacks or holds at
// another size (another firmware's). A file that cannot be read is kept
// aside, so that the memory saved at exit does not replace it.
std::vector<std::optional<Region>> readMemoryFile(const std::filesystem::path& folder, const KeptDevice& device,
                                                 const std::string& program) {
    std::vector<std::optional<Region>> regions(kKeptRegions.size());
    const auto file = memoryFile(folder, device.name);
    const json::Document document = json::readDocument(file);
    if (document.state == json::FileState::Absent) return regions;
    if (document.state == json::FileState::Broken || !document.root.isObject()) {
        const auto kept = keepAsBad(file);
        std::fprintf(stderr, "%s: cannot read %s; %s\n", program.c_str(),
                     document.problem.empty() ? file.c_str() : document.problem.c_str(),
                     kept ? ("kept as " + kept->filename().string()).c_str() : "it could not be moved aside");
        return regions;
    }
    const Json::Value& version = document.root[kVersionMember];
    if (!version.isInt() || version.asInt() != kMemoryVersion) return regions;
    for (size_t r = 0; r < kKeptRegions.size(); ++r) {
        const auto text = json::stringMember(document.root, kKeptRegions[r]);
        if (text) regions[r] = bytesOf(*text, device.firmware->memory(kKeptRegions[r]).size());
    }
    return regions;
}

void loadMemory(const std::filesystem::path& folder, KeptDevice& device, const std::string& program) {
    const auto regions = readMemoryFile(folder, device, program);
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
void saveMemory(const std::filesystem::path& folder, const KeptDevice& device, const std::string& program) {
    if (!changedInThisRun(device)) return;
    const auto saved = readMemoryFile(folder, device, program);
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
    if (!json::writeFile(memoryFile(folder, device.name), document))
        std::fprintf(stderr, "%s: %s cannot be written; the next run starts from the memory kept before\n",
                     program.c_str(), memoryFile(folder, device.name).c_str());
}

}  // namespace

std::filesystem::path KeptDemoMemory::DefaultFolder() {
    const auto folder = folders::applicationData() / "demo";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// Loading and saving hold the folder's lock only for as long as they take:
// a long run does not keep others waiting.
KeptDemoMemory::KeptDemoMemory(const DemoSet& set, std::filesystem::path folder, std::string program)
    : folder_(std::move(folder)),
      program_(std::move(program)),
      devices_{{"keyboard", set.keyboard, {}}, {"mouse", set.mouse, {}}, {"mousepad", set.mousePad, {}},
               {"headset", set.headset, {}}} {
    const FolderLock lock(folder_);
    for (Device& device : devices_) loadMemory(folder_, device, program_);
}

KeptDemoMemory::~KeptDemoMemory() {
    const FolderLock lock(folder_);
    for (const Device& device : devices_) saveMemory(folder_, device, program_);
}

}  // namespace viremo::emulator
