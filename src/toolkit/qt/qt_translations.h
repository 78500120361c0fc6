#pragma once
// Qt's own words (the file chooser's labels and buttons, the edits' context
// menu) in the program's language, from Qt's translation catalogues
// (Debian: qt6-translations-l10n). Without a catalogue for the language
// they stay English.
#include <QTranslator>

#include <string_view>

namespace viremo::toolkit::qt {

class CQtTranslations {
public:
    ~CQtTranslations();

    // Follows the language named "zh_CN", "en_US"...: loads Qt's catalogue
    // for it in place of the one before.
    void Follow(std::string_view languageName);

private:
    QTranslator m_translator;
    bool m_installed = false;
};

}  // namespace viremo::toolkit::qt
