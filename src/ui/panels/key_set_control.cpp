/*
 * Keeps the key assignment panel in step with m_model, a macros::KeyAssignmentModel.
 * ShowKeyAssignment hands the model a key's current and factory codes, ShowControls copies the
 * model's control state into the combos, edits and modifier options, and ReadControls copies it
 * back. ReadAssignment reads the controls, takes the model's code into m_entry.current and returns
 * the entry. EventOf sorts notifications: it carries out the default, cancel and page choices
 * itself and tells the caller when a save or an input capture is due. The two field tables tie
 * control names to KeyPanelControls fields, so showing and reading walk the same lists.
 */
#include "ui/panels/key_set_control.h"

#include <algorithm>
#include <array>

#include "macros/code_tables.h"
#include "macros/text.h"
#include "toolkit/combo.h"
#include "toolkit/language.h"
#include "toolkit/option.h"
#include "toolkit/tab_layout.h"
#include "ui/panels/assignment_display_text.h"
#include "ui/panels/combo_items.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kFunctionCombo = "keyset_function_combo";
constexpr std::string_view kFunctionSwitch = "function_switch_tablayout";
constexpr std::string_view kFunctionArea = "keyset_layout";
constexpr std::string_view kHint = "keyset_hint_text";
// Five option boxes, key_ComBox_check_0 to key_ComBox_check_4; modifier options above 4 have no
// box of their own.
constexpr std::string_view kModifierPrefix = "key_ComBox_check_";
constexpr int kModifierOptions = 5;
// The function pages are numbered 0 to 11, and the rows of the function combo and the pages of the
// tab layout both use that number as their index.
constexpr int kPageCount = 12;
constexpr int kGunPresets = 4;

// The combos and number edits of the pages, each with the state it shows.
// Choosing in one of the combos, or leaving one of the edits, saves the
// key's assignment.
struct ComboField {
    std::string_view name;
    // The field is reached through a function that returns a reference, so the same table serves
    // ShowControls for reading and ReadControls for writing.
    int& (*field)(macros::KeyPanelControls&);
};
// Each combo's selected index is the field's value, in both directions.
constexpr ComboField kComboFields[] = {
    {"keyset_mousekey_combo", [](macros::KeyPanelControls& c) -> int& { return c.mouseButtonRow; }},
    {"keyset_mouseswing_combo", [](macros::KeyPanelControls& c) -> int& { return c.move.directionItem; }},
    {"keyset_mousewheel_combo", [](macros::KeyPanelControls& c) -> int& { return c.wheel.directionItem; }},
    {"keyset_mousedpi_combo", [](macros::KeyPanelControls& c) -> int& { return c.dpiRow; }},
    {"keyset_media_combo", [](macros::KeyPanelControls& c) -> int& { return c.mediaRow; }},
    {"keyset_system_combo", [](macros::KeyPanelControls& c) -> int& { return c.systemRow; }},
    {"keyset_macro_combo", [](macros::KeyPanelControls& c) -> int& { return c.macroRow; }},
    {"keyset_macro_over_combo", [](macros::KeyPanelControls& c) -> int& { return c.macroPlayItem; }},
    {"keyset_gunkey_combo", [](macros::KeyPanelControls& c) -> int& { return c.gunItem; }},
    {"keyset_combokey_combo", [](macros::KeyPanelControls& c) -> int& { return c.shortcutRow; }},
};

struct NumberField {
    std::string_view name;
    int64_t& (*field)(macros::KeyPanelControls&);
};
// The edits hold decimal text; showing writes the number with std::to_string and reading parses it
// with macros::readDecimal.
constexpr NumberField kNumberFields[] = {
    {"keyset_mouseswing_num_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.move.count; }},
    {"keyset_mouseswing_delay_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.move.delay; }},
    {"keyset_mouseswing_speed_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.move.speed; }},
    {"keyset_mousewheel_num_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.wheel.count; }},
    {"keyset_mousewheel_delay_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.wheel.delay; }},
    {"keyset_mousewheel_speed_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.wheel.speed; }},
    {"keyset_mousefire_interval_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.fireInterval; }},
    {"keyset_mousefire_num_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.fireCount; }},
    {"keyset_macro_cycle_edit", [](macros::KeyPanelControls& c) -> int64_t& { return c.macroRepeat; }},
};

template <class Fields>
bool listed(const Fields& fields, std::string_view name) {
    // EventOf uses this to tell whether a notification's sender is one of a table's controls.
    return std::ranges::any_of(fields, [name](const auto& f) { return f.name == name; });
}

// Options 5 to 8 are the right-hand modifiers, shown on the option of the
// same modifier.
int shownModifierOption(int option) { return option > kModifierOptions - 1 ? option - 4 : option; }

// The combo's rows follow the table's order, so row i is entry i of the code table.
std::vector<std::string> codeTextIds(std::span<const macros::NamedCode> table) {
    std::vector<std::string> ids;
    for (const macros::NamedCode& row : table) ids.emplace_back(row.textId);
    return ids;
}

// For example ("keyset_gun_", 4) gives keyset_gun_0 to keyset_gun_3.
std::vector<std::string> numberedTextIds(std::string_view prefix, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back(std::string(prefix) + std::to_string(i));
    return ids;
}

// A missing edit reads as 0.
int64_t numberIn(const toolkit::CControlUI* edit) { return edit ? macros::readDecimal(edit->GetText()) : 0; }

// Only the code comes from the model; the position is the caller's.
profiles::KeyAssignment withCode(uint16_t position, const macros::AssignmentCode& code) {
    return profiles::KeyAssignment{position, code.category, code.first, code.second, 0};
}

macros::AssignmentCode codeOf(const profiles::KeyAssignment& record) {
    return {record.category, record.first, record.second};
}

}  // namespace

template <class T>
T* CKeySetControlUI::Find(std::string_view name) const {
    return dynamic_cast<T*>(FindSubControl(name));
}

void CKeySetControlUI::Init() {
    CSkinPanelUI::Init();
    FillCombos();
}

void CKeySetControlUI::SetPanelType(int modelId) {
    // The model decides which pages are offered, so the combos are filled again after it changes.
    m_model.setDeviceModel(modelId);
    FillCombos();
}

// The combos' items carry text identifiers; the key edit, which the user
// edits, holds the key's name as text.
void CKeySetControlUI::RefreshTexts() {
    ShowKeyName();
    ShowEditedKeyName(m_keyName);
}

void CKeySetControlUI::ShowEditedKeyName(devices::mouse::AssignmentText name) {
    m_keyName = std::move(name);
    // The name is kept even when the label is absent, so RefreshTexts can show it again in a new
    // language.
    if (auto* label = FindSubControl("keyset_key_name")) label->SetText(DisplayText(m_keyName));
}

void CKeySetControlUI::SetMacroNames(const std::vector<std::string>& names) {
    m_macroNames = names;
    // With a key shown, ShowControls selects its macro again in the refilled combo.
    m_model.setMacroCount(int(names.size()));
    if (auto* macros = Find<toolkit::CComboUI>("keyset_macro_combo")) FillCombo(*macros, names);
    if (m_key >= 0) ShowControls();
}

// The function combo lists the pages the device offers; each item carries
// its page number.
void CKeySetControlUI::FillCombos() {
    if (auto* functions = Find<toolkit::CComboUI>(kFunctionCombo)) {
        std::vector<bool> offered;
        // Pages that are not offered stay in the combo as hidden items rather than being left out,
        // so the item index and the page number stay equal.
        for (int page = 0; page < kPageCount; ++page) offered.push_back(m_model.offers(macros::FunctionPage(page)));
        FillCombo(*functions, numberedTextIds("keyset_function_page_", kPageCount), offered, ComboTexts::TextIds);
        // GetItemAt(page) relies on the fill above having created exactly twelve items; each item
        // carries its page number as user data.
        for (int page = 0; page < kPageCount; ++page)
            functions->GetItemAt(page)->SetUserData(std::to_string(page));
    }
    const std::pair<std::string_view, std::vector<std::string>> combos[] = {
        {"keyset_mousekey_combo", codeTextIds(macros::mouseButtonCodes())},
        {"keyset_mouseswing_combo", numberedTextIds("keyset_move_direction_", 2)},
        {"keyset_mousewheel_combo", numberedTextIds("keyset_wheel_direction_", 2)},
        {"keyset_mousedpi_combo", codeTextIds(macros::dpiCodes())},
        {"keyset_media_combo", codeTextIds(macros::mediaCodes())},
        {"keyset_system_combo", codeTextIds(macros::systemCodes())},
        {"keyset_macro_over_combo", numberedTextIds("keyset_macro_play_", macros::KeyAssignmentModel::kRepeatItem + 1)},
        {"keyset_gunkey_combo", numberedTextIds("keyset_gun_", kGunPresets)},
        {"keyset_combokey_combo", codeTextIds(macros::shortcutCodes())},
    };
    for (const auto& [name, items] : combos)
        if (auto* combo = Find<toolkit::CComboUI>(name)) FillCombo(*combo, items, {}, ComboTexts::TextIds);
    // Macro names are the user's, so they are shown literally rather than as text identifiers.
    if (auto* macros = Find<toolkit::CComboUI>("keyset_macro_combo")) FillCombo(*macros, m_macroNames);
}

void CKeySetControlUI::ShowKeyAssignment(int key, const profiles::KeyListEntry& assignment) {
    m_key = key;
    m_entry = assignment;
    // The model receives both codes so that the default and cancel buttons can switch between
    // them.
    m_model.setAssignment(codeOf(assignment.current), codeOf(assignment.factory));
    ShowControls();
}

void CKeySetControlUI::ShowModelCurrent() {
    m_model.showCurrent();
    ShowControls();
}

void CKeySetControlUI::ShowModelFactory() {
    m_model.showFactory();
    ShowControls();
}

void CKeySetControlUI::SetKeyButtonsEnabled(bool enabled) {
    for (std::string_view name : {"key_butt_keysave", "key_butt_keycancel", "key_butt_prosave"})
        if (auto* button = FindSubControl(name)) button->SetEnabled(enabled);
}

// Default and cancel are handled here and report Shown. The caller gets Save for changes to the
// assignment, and CaptureStart or CaptureEnd as the key edit gains or loses focus; anything else
// is None.
CKeySetControlUI::Event CKeySetControlUI::EventOf(const toolkit::TNotifyUI& msg) {
    const std::string& name = msg.pSender->GetName();
    const std::string_view type = msg.sType;
    if (type == "click" && name == "key_butt_keysave") return Event::Save;
    if (type == "click" && name == "key_butt_keydefalut") {
        ShowModelFactory();
        return Event::Shown;
    }
    if (type == "click" && name == "key_butt_keycancel") {
        ShowModelCurrent();
        return Event::Shown;
    }
    if (type == "setfocus" && name == kKeyEditName) return Event::CaptureStart;
    if (type == "killfocus" && name == kKeyEditName) return Event::CaptureEnd;
    // A number edit saves when it loses focus, not at every keystroke.
    if (type == "killfocus" && listed(kNumberFields, name)) return Event::Save;
    if (type == "selectchanged" && name.starts_with(kModifierPrefix)) return Event::Save;
    // From here on only item selections in combos remain.
    if (type != "itemselect") return Event::None;
    if (name == kFunctionCombo) {
        OnFunctionChosen();
        return Event::Save;
    }
    if (name == "keyset_macro_over_combo") {
        auto* over = Find<toolkit::CComboUI>(name);
        // The cycle count is shown only while the repeat item is selected.
        if (auto* cycle = FindSubControl("keyset_macro_cycle_layout"))
            cycle->SetVisible(over && over->GetCurSel() == macros::KeyAssignmentModel::kRepeatItem);
        return Event::Save;
    }
    return listed(kComboFields, name) ? Event::Save : Event::None;
}

void CKeySetControlUI::OnFunctionChosen() {
    auto* functions = Find<toolkit::CComboUI>(kFunctionCombo);
    const int row = functions ? functions->GetCurSel() : -1;
    // No selection, or a row beyond the pages, changes nothing.
    if (row < 0 || row >= kPageCount) return;
    // The controls are read into the model first, so the model holds what the old page showed
    // before the page changes.
    ReadControls();
    m_model.choosePage(macros::FunctionPage(row));
    ShowControls();
}

profiles::KeyListEntry CKeySetControlUI::ReadAssignment() {
    ReadControls();
    // The key's position is kept; only its code comes from the controls.
    const uint16_t position = m_entry.current.position;
    m_entry.current = withCode(position, m_model.read());
    ShowControls();
    return m_entry;
}

// ---- model state to controls and back ---------------------------------------

void CKeySetControlUI::ShowControls() {
    const macros::KeyPanelControls& c = m_model.controls();
    // The hint shows while no key is chosen, and the function area only with a key and a page.
    if (auto* hint = FindSubControl(kHint)) hint->SetVisible(m_key < 0);
    if (auto* area = FindSubControl(kFunctionArea)) area->SetVisible(m_key >= 0 && c.page.has_value());
    // Without a page, the remaining controls keep whatever they showed.
    if (!c.page) return;
    const int page = int(*c.page);
    if (auto* functions = Find<toolkit::CComboUI>(kFunctionCombo)) functions->SelectItem(page, false, false);
    if (auto* pages = Find<toolkit::CTabLayoutUI>(kFunctionSwitch)) pages->SelectItem(page, false);

    // Mutable access is needed only because the field accessors return non-const references;
    // nothing is written here.
    macros::KeyPanelControls& fields = m_model.controls();
    for (const ComboField& combo : kComboFields)
        if (auto* control = Find<toolkit::CComboUI>(combo.name)) control->SelectItem(combo.field(fields), false, false);
    for (const NumberField& number : kNumberFields)
        if (auto* edit = FindSubControl(number.name)) edit->SetText(std::to_string(number.field(fields)));

    // A right-hand modifier lights the box of its left-hand one: option 6 gives 6 - 4 = 2, so box
    // 2 is selected.
    const int option = shownModifierOption(c.modifierOption);
    for (int i = 0; i < kModifierOptions; ++i)
        if (auto* box = Find<toolkit::COptionUI>(std::string(kModifierPrefix) + std::to_string(i)))
            box->Selected(i == option, false);
    ShowKeyName();
    // The count goes with the repeat mode as the combo shows it, also while
    // no macro is chosen yet and nothing could be kept.
    if (auto* cycle = FindSubControl("keyset_macro_cycle_layout"))
        cycle->SetVisible(c.macroRepeatVisible || c.macroPlayItem == macros::KeyAssignmentModel::kRepeatItem);
}

void CKeySetControlUI::ShowKeyName() {
    const std::string_view id = m_model.controls().keyNameId;
    if (auto* edit = FindSubControl(kKeyEditName))
        edit->SetText(id.empty() ? std::string() : toolkit::Language().Translate(id));
}

void CKeySetControlUI::ReadControls() {
    macros::KeyPanelControls& c = m_model.controls();
    for (const ComboField& combo : kComboFields)
        if (auto* control = Find<toolkit::CComboUI>(combo.name)) combo.field(c) = control->GetCurSel();
    for (const NumberField& number : kNumberFields)
        if (auto* edit = FindSubControl(number.name)) number.field(c) = numberIn(edit);

    // A right-hand modifier stays as it is while its option is selected.
    const int shown = shownModifierOption(c.modifierOption);
    for (int i = 0; i < kModifierOptions; ++i) {
        auto* box = Find<toolkit::COptionUI>(std::string(kModifierPrefix) + std::to_string(i));
        // With option 6 stored, box 2 still selected keeps 6, while selecting box 1 stores 1; if
        // several boxes were selected, the highest index would win.
        if (box && box->IsSelected() && i != shown) c.modifierOption = i;
    }
}

}  // namespace viremo::ui
