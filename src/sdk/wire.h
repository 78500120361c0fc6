#pragma once
// Little-endian fields of the SDK's packets, written and read byte by byte.
// Strings go as a 16-bit length that counts their terminating NUL, the
// bytes, then the NUL; colours as red, green, blue and a zero byte.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/controller.h"

namespace viremo::sdk {

class WireWriter {
public:
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    // Cut to the longest length the 16-bit field can count.
    void String(std::string_view text);
    void Colour(const sdk::Colour& colour);
    void Bytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // Puts a 32-bit word at `offset` of what is written (a size known last).
    void PatchU32(size_t offset, uint32_t value);

    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads within the given bytes only; a read past their end fails and every
// later read fails too.
class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool U16(uint16_t& value);
    bool U32(uint32_t& value);
    bool I32(int32_t& value);
    bool String(std::string& text);
    bool Colour(sdk::Colour& colour);
    // `count` colours, checked against what is left before anything is kept.
    bool Colours(size_t count, std::vector<sdk::Colour>& colours);

    bool Ok() const { return ok_; }
    size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

private:
    bool Take(size_t count, const uint8_t*& from);

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace viremo::sdk
