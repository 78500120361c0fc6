#pragma once
// What every viremoctl command is given, and how it answers.
#include <span>
#include <string>
#include <string_view>

#include <json/value.h>

namespace viremoctl {

struct Command;

struct Options {
    bool json = false;   // --json: machine-readable output on stdout, errors as JSON on stderr
    bool demo = false;   // --demo: the emulated devices instead of hidraw
    bool debug = false;  // --debug: the debug log on stderr
    const Command* command = nullptr;  // the row of the command being run
};

using Arguments = std::span<const std::string>;

// A row of the command table: what runs it and what its help says. Several
// rows may share a name, each serving its own first argument.
struct Command {
    std::string_view name;
    // The first argument (a device kind, "show" ...) this row serves;
    // empty when the row serves every first argument.
    std::string_view firstArgument;
    std::string_view usage;    // its forms, one a line, each as typed after "viremoctl "
    std::string_view summary;  // one line for the list of commands
    int (*run)(const Options& options, Arguments arguments);  // given the words after the name
    std::string_view details = {};  // further lines for its own --help
};

// Exit codes.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;

// With --json, failures and warnings are one line of JSON each on stderr.
void reportProblemsAsJson(bool json);
// Says "viremoctl: <reason>" on stderr, or {"error": "<reason>"} with
// --json, and returns kFailure.
int fail(std::string_view reason);
// The same for a problem the command goes on after ({"warning": ...}).
void warn(std::string_view reason);
// Fails with the running command's usage.
int failUsage(const Options& options);

// Prints a document for --json.
void printJson(const Json::Value& document);
// A document as one line of JSON, without its line end.
std::string jsonLine(const Json::Value& document);

}  // namespace viremoctl
