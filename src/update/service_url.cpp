/*
 * Decides whether an update-service URL points at this machine. libcurl's URL parser extracts the
 * host, which is then compared with "localhost" or parsed as an IPv4 address or a bracketed IPv6
 * address; anything libcurl cannot parse gives an empty host and so false.
 */
#include "update/service_url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/text.h"

namespace viremo::update {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartDeleter {
    void operator()(char* part) const { curl_free(part); }
};

// The host as libcurl reads it (an IPv6 address in its brackets).
std::string hostOf(std::string_view url) {
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return {};
    char* host = nullptr;
    // libcurl allocates the host text; it is copied into the returned string before PartDeleter
    // hands it back to curl_free.
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
    const std::unique_ptr<char, PartDeleter> owned(host);
    return host;
}

}  // namespace

bool isLoopbackUrl(std::string_view url) {
    const std::string host = hostOf(url);
    if (text::equalsIgnoringCase(host, "localhost")) return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        // The brackets are stripped first, as inet_pton rejects them: "[::1]" becomes "::1".
        const std::string inner = host.substr(1, host.size() - 2);
        return ::inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

}  // namespace viremo::update
