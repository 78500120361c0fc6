/*
 * CDevicePage is the page for one attached device. It ties the skin's key and light buttons to the
 * driver's key and light numbers, repaints the lights at a limited pace, and passes the driver's
 * callbacks to the user-interface thread through PostToUi. It runs one write to the device at a
 * time on its own thread, with the page disabled, and picks up profile changes made on disk. The
 * constructor registers the page as the driver's view and power display, and the destructor
 * removes both.
 */
#include "ui/pages/device_page.h"

#include <optional>

#include "devices/status_block.h"
#include "platform/thread_name.h"
#include "profiles/basic_profile_data.h"
#include "profiles/profile_store.h"
#include "toolkit/message_queue.h"
#include "toolkit/paint_manager.h"
#include "toolkit/tab_layout.h"
#include "ui/panels/device_profile.h"
#include "ui/panels/control_family.h"
#include "ui/pages/device_key_button.h"
#include "ui/panels/key_set_control.h"
#include "ui/pages/function_page.h"
#include "ui/pages/light_button.h"
#include "ui/panels/light_control.h"
#include "ui/panels/lighting_actions.h"
#include "ui/pages/window_services.h"

namespace viremo::ui {
namespace {

constexpr std::string_view kKeyButtonClass = "DeviceKeyButton";
constexpr std::string_view kKeyPrefix = "key_";
constexpr std::string_view kLightPrefix = "light_";
constexpr std::string_view kSelectPanelName = "SelectPanel";
constexpr std::string_view kLightControlName = "LightControlItem";
constexpr std::string_view kProfilePanelName = "DeviceProfileItem";
constexpr std::string_view kKeySetPanelName = "KeySetControlItem";
constexpr std::string_view kKeyEditsPendingNotice = "key_pending_text";
constexpr std::string_view kFunctionSwitchName = "device_function_switch";
constexpr std::string_view kKeyFunctionSwitchName = "device_key_function_switch";
constexpr devices::LightColour kWhite{255, 255, 255, 255};

// Packs an opaque ARGB value with 0xFF in the top byte, then red, green and blue. For example, red
// 255, green 128, blue 0 gives 0xFFFF8000. The level is not packed here; it goes to SetLight
// separately.
toolkit::Color buttonColour(devices::LightColour colour) {
    return 0xFF000000u | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
}

}  // namespace

void CDevicePage::PaintLight(toolkit::CControlUI* button, devices::LightColour colour) {
    auto* light = dynamic_cast<ILightButton*>(button);
    // SetLight returns false when nothing changed, so a light that keeps its colour is not
    // invalidated and redrawn at every tick. Controls that are not ILightButton are ignored.
    if (light && light->SetLight(buttonColour(colour), colour.level, true)) button->Invalidate();
}

// The picture of a shown page follows the lights at most once per
// kLightPaintPeriod.
bool CDevicePage::LightPaintDue() {
    if (!IsVisible()) return false;
    const Clock::Monotonic now = driver_->clock().now();
    // An empty stamp lets the first call paint. The stamp moves only when a paint is allowed, so
    // the calls skipped in between do not push the next paint further away.
    if (lastLightPaint_ && now - *lastLightPaint_ < kLightPaintPeriod) return false;
    lastLightPaint_ = now;
    return true;
}

CDevicePage::CDevicePage(std::shared_ptr<devices::CVendrakeUSBDevice> driver)
    : driver_(std::move(driver)), self_(std::make_shared<CDevicePage*>(this)) {
    // The constructing thread is the user-interface thread; the queue is
    // bound to it before any of the driver's threads posts to it.
    toolkit::UiQueue();
    // From here the driver calls back into this page, possibly from its own threads. That is why
    // those callbacks go through PostToUi.
    driver_->SetView(this);
    driver_->SetPowerDisplay(this);
    // Every page has the same panels: their option groups are the page's.
    SetGroupScope(true);
}

CDevicePage::~CDevicePage() {
    // Undoes the constructor's two registrations. Tasks still queued for this page are skipped,
    // because self_ dies with the page and PostToUi checks its weak pointer.
    driver_->SetView(nullptr);
    driver_->SetPowerDisplay(nullptr);
    if (toolkit::CPaintManagerUI* manager = GetManager()) manager->RemoveNotifier(this);
}

std::string_view CDevicePage::GetClass() const { return "DevicePage"; }

void CDevicePage::Notify(toolkit::TNotifyUI& msg) {
    if (lightControl_) HandleLightingChange(*lightControl_, *driver_, msg);
}

void CDevicePage::SetVisible(bool visible) {
    CHorizontalLayoutUI::SetVisible(visible);
    // Reports IsVisible() rather than the argument, so the state the driver gets takes account of
    // both the page's own flag and its parent's.
    driver_->SetPageShown(IsVisible());
}

void CDevicePage::SetInternVisible(bool visible) {
    CHorizontalLayoutUI::SetInternVisible(visible);
    driver_->SetPageShown(IsVisible());
}

void CDevicePage::ShowProfiles() {
    if (!profilePanel_) return;
    profilePanel_->SetProfilePaths(driver_->DeviceDataFolder(), driver_->DefaultProfilePath(), driver_->GetModelId(),
                                   LoadedProfileId());
}

// The base page takes no profile file.
bool CDevicePage::UseProfileFile(const std::filesystem::path&) { return false; }

void CDevicePage::SetMultiDevice(bool multiDevice) {
    if (lightControl_) lightControl_->SetMultiDevice(multiDevice);
}

void CDevicePage::Initialise() {
    // Without a skin, both tables are emptied, so KeyButton and LightButton return null,
    // ShowLights paints nothing, and no panel is looked up.
    if (deviceSkin_.empty()) {
        keyButtons_.clear();
        lightButtons_.clear();
        return;
    }
    selectPanel_ = FindSubControl(kSelectPanelName);
    lightControl_ = dynamic_cast<CLightControlUI*>(FindSubControl(kLightControlName));
    if (lightControl_) lightControl_->SetPanelType(driver_->GetModelId());
    profilePanel_ = dynamic_cast<CDeviceProfileUI*>(FindSubControl(kProfilePanelName));
    BindButtons();
}

void CDevicePage::BindButtons() {
    const int keyCount = driver_->GetKeyCount();
    const int lightCount = driver_->GetLightCount();
    // Every call rebuilds both tables at the driver's current counts, with null for any number
    // that has no button in the skin.
    keyButtons_.assign(size_t(keyCount), nullptr);
    lightButtons_.assign(size_t(lightCount), nullptr);
    for (toolkit::CControlUI* button : FindSubControlsByClass(kKeyButtonClass)) {
        const std::string& name = button->GetName();
        // The number comes from familyNumber with the key prefix, or else the light prefix. A
        // number at or past the driver's count is dropped. A later button with the same number
        // replaces the earlier one.
        if (const auto key = familyNumber(name, kKeyPrefix); key && *key < keyCount) {
            keyButtons_[size_t(*key)] = button;
        } else if (const auto light = familyNumber(name, kLightPrefix); light && *light < lightCount) {
            lightButtons_[size_t(*light)] = button;
            // Each light starts out painted white at full level until the driver sends colours.
            PaintLight(button, kWhite);
        }
    }
}

void CDevicePage::ShowStateOnPanels() { driver_->RefreshState(); }

void CDevicePage::LoadPanelLists() {}

void CDevicePage::SetSelectedItem(int index) { selectedItem_ = index; }

std::vector<int> CDevicePage::KeysInSelection() const {
    std::vector<int> keys;
    for (size_t key = 0; key < keyButtons_.size(); ++key)
        if (const auto* button = dynamic_cast<const CDeviceKeyButtonUI*>(keyButtons_[key]); button && button->GetSelectMark())
            keys.push_back(int(key));
    return keys;
}

void CDevicePage::SelectFunctionPage(int pageType) {
    pageType_ = pageType;
    const FunctionPages pages = functionPagesFor(pageType, driver_->GetModelId());
    if (auto* functions = FindSwitch(functionSwitch_, kFunctionSwitchName)) functions->SelectItem(pages.functionPage);
    // A negative key page means the function has no key sub-page, so the key switch is left as it
    // is.
    if (pages.keyPage < 0) return;
    if (auto* keys = FindSwitch(keyFunctionSwitch_, kKeyFunctionSwitchName)) keys->SelectItem(pages.keyPage);
}

toolkit::CTabLayoutUI* CDevicePage::FindSwitch(toolkit::CTabLayoutUI*& cache, std::string_view name) {
    // The cache is filled only once the lookup succeeds, so a switch not yet in the tree is looked
    // up again on the next call.
    if (!cache) cache = dynamic_cast<toolkit::CTabLayoutUI*>(FindSubControl(name));
    return cache;
}

void CDevicePage::SetPowerDisplay(devices::IPowerDisplay* display) {
    powerDisplay_ = display;
    // A new display is told right away whether the device runs on battery. A null display just
    // clears the link.
    if (display) display->ShowPowerLayout(driver_->IsBatteryPowered());
}

toolkit::CControlUI* CDevicePage::KeyButton(int key) const {
    // Gives null both for numbers out of range and for numbers no skin button was bound to.
    return key >= 0 && size_t(key) < keyButtons_.size() ? keyButtons_[size_t(key)] : nullptr;
}

toolkit::CControlUI* CDevicePage::LightButton(int light) const {
    return light >= 0 && size_t(light) < lightButtons_.size() ? lightButtons_[size_t(light)] : nullptr;
}

void CDevicePage::ShowLights(const devices::LightColours& colours) {
    if (!LightPaintDue()) return;
    for (size_t light = 0; light < lightButtons_.size(); ++light) {
        toolkit::CControlUI* button = lightButtons_[light];
        // Hidden buttons keep their old colour until they are shown and the next paint comes.
        if (button && button->IsVisible()) PaintLight(button, colours.Get(int(light)));
    }
}

// The lighting scheduler already paces these at kLightPaintPeriod: the
// painting they post is not held back by the page's own pace.
void CDevicePage::LightsChanged() {
    // The exchange merges bursts: while one task is queued, later calls post nothing. The task
    // clears the flag before it reads the lights, so a change after that point posts again.
    if (lightsPosted_.exchange(true)) return;
    PostToUi([this] {
        lightsPosted_ = false;
        // Clearing the stamp makes LightPaintDue pass, as long as the page is visible.
        lastLightPaint_.reset();
        ShowLights(driver_->CurrentLights());
    });
}

void CDevicePage::ShowState() { ShowProfiles(); }

CDevicePage::OutsideChanges CDevicePage::TakeOutsideChanges() {
    OutsideChanges changes;
    profiles::CBasicProfiledata* profile = driver_->ProfileData();
    // With no profile, or one with no file yet, both fields stay false.
    if (!profile || profile->GetProfilePath().empty()) return changes;
    const std::string loaded = profile->GetProfilePath().stem().string();
    const auto listStamp = stampOf(driver_->DeviceDataFolder() / profiles::ProfileStore::kListFileName);
    // The stamp is taken as seen only while the panel has profiles. Otherwise the list is compared
    // again on a later call.
    if (profilePanel_ && profilePanel_->HasProfiles() && listStamp != listStamp_) {
        listStamp_ = listStamp;
        // The panel shows the list again only when another program changed
        // it: a choice the user is making in it stays.
        profiles::ProfileStore now(driver_->DeviceDataFolder(), driver_->DefaultProfilePath(), driver_->GetModelId());
        if (now.LoadProfileList(loaded) == profiles::ProfileResult::Done &&
            now.Profiles() != profilePanel_->Store().Profiles()) {
            ShowProfiles();
            // The profile counts as gone when the reloaded list's current profile is no longer the
            // loaded file's stem.
            changes.profileGone = now.GetCurrentProfileUUID() != loaded;
        }
    }
    // A pending save is written first, and then disk changes are not merged. A profile that is
    // gone is not reloaded either.
    if (profile->SavePending()) driver_->SaveProfile();
    else if (!changes.profileGone && profile->ChangedOnDisk() && profile->ReloadMerged()) ShowStateOnPanels();
    // Read after the save attempt, so a save that did not complete is still reported as pending.
    changes.savePending = profile->SavePending();
    return changes;
}

void CDevicePage::DeviceChanged() {
    PostToUi([this] { ShowStateOnPanels(); });
}

void CDevicePage::ResynchroniseRequested() {
    PostToUi([this] { StartTabTimer(kTabTimerResynchronise, ResynchroniseDelayMs()); });
}

void CDevicePage::SaveDeferred() {
    PostToUi([this] {
        if (window_) window_->LookAtDataSoon();
    });
}

void CDevicePage::OnboardProfileChanged(int profile) {
    PostToUi([this, profile] {
        if (window_) profiles_.FollowOnboardProfile(profile);
    });
}

void CDevicePage::ShowPowerLayout(bool shown) {
    if (powerDisplay_) powerDisplay_->ShowPowerLayout(shown);
}

void CDevicePage::ShowPowerReport(std::span<const uint8_t> report) {
    if (powerDisplay_) powerDisplay_->ShowPowerReport(report);
    // The battery byte is posted only when the report reaches that byte and a main window is
    // known. The byte travels as the message's first parameter.
    if (mainWindow_ != toolkit::kNoWindow && report.size() > devices::kStatusBatteryByte)
        toolkit::UiQueue().Post(mainWindow_, {kMsgBatteryLevel, report[devices::kStatusBatteryByte], 0});
}

void CDevicePage::ShowKeyPanelChanged(bool changed) {
    auto* keyPanel = dynamic_cast<CKeySetControlUI*>(FindSubControl(kKeySetPanelName));
    if (!keyPanel) return;
    keyPanel->SetKeyButtonsEnabled(changed);
    if (toolkit::CControlUI* notice = keyPanel->FindSubControl(kKeyEditsPendingNotice)) notice->SetVisible(changed);
}

void CDevicePage::ReportKeyEdit(bool changed) {
    keyEditsPending_ = changed;
    if (window_) window_->LockStep(false, !changed);
}

void CDevicePage::ForgetKeyEdits() {
    keyEditsPending_ = false;
    ShowKeyPanelChanged(false);
}

bool CDevicePage::RunWrite(std::function<int()> work, std::function<void(int)> done) {
    // Only one write may run at a time; a second request returns false and its work never runs.
    if (IsWriting()) return false;
    writeStart_ = driver_->clock().now();
    SetEnabled(false);
    // Move-assigning a std::jthread joins any previous writer thread before the new one is stored.
    writer_ = std::jthread([this, work = std::move(work), done = std::move(done)]() mutable {
        nameThisThread("page writer");
        const int result = work();
        // The result goes back to the user-interface thread, which enables the page again and
        // calls done. If the page is destroyed first, neither happens.
        PostToUi([this, result, done = std::move(done)] {
            writeStart_.reset();
            SetEnabled(true);
            done(result);
        });
    });
    return true;
}

std::chrono::steady_clock::duration CDevicePage::WriteDuration() const {
    // Zero while no write is running.
    if (!writeStart_) return std::chrono::steady_clock::duration::zero();
    return driver_->clock().now() - *writeStart_;
}

void CDevicePage::PostToUi(std::function<void()> work) {
    std::weak_ptr<CDevicePage*> alive = self_;
    toolkit::UiQueue().PostTask([alive, work = std::move(work)] {
        // Only whether the page is still alive is checked; the pointer it holds is not used.
        if (alive.lock()) work();
    });
}

void CDevicePage::StartTabTimer(unsigned id, unsigned elapseMs) {
    // Without a tab or its paint manager, the timer request is dropped.
    if (tab_ && tab_->GetManager()) tab_->GetManager()->SetTimer(tab_, id, elapseMs);
}

}  // namespace viremo::ui
