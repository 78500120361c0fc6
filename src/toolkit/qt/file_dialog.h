#pragma once
// Open and save dialogs, dark like the program's windows. Each filter is a
// description and a pattern list ("Profile files" / "*.json;"), shown as
// "Profile files (*.json)". Extensions match without regard to case:
// "*.json" also shows "a.Json".
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace viremo::toolkit {
class CWindowWnd;
}

namespace viremo::toolkit::qt {

struct FileFilter {
    std::string description;
    std::string pattern;  // patterns separated by ';'
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The filter as Qt's dialog takes and shows it: the description, then its
// patterns in parentheses; "*.*" matches any file.
QString ToQtNameFilter(const FileFilter& filter);

struct FileDialogOptions {
    CWindowWnd* owner = nullptr;  // the dialog is modal over it
    std::string title;
    std::vector<FileFilter> filters;
    std::string initialName;       // file name or folder to start with
    std::string defaultExtension;  // added to a typed name without one; empty: nothing is added
};

// The chosen file, or "" when the user cancelled. The open dialog accepts
// only existing files.
std::string GetOpenFileName(const FileDialogOptions& options);
std::string GetSaveFileName(const FileDialogOptions& options);

}  // namespace viremo::toolkit::qt
