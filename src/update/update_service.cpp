/*
 * Builds the update client's single question and turns its outcome into an UpdateInfo.
 * CheckForUpdate checks the configuration and the URL, then POSTs the request body to baseUrl +
 * "updates" through HttpClient into a zero-filled buffer. The buffer is read as text up to its
 * first zero byte. Every failure path goes through Failed, which records the outcome and logs the
 * problem; Unanswered decides which failure an empty result was.
 */
#include "update/update_service.h"

#include <vector>

#include "platform/application_version.h"
#include "platform/json_file.h"
#include "platform/log.h"
#include "platform/text.h"
#include "update/service_answer.h"
#include "update/service_url.h"
#include "update/transfer.h"
#include "update/version_number.h"

namespace viremo::update {
namespace {

// The buffer's text up to its first zero byte.
std::string_view textOf(const std::vector<uint8_t>& buffer) {
    const auto* begin = reinterpret_cast<const char*>(buffer.data());
    // A buffer with no zero byte gives all of its bytes.
    return std::string_view(begin, std::find(buffer.begin(), buffer.end(), 0) - buffer.begin());
}

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

UpdateServiceClient::UpdateServiceClient(ServiceSettings settings, const Clock& clock)
    : settings_(std::move(settings)),
      http_(clock),
      authorityUsable_(http_.SetExtraAuthorityFile(settings_.authorityFile)) {}

std::optional<std::string> UpdateServiceClient::UrlRefusal() const {
    const std::string& url = settings_.baseUrl;
    // substr tolerates short strings: "http" yields "http", which fails both comparisons and is
    // refused.
    if (text::equalsIgnoringCase(url.substr(0, 8), "https://")) return std::nullopt;
    if (!text::equalsIgnoringCase(url.substr(0, 7), "http://"))
        return "the update service URL must begin with https:// (" + text::displayable(url) + ")";
    if (!settings_.allowPlainHttp)
        return "the update service URL uses plain http, which is refused (" + text::displayable(url) + ")";
    if (!isLoopbackUrl(url))
        return "plain http is allowed only for a service on this machine (" + text::displayable(url) + ")";
    return std::nullopt;
}

UpdateInfo UpdateServiceClient::Failed(UpdateInfo info, CheckOutcome outcome, std::string problem) const {
    info.outcome = outcome;
    info.problem = std::move(problem);
    log::linef("update check: %s", info.problem.c_str());
    return info;
}

UpdateInfo UpdateServiceClient::Unanswered(UpdateInfo info, std::string_view text) const {
    info.name = text;
    const int error = http_.GetHttpLastError();
    // The order decides the outcome. A TLS error or a time-out wins over any HTTP status, and a
    // status other than 0 or 200 wins over the not-sent marker.
    if (isTlsFailure(error)) return Failed(std::move(info), CheckOutcome::TlsFailed, errorText(error));
    if (isTimeOut(error)) return Failed(std::move(info), CheckOutcome::TimedOut, errorText(error));
    const long status = http_.GetHttpStatus();
    if (status != 0 && status != 200)
        return Failed(std::move(info), CheckOutcome::HttpStatus, "status " + std::to_string(status));
    if (text == kNotSentMarker)
        return Failed(std::move(info), CheckOutcome::NotSent, error ? errorText(error) : std::string());
    return Failed(std::move(info), CheckOutcome::NoAnswer, error ? errorText(error) : "an empty answer");
}

UpdateInfo UpdateServiceClient::CheckForUpdate(std::string_view appKey, int installedVersion, bool hexadecimal,
                                               std::stop_token stop, Clock::Monotonic notAfter) {
    UpdateInfo info;
    if (!IsConfigured()) {
        info.outcome = CheckOutcome::NoService;
        return info;
    }
    if (auto refusal = UrlRefusal()) return Failed(std::move(info), CheckOutcome::UrlRefused, std::move(*refusal));
    http_.InitHttpClient();
    http_.AllowPlainHttp(settings_.allowPlainHttp);
    const std::string body = requestBody(appKey, installedVersion, hexadecimal);
    // The buffer is zero-filled so that the text read by textOf ends where the answer does.
    std::vector<uint8_t> answer(kAnswerBufferSize, 0);
    const int received =
        http_.HttpRequest("POST", settings_.baseUrl + "updates", bytesOf(body), answer, stop, notAfter);
    // A negative count means refused, zero means unanswered and a positive count means an answer
    // arrived.
    if (received < 0)
        return Failed(std::move(info), CheckOutcome::Refused, "refused, error " + std::to_string(http_.GetHttpLastError()));
    if (received == 0) return Unanswered(std::move(info), textOf(answer));
    if (const long status = http_.GetHttpStatus(); status != 200)
        return Failed(std::move(info), CheckOutcome::HttpStatus, "status " + std::to_string(status));
    const auto document = json::parse(textOf(answer));
    if (!document || !document->isObject())
        return Failed(std::move(info), CheckOutcome::BadAnswer, "the answer is not a JSON object");
    if (auto problem = readAnswer(*document, installedVersion, hexadecimal, info))
        return Failed(UpdateInfo(), CheckOutcome::BadAnswer, std::move(*problem));
    return info;
}

int GetInstalledAppVersion() { return dottedVersionNumber(platform::applicationVersion()); }

}  // namespace viremo::update
