/*
 * Builds the update request body and reads the service's JSON answer into an UpdateInfo, with
 * versions in hexadecimal or decimal by the caller's flag.
 */
#include "update/service_answer.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/json_file.h"
#include "platform/text.h"
#include "update/version_number.h"

namespace viremo::update {
namespace {

constexpr const char* kTextMembers[] = {"path", "name", "version_name", "version"};
constexpr const char* kNumberMember = "device_id";

std::string stringOf(const Json::Value& answer, std::string_view key) {
    return text::displayable(json::stringMember(answer, key).value_or(std::string()));
}

int intOf(const Json::Value& answer, std::string_view key) {
    // A missing member gives 0, and values outside int are clamped to its limits.
    return int(std::clamp<int64_t>(json::intMember(answer, key).value_or(0), INT_MIN, INT_MAX));
}

// A member that is there (and not null) with another type than its own.
std::optional<std::string> wrongType(const Json::Value& answer) {
    for (const char* key : kTextMembers) {
        const Json::Value* member = json::member(answer, key);
        if (member && !member->isNull() && !member->isString()) return "\"" + std::string(key) + "\" is not a string";
    }
    const Json::Value* id = json::member(answer, kNumberMember);
    if (id && !id->isNull() && !json::asInt(*id)) return "\"" + std::string(kNumberMember) + "\" is not a whole number";
    return std::nullopt;
}

}  // namespace

std::string requestBody(std::string_view appKey, int installedVersion, bool hexadecimal) {
    // An unsigned int in hexadecimal or a signed int in decimal fits the 16 bytes along with its
    // zero byte.
    char version[16];
    if (hexadecimal) std::snprintf(version, sizeof version, "%x", unsigned(installedVersion));
    else std::snprintf(version, sizeof version, "%d", installedVersion);
    std::string body = "app_key=" + std::string(appKey) + "&version=" + version;
    // The body ends with a zero byte held in the string itself: key K and version 288 give
    // "app_key=K&version=288" followed by 0.
    body += '\0';
    return body;
}

std::optional<std::string> readAnswer(const Json::Value& answer, int installedVersion, bool hexadecimal,
                                      UpdateInfo& info) {
    // A type problem returns before any field is written, so info stays as the caller left it.
    if (auto problem = wrongType(answer)) return problem;
    info.path = stringOf(answer, "path");
    info.name = stringOf(answer, "name");
    info.versionName = stringOf(answer, "version_name");
    const std::string version = stringOf(answer, "version");
    info.newVersionText = "V" + version;
    info.deviceId = intOf(answer, "device_id");
    const uint32_t latest = leadingNumber(version, hexadecimal ? 16 : 10);
    if (hexadecimal) {
        info.currentVersionText = hexadecimalVersionText(installedVersion);
    } else {
        info.currentVersionText = decimalVersionText(installedVersion);
        // In decimal, the shown new version is the answer's version_name rather than "V" plus
        // version.
        info.newVersionText = info.versionName;
    }
    // The installed version is compared, as unsigned, against the answer's leading number. With
    // hexadecimal installed version 0x120 and an answer of "121", reading in base 16 gives 0x121,
    // which counts as a newer version.
    info.status = uint32_t(installedVersion) < latest ? kStatusNewerVersion : kStatusNoNewerVersion;
    return std::nullopt;
}

}  // namespace viremo::update
