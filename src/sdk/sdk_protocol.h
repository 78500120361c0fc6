#pragma once
// The numbers of the OpenRGB SDK protocol, the network protocol that
// lighting programs on Linux speak to drive the lights of many devices.
//
// Every packet is a 16-byte header, "ORGB", then the device (controller)
// index, the packet id and the body's size, little-endian 32-bit words, then
// the body. Controllers are described in the layout of the protocol version
// the two sides agreed on.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace viremo::sdk {

inline constexpr uint16_t kDefaultPort = 6742;
inline constexpr std::string_view kMagic = "ORGB";
inline constexpr size_t kHeaderSize = 16;

// The highest protocol version served (versions 0 to 4: vendor strings from
// 1, profiles from 2, mode brightness from 3, zone segments from 4).
inline constexpr uint32_t kServerVersion = 4;

namespace packet {
inline constexpr uint32_t kRequestControllerCount = 0;
inline constexpr uint32_t kRequestControllerData = 1;
inline constexpr uint32_t kRequestProtocolVersion = 40;
inline constexpr uint32_t kSetClientName = 50;
inline constexpr uint32_t kDeviceListUpdated = 100;
inline constexpr uint32_t kRequestProfileList = 150;
inline constexpr uint32_t kRequestPluginList = 200;
inline constexpr uint32_t kResizeZone = 1000;
inline constexpr uint32_t kUpdateLeds = 1050;
inline constexpr uint32_t kUpdateZoneLeds = 1051;
inline constexpr uint32_t kUpdateSingleLed = 1052;
inline constexpr uint32_t kSetCustomMode = 1100;
inline constexpr uint32_t kUpdateMode = 1101;
inline constexpr uint32_t kSaveMode = 1102;
}  // namespace packet

// Controller types.
namespace device_type {
inline constexpr int32_t kKeyboard = 5;
inline constexpr int32_t kMouse = 6;
inline constexpr int32_t kMousemat = 7;
inline constexpr int32_t kHeadset = 8;
}  // namespace device_type

// What a mode lets a client set.
namespace mode_flag {
inline constexpr uint32_t kHasSpeed = 1u << 0;
inline constexpr uint32_t kHasDirectionLR = 1u << 1;
inline constexpr uint32_t kHasDirectionUD = 1u << 2;
inline constexpr uint32_t kHasDirectionHV = 1u << 3;
inline constexpr uint32_t kHasBrightness = 1u << 4;
inline constexpr uint32_t kHasPerLedColour = 1u << 5;
inline constexpr uint32_t kHasModeSpecificColour = 1u << 6;
inline constexpr uint32_t kHasRandomColour = 1u << 7;
inline constexpr uint32_t kAutomaticSave = 1u << 9;
}  // namespace mode_flag

namespace direction {
inline constexpr uint32_t kLeft = 0;
inline constexpr uint32_t kRight = 1;
inline constexpr uint32_t kUp = 2;
inline constexpr uint32_t kDown = 3;
}  // namespace direction

namespace colour_mode {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kPerLed = 1;
inline constexpr uint32_t kModeSpecific = 2;
inline constexpr uint32_t kRandom = 3;
}  // namespace colour_mode

namespace zone_type {
inline constexpr int32_t kSingle = 0;
inline constexpr int32_t kLinear = 1;
inline constexpr int32_t kMatrix = 2;
}  // namespace zone_type

// A matrix cell without a light.
inline constexpr uint32_t kNoLed = 0xFFFFFFFF;

}  // namespace viremo::sdk
