// Feeds a text to the readers of the language files: as a language file
// ("identifier=text" lines) to the language layer, as "Language.config" to
// the localisation (which then applies the stored language, reading the
// language file the config names from a scratch skin folder holding the
// same text) and as the font list "Font/fonts.json".
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "toolkit/language.h"
#include "ui/skin/font_files.h"
#include "ui/skin/localisation.h"
#include "ui/skin/localisation_config.h"

namespace {
volatile size_t sink;
}

// The first byte picks the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace viremo;
    static const fuzzing::ScratchFolder scratch("language");
    if (size == 0) return 0;
    const std::string_view text = fuzzing::textOf(bytes + 1, size - 1);
    switch (bytes[0] % 3) {
    case 0: {
        toolkit::CLanguage language;
        language.LoadText(text);
        sink = language.Size() + language.Translate("language_cn_text").size();
        break;
    }
    case 1: {
        const auto folder = scratch.fresh("run");
        writeFileAtomically(folder / "Language.config", text);
        writeFileAtomically(folder / "lan_en.lang", text);
        if (const auto entries = ui::ReadLanguageConfig(folder / "Language.config")) sink = entries->size();
        SettingsStore settings(folder / "settings.json");
        settings.setInteger("LANGUAGE", 1033);
        toolkit::CLanguage language;
        ui::CLocalisation localisation(folder / "Language.config", folder, settings, language);
        localisation.LoadInitialTexts();
        localisation.ApplyLanguage(localisation.ReadStoredLanguage());
        sink = language.Size();
        break;
    }
    default: {
        const auto folder = scratch.fresh("run");
        writeFileAtomically(folder / "fonts.json", text);
        sink = ui::ReadFontFiles(folder / "fonts.json").size();
    }
    }
    return 0;
}
