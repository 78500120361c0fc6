/*
 * Registers font files with Qt's application font database and records each returned id in a
 * process-wide list. RemovePrivateFonts unregisters everything in that list, newest first, and
 * then empties it.
 */
#include "toolkit/qt/private_fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <system_error>

namespace viremo::toolkit::qt {

namespace {

// The list is shared by the loaders and RemovePrivateFonts.
std::vector<int>& LoadedFonts() {
    static std::vector<int> ids;
    return ids;
}

}  // namespace

std::vector<std::string> LoadPrivateFonts(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error_code overloads, an unreadable or missing folder yields no files instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    }
    // Sorting makes the load order, and so the order of the returned families, independent of
    // directory order.
    std::sort(files.begin(), files.end());
    return LoadPrivateFontFiles(files);
}

std::vector<std::string> LoadPrivateFontFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<std::string> families;
    for (const auto& file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
        // A negative id means Qt rejected the file. It is skipped and not recorded.
        if (id < 0) continue;
        LoadedFonts().push_back(id);
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) families.push_back(family.toStdString());
    }
    return families;
}

std::vector<int> RemovePrivateFonts() {
    std::vector<int> removed;
    for (auto id = LoadedFonts().rbegin(); id != LoadedFonts().rend(); ++id) {
        QFontDatabase::removeApplicationFont(*id);
        removed.push_back(*id);
    }
    LoadedFonts().clear();
    return removed;
}

}  // namespace viremo::toolkit::qt
