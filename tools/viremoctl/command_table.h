#pragma once
// The table of commands: what each runs and what its help says. The
// dispatch and every help text come from it alone.
#include <span>
#include <string_view>
#include <vector>

#include "command.h"

namespace viremoctl {

std::span<const Command> commandTable();

// The rows of a name, in the table's order; none for an unknown name.
std::vector<const Command*> commandsNamed(std::string_view name);
// The row of a name that serves `arguments` (by their first word).
const Command* findCommand(std::string_view name, Arguments arguments);

}  // namespace viremoctl
