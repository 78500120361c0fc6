#include "ui/pages/keyboard_page.h"

#include "devices/lighting/lighting_write_log.h"
#include "platform/folders.h"
#include "platform/json_file.h"
#include "profiles/keyboard_profile_data.h"
#include "ui/panels/keyboard_system.h"
#include "ui/panels/light_control.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kLightingPanelName = "LightControlItem";
constexpr std::string_view kCustomGroupName = "light_combo_custommodeSelect";
constexpr std::string_view kResetRepeat = "reset_repeat_btn";

// The names of the lighting presets of this kind in the presets file.
std::vector<std::string> lightingPresets(const std::filesystem::path& file, int kindCode) {
    std::vector<std::string> presets;
    const Json::Value config = json::readFile(file);
    const Json::Value* kinds = config.isObject() ? json::arrayMember(config, "LightInfo") : nullptr;
    if (!kinds || kindCode < 0 || Json::ArrayIndex(kindCode) >= kinds->size()) return presets;
    for (const Json::Value& preset : (*kinds)[Json::ArrayIndex(kindCode)])
        if (preset.isObject()) presets.push_back(json::stringMember(preset, "LightName").value_or(""));
    return presets;
}

}  // namespace

CKeyboardDevicePage::CKeyboardDevicePage(std::shared_ptr<devices::CVendrakeKeyboardDevice> keyboard)
    : CKeyPanelPage(keyboard), keyboard_(keyboard.get()) {}

CKeyboardDevicePage::~CKeyboardDevicePage() {
    keyboard_->SetLightingPanel(nullptr);
    keyboard_->SetLightPanel(nullptr);
}

std::string_view CKeyboardDevicePage::GetClass() const { return "KeyboardDevicePage"; }

// The key and light buttons of the picture and the key and macro panels are
// bound by the bases; the profile panel ("DeviceProfileItem") is driven by
// the main window.
void CKeyboardDevicePage::Initialise() {
    CKeyPanelPage::Initialise();
    if (GetDeviceSkin().empty()) return;
    lightingPanel_ = dynamic_cast<devices::keyboard::ILightingPanel*>(FindSubControl(kLightingPanelName));
    keyboard_->SetLightingPanel(lightingPanel_);
    // The audio lighting is the keyboard's alone.
    keyboard_->SetLightPanel(GetLightControl());
}

void CKeyboardDevicePage::Notify(toolkit::TNotifyUI& msg) {
    if (NotifyPanels(msg)) return;
    // The custom colour group changes no lighting state: the keyboard edits
    // that group's colours in mode 20.
    if (msg.sType == "itemselect" && msg.pSender && msg.pSender->GetName() == kCustomGroupName && lightingPanel_)
        devices::logFailedLightingWrite(*keyboard_, keyboard_->ChooseCustomGroup(lightingPanel_->CurrentCustomGroup()));
    // The system tab's switches and report rate go into the profile and the
    // keyboard's settings record; the key repeat into the profile only.
    if (const auto system = KeyboardSystemChange(msg, keyboard_->SystemStages())) {
        const bool toKeyboard = ReachesTheKeyboard(keyboard_->SystemStages(), *system);
        keyboard_->SetSystemStages(*system);
        keyboard_->SaveProfile();
        if (toKeyboard) devices::logFailure(keyboard_->WriteSettingsRecord(0, 0), "the keyboard's system settings");
    }
    if (msg.sType == "click" && msg.pSender && msg.pSender->GetName() == kResetRepeat) ResetKeyRepeat();
}

// The key repeat of the factory profile.
void CKeyboardDevicePage::ResetKeyRepeat() {
    profiles::CKeyboardProfiledata factory;
    factory.LoadProfile(keyboard_->DefaultProfilePath());
    const devices::keyboard::SystemSettings defaults =
        devices::keyboard::SystemSettings::fromWords(factory.GetSystemStages());
    devices::keyboard::SystemSettings system = keyboard_->SystemStages();
    system.repeat = defaults.repeat;
    system.repeatDelay = defaults.repeatDelay;
    keyboard_->SetSystemStages(system);
    keyboard_->SaveProfile();
    ShowKeyboardSystem(*this, system);
}

void CKeyboardDevicePage::LoadPanelLists() {
    keyboard_->ReloadModes();
    ShowPanelLists();
}

// The user's preset file in the keyboard's folder; until there is one, the
// factory copy, which names the custom colour groups.
std::filesystem::path CKeyboardDevicePage::PresetFile() const {
    const std::string name = keyboard_->GetLightingPresetName() + ".config";
    const std::filesystem::path own = keyboard_->DeviceDataFolder() / name;
    std::error_code error;
    return std::filesystem::exists(own, error) ? own : folders::defaultData() / name;
}

void CKeyboardDevicePage::ShowPanelLists() {
    ShowMacroNames();
    if (!lightingPanel_) return;
    lightingPanel_->ShowModeList(keyboard_->Modes());
    lightingPanel_->ShowLightingPresets(lightingPresets(PresetFile(), keyboard_->GetKindCode()));
}

void CKeyboardDevicePage::ShowState() {
    ShowPanelLists();
    ShowProfiles();
    ShowKeyMarks();
    if (lightingPanel_) lightingPanel_->ShowLightingState(keyboard_->GetLightingState());
    ShowKeyboardSystem(*this, keyboard_->SystemStages());
}

void CKeyboardDevicePage::ShowLights(const devices::LightColours& colours) {
    if (!LightPaintDue()) return;
    const auto& keys = KeyButtons();
    for (size_t key = 0; key < keys.size(); ++key)
        if (keys[key] && keys[key]->IsVisible()) PaintLight(keys[key], colours.Get(int(key)));
}

// A key's light is the key's own number on the keyboard.
void CKeyboardDevicePage::SelectKeysForLighting(std::span<const int> keys) { keyboard_->SetCustomColours(keys); }

bool CKeyboardDevicePage::UseProfileFile(const std::filesystem::path& file) {
    keyboard_->Profile().SetProfilePath(file);
    return true;
}

}  // namespace viremo::ui
