/*
 * Builds every help text from command rows. printHelp lists all rows with their summaries.
 * printCommandHelp prints a command's forms wrapped to 80 columns, then the summary and details of
 * a single row or a list of several rows. The two usageLine overloads squeeze forms onto one line
 * for error messages. Usages are split on '\n' into forms and forms into words, with bracketed
 * groups kept whole when wrapping; nothing is kept between calls.
 */
#include "help.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace viremoctl {
namespace {

// The loop runs while start <= size, so an empty text yields one empty part and a trailing
// separator a trailing empty part: "a\nb" gives "a" and "b", "a\n" gives "a" and "". When no
// separator remains, find's npos is clamped to the size, and start then passes the end. The parts
// are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The separator goes only between parts, and a `first` at or past the end gives an empty string;
// ["headset", "eq", "PRESET"] from 1 with " " gives "eq PRESET".
std::string joined(const std::vector<std::string_view>& parts, size_t first, std::string_view separator) {
    std::string text;
    for (size_t i = first; i < parts.size(); ++i) (text += i > first ? separator : "") += parts[i];
    return text;
}

// A group longer than this still goes on one line.
constexpr size_t kLineWidth = 80;

// "read pad", "headset": what the list of commands shows of a row.
std::string headOf(const Command& command) {
    std::string head(command.name);
    if (!command.firstArgument.empty()) (head += ' ') += command.firstArgument;
    return head;
}

// An empty text is caught here, since split would turn it into one empty part and so one blank
// indented line.
void printIndented(std::string_view text) {
    if (text.empty()) return;
    for (const std::string_view line : split(text, '\n'))
        std::printf("  %.*s\n", int(line.size()), line.data());
}

// Every head is padded to the longest among the rows, so the summaries line up in one column.
void printList(std::span<const Command* const> rows) {
    size_t width = 0;
    for (const Command* row : rows) width = std::max(width, headOf(*row).size());
    for (const Command* row : rows)
        std::printf("  %-*s  %.*s\n", int(width), headOf(*row).c_str(), int(row->summary.size()), row->summary.data());
}

// The words of a form, a bracketed group ("[--stage I --dpi V]") as one.
std::vector<std::string> groupsOf(std::string_view form) {
    // Starts with one empty group so the first word has a place. A space splits only at depth 0,
    // so "[--stage I --dpi V [--color RRGGBB]]" stays one group; two spaces in a row would make an
    // empty group.
    std::vector<std::string> groups(1);
    int depth = 0;
    for (const char c : form) {
        if (c == ' ' && depth == 0) {
            groups.emplace_back();
            continue;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        groups.back() += c;
    }
    return groups;
}

// A form after `lead`, broken between its groups to fit the line; the
// lines after the first start below its third group.
void printForm(std::string_view lead, std::string_view form) {
    // Groups 0 to 2 always share the first line, and a break is only tried from the fourth group
    // on. indent is the column where group 2 begins: "usage: viremoctl " is 17 characters, so
    // "usage: viremoctl dpi mouse" ends at 26, and continuation lines start at column 27, under
    // "[--stages N]".
    const std::vector<std::string> groups = groupsOf(form);
    std::string line(lead);
    size_t indent = line.size();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 2 && line.size() + 1 + groups[i].size() > kLineWidth) {
            std::puts(line.c_str());
            line.assign(indent, ' ');
        } else if (i > 0) {
            line += ' ';
        }
        line += groups[i];
        if (i == 1) indent = line.size() + 1;
    }
    std::puts(line.c_str());
}

}  // namespace

// shared is how many leading words every form has in common with the first. The first form is
// printed whole and each later one from that word on. For headset every form starts with "headset"
// alone, so shared is 1 and the line reads "usage: viremoctl headset show | eq PRESET | eq custom
// NAME | ...". split always yields at least one form, so front() has something to return even for
// an empty usage.
std::string usageLine(const Command& command) {
    const std::vector<std::string_view> forms = split(command.usage, '\n');
    std::vector<std::vector<std::string_view>> words;
    for (const std::string_view form : forms) words.push_back(split(form, ' '));
    size_t shared = words.front().size();
    for (const auto& form : words) {
        const auto differ = std::mismatch(words.front().begin(), words.front().end(), form.begin(), form.end());
        shared = std::min(shared, size_t(differ.first - words.front().begin()));
    }
    std::string line = "usage: viremoctl " + std::string(forms.front());
    for (size_t i = 1; i < words.size(); ++i) line += " | " + joined(words[i], shared, " ");
    // Several forms say less on one line than the help does.
    if (forms.size() > 1) line += " (see viremoctl " + headOf(command) + " --help)";
    return line;
}

// rows must not be empty. Example: "read" gives "usage: viremoctl read keyboard|pad|mouse (see
// viremoctl read --help)". main only calls this when no row matched, which cannot happen for a
// name with an empty first argument.
std::string usageLine(std::span<const Command* const> rows) {
    std::vector<std::string_view> firstArguments;
    for (const Command* row : rows) firstArguments.push_back(row->firstArgument);
    const std::string name(rows.front()->name);
    return "usage: viremoctl " + name + " " + joined(firstArguments, 0, "|") + " (see viremoctl " + name + " --help)";
}

// puts adds the newline after "commands:", and the row list follows directly.
void printHelp(std::span<const Command> commands) {
    std::puts(
        "usage: viremoctl [--demo] [--json] [--debug] COMMAND [ARGUMENTS]\n"
        "       viremoctl COMMAND --help\n"
        "\n"
        "  --demo     use emulated devices (keyboard, mouse through its receiver,\n"
        "             mouse pad, headset) instead of the real ones\n"
        "  --json     print results as JSON; a failure is then one line\n"
        "             {\"error\": \"...\"} on stderr (a warning {\"warning\": \"...\"})\n"
        "  --debug    print the debug log (command packets and replies) on stderr\n"
        "  --help, -h show this text; after a command, that command's usage\n"
        "  --version  print the version\n"
        "\n"
        "--demo, --json, --debug and --help may also follow the command; every word\n"
        "after \"--\" is an argument (viremoctl macro keyboard rename 0 -- -h names a\n"
        "macro \"-h\"). Exit code 0 on success, 1 on failure.\n"
        "\n"
        "commands:");
    // printList takes pointers, the form commandsNamed gives, so the table's rows are turned into
    // pointers here.
    std::vector<const Command*> rows;
    for (const Command& command : commands) rows.push_back(&command);
    printList(rows);
    std::puts("\nviremoctl COMMAND --help shows a command's arguments.");
}

// Only the very first form across all rows gets "usage: viremoctl "; the others follow under it
// with a lead of the same 17 characters. With one row, as when main found the matching row, the
// summary and details follow; with several, as for "read --help" without a kind, the list of rows
// follows.
void printCommandHelp(std::span<const Command* const> rows) {
    bool first = true;
    for (const Command* row : rows) {
        for (const std::string_view form : split(row->usage, '\n')) {
            printForm(first ? "usage: viremoctl " : "       viremoctl ", form);
            first = false;
        }
    }
    std::puts("");
    if (rows.size() == 1) {
        printIndented(rows.front()->summary);
        printIndented(rows.front()->details);
    } else {
        printList(rows);
    }
    std::puts("\n--demo, --json and --debug may stand before or after the command.");
}

}  // namespace viremoctl
