/*
 * Builds the file name a save dialog proposes for a user's name. Characters unsafe in one path
 * component are replaced, and the first pattern's extension is appended when the name lacks it.
 */
#include "ui/windows/suggested_file_name.h"

#include "toolkit/text_util.h"

namespace viremo::ui {

namespace {

// ".json" of "*.json;*.JSON"; "" when the first pattern names no extension.
std::string_view FirstExtension(std::string_view patterns) {
    const std::string_view first = patterns.substr(0, patterns.find(';'));
    // "*.json;*.JSON" gives ".json", while "*.*", "*" or "data.txt" give "". An empty extension
    // then counts as already present, so nothing is appended.
    if (!first.starts_with("*.") || first.find_first_of("*?", 2) != std::string_view::npos) return {};
    return first.substr(1);
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && toolkit::EqualsNoCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

std::string SuggestedFileName(std::string_view name, std::string_view patterns) {
    std::string file;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        file += c == '/' || byte < 0x20 || byte == 0x7F ? '_' : c;
    }
    // "." and ".." would name a directory, so like an empty name they propose nothing.
    if (file.empty() || file == "." || file == "..") return {};
    const std::string_view extension = FirstExtension(patterns);
    if (!EndsWithNoCase(file, extension)) file += extension;
    return file;
}

}  // namespace viremo::ui
