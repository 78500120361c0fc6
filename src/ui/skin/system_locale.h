#pragma once
// The language of the desktop, for a user who has not chosen one: the
// messages locale of the environment (LC_ALL, then LC_MESSAGES, then LANG,
// as the C library reads them) matched against the languages offered.
#include <string>
#include <string_view>
#include <vector>

#include "ui/skin/localisation_config.h"

namespace viremo::ui {

// The messages locale as the environment gives it ("en_GB.UTF-8"); empty
// when none is set.
std::string systemMessagesLocale();

// The index of the language for `locale`: the entry whose "Language_name"
// is the locale's language and territory ("zh_CN" for "zh_CN.UTF-8@x"),
// else the first one of the same language ("en_US" for "en_GB"), else the
// first English entry (the "C" locale and languages not offered), else 0.
int languageOfLocale(const std::vector<LanguageEntry>& languages, std::string_view locale);

}  // namespace viremo::ui
