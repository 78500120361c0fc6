#pragma once
// The help texts, all made from the command table: the list of commands,
// each command's own help and the usage a wrong command line is told.
#include <span>
#include <string>

#include "command.h"

namespace viremoctl {

// "usage: viremoctl " and the row's forms on one line, each form after the
// first without the words they all begin with, and where there are several
// the way to the help: "usage: viremoctl headset show | eq PRESET | ...
// (see viremoctl headset --help)".
std::string usageLine(const Command& command);
// The usage of a name whose rows each serve their own first argument:
// "usage: viremoctl read keyboard|pad|mouse (see viremoctl read --help)".
std::string usageLine(std::span<const Command* const> rows);

// The options and one line for every row.
void printHelp(std::span<const Command> commands);
// The usage, summary and details of the rows of one command.
void printCommandHelp(std::span<const Command* const> rows);

}  // namespace viremoctl
