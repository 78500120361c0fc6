/*
 * Keeps at most one Qt catalogue installed in the application. Follow takes the current one out
 * before loading the next, and the destructor removes whatever is still installed; m_installed
 * records whether removal is needed.
 */
#include "toolkit/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "toolkit/qt/qt_convert.h"

namespace viremo::toolkit::qt {

CQtTranslations::~CQtTranslations() {
    if (m_installed) QCoreApplication::removeTranslator(&m_translator);
}

void CQtTranslations::Follow(std::string_view languageName) {
    // Removed before the reload, so a failed load leaves no catalogue installed rather than a
    // stale one.
    if (m_installed) QCoreApplication::removeTranslator(&m_translator);
    // QTranslator::load looks for "qtbase_zh_CN", then "qtbase_zh"; English
    // has no catalogue and needs none.
    m_installed = m_translator.load(QLocale(ToQString(languageName)), QStringLiteral("qtbase"), QStringLiteral("_"),
                                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                  QCoreApplication::installTranslator(&m_translator);
}

}  // namespace viremo::toolkit::qt
