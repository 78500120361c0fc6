// The command line itself: the help made from the command table, the
// options wherever they stand, and failures as JSON.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/json_file.h"
#include "run_viremoctl.h"

namespace viremoctl {
namespace {

using testing::jsonOf;
using testing::runViremoctl;

struct Listed {
    std::string head;  // "read pad"
    std::string summary;
};

// The rows under "commands:" of the help: the head, two blanks or more, the summary.
std::vector<Listed> listedCommands(const std::string& help) {
    std::vector<Listed> listed;
    std::istringstream lines(help);
    std::string line;
    // Skips everything up to the commands: heading; rows then run until the first empty line.
    while (std::getline(lines, line) && line != "commands:") {}
    while (std::getline(lines, line) && !line.empty()) {
        // Searching from index 2 passes over the two-blank indent, so the gap found is the one
        // after the head, and heads may hold single blanks. For "  read pad    Reads", the gap is
        // at 10, the summary starts at 14, and the head is substr(2, 8), "read pad".
        const size_t gap = line.find("  ", 2);
        const size_t summary = line.find_first_not_of(' ', gap);
        // A row without a gap or summary fails the test but is skipped, since find_first_not_of
        // from npos gives npos.
        EXPECT_TRUE(line.starts_with("  ") && gap != std::string::npos && summary != std::string::npos) << line;
        if (summary != std::string::npos) listed.push_back({line.substr(2, gap - 2), line.substr(summary)});
    }
    return listed;
}

TEST(ViremoctlHelp, ListsEveryCommandAndEachTellsItsOwnUsage) {
    const auto help = runViremoctl("--help");
    ASSERT_EQ(help.exitCode, 0) << help.out;
    const std::vector<Listed> listed = listedCommands(help.out);
    std::set<std::string> heads;
    for (const Listed& command : listed) heads.insert(command.head);
    // Comparing sets catches commands missing from the help as well as listed commands that are
    // not expected.
    const std::set<std::string> everyCommand = {
        "list",           "info",          "read keyboard",    "read pad",       "read mouse",
        "apply keyboard", "apply pad",     "apply mouse",      "lighting keyboard", "lighting pad",
        "lighting headset", "lighting mouse", "status keyboard", "status mouse",  "dpi mouse",
        "rate mouse",     "effect pad",    "effect headset",   "effect mouse",   "headset",
        "profile",        "keys",          "macro",            "recoil show",    "recoil apply",
        "signal",         "update check"};
    EXPECT_EQ(heads, everyCommand);

    for (const Listed& command : listed) {
        // Every listed command must answer both help flags with exit code 0, a usage line starting
        // with its head, and its summary on an indented line of its own.
        for (const char* flag : {"--help", "-h"}) {
            const auto run = runViremoctl(command.head + " " + flag);
            EXPECT_EQ(run.exitCode, 0) << command.head << " " << flag << "\n" << run.out;
            EXPECT_TRUE(run.out.starts_with("usage: viremoctl " + command.head)) << run.out;
            EXPECT_NE(run.out.find("  " + command.summary + "\n"), std::string::npos) << run.out;
        }
    }
}

// Help asked anywhere after a command: the arguments before it need not be
// right; a name with several rows shows them all.
TEST(ViremoctlHelp, HelpAfterAnyArgumentsShowsThatCommand) {
    struct Case {
        const char* arguments;
        std::vector<const char*> shows;
    };
    // Each listed text must appear somewhere in the output; a bare read, without its kind, shows
    // the usage of all three kinds.
    const Case cases[] = {
        {"profile keyboard --help", {"usage: viremoctl profile KIND list|show|add"}},
        {"profile keyboard rename -h", {"viremoctl profile KIND rename NAME"}},
        {"dpi mouse --help", {"usage: viremoctl dpi mouse [--stages N]"}},
        {"dpi mouse --stage 9 --dpi --help", {"usage: viremoctl dpi mouse"}},
        {"headset eq --help", {"usage: viremoctl headset show\n", "viremoctl headset eq PRESET\n"}},
        {"read --help", {"usage: viremoctl read keyboard\n", "viremoctl read pad\n", "viremoctl read mouse\n"}},
        {"lighting headset --help", {"usage: viremoctl lighting headset [--mode 0-30]"}},
    };
    for (const Case& c : cases) {
        const auto run = runViremoctl(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.out;
        for (const char* text : c.shows) EXPECT_NE(run.out.find(text), std::string::npos) << c.arguments << "\n" << run.out;
    }
    // Help does not rescue an unknown command: it is still an error with exit code 1.
    const auto unknown = runViremoctl("frobnicate --help");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.out, "viremoctl: unknown command 'frobnicate' (see viremoctl --help)\n");
}

TEST(ViremoctlOptions, MayFollowTheCommand) {
    // Each row holds three placements of the same options, which must give byte-identical output;
    // the first must also be a JSON object, showing that --json took effect.
    const char* const placements[][3] = {
        {"--demo --json list", "list --json --demo", "--demo list --json"},
        {"--json profile keyboard list", "profile keyboard --json list", "profile keyboard list --json"},
    };
    for (const auto& same : placements) {
        const auto first = runViremoctl(same[0]);
        ASSERT_EQ(first.exitCode, 0) << first.out;
        EXPECT_TRUE(jsonOf(first).isObject()) << first.out;
        for (const char* other : {same[1], same[2]}) {
            const auto run = runViremoctl(other);
            EXPECT_EQ(run.exitCode, 0) << other;
            EXPECT_EQ(run.out, first.out) << other;
        }
    }
}

// After "--" an option's name is a name like any other.
TEST(ViremoctlOptions, WordsAfterTwoDashesAreArguments) {
    // Adds a macro so that index 0 exists for the rename below.
    ASSERT_EQ(runViremoctl("macro mouse add").exitCode, 0);
    const auto rename = runViremoctl("macro mouse rename 0 -- --json");
    EXPECT_EQ(rename.exitCode, 0) << rename.out;
    // The name --json is stored as given, and the plain-text answer shows that JSON output was not
    // switched on.
    EXPECT_EQ(rename.out, "renamed macro 0: --json\n");
}

// With --json a failure is one line of JSON on stderr, nothing on stdout,
// and the exit code stays 1.
TEST(ViremoctlJson, FailuresAreOneJsonLineOnStderr) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // --json applies even after an unknown option that stands before it. Errors found after
    // parsing, such as a value out of range or a missing headset, take the same form.
    for (const Case& c : {Case{"--json frobnicate", "unknown command 'frobnicate' (see viremoctl --help)"},
                          Case{"--json", "no command given (see viremoctl --help)"},
                          Case{"--bogus list --json", "unknown option '--bogus' (see viremoctl --help)"},
                          Case{"--json read headset", "usage: viremoctl read keyboard|pad|mouse (see viremoctl read --help)"},
                          Case{"--demo --json headset loud",
                               "usage: viremoctl headset show | eq PRESET | eq custom NAME | eq-custom add NAME GAIN x10"
                               " | eq-custom delete NAME | mic LEVEL|mute|unmute | monitor LEVEL|mute|unmute"
                               " | voice off|1-4 | surround on|off (see viremoctl headset --help)"},
                          Case{"--demo lighting pad --speed 5 --json", "--speed takes a number from 0 to 4"},
                          Case{"--json headset show", "no headset is present (see viremoctl list)"}}) {
        // Each case runs twice, once seeing only stderr and once only stdout.
        const auto errors = runViremoctl(c.arguments, testing::kStderrOnly);
        EXPECT_EQ(errors.exitCode, 1) << c.arguments;
        ASSERT_TRUE(errors.out.ends_with("}\n")) << c.arguments << "\n" << errors.out;
        // The only newline is the last character, so the error is exactly one line.
        EXPECT_EQ(errors.out.find('\n'), errors.out.size() - 1) << errors.out;
        Json::Value expected(Json::objectValue);
        expected["error"] = c.says;
        EXPECT_EQ(jsonOf(errors), expected) << errors.out;
        EXPECT_EQ(runViremoctl(c.arguments, testing::kStdoutOnly).out, "") << c.arguments;
    }
}

// A profile file that cannot be read is replaced by the factory profile and
// said as a warning; the command goes on and succeeds.
TEST(ViremoctlJson, AWarningIsJsonToo) {
    // After a first run, every .Json file in the mouse profile folder is cut to a lone "{" that
    // cannot be parsed.
    ASSERT_EQ(runViremoctl("profile mouse list").exitCode, 0);
    const auto folder = testing::scratchHome() / "data" / "VIREMO VR-TKL" / "mouse";
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (item.path().extension() == ".Json") std::ofstream(item.path()) << "{";
    const auto errors = runViremoctl("keys mouse --json", testing::kStderrOnly);
    EXPECT_EQ(errors.exitCode, 0) << errors.out;
    const Json::Value warning = jsonOf(errors);
    // The warning is an object whose only member is warning, and the exit code stays 0.
    EXPECT_EQ(warning.getMemberNames(), std::vector<std::string>{"warning"}) << errors.out;
    EXPECT_TRUE(warning["warning"].asString().starts_with("cannot read " + folder.string())) << errors.out;
    const auto keys = runViremoctl("keys mouse --json", testing::kStdoutOnly);
    // stdout still lists the mouse's 11 keys, taken from the profile put in place of the broken
    // one.
    EXPECT_EQ(jsonOf(keys).size(), 11u) << keys.out;
}

TEST(ViremoctlRanges, RefusalsNameTheRange) {
    struct Case {
        const char* arguments;
        const char* says;
    };
    // 1e4 gets the same refusal as 99, though 10000 lies inside the range. 2147483648 is one past
    // the largest 32-bit int, so the message names the full int range. Mouse keys run from 0 to
    // 10, the 11 keys counted in the warning test.
    for (const Case& c : {Case{"--demo dpi mouse --stage 1 --dpi 1e4", "--dpi takes 100 to 10500 on this mouse"},
                          Case{"--demo dpi mouse --stage 1 --dpi 99", "--dpi takes 100 to 10500 on this mouse"},
                          Case{"profile keyboard switch 99", "no profile '99' (0"},
                          Case{"keys mouse set 11 default", "no key '11' (0 to 10, or a name"},
                          Case{"--demo lighting keyboard --run 1 --audio 2147483648",
                               "--audio takes a level from -2147483648 to 2147483647"}}) {
        const auto run = runViremoctl(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        // Only that the text appears is checked, so each expected string may be the start of a
        // longer message.
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.arguments << "\n" << run.out;
    }
}

}  // namespace
}  // namespace viremoctl
