/*
 * Turns result codes into one-line messages. A macro upload result is read by its own convention,
 * and any other code is looked up in kMeanings. logFailure writes only results that did not
 * succeed.
 */
#include "devices/protocol/device_result.h"

#include <array>
#include <string_view>

#include "platform/log.h"

namespace viremo::devices {
namespace {

struct Meaning {
    int code;
    std::string_view text;
};

// A code not in this table still gets a line: "failed" with its number.
constexpr std::array<Meaning, 8> kMeanings{{
    {kSuccess, "done"},
    {kNotDone, "not done (device closed or suspended, or no reply in time)"},
    {kWriteFailed, "the report could not be written"},
    {kUnreachable, "not reachable through its receiver"},
    {kRefused, "refused by the device"},
    {kDeviceError, "the device reported an error"},
    {kBadKeyTablePage, "no such key table page"},
    {kRecoilTooLarge, "the recoil patterns do not fit the mouse's memory"},
}};

std::string withCode(std::string_view text, int code) {
    return std::string(text) + " (result " + std::to_string(code) + ")";
}

}  // namespace

std::string DeviceResult::describe() const {
    if (macroUpload_) {
        if (code_ == 0) return "written";
        // E.g. code 5 means four events over the capacity.
        if (code_ > 0)
            return "the macros do not fit the device's memory: " + std::to_string(code_) +
                   " (events over the capacity, plus one)";
        return withCode("writing the macro memory failed", code_);
    }
    for (const Meaning& meaning : kMeanings)
        if (meaning.code == code_) return withCode(meaning.text, code_);
    return withCode("failed", code_);
}

std::ostream& operator<<(std::ostream& out, const DeviceResult& result) { return out << result.describe(); }

void logFailure(const DeviceResult& result, std::string_view what) {
    // Success is judged by succeeded(), so a macro upload result of 0 is not logged while 1, an
    // overflow, is.
    if (!result.succeeded()) log::line(std::string(what) + ": " + result.describe());
}

}  // namespace viremo::devices
