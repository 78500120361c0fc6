#pragma once
// The profile panel of a device page ("DeviceProfileItem", class
// "DeviceProfile"): the device's profiles in "device_profile_combo", the
// name edit, and the buttons of the profile commands, which the main window
// carries out. The profiles themselves are the ProfileStore's; the panel
// shows them and keeps the combo in step after every change. It also shows
// and hides the function tabs of its page by the device's model.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "profiles/profile_store.h"
#include "ui/panels/skin_panel.h"

namespace viremo::toolkit {
class COptionUI;
}

namespace viremo::ui {

class CDeviceProfileUI : public CSkinPanelUI {
public:
    static constexpr std::string_view kClassName = "DeviceProfile";
    static constexpr std::string_view kLayoutFile = "XML/CustomControlXML/DeviceProfile.xml";
    // The function tab options of a page, numbered from 1 in this order.
    static constexpr std::array<std::string_view, 8> kFunctionTabs = {
        "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
        "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};
    CDeviceProfileUI() : CSkinPanelUI(std::string(kLayoutFile)) {}
    std::string_view GetClass() const override { return kClassName; }

    // The device's data folder, its factory profile and model id; the list
    // is read and shown, `keepCurrent` staying current when it is listed,
    // and the page shows the function tabs of the model.
    void SetProfilePaths(const std::filesystem::path& deviceFolder, const std::filesystem::path& templateFile,
                         int modelId, std::string_view keepCurrent = {});
    bool HasProfiles() const { return m_store != nullptr; }
    profiles::ProfileStore& Store() { return *m_store; }

    // The combo's selection; -1 when none.
    int GetSelectedProfileIndex() const;
    std::string GetProfileNameText() const;
    void ShowProfileMenu(bool shown);
    bool IsProfileMenuVisible() const;

    // Shows the store's profiles and selection again, after a change.
    void ShowProfiles();

    // The number of a function tab option (1 to 8); 0 for another name.
    static int FunctionTabNumber(std::string_view name);
    // Tab `tab` (1 to 8) selected and the other seven not, without selection
    // events; any other number leaves none selected. Nothing happens unless
    // the page has all eight.
    void ShowFunctionTab(int tab);

private:
    // The page's eight tab options in number order; empty unless all exist.
    std::vector<toolkit::COptionUI*> FunctionTabs() const;
    void ShowFunctionTabsOfModel(int modelId);

    std::unique_ptr<profiles::ProfileStore> m_store;
};

}  // namespace viremo::ui
