// Feeds texts to the proxy variables of the environment and asks for the
// proxy of a URL that is part of the input: the text is split at zero bytes
// into the URL, https_proxy, http_proxy, all_proxy and no_proxy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "update/proxy_environment.h"
#include "update/service_url.h"

namespace {
volatile size_t sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::vector<std::string> parts(1);
    for (const char c : viremo::fuzzing::textOf(bytes, size)) {
        if (c == '\0') parts.emplace_back();
        else parts.back() += c;
    }
    parts.resize(5);
    const char* variables[] = {"https_proxy", "http_proxy", "all_proxy", "no_proxy"};
    for (size_t i = 0; i < 4; ++i) {
        if (parts[i + 1].empty()) ::unsetenv(variables[i]);
        else ::setenv(variables[i], parts[i + 1].c_str(), 1);
    }
    if (const auto proxy = viremo::update::userProxyFor(parts[0])) sink = proxy->proxy.size() + proxy->bypass.size();
    sink = viremo::update::isLoopbackUrl(parts[0]);
    return 0;
}
