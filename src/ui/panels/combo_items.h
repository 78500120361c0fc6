#pragma once
// Fills a panel's combo with one list item per name, 30 px high, the name
// also its tooltip; an item whose flag in `visible` is false is hidden
// (names without a flag are shown). Names that are text identifiers are
// shown in the language in use, and again in the next one when it changes.
#include <string>
#include <vector>

namespace viremo::toolkit {
class CComboUI;
}

namespace viremo::ui {

enum class ComboTexts { Literal, TextIds };

void FillCombo(toolkit::CComboUI& combo, const std::vector<std::string>& names, const std::vector<bool>& visible = {},
               ComboTexts texts = ComboTexts::Literal);

}  // namespace viremo::ui
