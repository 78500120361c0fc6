#pragma once
// Where the update service lies, read from its URL.
#include <string_view>

namespace viremo::update {

// The URL's host is this machine: "localhost", an address of 127.0.0.0/8 or
// ::1. False for anything that does not parse as a URL.
bool isLoopbackUrl(std::string_view url);

}  // namespace viremo::update
