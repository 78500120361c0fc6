/*
 * Shows one update-list row. The state number selects a row of kStatusLooks, which drives the
 * status text, busy indicator, progress, done mark and check box. ShowUnanswered overrides only
 * the text until SetStatus next shows a state. The other setters fill named parts of the item's
 * layout, and each does nothing when its part is absent.
 */
#include "ui/windows/update_info_list_item.h"

#include <array>

#include "toolkit/check_box.h"
#include "toolkit/label.h"
#include "ui/skin/product_names.h"

namespace viremo::ui {

namespace {

// What a state shows. The name is drawn in `text` (normal and selected) and
// in `disabled` while the check box cannot be used.
struct StatusLook {
    std::string_view textId;
    bool busy;
    bool done;
    bool checkEnabled;
    toolkit::Color text;
    toolkit::Color disabled;
};

constexpr toolkit::Color kPlain = 0xFFFFFFFF;
constexpr toolkit::Color kPlainDisabled = 0xFF666666;
constexpr toolkit::Color kMarked = 0xFF0099FF;
constexpr toolkit::Color kMarkedDisabled = 0xFF0078C8;

// By state, 0 to 8.
constexpr std::array<StatusLook, 9> kStatusLooks = {{
    {"LessUpdateText", false, false, false, kPlain, kPlainDisabled},
    {"NeedUpdateText", false, false, true, kMarked, kMarkedDisabled},
    {"NeedUpdateText", false, false, true, kMarked, kMarkedDisabled},
    {"DownloadWaitText", false, false, false, kMarked, kMarkedDisabled},
    {"DownloadIngText", true, false, false, kMarked, kMarkedDisabled},
    {"DownloadOkText", false, true, false, kMarked, kMarkedDisabled},
    {"UpdateIngText", true, false, false, kMarked, kMarkedDisabled},
    {"UpdateOkText", false, false, false, kPlain, kPlainDisabled},
    {"UpdateFailText", false, false, true, kMarked, kMarkedDisabled},
}};

}  // namespace

CUpdateInfoListItemUI::CUpdateInfoListItemUI() { SetFixedHeight(kHeight); }

toolkit::CControlUI* CUpdateInfoListItemUI::Part(std::string_view name) const { return FindSubControl(name); }

toolkit::CCheckBoxUI* CUpdateInfoListItemUI::CheckBox() const {
    return dynamic_cast<toolkit::CCheckBoxUI*>(Part("check_name_select"));
}

// The row shows the product's name in the language in use; a name the
// window has no text for is shown as it is.
void CUpdateInfoListItemUI::SetProductName(const std::string& name) {
    // The name is kept even when the check box is missing, so GetProductName returns the code it
    // was given.
    m_productName = name;
    auto* box = CheckBox();
    if (!box) return;
    const std::string_view textId = productNameTextId(name);
    // A known name is shown through its text identifier, with the flag marking the text as an
    // identifier. An unknown name is shown literally, with the flag off.
    box->SetText(textId.empty() ? name : std::string(textId));
    box->SetTextId(!textId.empty());
}

void CUpdateInfoListItemUI::SetInstalledVersion(const std::string& text) {
    if (auto* label = Part("OldRev")) label->SetText(text);
}

std::string CUpdateInfoListItemUI::GetInstalledVersion() const {
    auto* label = Part("OldRev");
    return label ? label->GetText() : std::string();
}

void CUpdateInfoListItemUI::SetNewVersion(const std::string& text) {
    auto* label = Part("updateRev");
    if (!label) return;
    label->SetText(text);
    label->SetVisible(!text.empty());
}

std::string CUpdateInfoListItemUI::GetNewVersion() const {
    auto* label = Part("updateRev");
    return label ? label->GetText() : std::string();
}

void CUpdateInfoListItemUI::SetStatus(int status) {
    // A repeated state is ignored unless the item shows the unanswered text, so setting the same
    // state then restores its normal look. Values outside 0 to 8 are ignored, leaving the last
    // state shown.
    if ((status == m_status && !m_unanswered) || status < 0 || status >= static_cast<int>(kStatusLooks.size())) return;
    m_status = status;
    ShowStatus(status);
}

void CUpdateInfoListItemUI::ShowUnanswered() {
    m_unanswered = true;
    if (auto* text = Part("update_status_text")) {
        text->SetTextId(true);
        text->SetText("update_unanswered_text");
    }
}

void CUpdateInfoListItemUI::ShowStatus(int status) {
    m_unanswered = false;
    const StatusLook& look = kStatusLooks[static_cast<size_t>(status)];
    if (auto* text = Part("update_status_text")) {
        text->SetTextId(true);
        text->SetText(std::string(look.textId));
    }
    if (auto* busy = Part("update_status_ing")) busy->SetVisible(look.busy);
    // The progress text is shown exactly while the busy indicator is.
    if (auto* progress = Part("update_progress_value")) progress->SetVisible(look.busy);
    if (auto* done = Part("update_status_ok")) done->SetVisible(look.done);
    if (auto* box = CheckBox()) {
        box->SetEnabled(look.checkEnabled);
        box->SetTextColor(look.text);
        box->SetSelectedTextColor(look.text);
        box->SetDisabledTextColor(look.disabled);
    }
}

bool CUpdateInfoListItemUI::IsChecked() const {
    auto* box = CheckBox();
    return box && box->GetCheck();
}

void CUpdateInfoListItemUI::SetChecked(bool checked) {
    if (auto* box = CheckBox()) box->SetCheck(checked);
}

bool CUpdateInfoListItemUI::IsCheckEnabled() const {
    auto* box = CheckBox();
    return box && box->IsEnabled();
}

void CUpdateInfoListItemUI::SetCheckEnabled(bool enabled) {
    if (auto* box = CheckBox()) box->SetEnabled(enabled);
}

void CUpdateInfoListItemUI::SetProgress(int percent) {
    // The value is not clamped: 42 gives "42%", and 150 would give "150%".
    if (auto* progress = Part("update_progress_value")) progress->SetText(std::to_string(percent) + "%");
}

}  // namespace viremo::ui
