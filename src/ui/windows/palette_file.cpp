/*
 * Moves the palette document between the user file and a factory copy. Load reads the user
 * document and, when that yields null, reads the factory file instead. A factory document that
 * parses is written out as the new user file before it is applied to the swatches. Each save
 * rereads the user file from disk and replaces only its own group.
 */
#include "ui/windows/palette_file.h"

#include "platform/folders.h"
#include "platform/json_file.h"
#include "platform/user_document.h"

namespace viremo {

namespace {

constexpr const char* kFileName = "color_option_info.config";

}  // namespace

PaletteFile::PaletteFile(std::filesystem::path userFile, std::filesystem::path factoryFile)
    : userFile_(std::move(userFile)), factoryFile_(std::move(factoryFile)) {}

// Both paths share the one file name, in the application data folder and in the default data
// folder.
PaletteFile::PaletteFile() : PaletteFile(folders::applicationData() / kFileName, folders::defaultData() / kFileName) {}

PaletteSwatches PaletteFile::Load(PaletteSwatches swatches) {
    Json::Value document = readUserDocument(userFile_);
    if (document.isNull()) {
        document = json::readFile(factoryFile_);
        // A failed write is ignored, and the swatches still take the factory values for this run.
        if (!document.isNull()) json::writeFile(userFile_, document);
    }
    applyPaletteDocument(document, swatches);
    return swatches;
}

bool PaletteFile::SavePresets(const PaletteSwatches& swatches) {
    return json::writeFile(userFile_, withPresets(readUserDocument(userFile_), swatches));
}

bool PaletteFile::SaveCollected(const PaletteSwatches& swatches) {
    return json::writeFile(userFile_, withCollected(readUserDocument(userFile_), swatches));
}


}  // namespace viremo
