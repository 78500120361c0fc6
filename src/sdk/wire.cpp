/*
 * Encodes and decodes the little-endian fields of SDK packets. The writer only appends to one
 * growing byte vector, except for PatchU32, which later overwrites a word already written. The
 * reader walks its span with a cursor, and every read goes through Take. Take fails once a count
 * exceeds what is left and keeps failing after that, so a caller can run several reads and check
 * Ok() once at the end.
 */
#include "sdk/wire.h"

#include <algorithm>
#include <limits>

namespace viremo::sdk {

void WireWriter::U16(uint16_t value) {
    bytes_.push_back(uint8_t(value));
    bytes_.push_back(uint8_t(value >> 8));
}

void WireWriter::U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(value >> shift));
}

void WireWriter::String(std::string_view text) {
    // The cap is 65534 so that the length field, which counts the NUL, still fits 16 bits: a
    // 70000-character text writes 65534 bytes and a field of 65535.
    const size_t length = std::min(text.size(), size_t(std::numeric_limits<uint16_t>::max()) - 1);
    U16(uint16_t(length + 1));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
    bytes_.push_back(0);
}

void WireWriter::Colour(const sdk::Colour& colour) {
    bytes_.insert(bytes_.end(), {colour.red, colour.green, colour.blue, 0});
}

void WireWriter::PatchU32(size_t offset, uint32_t value) {
    // Only bytes that already exist are overwritten; a patch near the end writes just the part
    // that fits.
    for (int i = 0; i < 4 && offset + size_t(i) < bytes_.size(); ++i) bytes_[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

bool WireReader::Take(size_t count, const uint8_t*& from) {
    // Comparing against the bytes left rather than computing at_ + count cannot overflow, because
    // at_ never passes the size; assigning ok_ makes the failure stick.
    if (!ok_ || count > bytes_.size() - at_) return ok_ = false;
    from = bytes_.data() + at_;
    at_ += count;
    return true;
}

bool WireReader::U16(uint16_t& value) {
    const uint8_t* from = nullptr;
    if (!Take(2, from)) return false;
    value = uint16_t(from[0] | from[1] << 8);
    return true;
}

bool WireReader::U32(uint32_t& value) {
    const uint8_t* from = nullptr;
    if (!Take(4, from)) return false;
    value = uint32_t(from[0]) | uint32_t(from[1]) << 8 | uint32_t(from[2]) << 16 | uint32_t(from[3]) << 24;
    return true;
}

bool WireReader::I32(int32_t& value) {
    uint32_t word = 0;
    if (!U32(word)) return false;
    value = static_cast<int32_t>(word);
    return true;
}

// The text ends at its first NUL; a length of 0 is an empty text.
bool WireReader::String(std::string& text) {
    uint16_t length = 0;
    const uint8_t* from = nullptr;
    // The length counts the NUL, but the text stops at the first NUL inside those bytes; without
    // one, all of them are kept.
    if (!U16(length) || !Take(length, from)) return false;
    const auto* end = std::find(from, from + length, uint8_t(0));
    text.assign(reinterpret_cast<const char*>(from), reinterpret_cast<const char*>(end));
    return true;
}

bool WireReader::Colour(sdk::Colour& colour) {
    const uint8_t* from = nullptr;
    if (!Take(4, from)) return false;
    colour = {from[0], from[1], from[2]};
    return true;
}

bool WireReader::Colours(size_t count, std::vector<sdk::Colour>& colours) {
    // Checking count against Left() / 4 avoids multiplying an untrusted count, and it keeps resize
    // from growing past what the body holds; after this check each Colour read below cannot fail.
    if (!ok_ || count > Left() / 4) return ok_ = false;
    colours.resize(count);
    for (sdk::Colour& colour : colours) Colour(colour);
    return true;
}

}  // namespace viremo::sdk
