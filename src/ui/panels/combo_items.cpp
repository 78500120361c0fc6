/*
 * Empties the combo before adding one label element per name, so nothing from an earlier fill
 * remains.
 */
#include "ui/panels/combo_items.h"

#include "toolkit/combo.h"
#include "toolkit/list_label_element.h"

namespace viremo::ui {

void FillCombo(toolkit::CComboUI& combo, const std::vector<std::string>& names, const std::vector<bool>& visible,
               ComboTexts texts) {
    constexpr int kItemHeight = 30;
    combo.RemoveAll();
    for (size_t i = 0; i < names.size(); ++i) {
        auto item = std::make_unique<toolkit::CListLabelElementUI>();
        item->SetText(names[i]);
        item->SetToolTip(names[i]);
        item->SetTextId(texts == ComboTexts::TextIds);
        item->SetFixedHeight(kItemHeight);
        // Every name gets an item, hidden or not, so an item's index is its name's position in
        // `names`.
        item->SetVisible(i < visible.size() ? visible[i] : true);
        combo.Add(std::move(item));
    }
}

}  // namespace viremo::ui
