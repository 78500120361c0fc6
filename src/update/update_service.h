#pragma once
// The update service client: asks the service whether a product has a newer
// version. The service's base URL (ending in "api/", to which "updates" is
// appended) and an extra trusted authority for a private service are
// deployment settings; without a URL nothing is ever sent.
//
// The service is reached over https only. Plain http is taken only when the
// deployment allows it explicitly, and then only for a service on this
// machine (a loopback address or "localhost"), as tests run one. Whatever
// the service answers is outside input: an HTTP status other than 200 and
// members of the wrong type fail the check, and the texts kept from the
// answer are made safe to print (platform text::displayable).
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "update/http_client.h"
#include "update/update_info.h"

namespace viremo::update {

struct ServiceSettings {
    std::string baseUrl;                 // empty: no update service
    std::filesystem::path authorityFile;  // empty: the system's authorities only
    bool allowPlainHttp = false;          // plain http for a loopback test service
};

inline constexpr size_t kAnswerBufferSize = 102400;

class UpdateServiceClient {
public:
    explicit UpdateServiceClient(ServiceSettings settings, const Clock& clock = systemClock());

    bool IsConfigured() const { return !settings_.baseUrl.empty(); }
    // Why the base URL is not used (not https, or plain http not allowed for
    // it), nothing when it is.
    std::optional<std::string> UrlRefusal() const;
    // False when the authority file was named but holds no certificate.
    bool IsAuthorityUsable() const { return authorityUsable_; }

    // Blocking: call it off the user-interface thread. A stop request ends
    // the exchange within 100 ms; it ends by `notAfter` as well.
    UpdateInfo CheckForUpdate(std::string_view appKey, int installedVersion, bool hexadecimal,
                              std::stop_token stop = {}, Clock::Monotonic notAfter = Clock::Monotonic::max());

private:
    UpdateInfo Failed(UpdateInfo info, CheckOutcome outcome, std::string problem) const;
    // A request that brought no usable answer: which failure it was.
    UpdateInfo Unanswered(UpdateInfo info, std::string_view text) const;

    ServiceSettings settings_;
    HttpClient http_;
    bool authorityUsable_;
};

// The installed version of the application. Linux keeps no list of installed
// programs with their versions, so it is the program's own version.
int GetInstalledAppVersion();

}  // namespace viremo::update
