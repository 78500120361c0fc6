#pragma once
// The SDK's packets: the header, the controller description the server
// sends, and the client's requests, parsed within their body's bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sdk/controller.h"
#include "sdk/sdk_protocol.h"

namespace viremo::sdk {

struct Header {
    uint32_t device = 0;
    uint32_t id = 0;
    uint32_t size = 0;
};

// Nothing when the bytes do not begin with "ORGB".
std::optional<Header> parseHeader(std::span<const uint8_t, kHeaderSize> bytes);
std::vector<uint8_t> buildPacket(uint32_t device, uint32_t id, std::span<const uint8_t> body);

// The body answering a controller's data request in the layout of
// `version`: the block's size (counting its own four bytes), then the
// controller.
std::vector<uint8_t> controllerData(const Controller& controller, uint32_t version);

// A body holding one 32-bit word (a count, a protocol version).
std::vector<uint8_t> wordBody(uint32_t value);
// The first word of a body; nothing when it is shorter.
std::optional<uint32_t> parseWord(std::span<const uint8_t> body);

// The client's requests; nothing when the body does not hold what its
// fields say.
std::optional<std::vector<Colour>> parseUpdateLeds(std::span<const uint8_t> body);

struct ZoneColours {
    uint32_t zone = 0;
    std::vector<Colour> colours;
};
std::optional<ZoneColours> parseUpdateZoneLeds(std::span<const uint8_t> body);

struct SingleLed {
    int32_t led = 0;
    Colour colour;
};
std::optional<SingleLed> parseUpdateSingleLed(std::span<const uint8_t> body);

struct ModeChange {
    int32_t index = 0;
    Mode mode;
};
std::optional<ModeChange> parseUpdateMode(std::span<const uint8_t> body, uint32_t version);

}  // namespace viremo::sdk
