/*
 * Builds the macro memory image for a device and checks its size against the device capacity, and
 * reports why the macro files or the macro list cannot be written. loadMacroBlocks and
 * macroFilesProblem both go through readBlocks, which opens a MacroLibrary on the folder and packs
 * each used macro's event document in order. readBlocks stops at the first Broken file.
 */
#include "macros/macro_image.h"

#include <algorithm>

#include "macros/assignment_code.h"
#include "macros/macro_config.h"
#include "macros/macro_library.h"

namespace viremo::macros {

MacroImage buildMacroImage(std::span<const EventBlock> macros, size_t capacity) {
    const size_t size = eventImageSize(macros);
    if (size > capacity) {
        // Counts the overflow in 4-byte events, rounded up by one: a size of 1030 against a
        // capacity of 1024 gives 6 / 4 + 1 = 2. Values above INT32_MAX are held at INT32_MAX.
        const size_t over = (size - capacity) / 4 + 1;
        return {over > INT32_MAX ? INT32_MAX : static_cast<int>(over), {}};
    }
    // Device capacities (at most 128 x 255 bytes) always fit the 16-bit size
    // field; a larger capacity passed in is held to that field.
    auto image = buildEventImage(macros);
    // An empty result counts as going past the 16-bit size field, so the overflow is measured
    // against 0xFFFF.
    if (!image) return {static_cast<int>((size - 0xFFFF) / 4 + 1), {}};
    return {0, std::move(*image)};
}

namespace {

struct LoadedBlocks {
    std::vector<EventBlock> blocks;
    std::string problem;
};

LoadedBlocks readBlocks(const std::filesystem::path& deviceFolder, const MacroConfig& config,
                        const std::vector<int>& used) {
    // A Broken list stops everything before any event file is opened.
    if (config.state == json::FileState::Broken) return {{}, config.problem};
    const MacroLibrary library(deviceFolder);
    LoadedBlocks loaded;
    for (const int number : used) {
        const json::Document document = library.readEventDocument(config, number);
        // The first Broken event file discards every block read so far and returns only that
        // file's problem.
        if (document.state == json::FileState::Broken) return {{}, document.problem};
        loaded.blocks.push_back(packEvents(document.root));
    }
    return loaded;
}

}  // namespace

std::optional<std::vector<EventBlock>> loadMacroBlocks(const std::filesystem::path& deviceFolder,
                                                       const std::vector<int>& used) {
    const MacroConfig config = readMacroConfig(deviceFolder);
    // A list that is missing or cannot be read now also yields nullopt, just as a broken one does.
    if (config.state != json::FileState::Read) return std::nullopt;
    LoadedBlocks loaded = readBlocks(deviceFolder, config, used);
    if (!loaded.problem.empty()) return std::nullopt;
    return std::move(loaded.blocks);
}

std::optional<std::string> macroListProblem(const std::filesystem::path& deviceFolder,
                                            const std::vector<profiles::KeyListEntry>& keys) {
    // Checks each key's current assignment. The list is read only when at least one key is bound
    // to a macro.
    const bool bound = std::any_of(keys.begin(), keys.end(), [](const profiles::KeyListEntry& key) {
        return AssignmentCode{key.current.category, key.current.first, key.current.second}.isMacro();
    });
    if (!bound) return std::nullopt;
    const MacroConfig config = readMacroConfig(deviceFolder);
    if (config.state == json::FileState::Read) return std::nullopt;
    if (config.state == json::FileState::Broken) return config.problem;
    return (deviceFolder / kMacroConfigName).string() + ": missing while keys are bound to macros";
}

std::optional<std::string> macroFilesProblem(const std::filesystem::path& deviceFolder, const std::vector<int>& used) {
    // The list is passed in whatever state it was read. Only a Broken list or a Broken event file
    // produces a problem here.
    LoadedBlocks loaded = readBlocks(deviceFolder, readMacroConfig(deviceFolder), used);
    if (loaded.problem.empty()) return std::nullopt;
    return loaded.problem;
}

}  // namespace viremo::macros
