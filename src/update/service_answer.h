#pragma once
// The question to the update service and the reading of its answer.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <json/value.h>

#include "update/update_info.h"

namespace viremo::update {

// "app_key=<key>&version=<installed>", the version in lower-case
// hexadecimal or in decimal, inserted as they are, followed by the one zero
// byte the service has always been sent.
std::string requestBody(std::string_view appKey, int installedVersion, bool hexadecimal);

// Fills the answer's fields into `info` and compares the versions: status 1
// when the installed version is older than the answer's "version". Absent
// members read as "" or 0; a member of the wrong type makes the answer
// unusable: the reason is returned ("\"version\" is not a string") and
// `info` is left as it was. The texts are kept as text::displayable makes
// them: the service could send anything.
std::optional<std::string> readAnswer(const Json::Value& answer, int installedVersion, bool hexadecimal,
                                      UpdateInfo& info);

}  // namespace viremo::update
