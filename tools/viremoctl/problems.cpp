// How a command says what went wrong: "viremoctl: <reason>" on stderr, or
// with --json one line of JSON on stderr, so that a script reading stderr
// reads JSON only (the debug log of --debug aside).
#include <cstdio>

#include "command.h"
#include "help.h"
#include "platform/text.h"

namespace viremoctl {
namespace {

bool problemsAsJson = false;

void say(const char* key, std::string_view reason) {
    if (problemsAsJson) {
        Json::Value line(Json::objectValue);
        line[key] = std::string(reason);
        std::fprintf(stderr, "%s\n", jsonLine(line).c_str());
    } else {
        // Reasons may quote names and paths read from files.
        std::fprintf(stderr, "viremoctl: %s\n", viremo::text::displayable(reason).c_str());
    }
}

}  // namespace

void reportProblemsAsJson(bool json) { problemsAsJson = json; }

int fail(std::string_view reason) {
    say("error", reason);
    return kFailure;
}

void warn(std::string_view reason) { say("warning", reason); }

int failUsage(const Options& options) { return fail(usageLine(*options.command)); }

}  // namespace viremoctl
