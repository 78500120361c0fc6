/*
 * Reads and writes the XDG autostart entry and keeps no state of its own. entryText() supplies the
 * content, isOn() scans the existing file's [Desktop Entry] group for a key that switches it off,
 * and turn() removes the file or rewrites it through writeFileAtomically. Each call goes back to
 * the file.
 */
#include "platform/session_autostart.h"

#include <sstream>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/folders.h"

namespace viremo::autostart {
namespace {

// Size limit passed to readWholeFile; when that read gives nothing, isOn() reports off.
constexpr size_t kEntryCap = 64 * 1024;

// A key of the entry's main group that turns the entry off.
bool turnsItselfOff(std::string_view key, std::string_view value) {
    // Only exact, case-sensitive matches count, so "Hidden=True" or "X-GNOME-Autostart-enabled=0"
    // leave the entry on.
    return (key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false");
}

// Strips spaces and tabs at both ends, and a carriage return at the end, so a file with CRLF line
// endings still matches "[Desktop Entry]".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::filesystem::path entryFile() { return folders::autostart() / kEntryName; }

std::string entryText() {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VIREMO VR-TKL\n"
           "Comment=Keeps the keyboard, mouse, mouse pad and headset lit from the start of the session\n"
           "Exec=viremo --hidden\n"
           "Icon=org.viremo.Viremo\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

// Keys count only inside [Desktop Entry]: each header line resets mainGroup, so "Hidden=true"
// under "[Desktop Action x]" or before any header is ignored. The first switching-off key ends the
// scan with false, and a readable file without one is on.
bool isOn(const std::filesystem::path& entry) {
    const std::optional<std::string> text = readWholeFile(entry, kEntryCap);
    if (!text) return false;
    std::istringstream lines(*text);
    std::string line;
    bool mainGroup = false;
    while (std::getline(lines, line)) {
        const std::string_view content = trimmed(line);
        if (content.starts_with('[')) {
            mainGroup = content == "[Desktop Entry]";
            continue;
        }
        const size_t equals = content.find('=');
        // Lines without '=' (blank lines, comments) and lines outside the main group are skipped.
        if (!mainGroup || equals == std::string_view::npos) continue;
        if (turnsItselfOff(trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1)))) return false;
    }
    return true;
}

bool turn(bool on, const std::filesystem::path& entry) {
    std::error_code error;
    // symlink_status looks at a link itself, not its target, so a dangling link counts as present;
    // an error or a not-found status counts as absent.
    const auto status = std::filesystem::symlink_status(entry, error);
    const bool present = !error && std::filesystem::exists(status);
    // A folder, FIFO or any other kind in the entry's place refuses both turning on and turning
    // off, and is left untouched.
    if (present && !std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) return false;
    // Turning off with nothing there succeeds; otherwise the file or the link itself is removed,
    // never a link's target.
    if (!on) return !present || std::filesystem::remove(entry, error);
    // A link in the entry's place is the user's own arrangement: it is
    // replaced by the program's file rather than written through.
    if (present && std::filesystem::is_symlink(status) && !std::filesystem::remove(entry, error)) return false;
    // Its error is ignored here; the result of the write below is what the caller gets.
    std::filesystem::create_directories(entry.parent_path(), error);
    return writeFileAtomically(entry, entryText());
}

}  // namespace viremo::autostart
