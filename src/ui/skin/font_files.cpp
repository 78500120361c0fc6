/*
 * Reads the font list and resolves each "File" against the list's own folder, keeping only the
 * first occurrence of each resulting path.
 */
#include "ui/skin/font_files.h"

#include <algorithm>

#include "platform/json_file.h"

namespace viremo::ui {

std::vector<std::filesystem::path> ReadFontFiles(const std::filesystem::path& list) {
    std::vector<std::filesystem::path> files;
    const Json::Value root = json::readFile(list);
    const Json::Value* fonts = json::arrayMember(root, "Fonts");
    if (!fonts) return files;
    for (const Json::Value& font : *fonts) {
        const auto file = json::stringMember(font, "File");
        // Entries without a text "File", or with an empty one, are skipped.
        if (!file || file->empty()) continue;
        std::filesystem::path path = list.parent_path() / *file;  // an absolute name stays as it is
        // A linear search keeps the list in file order.
        if (std::find(files.begin(), files.end(), path) == files.end()) files.push_back(std::move(path));
    }
    return files;
}

}  // namespace viremo::ui
