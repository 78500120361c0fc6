/*
 * Without language keys the literal text is returned as it is; otherwise each key is translated
 * and the results are joined with '+', with none before the first.
 */
#include "ui/panels/assignment_display_text.h"

#include "toolkit/language.h"

namespace viremo::ui {

std::string DisplayText(const devices::mouse::AssignmentText& text) {
    if (text.languageKeys.empty()) return text.literal;
    std::string shown;
    for (std::string_view key : text.languageKeys) {
        if (!shown.empty()) shown += '+';
        shown += toolkit::Language().Translate(std::string(key));
    }
    return shown;
}

}  // namespace viremo::ui
