// The keyboard's page: what it shows on its panels, the custom colour edits
// that go through the lighting panel, and the resynchronisation the
// keyboard asks for through the device tab's timer.
#include "ui/pages/keyboard_page.h"

#include <chrono>
#include <functional>
#include <thread>

#include "keyboard_fixture.h"
#include "toolkit/control.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/message_queue.h"
#include "toolkit/paint_manager.h"
#include "toolkit/vertical_layout.h"
#include "ui/pages/device_key_button.h"

namespace viremo::devices::testing {
namespace {

using namespace std::chrono_literals;
using ui::CKeyboardDevicePage;

// Indices into the keyboard's key list. kA also names the picture's key_64 button.
constexpr int kEsc = 0, kA = 64;

// Records what the page pushes to the panel. editedGroup is what CurrentCustomGroup reports to the
// keyboard, and its -1 means no colour group is being edited.
class LightingPanel : public toolkit::CControlUI, public keyboard::ILightingPanel {
public:
    void ShowModeList(const devices::ModeList& list) override { modes = list.modes.size(); }
    void ShowLightingPresets(const std::vector<std::string>&) override {}
    void ShowLightingState(const profiles::LightRecord& lighting) override { shown = lighting; }
    void ShowCustomGroup(int group) override { shownGroup = group; }
    int CurrentCustomGroup() const override { return editedGroup; }
    size_t modes = 0;
    profiles::LightRecord shown;
    int shownGroup = -1;
    int editedGroup = -1;
};

// Keeps the last key and assignment the page showed; -1 means none yet.
class KeySetPanel : public toolkit::CControlUI, public ui::IKeySetPanel {
public:
    void ShowKeyAssignment(int key, const profiles::KeyListEntry& entry) override {
        shownKey = key, assignment = entry;
    }
    int shownKey = -1;
    profiles::KeyListEntry assignment;
};

// Runs the user-interface queue until `done` or a second has passed.
bool dispatchUntil(const std::function<bool()>& done) {
    // 200 rounds of 5 ms give the one-second bound. The dispatch after the loop runs work queued
    // during the final sleep before done is checked once more.
    for (int i = 0; i < 200 && !done(); ++i) {
        toolkit::UiQueue().DispatchPending();
        std::this_thread::sleep_for(5ms);
    }
    toolkit::UiQueue().DispatchPending();
    return done();
}

// A device tab in a window-less paint manager whose timer 1002 makes the
// keyboard read its settings again, as the real tab does.
class TabTimers : public toolkit::INotifyUI {
public:
    // A one-control dialog gives the page a tab to put timers on. The paint manager runs on the
    // test clock, so a timer fires only when the test advances the clock and calls ProcessTimers.
    TabTimers(CKeyboardDevicePage& page, const Clock& clock) : keyboard_(page.Keyboard()), pm(clock) {
        toolkit::CDialogBuilder builder;
        pm.AttachDialog(builder.Create(R"(<VerticalLayout><Control name="tab"/></VerticalLayout>)", nullptr, &pm));
        pm.AddNotifier(this);
        page.SetTab(pm.FindControl("tab"));
    }
    void Notify(toolkit::TNotifyUI& msg) override {
        if (msg.sType != "timer") return;
        // Each timer is killed as it fires, so it runs once; only the resynchronise timer leads to
        // a settings read.
        pm.KillTimer(msg.pSender, unsigned(msg.wParam));
        if (msg.wParam == ui::kTabTimerResynchronise) {
            ++resynchronised;
            keyboard_.ReadSettingsFromDevice();
        }
    }
    CVendrakeKeyboardDevice& keyboard_;
    toolkit::CPaintManagerUI pm;
    int resynchronised = 0;
};

TEST_F(KeyboardTest, SynchroniseCodeLeadsToASettingsRead) {
    attachCable();
    ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
    CKeyboardDevicePage page{driver};
    TabTimers tab(page, clock);
    ASSERT_TRUE(keyboard.AttachNotificationInterface(kCableConsumer, kModelWiredKeyboard));
    EXPECT_TRUE(keyboard.IsNotificationOpen(kModelWiredKeyboard));
    // A cable notification with code 0x0401 reaches the page through the user-interface queue. The
    // page then sets the tab timer, so the test dispatches until a deadline exists.
    ASSERT_TRUE(firmware.notifyOnCable(0x0401));
    ASSERT_TRUE(dispatchUntil([&] { return tab.pm.NextTimerDeadline().has_value(); }));
    clearWire();
    // Nothing fires at 49 ms and the read runs at 50 ms, so the delay is 50 ms. The read sends
    // exactly two packets, 5/1 and 5/26.
    clock.advance(49ms);
    tab.pm.ProcessTimers();
    EXPECT_EQ(tab.resynchronised, 0);
    clock.advance(1ms);
    tab.pm.ProcessTimers();
    EXPECT_EQ(tab.resynchronised, 1);
    EXPECT_EQ(wire(), (std::vector<Bytes>{packet(5, 1, 0), packet(5, 26, 0)}));
    // The last notification code is kept by the class itself, so it still reads 0x0401 after the
    // read. Detaching leaves no open interface behind for later tests.
    EXPECT_EQ(CVendrakeKeyboardDevice::LastNotificationCode(), 0x0401);
    keyboard.DetachNotificationInterface(kModelWiredKeyboard);
}

// ShowLights draws each key's colour on the button named key_<index> inside SelectPanel. Here 12
// 34 56 shows as 0xFF123456 with full alpha, and the colour's fourth value, 200, becomes the light
// level.
TEST_F(KeyboardTest, ThePictureShowsEachKeysLightOnTheKey) {
    CKeyboardDevicePage page{driver};
    auto* picture = page.Add(std::make_unique<toolkit::CVerticalLayoutUI>());
    picture->SetName("SelectPanel");
    auto* keyA = picture->Add(std::make_unique<ui::CDeviceKeyButtonUI>());
    keyA->SetName("key_" + std::to_string(kA));
    page.SetDeviceSkin("keyboarddevice.xml");
    keyboard.SetKeyCount(170);
    page.Initialise();
    LightColours colours;
    colours.SetCount(170);
    colours.Set(kA, LightColour{0x12, 0x34, 0x56, 200});
    page.ShowLights(colours);
    EXPECT_TRUE(keyA->IsLightShown());
    EXPECT_EQ(keyA->GetLightColour(), 0xFF123456u);
    EXPECT_EQ(keyA->GetLightLevel(), 200);
}

// A keyboard page with a lighting panel and a key panel; Esc's light at
// frame position 0, A's at 1.
class KeyboardPanelsTest : public KeyboardTest {
protected:
    // The layout gives two keys, Esc then A. The factory profile puts the lighting in mode 20 with
    // custom group 3 before the cable is attached. Both panels carry the names the page looks for
    // and are added before Initialise. The wire is cleared last, so each test sees only its own
    // packets.
    void SetUp() override {
        KeyboardTest::SetUp();
        setKeyboardLayout({{0x20, 0x00, 0x29}, {0x20, 0x00, 0x04}}, Bytes{0, 1});
        factoryProfile["LightInfo"]["SelectItem"] = 20;
        factoryProfile["LightInfo"]["CustomGroup"] = 3;
        writeFactoryProfile();
        attachCable();
        auto light = std::make_unique<LightingPanel>();
        light->SetName("LightControlItem");
        lighting = page.Add(std::move(light));
        auto keys = std::make_unique<KeySetPanel>();
        keys->SetName("KeySetControlItem");
        keySet = page.Add(std::move(keys));
        page.SetDeviceSkin("keyboarddevice.xml");
        page.Initialise();
        ASSERT_TRUE(keyboard.ReadKeyLayout());
        ASSERT_EQ(keyboard.LoadProfile().code(), kSuccess);
        clearWire();
    }
    CKeyboardDevicePage page{driver};
    LightingPanel* lighting = nullptr;
    KeySetPanel* keySet = nullptr;
};

TEST_F(KeyboardPanelsTest, StateShownOnThePanels) {
    page.ShowStateOnPanels();
    // The mode list sent to the panel has seven entries, and the lighting shown is the keyboard's
    // own record.
    EXPECT_EQ(lighting->modes, 7u);
    EXPECT_EQ(lighting->shown, keyboard.GetLightInfo());
    EXPECT_EQ(lighting->shownGroup, 3) << "mode 20 shows its colour group";
    EXPECT_EQ(keyboard.SystemStages(), (keyboard::SystemSettings{31, 1, 1, 3, 1, 0})) << "the system tab shows these";
    // Selecting key 64 shows its assignment; the second value, 0x04, matches the last byte of A's
    // layout entry.
    page.SetSelectedItem(kA);
    EXPECT_EQ(keySet->shownKey, kA);
    EXPECT_EQ(keySet->assignment.current.second, 0x04);
}

TEST_F(KeyboardPanelsTest, CustomColourOfOneLightIsStoredAndWritten) {
    // Group 3 is both the profile's custom group and the one being edited, so the colour is stored
    // and written.
    lighting->editedGroup = 3;
    keyboard.SetCustomColours(std::span(&kA, 1));  // 12 34 56 at brightness 3 (level 192)
    EXPECT_EQ(keyboard.GetLightColour(kA), (LightColour{0x12, 0x34, 0x56, 192}));
    // 0x12 x 192 / 256 = 13, 0x34 x 192 / 256 = 39, 0x56 x 192 / 256 = 64.
    EXPECT_EQ(wire(), (std::vector<Bytes>{packet(11, 6, 3 * 512, Bytes{0, 0, 0, 13, 39, 64})}));
    // The profile keeps the colour unscaled under group 3 and the key index, with the brightness
    // level 192 as its alpha.
    const Json::Value saved = savedProfile()["CustomLightMode"]["LightColorInfo"][3][kA];
    EXPECT_EQ((Bytes{uint8_t(saved["Red"].asInt()), uint8_t(saved["Green"].asInt()), uint8_t(saved["Blue"].asInt()),
                     uint8_t(saved["Alpha"].asInt())}),
              (Bytes{0x12, 0x34, 0x56, 192}));
}

// With no group being edited, the colour only reaches the picture. After a switch to mode 6, even
// an edited group leaves A's colour at its default. So a write needs both mode 20 and an edited
// group.
TEST_F(KeyboardPanelsTest, CustomColourNeedsModeTwentyAndAnEditedGroup) {
    keyboard.SetCustomColours(std::span(&kEsc, 1));
    EXPECT_EQ(keyboard.GetLightColour(kEsc), (LightColour{0x12, 0x34, 0x56, 192})) << "shown on the picture";
    EXPECT_TRUE(wire().empty()) << "no group being edited: nothing stored or written";
    profiles::LightRecord other = keyboard.GetLightInfo();
    other.mode = 6;
    keyboard.SetLightInfo(other);
    lighting->editedGroup = 3;
    keyboard.SetCustomColours(std::span(&kA, 1));
    EXPECT_EQ(keyboard.GetLightColour(kA), LightColour{}) << "not in mode 6";
    EXPECT_TRUE(wire().empty());
}

}  // namespace
}  // namespace viremo::devices::testing
