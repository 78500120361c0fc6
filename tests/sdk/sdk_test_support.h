#pragma once
// Hexadecimal byte strings for the expected packets, and a lighting host
// that records what the server asks of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/lighting_host.h"

namespace viremo::sdk::testing {

// "4f 52 47 42" -> bytes; spaces and line breaks are ignored.
std::vector<uint8_t> hex(std::string_view text);

// A mouse pad of three lights (direct mode and one lighting mode) and a
// keyboard of four keys in a 2 x 3 matrix, with zones of two and two keys.
Controller padController();
Controller keyboardController();

class RecordingHost : public ILightingHost {
public:
    RecordingHost();

    std::vector<Entry> Controllers() override { return entries; }
    std::vector<uint64_t> PresentKeys() override {
        std::vector<uint64_t> keys;
        for (const Entry& entry : entries) keys.push_back(entry.key);
        return keys;
    }
    void ShowDirect(uint64_t key, std::span<const Colour> colours) override {
        shown.push_back({key, std::vector<Colour>(colours.begin(), colours.end())});
    }
    void EndDirect(uint64_t key) override { ended.push_back(key); }
    void ApplyMode(uint64_t key, const Mode& mode) override { applied.push_back({key, mode}); }

    std::vector<Entry> entries;
    std::vector<std::pair<uint64_t, std::vector<Colour>>> shown;
    std::vector<uint64_t> ended;
    std::vector<std::pair<uint64_t, Mode>> applied;
};

}  // namespace viremo::sdk::testing
