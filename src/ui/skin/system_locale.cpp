/*
 * Reads the messages locale from the environment and picks a language for it with three searches
 * of decreasing precision.
 */
#include "ui/skin/system_locale.h"

#include <cstdlib>

namespace viremo::ui {
namespace {

// "zh_CN.UTF-8@variant" -> "zh_CN".
std::string_view withoutCodeset(std::string_view locale) { return locale.substr(0, locale.find_first_of(".@")); }

// "en_GB" gives "en"; a name without '_' is returned whole.
std::string_view languagePart(std::string_view name) { return name.substr(0, name.find('_')); }

int firstWhere(const std::vector<LanguageEntry>& languages, auto matches) {
    for (size_t index = 0; index < languages.size(); ++index)
        if (matches(languages[index].name)) return static_cast<int>(index);
    return -1;
}

}  // namespace

std::string systemMessagesLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, so the search moves on to the next one.
        if (value && *value) return value;
    }
    return {};
}

int languageOfLocale(const std::vector<LanguageEntry>& languages, std::string_view locale) {
    const std::string_view wanted = withoutCodeset(locale);
    const std::string_view language = languagePart(wanted);
    // All three searches run and the first non-negative one in this order wins. For example,
    // "en_GB.UTF-8" over {zh_CN, en_US} gives wanted "en_GB" (no match), then language "en", which
    // matches index 1.
    const int candidates[] = {
        firstWhere(languages, [&](std::string_view name) { return !wanted.empty() && name == wanted; }),
        firstWhere(languages, [&](std::string_view name) { return !language.empty() && languagePart(name) == language; }),
        firstWhere(languages, [](std::string_view name) { return languagePart(name) == "en"; }),
    };
    for (const int index : candidates)
        if (index >= 0) return index;
    // Reached when nothing matches and no entry is English, including an empty list, where 0 is
    // not a valid index.
    return 0;
}

}  // namespace viremo::ui
