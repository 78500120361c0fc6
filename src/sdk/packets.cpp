/*
 * Writes packet headers and controller descriptions with WireWriter and reads client request
 * bodies with WireReader, in the field layout of the protocol version agreed with the client. The
 * mode and zone writers leave out fields that the version predates, so writeMode and readMode must
 * keep the same field order and the same version tests. controllerData writes a placeholder size
 * word first and patches it once the whole block is written. Each parser returns nothing when its
 * reads fail.
 */
#include "sdk/packets.h"

#include <algorithm>
#include <cstring>

#include "sdk/wire.h"

namespace viremo::sdk {
namespace {

// Protocol versions that added fields.
constexpr uint32_t kVendorVersion = 1;
// From this version a mode carries three more words: brightness minimum, maximum and current. A
// version 2 client gets modes without them.
constexpr uint32_t kBrightnessVersion = 3;
// From this version every zone ends with a segment count.
constexpr uint32_t kSegmentsVersion = 4;

void writeMode(WireWriter& out, const Mode& mode, uint32_t version) {
    out.String(mode.name);
    out.I32(mode.value);
    out.U32(mode.flags);
    out.U32(mode.speedMin);
    out.U32(mode.speedMax);
    if (version >= kBrightnessVersion) {
        out.U32(mode.brightnessMin);
        out.U32(mode.brightnessMax);
    }
    out.U32(mode.coloursMin);
    out.U32(mode.coloursMax);
    out.U32(mode.speed);
    if (version >= kBrightnessVersion) out.U32(mode.brightness);
    out.U32(mode.direction);
    out.U32(mode.colourMode);
    // The colour count is a 16-bit field on the wire, followed by the colours themselves.
    out.U16(uint16_t(mode.colours.size()));
    for (const Colour& colour : mode.colours) out.Colour(colour);
}

void writeZone(WireWriter& out, const Zone& zone, uint32_t version) {
    out.String(zone.name);
    out.I32(zone.type);
    // The description's zone size is fixed, so the same count goes out three times: as the
    // minimum, the maximum and the current size.
    out.U32(zone.ledCount);  // minimum
    out.U32(zone.ledCount);  // maximum
    out.U32(zone.ledCount);
    if (zone.matrix) {
        // The matrix block's byte length is two words for height and width plus one word per cell.
        // A 2 by 3 matrix gives 8 + 4 * 6 = 32; a length of zero means the zone has no matrix.
        out.U16(uint16_t(8 + 4 * zone.matrix->cells.size()));
        out.U32(zone.matrix->height);
        out.U32(zone.matrix->width);
        for (uint32_t cell : zone.matrix->cells) out.U32(cell);
    } else {
        out.U16(0);
    }
    // The segment count is always zero here, and no segments follow it.
    if (version >= kSegmentsVersion) out.U16(0);
}

bool readMode(WireReader& in, Mode& mode, uint32_t version) {
    in.String(mode.name);
    in.I32(mode.value);
    in.U32(mode.flags);
    in.U32(mode.speedMin);
    in.U32(mode.speedMax);
    if (version >= kBrightnessVersion) {
        in.U32(mode.brightnessMin);
        in.U32(mode.brightnessMax);
    }
    in.U32(mode.coloursMin);
    in.U32(mode.coloursMax);
    in.U32(mode.speed);
    if (version >= kBrightnessVersion) in.U32(mode.brightness);
    in.U32(mode.direction);
    in.U32(mode.colourMode);
    uint16_t count = 0;
    in.U16(count);
    // The mode's result is the result of reading its `count` colours from the remaining bytes.
    return in.Colours(count, mode.colours);
}

}  // namespace

std::optional<Header> parseHeader(std::span<const uint8_t, kHeaderSize> bytes) {
    // The first four bytes must equal the magic. The three 32-bit words that follow fill out the
    // 16 bytes (4 + 3 * 4).
    if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    WireReader in(bytes.subspan(kMagic.size()));
    Header header;
    in.U32(header.device);
    in.U32(header.id);
    in.U32(header.size);
    return header;
}

std::vector<uint8_t> buildPacket(uint32_t device, uint32_t id, std::span<const uint8_t> body) {
    WireWriter out;
    // The magic goes out as its four characters, with no terminator.
    out.Bytes(std::span(reinterpret_cast<const uint8_t*>(kMagic.data()), kMagic.size()));
    out.U32(device);
    out.U32(id);
    out.U32(uint32_t(body.size()));
    out.Bytes(body);
    return out.Take();
}

std::vector<uint8_t> controllerData(const Controller& controller, uint32_t version) {
    WireWriter out;
    // This placeholder is patched at the end with the block's total byte count.
    out.U32(0);  // the size, once known
    out.I32(controller.type);
    out.String(controller.name);
    if (version >= kVendorVersion) out.String(controller.vendor);
    out.String(controller.description);
    out.String(controller.version);
    out.String(controller.serial);
    out.String(controller.location);
    out.U16(uint16_t(controller.modes.size()));
    // The active mode index sits between the mode count and the modes.
    out.I32(controller.activeMode);
    for (const Mode& mode : controller.modes) writeMode(out, mode, version);
    out.U16(uint16_t(controller.zones.size()));
    for (const Zone& zone : controller.zones) writeZone(out, zone, version);
    out.U16(uint16_t(controller.leds.size()));
    for (const Led& led : controller.leds) {
        out.String(led.name);
        out.U32(led.value);
    }
    out.U16(uint16_t(controller.colours.size()));
    for (const Colour& colour : controller.colours) out.Colour(colour);
    // Size() counts the placeholder's own four bytes, as the header describes.
    out.PatchU32(0, uint32_t(out.Size()));
    return out.Take();
}

std::vector<uint8_t> wordBody(uint32_t value) {
    WireWriter out;
    out.U32(value);
    return out.Take();
}

std::optional<uint32_t> parseWord(std::span<const uint8_t> body) {
    WireReader in(body);
    uint32_t value = 0;
    if (!in.U32(value)) return std::nullopt;
    return value;
}

// The leading size word is the client's own count and is not trusted: the
// fields are read within the body's bytes.
std::optional<std::vector<Colour>> parseUpdateLeds(std::span<const uint8_t> body) {
    WireReader in(body);
    uint32_t size = 0;
    uint16_t count = 0;
    std::vector<Colour> colours;
    // Reading stops at the first field the body lacks, and nothing is returned.
    if (!in.U32(size) || !in.U16(count) || !in.Colours(count, colours)) return std::nullopt;
    return colours;
}

std::optional<ZoneColours> parseUpdateZoneLeds(std::span<const uint8_t> body) {
    WireReader in(body);
    uint32_t size = 0;
    uint16_t count = 0;
    ZoneColours zone;
    if (!in.U32(size) || !in.U32(zone.zone) || !in.U16(count) || !in.Colours(count, zone.colours)) return std::nullopt;
    return zone;
}

std::optional<SingleLed> parseUpdateSingleLed(std::span<const uint8_t> body) {
    WireReader in(body);
    SingleLed single;
    // Unlike the other updates, this body has no leading size word: the LED index comes first,
    // then one colour.
    if (!in.I32(single.led) || !in.Colour(single.colour)) return std::nullopt;
    return single;
}

std::optional<ModeChange> parseUpdateMode(std::span<const uint8_t> body, uint32_t version) {
    WireReader in(body);
    uint32_t size = 0;
    ModeChange change;
    in.U32(size);
    in.I32(change.index);
    if (!readMode(in, change.mode, version)) return std::nullopt;
    return change;
}

}  // namespace viremo::sdk
