/*
 * Chooses and switches the program's language from the entries of "Language.config", where an
 * entry's position is the index used throughout. A choice is stored in the settings by its
 * "Language_ID" and mapped back to an index on each read; with none stored, the desktop locale
 * picks one. current_ and followsDesktop_ remember which language is shown and whether it came
 * from the desktop.
 */
#include "ui/skin/localisation.h"

#include "platform/log.h"
#include "platform/settings_store.h"
#include "toolkit/language.h"
#include "ui/skin/localisation_fonts.h"
#include "ui/skin/system_locale.h"

namespace viremo::ui {

CLocalisation::CLocalisation(std::filesystem::path languageConfig, std::filesystem::path skinFolder,
                             SettingsStore& settings, toolkit::CLanguage& language)
    : languageConfig_(std::move(languageConfig)),
      skinFolder_(std::move(skinFolder)),
      settings_(settings),
      language_(language) {}

void CLocalisation::LoadInitialTexts() { language_.Load(skinFolder_ / kInitialLanguageFile); }

std::optional<int> CLocalisation::StoredLanguage() const {
    if (!settings_.exists()) return std::nullopt;
    // With no stored value, the search looks for kUnsetLanguageId, so an absent setting still
    // matches an entry that carries that id.
    const int64_t id = settings_.integer(kLanguageSetting).value_or(kUnsetLanguageId);
    const auto entries = ReadLanguageConfig(languageConfig_);
    if (!entries) return std::nullopt;
    for (size_t index = 0; index < entries->size(); ++index) {
        if ((*entries)[index].id == id) return int(index);
    }
    return std::nullopt;
}

int CLocalisation::ReadStoredLanguage() const { return StoredLanguage().value_or(SystemLanguage()); }

int CLocalisation::SystemLanguage() const { return languageOfLocale(Languages(), systemMessagesLocale()); }

bool CLocalisation::ApplyStartLanguage() {
    if (const auto stored = StoredLanguage()) return ApplyLanguage(*stored);
    return ApplyLanguage(SystemLanguage(), false);
}

bool CLocalisation::ApplyLanguage(int index, bool store) {
    const auto entries = ReadLanguageConfig(languageConfig_);
    const bool known = entries && index >= 0 && size_t(index) < entries->size();
    const LanguageEntry entry = known ? (*entries)[size_t(index)] : LanguageEntry{};
    // Asking for the current index returns false and reloads nothing. An explicit choice (store
    // true) still ends desktop-following, so later starts use the stored id.
    if (index == current_) {
        // Choosing the language the desktop gave stores it all the same.
        if (store && followsDesktop_ && entry.id) StoreLanguage(*entry.id);
        followsDesktop_ = followsDesktop_ && !store;
        return false;
    }
    // Fonts are applied first because ApplyFonts compares against current_, which must still hold
    // the previous language.
    ApplyFonts(index);
    current_ = index;
    followsDesktop_ = !store;

    activeName_ = entry.name;
    // Without a file the texts stay those of the language before.
    if (!entry.file.empty() && !language_.Load(skinFolder_ / entry.file))
        log::linef("language %d: cannot load %s", index, entry.file.c_str());
    if (entry.id && store) StoreLanguage(*entry.id);
    return true;
}

void CLocalisation::ApplyFonts(int index) {
    if (const std::string_view face = OwnFaceOfLanguage(index); !face.empty()) {
        BuildFontSet(face);
        return;
    }
    // Languages without a face of their own share the Latin one: rebuild only
    // when coming from a language with its own face, or at start-up.
    if (current_ == -1 || !OwnFaceOfLanguage(current_).empty()) BuildFontSet(kLatinFace);
}

bool CLocalisation::StoreLanguage(int64_t id) {
    if (!settings_.setInteger(kLanguageSetting, id)) return false;
    log::line("写成功！");
    return true;
}

std::vector<LanguageEntry> CLocalisation::Languages() const {
    // An unreadable config gives an empty list rather than nothing.
    return ReadLanguageConfig(languageConfig_).value_or(std::vector<LanguageEntry>{});
}

}  // namespace viremo::ui
