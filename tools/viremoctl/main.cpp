// viremoctl: the command line over the same libraries as the application.
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "command_table.h"
#include "help.h"
#include "platform/application_version.h"
#include "platform/folders.h"
#include "platform/log.h"

namespace viremoctl {
namespace {

// The command line taken apart: the options, wherever they stand, and the
// command's name with its arguments. After "--" every word is an argument,
// so that a name such as "-h" or "--json" can be given.
struct CommandLine {
    Options options;
    bool help = false;
    bool version = false;
    std::optional<std::string> unknownOption;  // the first, when one came before the command
    std::vector<std::string> words;            // the command's name and its arguments
};

CommandLine commandLine(int argc, char** argv) {
    CommandLine line;
    bool literal = false;
    for (int next = 1; next < argc; ++next) {
        const std::string word = argv[next];
        if (literal) line.words.push_back(word);
        else if (word == "--") literal = true;
        else if (word == "--json") line.options.json = true;
        else if (word == "--demo") line.options.demo = true;
        else if (word == "--debug") line.options.debug = true;
        else if (word == "--help" || word == "-h") line.help = true;
        else if (!line.words.empty()) line.words.push_back(word);
        else if (word == "--version") line.version = true;
        else if (word.starts_with("-")) line.unknownOption = line.unknownOption.value_or(word);
        else line.words.push_back(word);
    }
    return line;
}

void printVersion() {
    const std::string_view version = viremo::platform::applicationVersion();
    std::printf("viremoctl %.*s\n", int(version.size()), version.data());
}

int run(int argc, char** argv) {
    CommandLine line = commandLine(argc, argv);
    reportProblemsAsJson(line.options.json);
    if (line.unknownOption) return fail("unknown option '" + *line.unknownOption + "' (see viremoctl --help)");
    if (line.options.debug) viremo::log::toStderr();
    if (line.version && !line.help) {
        printVersion();
        return kSuccess;
    }
    if (line.words.empty()) {
        // A script asking for JSON is told why in JSON, not given the help.
        if (line.options.json && !line.help) return fail("no command given (see viremoctl --help)");
        printHelp(commandTable());
        return line.help ? kSuccess : kFailure;
    }
    const std::string& name = line.words.front();
    const std::vector<const Command*> rows = commandsNamed(name);
    if (rows.empty()) return fail("unknown command '" + name + "' (see viremoctl --help)");
    const Arguments arguments = Arguments(line.words).subspan(1);
    const Command* command = findCommand(name, arguments);
    if (line.help) {
        if (command) printCommandHelp(std::span(&command, 1));
        else printCommandHelp(rows);
        return kSuccess;
    }
    if (!command) return fail(usageLine(rows));
    if (const auto problem = viremo::folders::homeProblem()) return fail(*problem);
    for (const auto& file : viremo::folders::cleanUpInterruptedWrites())
        warn("removed " + file.string() + ", left by a write that was interrupted");
    line.options.command = command;
    return command->run(line.options, arguments);
}

}  // namespace
}  // namespace viremoctl

// No exception leaves the program: whatever a command did not handle ends it
// with a message and exit code 1.
int main(int argc, char** argv) {
    try {
        return viremoctl::run(argc, argv);
    } catch (const std::bad_alloc&) {
        return viremoctl::fail("out of memory");
    } catch (const std::exception& error) {
        return viremoctl::fail(error.what());
    } catch (...) {
        return viremoctl::fail("an unexpected error");
    }
}
