#pragma once
// The page of a device: the container built from the device skin that shows
// one driver. It owns its driver (shared with whoever else holds it), binds
// the key and light buttons of the picture, switches the function pages,
// carries the device tab and the power display, and shows what the driver
// reports (it is the driver's IDeviceView and IPowerDisplay). The main
// window calls the page for what users see and the driver through Driver(),
// and routes the panels' commands to the page's parts, which reach the
// window back through WindowServices.
//
// This page serves every kind as it is (information, status, battery, base
// lighting); a kind with panels of its own derives from it (keyboard_page.h).
// Notifications of the page's controls are routed to Notify.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "devices/device_links.h"
#include "devices/vendrake_usb_device.h"
#include "platform/file_stamp.h"
#include "platform/input_capture.h"
#include "toolkit/horizontal_layout.h"
#include "toolkit/message.h"
#include "toolkit/notify.h"
#include "ui/panels/profile_commands.h"

namespace viremo::toolkit {
class CTabLayoutUI;
}

namespace viremo::ui {

// Sent to the main window after a battery reading; wParam = battery level.
inline constexpr unsigned kMsgBatteryLevel = 3329;
// The device tab's timer that makes the driver read the settings again.
inline constexpr unsigned kTabTimerResynchronise = 1002;
inline constexpr unsigned kResynchroniseDelayMs = 50;

class CDeviceProfileUI;
class CLightControlUI;
class DpiCommands;
class MacroCommands;
class RecoilCommands;
class WindowServices;

class CDevicePage : public toolkit::CHorizontalLayoutUI,
                    public toolkit::INotifyUI,
                    public devices::IDeviceView,
                    public devices::IPowerDisplay {
public:
    // Construct on the user-interface thread: the page moves the driver's
    // reports from its threads to that thread's queue.
    explicit CDevicePage(std::shared_ptr<devices::CVendrakeUSBDevice> driver);
    ~CDevicePage() override;

    std::string_view GetClass() const override;
    // Notifications of the page's controls: the base handles the lighting
    // panel's changes.
    void Notify(toolkit::TNotifyUI& msg) override;
    // The driver hears whether the page is the one on show: its picture
    // follows the lights only then.
    void SetVisible(bool visible = true) override;
    void SetInternVisible(bool visible = true) override;

    devices::CVendrakeUSBDevice& Driver() const { return *driver_; }
    const std::shared_ptr<devices::CVendrakeUSBDevice>& SharedDriver() const { return driver_; }

    // Binds the numbered key and light buttons of the picture ("key_N",
    // "light_N") and the select panel; without a skin there are none.
    virtual void Initialise();
    // Shows the driver's state on the panels, after the driver has brought
    // it up to date.
    void ShowStateOnPanels();
    // Fills the panels' lists (modes, presets, macros); the base has none.
    virtual void LoadPanelLists();
    // After a language change: shows again the texts the page made in code
    // (texts from the skin follow by themselves); the base has none.
    virtual void RefreshTexts() {}
    virtual void SetSelectedItem(int index);
    // Keys chosen on the picture while the lighting tab is shown (a click or
    // a rubber band): they take the lighting's colour where the device has
    // per-key colours; the base has none.
    virtual void SelectKeysForLighting(std::span<const int> /*keys*/) {}
    // The keys the picture's last rubber band touched.
    std::vector<int> KeysInSelection() const;
    // A key captured while the key panel's key edit has the focus; pages
    // with a key panel give it the key (captureHookKey) and save.
    virtual void OnCapturedKey(int /*wParam*/, const KeyboardHookRecord& /*record*/) {}
    int GetSelectedItem() const { return selectedItem_; }
    void SelectFunctionPage(int pageType);
    int GetFunctionPage() const { return pageType_; }
    static constexpr int kLightingPage = 1;  // the number of the lighting tab
    static constexpr int kKeyPage = 2;       // the number of the key tab

    // The window that shows the page, set by the window when it made the
    // page; the page's commands reach message boxes, files and the write
    // progress through it, and it follows the key edits and the onboard
    // profile the device reports. A page without one keeps to itself.
    void SetWindowServices(WindowServices& window) { window_ = &window; }
    WindowServices& Window() const { return *window_; }
    // The commands of the page's panels, which the window routes to the
    // page shown: the profile panel's (every page has them), and the macro,
    // recoil and DPI panels' (null on pages without those panels).
    ProfileCommands* Profiles() { return &profiles_; }
    virtual MacroCommands* Macros() { return nullptr; }
    virtual RecoilCommands* Recoil() { return nullptr; }
    virtual DpiCommands* Dpi() { return nullptr; }

    const std::string& GetDeviceSkin() const { return deviceSkin_; }
    void SetDeviceSkin(std::string skin) { deviceSkin_ = std::move(skin); }
    toolkit::WindowHandle GetMainWindow() const { return mainWindow_; }
    void SetMainWindow(toolkit::WindowHandle window) { mainWindow_ = window; }
    toolkit::CControlUI* GetTab() const { return tab_; }
    void SetTab(toolkit::CControlUI* tab) { tab_ = tab; }
    // The power display of the device tab; shown or hidden at once by
    // whether the device runs on a battery.
    void SetPowerDisplay(devices::IPowerDisplay* display);
    // The lighting panel the driver reports the audio lighting to.
    void SetLightPanel(devices::ILightPanel* panel) { driver_->SetLightPanel(panel); }
    toolkit::CControlUI* GetSelectPanel() const { return selectPanel_; }
    // The profile panel ("DeviceProfileItem"); null without a skin.
    CDeviceProfileUI* GetProfilePanel() const { return profilePanel_; }
    // Shows the device's profiles on the profile panel, the loaded one
    // current.
    void ShowProfiles();
    // Makes the driver load `file` at its next profile load; false when the
    // driver of this kind cannot switch profiles.
    virtual bool UseProfileFile(const std::filesystem::path& file);
    // The lighting panel ("LightControlItem"); null without a skin.
    CLightControlUI* GetLightControl() const { return lightControl_; }
    // Set while more than one device is shown: the lighting panel then
    // offers to light every device alike.
    void SetMultiDevice(bool multiDevice);
    // The key panel's changed state (an edit waits to be written: its
    // buttons are enabled and "key_pending_text" says so) or its unchanged
    // state; pages without a key panel show nothing.
    void ShowKeyPanelChanged(bool changed);

    // What another program changed in the device's folder since the page
    // last looked: the profile list is shown again; the profile loaded, when
    // its file changed, is merged into memory and shown; pages with a macro
    // panel take in the macro files. A profile save the folder's lock held
    // up is tried again.
    struct OutsideChanges {
        bool profileGone = false;  // the profile loaded is no longer listed
        bool savePending = false;  // another program still holds the folder
    };
    virtual OutsideChanges TakeOutsideChanges();

    // Key edits applied on the key panel (kept in memory) and not yet
    // written to the device.
    bool HasUnwrittenKeyEdits() const { return keyEditsPending_; }
    // The key edits were written, or left with the profile they belonged to.
    void ForgetKeyEdits();

    // A write to the device that may take longer than a moment: `work` (the
    // device's traffic only, no page or panel) runs on a thread of its own
    // while the page is locked; the device's command channel keeps it apart
    // from the device's other traffic. `done` gets work's result on the
    // user-interface thread, with the page unlocked again. False (nothing
    // started) while another write of this page runs.
    bool RunWrite(std::function<int()> work, std::function<void(int result)> done);
    bool IsWriting() const { return writeStart_.has_value(); }
    // How long the running write has taken; zero when none runs.
    std::chrono::steady_clock::duration WriteDuration() const;

    toolkit::CControlUI* KeyButton(int key) const;
    toolkit::CControlUI* LightButton(int light) const;

    // IDeviceView.
    void ShowLights(const devices::LightColours& colours) override;
    // Paints the driver's lights on the user-interface thread; changes that
    // come before that painting are taken with it.
    void LightsChanged() override;
    void ShowState() override;
    void DeviceChanged() override;
    void ResynchroniseRequested() override;
    void OnboardProfileChanged(int profile) override;
    void SaveDeferred() override;

    // IPowerDisplay: forwarded to the tab's power display; a report also
    // tells the main window the battery level.
    void ShowPowerLayout(bool shown) override;
    void ShowPowerReport(std::span<const uint8_t> report) override;

protected:
    // Shows a light's colour and level on a key or light button of the
    // picture.
    static void PaintLight(toolkit::CControlUI* button, devices::LightColour colour);
    // Whether the lights are to be painted now: the page is shown and the
    // last painting is at least kLightPaintPeriod ago.
    bool LightPaintDue();
    static constexpr std::chrono::milliseconds kLightPaintPeriod{33};
    const std::vector<toolkit::CControlUI*>& KeyButtons() const { return keyButtons_; }
    // The identifier of the profile the driver has loaded; "" when unknown.
    virtual std::string LoadedProfileId() const { return {}; }
    // How long after a device's request its settings are read again.
    virtual unsigned ResynchroniseDelayMs() const { return kResynchroniseDelayMs; }
    // Runs `work` on the user-interface thread unless the page is gone.
    void PostToUi(std::function<void()> work);
    void StartTabTimer(unsigned id, unsigned elapseMs);
    // The user applied an edit on the key panel (changed) or cancelled it
    // (unchanged): the window's lock step follows.
    void ReportKeyEdit(bool changed);

private:
    void BindButtons();
    toolkit::CTabLayoutUI* FindSwitch(toolkit::CTabLayoutUI*& cache, std::string_view name);

    std::shared_ptr<devices::CVendrakeUSBDevice> driver_;
    // Work posted to the user-interface thread holds this weakly, so that
    // it does nothing once the page is gone.
    std::shared_ptr<CDevicePage*> self_;
    devices::IPowerDisplay* powerDisplay_ = nullptr;
    toolkit::CControlUI* selectPanel_ = nullptr;
    CLightControlUI* lightControl_ = nullptr;
    CDeviceProfileUI* profilePanel_ = nullptr;
    toolkit::CControlUI* tab_ = nullptr;
    std::optional<Clock::Monotonic> lastLightPaint_;
    std::atomic<bool> lightsPosted_{false};
    toolkit::CTabLayoutUI* functionSwitch_ = nullptr;
    toolkit::CTabLayoutUI* keyFunctionSwitch_ = nullptr;
    std::string deviceSkin_;
    toolkit::WindowHandle mainWindow_ = toolkit::kNoWindow;
    int selectedItem_ = -1;
    int pageType_ = 1;
    std::vector<toolkit::CControlUI*> keyButtons_;
    std::vector<toolkit::CControlUI*> lightButtons_;
    bool keyEditsPending_ = false;
    std::optional<FileStamp> listStamp_;
    WindowServices* window_ = nullptr;
    ProfileCommands profiles_{*this};
    std::optional<Clock::Monotonic> writeStart_;
    // Last, so that a write still running is waited for before the rest of
    // the page goes.
    std::jthread writer_;
};

}  // namespace viremo::ui
