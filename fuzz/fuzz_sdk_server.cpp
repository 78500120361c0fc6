// Feeds one byte string to the lighting SDK server as what a client sends,
// cut into pieces where the input says, over a host of a keyboard and a pad.
// Besides not crashing, the server must never hand the host colours for
// LEDs a controller lacks, nor a mode outside its description.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "sdk/sdk_protocol.h"
#include "sdk/sdk_server.h"

namespace {

using namespace viremo::sdk;

Controller controller(int32_t type, size_t leds, bool matrix) {
    Controller c;
    c.type = type;
    c.name = "fuzz";
    c.modes = {{"Direct", 256, mode_flag::kHasPerLedColour, 0, 0, 0, 0, 0, 0, 0, 0, 0, colour_mode::kPerLed, {}},
               {"Static", 3, mode_flag::kHasModeSpecificColour, 0, 0, 0, 4, 1, 1, 0, 4, 0, 2, {{1, 2, 3}}}};
    c.zones = {{"Zone", matrix ? zone_type::kMatrix : zone_type::kLinear, uint32_t(leds),
                matrix ? std::optional(MatrixMap{1, uint32_t(leds), std::vector<uint32_t>(leds, 0)}) : std::nullopt}};
    c.leds.resize(leds, {"LED", 0});
    c.colours.resize(leds);
    return c;
}

class Host : public ILightingHost {
public:
    std::vector<Entry> entries{{1, controller(device_type::kKeyboard, 107, true)},
                               {2, controller(device_type::kMousemat, 15, false)}};

    std::vector<Entry> Controllers() override { return entries; }
    std::vector<uint64_t> PresentKeys() override { return {1, 2}; }
    void ShowDirect(uint64_t key, std::span<const Colour> colours) override {
        if (colours.size() != Find(key).leds.size()) std::abort();
    }
    void EndDirect(uint64_t key) override { Find(key); }
    void ApplyMode(uint64_t key, const Mode& mode) override {
        if (mode.name != "Static") std::abort();
        Find(key);
    }

private:
    const Controller& Find(uint64_t key) {
        for (const Entry& entry : entries)
            if (entry.key == key) return entry.controller;
        std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host host;
    size_t sent = 0;
    SdkServer server(host, [&sent](SdkServer::ClientId, std::vector<uint8_t> bytes) { sent += bytes.size(); });
    const auto first = server.Connect();
    const auto second = server.Connect();
    // The first byte sizes the pieces the input comes in.
    const size_t piece = size > 0 ? size_t(data[0] % 64) + 1 : 1;
    std::span<const uint8_t> bytes(data, size);
    bool open = true;
    while (open && !bytes.empty()) {
        const size_t take = std::min(piece, bytes.size());
        open = server.Receive(*first, bytes.first(take));
        bytes = bytes.subspan(take);
    }
    server.DeviceListChanged();
    server.Disconnect(*first);
    server.Receive(*second, std::span(data, size));
    return 0;
}
