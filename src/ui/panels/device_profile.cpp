#include "ui/panels/device_profile.h"

#include <algorithm>

#include "platform/log.h"
#include "toolkit/combo.h"
#include "toolkit/option.h"
#include "ui/panels/combo_items.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kCombo = "device_profile_combo";
constexpr std::string_view kNameEdit = "device_profile_name_edit";
constexpr std::string_view kMenu = "profile_menu_layout";
constexpr std::string_view kList = "profile_list_layout";

// The function tabs a model hides and those it shows (by tab number): the
// mouse pad and the headset have no keys, the headset has its audio tabs,
// only the mouse has the DPI tab. Models not listed leave the page's tabs
// as they are.
struct TabsOfModel {
    int modelId;
    std::vector<int> hidden;
    std::vector<int> shown;
};
const std::vector<TabsOfModel>& tabsOfModels() {
    static const std::vector<TabsOfModel> models = {
        {1, {5}, {}},
        {3, {5, 3, 4, 2}, {}},
        {4, {5, 3, 2}, {}},
        {5, {5, 3, 4, 2}, {}},
        {7, {5, 3, 4, 2}, {6, 7, 8}},
    };
    return models;
}

// A control of the page the panel is on: the nearest container above the
// panel that holds it.
toolkit::CControlUI* findOnPage(const toolkit::CControlUI& panel, std::string_view name) {
    for (const toolkit::CControlUI* above = panel.GetParent(); above; above = above->GetParent())
        if (const auto* container = dynamic_cast<const toolkit::CContainerUI*>(above))
            if (toolkit::CControlUI* found = container->FindSubControl(name)) return found;
    return nullptr;
}

}  // namespace

void CDeviceProfileUI::SetProfilePaths(const std::filesystem::path& deviceFolder,
                                       const std::filesystem::path& templateFile, int modelId,
                                       std::string_view keepCurrent) {
    m_store = std::make_unique<profiles::ProfileStore>(deviceFolder, templateFile, modelId);
    // The panel shows the list as far as it could be read; the log says why not.
    if (const profiles::ProfileResult result = m_store->LoadProfileList(keepCurrent);
        result != profiles::ProfileResult::Done)
        log::linef("profile list: %s", profiles::describe(result));
    ShowProfiles();
    ShowFunctionTabsOfModel(modelId);
}

int CDeviceProfileUI::FunctionTabNumber(std::string_view name) {
    const auto tab = std::find(kFunctionTabs.begin(), kFunctionTabs.end(), name);
    return tab == kFunctionTabs.end() ? 0 : int(tab - kFunctionTabs.begin()) + 1;
}

std::vector<toolkit::COptionUI*> CDeviceProfileUI::FunctionTabs() const {
    std::vector<toolkit::COptionUI*> tabs;
    for (std::string_view name : kFunctionTabs) {
        auto* tab = dynamic_cast<toolkit::COptionUI*>(findOnPage(*this, name));
        if (!tab) return {};
        tabs.push_back(tab);
    }
    return tabs;
}

void CDeviceProfileUI::ShowFunctionTab(int tab) {
    const std::vector<toolkit::COptionUI*> tabs = FunctionTabs();
    for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->Selected(int(i) + 1 == tab, false);
}

void CDeviceProfileUI::ShowFunctionTabsOfModel(int modelId) {
    const auto& models = tabsOfModels();
    const auto model = std::find_if(models.begin(), models.end(), [&](const TabsOfModel& m) { return m.modelId == modelId; });
    const std::vector<toolkit::COptionUI*> tabs = FunctionTabs();
    if (model == models.end() || tabs.empty()) return;
    for (int tab : model->hidden) tabs[size_t(tab - 1)]->SetVisible(false);
    for (int tab : model->shown) tabs[size_t(tab - 1)]->SetVisible(true);
}

int CDeviceProfileUI::GetSelectedProfileIndex() const {
    const auto* combo = dynamic_cast<const toolkit::CComboUI*>(FindSubControl(kCombo));
    return combo ? combo->GetCurSel() : -1;
}

std::string CDeviceProfileUI::GetProfileNameText() const {
    const toolkit::CControlUI* edit = FindSubControl(kNameEdit);
    return edit ? edit->GetText() : std::string();
}

// The menu takes the place of the list, which the row has no room for
// beside it.
void CDeviceProfileUI::ShowProfileMenu(bool shown) {
    if (toolkit::CControlUI* menu = FindSubControl(kMenu)) menu->SetVisible(shown);
    if (toolkit::CControlUI* list = FindSubControl(kList)) list->SetVisible(!shown);
}

bool CDeviceProfileUI::IsProfileMenuVisible() const {
    const toolkit::CControlUI* menu = FindSubControl(kMenu);
    return menu && menu->IsVisible();
}

void CDeviceProfileUI::ShowProfiles() {
    auto* combo = dynamic_cast<toolkit::CComboUI*>(FindSubControl(kCombo));
    if (!combo || !m_store) return;
    std::vector<std::string> names;
    for (const profiles::ProfileEntry& profile : m_store->Profiles()) names.push_back(profile.name);
    FillCombo(*combo, names);
    const int selected = m_store->GetSelectedProfileIndex();
    if (selected >= 0 && selected < combo->GetCount()) combo->SelectItem(selected, false, false);
    if (toolkit::CControlUI* edit = FindSubControl(kNameEdit))
        edit->SetText(selected >= 0 ? m_store->Profiles()[size_t(selected)].name : std::string());
}

}  // namespace viremo::ui
