#pragma once
// The result of asking the update service about one product.
#include <string>

namespace viremo::update {

// Status values of a product: a newer version exists, or none is known.
// The update list gives other values meaning.
inline constexpr int kStatusNewerVersion = 1;
inline constexpr int kStatusNoNewerVersion = 7;

// How the question went. Everything but Answered counts as a failed check.
enum class CheckOutcome {
    Answered,    // the service answered with a JSON object
    NoService,   // no update service is configured: nothing was sent
    Refused,     // the client refused the request before any network activity
    UrlRefused,  // the service's URL is not https (nor an allowed loopback http)
    NotSent,     // the request could not be sent ("NO_LINK_SERVER")
    TlsFailed,   // the secure connection failed (the certificate, most often)
    TimedOut,    // no complete answer within the request's or the check's time
    NoAnswer,    // sent, but no complete answer came back
    HttpStatus,  // the service answered with a status other than 200
    BadAnswer,   // the answer is not a JSON object, or a member has the wrong type
};

struct UpdateInfo {
    int status = kStatusNoNewerVersion;
    int deviceId = 0;
    std::string name;  // "NO_LINK_SERVER" when the request could not be sent
    std::string currentVersionText;
    std::string versionName;
    std::string newVersionText;
    std::string path;       // where the new package can be obtained; only shown
    std::string localFile;  // filled by the update check
    CheckOutcome outcome = CheckOutcome::Answered;
    std::string problem;  // after a failure: what went wrong, in a few words
};

inline bool failed(const UpdateInfo& info) { return info.outcome != CheckOutcome::Answered; }

}  // namespace viremo::update
