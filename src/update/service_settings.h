#pragma once
// The update service of a deployment, from the settings file: the base URL
// ("UPDATE_SERVICE_URL", ending in "api/"), an extra trusted authority for a
// private service ("UPDATE_CA_FILE", a PEM file) and, for a test service on
// this machine only, plain http ("UPDATE_ALLOW_PLAIN_HTTP": 1). All absent
// by default: no service is asked.
#include <string_view>

#include "update/update_service.h"

namespace viremo {
class SettingsStore;
}

namespace viremo::update {

inline constexpr std::string_view kServiceUrlSetting = "UPDATE_SERVICE_URL";
inline constexpr std::string_view kAuthorityFileSetting = "UPDATE_CA_FILE";
inline constexpr std::string_view kPlainHttpSetting = "UPDATE_ALLOW_PLAIN_HTTP";

ServiceSettings readServiceSettings(const SettingsStore& settings);

}  // namespace viremo::update
