// The device commands through their buttons, over the demo
// keyboard: add and switch, import (refused for a file that is not a
// profile), export, reset after confirmation, and a key write that fails.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "devices/keyboard/keyboard_device.h"
#include "emulator/command_codes.h"
#include "emulator/fault.h"
#include "emulator/keyboard_firmware.h"
#include "macros/macro_event.h"
#include "macros/macro_library.h"
#include "platform/atomic_file.h"
#include "platform/json_file.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/language.h"
#include "toolkit/option.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_page.h"
#include "ui/panels/device_profile.h"
#include "ui/windows/message_text.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;

class ProfileCommandsTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
        page = window->CurrentDevice();
        panel = page->GetProfilePanel();
        ASSERT_TRUE(panel && panel->HasProfiles());
        window->SetMessagePresenter([this](std::string_view textId, ui::MessageButtons) {
            messages.emplace_back(textId);
            return answer;
        });
        window->SetFileChooser([this](const ui::CMainWnd::FileRequest& request) {
            EXPECT_EQ(request.filters.size(), 1u);
            for (const auto& [description, pattern] : request.filters) {
                EXPECT_EQ(description, toolkit::Language().Translate("file_filter_profile_text"));
                EXPECT_EQ(pattern, "*.json;");
            }
            suggested = request.suggestedName;
            return (request.save ? saveAs : openFile).string();
        });
    }

    void Press(std::string_view name) {
        // The other commands sit behind the "more" button, in the list's place.
        const bool inList = name == "device_add_btn" || name == "device_sub_btn";
        if (name != "profile_fun_spread_btn" && inList == panel->IsProfileMenuVisible()) Press("profile_fun_spread_btn");
        window->GetPaintManager().Layout();
        toolkit::CControlUI* button = panel->FindSubControl(name);
        ASSERT_TRUE(button) << name;
        Click(*window, *button);
    }

    devices::CVendrakeKeyboardDevice& Keyboard() {
        return dynamic_cast<devices::CVendrakeKeyboardDevice&>(page->Driver());
    }
    size_t Count() { return panel->Store().Profiles().size(); }

    ui::CDevicePage* page = nullptr;
    ui::CDeviceProfileUI* panel = nullptr;
    std::vector<std::string> messages;
    int answer = 1;
    std::filesystem::path openFile, saveAs;
    std::string suggested;  // the name the chooser was offered last
};

// The profile added is the current one at once, as "profile add" of
// viremoctl says: the list shows it, the keyboard holds it (its settings
// written to the keyboard) and the next start opens it.
TEST_F(ProfileCommandsTest, AnAddedProfileIsTheCurrentOneAtOnce) {
    const size_t before = Count();
    demo->keyboardUsb.commandInterface()->clearLog();
    Press("device_add_btn");
    ASSERT_EQ(Count(), before + 1);
    const std::string added = panel->Store().Profiles().back().id;
    EXPECT_EQ(panel->Store().GetCurrentProfileUUID(), added);
    EXPECT_EQ(panel->GetSelectedProfileIndex(), int(before));
    EXPECT_EQ(Keyboard().Profile().GetProfilePath().stem(), added);
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    bool settingsWritten = false;
    for (const auto& report : demo->keyboardUsb.commandInterface()->receivedReports())
        settingsWritten = settingsWritten || report[3] == emulator::command::WriteSettings;
    EXPECT_TRUE(settingsWritten);
    EXPECT_TRUE(messages.empty());

    window.reset();
    StartWindow();
    ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
    EXPECT_EQ(window->CurrentDevice()->GetProfilePanel()->Store().GetCurrentProfileUUID(), added);
}

// A profile switch whose settings the keyboard refuses (status 255) says so
// with "message_text_16" and -102, and writes no keys after it; so does
// restoring the defaults.
TEST_F(ProfileCommandsTest, SettingsTheKeyboardRefusesAreSaid) {
    auto& keyboard = *demo->keyboardUsb.commandInterface();
    const std::string failed = ui::TextWithNumber(toolkit::Language().Translate("message_text_16"), -102);
    keyboard.injectFault({emulator::FaultKind::Status, emulator::command::WriteSettings, 255});
    keyboard.clearLog();
    Press("device_add_btn");
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    EXPECT_EQ(messages, std::vector<std::string>{failed});
    for (const auto& report : keyboard.receivedReports()) EXPECT_NE(report[3], emulator::command::WriteKeyTable);

    messages.clear();
    keyboard.injectFault({emulator::FaultKind::Status, emulator::command::WriteKeyTable, 255});
    // The skin has no "default_btn"; its click is given to the window.
    toolkit::CButtonUI restore;
    restore.SetName("default_btn");
    toolkit::TNotifyUI click;
    click.sType = "click";
    click.pSender = &restore;
    window->Notify(click);
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    EXPECT_EQ(messages, (std::vector<std::string>{"message_text_22", failed}));
}

// A profile switched to brings its keys to the keyboard: F3 (usage 0x3C)
// plays Ctrl+A in the new profile.
TEST_F(ProfileCommandsTest, ASwitchedProfileWritesItsKeysToTheKeyboard) {
    constexpr int kF3 = 3;
    const std::vector<uint8_t> table = demo->keyboardHandle->keyTable();
    size_t slot = 0;
    while (slot + 3 <= table.size() && !(table[slot] == 0x20 && table[slot + 1] == 0 && table[slot + 2] == 0x3C)) slot += 3;
    ASSERT_LT(slot, table.size());
    const size_t before = Count();
    Press("device_add_btn");
    ASSERT_EQ(Count(), before + 1);
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    auto* combo = dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("device_profile_combo"));
    combo->SelectItem(0);
    ASSERT_TRUE(RunUntil([&] { return panel->Store().GetCurrentProfileUUID() == panel->Store().Profiles()[0].id; }, 3000));
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    const std::filesystem::path file = panel->Store().ProfileFile(panel->Store().Profiles().back().id);
    Json::Value profile = json::readFile(file);
    profile["Device"][0]["KeyList"][kF3]["Assignment"] = 0x200104;
    ASSERT_TRUE(json::writeFile(file, profile));

    combo->SelectItem(int(before));
    ASSERT_TRUE(RunUntil([&] { return demo->keyboardHandle->keyCode(slot / 3)[1] == 0x01; }, 5000));
    EXPECT_EQ(demo->keyboardHandle->keyCode(slot / 3), (emulator::keyboard::KeyCode{0x20, 0x01, 0x04}));
}

// A blank name and a name in use are the user's to mend: their boxes have no
// owner and leave the window usable while they are shown.
TEST_F(ProfileCommandsTest, NamingMistakesLeaveTheWindowUsable) {
    window->SetMessagePresenter(nullptr);
    MessageBoxWatcher boxes(*window);
    Press("device_copy_btn");
    ASSERT_GE(Count(), 2u);
    const size_t other = panel->GetSelectedProfileIndex() == 0 ? 1 : 0;
    for (const std::string& name : {std::string("   "), panel->Store().Profiles()[other].name}) {
        panel->FindSubControl("device_profile_name_edit")->SetText(name);
        Press("device_profile_edit_save_btn");
    }
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].text, "message_text_25");
    EXPECT_EQ(boxes.seen[1].text, "message_text_5");
    EXPECT_TRUE(boxes.seen[0].mainEnabled);
    EXPECT_TRUE(boxes.seen[1].mainEnabled);
}

TEST_F(ProfileCommandsTest, ImportTakesAProfileAndRefusesAnythingElse) {
    const size_t before = Count();
    openFile = folder / "list.json";
    std::ofstream(openFile) << "[1, 2, 3]\n";
    Press("device_import_btn");
    EXPECT_EQ(messages, std::vector<std::string>{"message_import_refused_text"});
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(suggested, "");

    saveAs = openFile = folder / "mine.json";
    Press("device_export_btn");
    ASSERT_TRUE(std::filesystem::exists(saveAs));
    // The save proposes the profile's own name.
    const profiles::ProfileStore& store = panel->Store();
    EXPECT_EQ(suggested, store.Profiles()[size_t(store.GetSelectedProfileIndex())].name + ".json");
    Press("device_import_btn");
    EXPECT_EQ(Count(), before + 1);
    EXPECT_EQ(messages.size(), 1u);
}

// An export that cannot be written (a folder that is not there) says so.
TEST_F(ProfileCommandsTest, AnExportThatFailsIsSaid) {
    saveAs = folder / "missing" / "mine.json";
    Press("device_export_btn");
    EXPECT_FALSE(std::filesystem::exists(saveAs));
    EXPECT_EQ(messages, std::vector<std::string>{"message_export_failed_text"});
}

TEST_F(ProfileCommandsTest, ResetNeedsConfirmationAndBringsBackTheFactoryProfile) {
    const Json::Value factory = json::readFile(page->Driver().DefaultProfilePath());
    profiles::LightRecord changed = Keyboard().GetLightingState();
    changed.red = uint8_t(factory["LightInfo"]["Red"].asInt() ^ 0x5A);
    Keyboard().SetLightInfo(changed);
    Keyboard().SaveProfile();
    const std::filesystem::path file = panel->Store().CurrentProfileFile();
    const Json::Value edited = json::readFile(file);

    answer = 0;
    Press("device_reset_btn");
    EXPECT_EQ(messages, std::vector<std::string>{"message_text_22"});
    EXPECT_EQ(json::readFile(file), edited) << "cancelled";

    answer = 1;
    Press("device_reset_btn");
    EXPECT_EQ(json::readFile(file)["LightInfo"], factory["LightInfo"]);
}

// A reset brings back the profile only: the audio-light styles the user
// kept stay, and the keyboard's key panel stays in view.
TEST_F(ProfileCommandsTest, ResetLeavesTheAudioLightStylesAndTheKeyPanel) {
    const std::filesystem::path styles = folder / "data" / "VIREMO VR-TKL" / "AudioFile.json";
    ASSERT_TRUE(std::filesystem::exists(styles)) << "started from the factory copy";
    Json::Value mine = json::readFile(styles);
    mine["Device"]["AudioLightInfo"]["nStyleName1"] = "Mine";
    ASSERT_TRUE(json::writeFile(styles, mine));
    dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("key_Op_tab"))->Selected(true);
    toolkit::CControlUI* keyPanel = page->FindSubControl("KeySetControlItem");
    ASSERT_TRUE(keyPanel && keyPanel->IsVisible());
    Press("device_reset_btn");
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    EXPECT_EQ(json::readFile(styles), mine);
    EXPECT_TRUE(keyPanel->IsVisible());
}

// The keyboard holds 128 x 32 bytes of macros. One macro of 1021 events
// takes 16 + 2 + 4 + 4 x 1021 = 4106 bytes: 10 bytes too many, two whole
// events and a part, which the write reports as 3.
TEST_F(ProfileCommandsTest, AWriteThatFailsWith3SaysSoAndKeepsTheEditWaiting) {
    macros::MacroLibrary library(page->Driver().DeviceDataFolder());
    const macros::MacroLibrary::Added macro = library.add();
    ASSERT_EQ(macro.result, macros::MacroResult::Done);
    Json::Value events(Json::arrayValue);
    for (int i = 0; i < 1021; ++i) events.append(macros::makeMacroEvent(1, i % 2 == 0, 4, 10));
    ASSERT_EQ(library.writeEventFile(macro.index, events), macros::MacroResult::Done);
    constexpr int kA = 64;
    profiles::KeyListEntry entry = Keyboard().KeyAssignments().at(kA);
    entry.current.category = 0x70;
    entry.current.first = uint8_t(macro.index);
    entry.current.second = 0;
    Keyboard().SetKeyAssignment(kA, entry);
    const std::filesystem::path file = panel->Store().CurrentProfileFile();
    const auto before = readWholeFile(file);
    // The key panel takes key A's binding as the user's edit.
    auto& pm = window->GetPaintManager();
    dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("key_Op_tab"))->Selected(true);
    pm.SendNotify(page->FindSubControl("key_" + std::to_string(kA)), "click");
    toolkit::CControlUI* keyPanel = page->FindSubControl("KeySetControlItem");
    ASSERT_TRUE(keyPanel);
    pm.SendNotify(page->FindSubControl("key_butt_keysave"), "click");
    ASSERT_FALSE(window->IsKeyEditUnchanged());

    pm.SendNotify(page->FindSubControl("key_butt_prosave"), "click");
    EXPECT_FALSE(page->IsEnabled()) << "the page waits for the write";
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));

    const std::string text = toolkit::Language().Translate("message_text_16");
    EXPECT_EQ(messages, std::vector<std::string>{ui::TextWithNumber(text, 3)});
    EXPECT_EQ(readWholeFile(file), before);
    EXPECT_FALSE(window->IsKeyEditUnchanged());
    EXPECT_TRUE(page->FindSubControl("key_butt_prosave")->IsEnabled()) << "the edit still waits";
    EXPECT_TRUE(page->IsEnabled());
}

// Key A bound to macro 0 while the macro list is missing, then unreadable:
// the write stops before anything goes to the keyboard, with one message
// naming the list, and the binding stays as the user made it.
TEST_F(ProfileCommandsTest, AMacroListThatCannotBeReadStopsTheWriteOfKeysThatUseMacros) {
    constexpr int kA = 64;
    const std::filesystem::path list = page->Driver().DeviceDataFolder() / "macro.config";
    std::filesystem::remove(list);
    profiles::KeyListEntry entry = Keyboard().KeyAssignments().at(kA);
    entry.current.category = 0x70;
    entry.current.first = 0;
    entry.current.second = 0;
    Keyboard().SetKeyAssignment(kA, entry);
    const std::filesystem::path file = panel->Store().CurrentProfileFile();
    const auto before = readWholeFile(file);
    auto& pm = window->GetPaintManager();
    for (const char* contents : {static_cast<const char*>(nullptr), "{broken"}) {
        SCOPED_TRACE(contents ? "unreadable" : "missing");
        if (contents) {
            ASSERT_TRUE(writeFileAtomically(list, contents));
        }
        messages.clear();
        demo->keyboardUsb.commandInterface()->clearLog();
        pm.SendNotify(page->FindSubControl("key_butt_prosave"), "click");
        EXPECT_FALSE(page->IsWriting());
        EXPECT_EQ(messages, std::vector<std::string>{"message_macro_list_unreadable_text"});
        for (const auto& report : demo->keyboardUsb.commandInterface()->receivedReports()) {
            EXPECT_NE(report[3], emulator::command::WriteKeyTable) << "nothing is written";
            EXPECT_NE(report[3], emulator::command::WriteMacroMemory) << "nothing is written";
        }
        EXPECT_EQ(Keyboard().KeyAssignments().at(kA).current.category, 0x70) << "the binding is kept";
        EXPECT_EQ(readWholeFile(file), before);
    }
}

// A keyboard that takes its time over the key table (about ten packets).
class SlowWriteTest : public ProfileCommandsTest {
protected:
    void SetUp() override {
        ProfileCommandsTest::SetUp();
        demo->keyboardUsb.commandInterface()->setReplyDelay(std::chrono::milliseconds(150),
                                                            emulator::command::WriteKeyTable);
        progress = window->GetPaintManager().FindControl("setting_progress");
        ASSERT_TRUE(progress);
        file = panel->Store().CurrentProfileFile();
        before = readWholeFile(file);
    }
    void TearDown() override {
        demo->keyboardUsb.commandInterface()->setReplyDelay(std::chrono::milliseconds(0));
        ProfileCommandsTest::TearDown();
    }
    void Write() { window->GetPaintManager().SendNotify(page->FindSubControl("key_butt_prosave"), "click"); }

    toolkit::CControlUI* progress = nullptr;
    std::filesystem::path file;
    std::optional<std::string> before;
};

// The window goes on while the keyboard is written: the page waits, and the
// progress shows once the write has taken a while.
TEST_F(SlowWriteTest, TheWriteLocksThePageAndShowsItsProgress) {
    constexpr int kF3 = 3;
    profiles::KeyListEntry entry = Keyboard().KeyAssignments().at(kF3);
    entry.current.category = 0x20;
    entry.current.first = 0x01;  // Ctrl+A
    entry.current.second = 0x04;
    Keyboard().SetKeyAssignment(kF3, entry);
    Write();
    EXPECT_FALSE(page->IsEnabled());
    EXPECT_FALSE(progress->IsVisible()) << "a quick write shows nothing";
    EXPECT_TRUE(RunUntil([&] { return progress->IsVisible(); }, 3000));
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 10000));
    EXPECT_FALSE(progress->IsVisible());
    EXPECT_TRUE(page->IsEnabled());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(window->IsKeyEditUnchanged());
    EXPECT_EQ(json::readFile(file)["Device"][0]["KeyList"][kF3]["Assignment"].asInt(), 0x200104)
        << "saved after the write";
}

// The keyboard unplugged halfway through its key table: the write ends with
// the failure message, the page is given back, and nothing is saved.
TEST_F(SlowWriteTest, ALinkLostDuringTheWriteEndsItWithTheFailureMessage) {
    Write();
    ASSERT_TRUE(RunUntil([&] { return progress->IsVisible(); }, 3000));
    demo->keyboardUsb.unplug(bus);
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 10000));
    ASSERT_EQ(messages.size(), 1u);
    const std::string text = toolkit::Language().Translate("message_text_16");
    EXPECT_TRUE(messages[0] == ui::TextWithNumber(text, 0) || messages[0] == ui::TextWithNumber(text, -101) ||
                messages[0] == ui::TextWithNumber(text, -102) || messages[0] == ui::TextWithNumber(text, -103))
        << messages[0];
    EXPECT_TRUE(page->IsEnabled());
    EXPECT_FALSE(progress->IsVisible());
    EXPECT_EQ(readWholeFile(file), before);
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

TEST_F(ProfileCommandsTest, TheMinusButtonAsksBeforeDeletingTheProfile) {
    Press("device_add_btn");
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    const size_t count = Count();
    answer = 0;
    Press("device_sub_btn");
    EXPECT_EQ(messages, std::vector<std::string>{"message_profile_delete_text"});
    EXPECT_EQ(Count(), count) << "cancelled";
    answer = 1;
    Press("device_sub_btn");
    EXPECT_EQ(Count(), count - 1);
}

// Key edits applied on the key panel and not written to the keyboard.
class KeyEditsTest : public ProfileCommandsTest {
protected:
    static constexpr int kF3 = 3;
    static constexpr uint32_t kCtrlA = 0x200104;

    // F3 plays Ctrl+A (or `code`), applied with the key panel's save button.
    void ApplyEdit(uint32_t code = kCtrlA) {
        profiles::KeyListEntry entry = Keyboard().KeyAssignments().at(kF3);
        entry.current = profiles::KeyAssignment::fromCode(entry.current.position, code);
        Keyboard().SetKeyAssignment(kF3, entry);
        auto& pm = window->GetPaintManager();
        dynamic_cast<toolkit::COptionUI*>(page->FindSubControl("key_Op_tab"))->Selected(true);
        pm.SendNotify(page->FindSubControl("key_" + std::to_string(kF3)), "click");
        pm.SendNotify(page->FindSubControl("key_butt_keysave"), "click");
        ASSERT_TRUE(page->HasUnwrittenKeyEdits());
    }
    int64_t StoredF3(const std::filesystem::path& file) {
        return json::readFile(file)["Device"][0]["KeyList"][kF3]["Assignment"].asInt64();
    }
    // The key table slot of F3 (usage 0x3C) as the factory table has it.
    size_t F3Slot() {
        const std::vector<uint8_t> table = demo->keyboardHandle->keyTable();
        size_t slot = 0;
        while (slot + 3 <= table.size() && !(table[slot] == 0x20 && table[slot + 1] == 0 && table[slot + 2] == 0x3C))
            slot += 3;
        return slot / 3;
    }
};

// Switching profile asks whether to write them: OK writes them to the
// keyboard and into the profile they were made in; Cancel leaves them. The
// key panel says they wait until then. Adding a profile switches to it, so
// it asks too.
TEST_F(KeyEditsTest, SwitchingProfileAsksWhetherToWriteThem) {
    const auto chooseFirst = [&] {
        dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("device_profile_combo"))->SelectItem(0);
    };
    const auto addOne = [&] { Press("device_add_btn"); };
    const std::pair<int, std::function<void()>> cases[] = {{0, addOne}, {1, addOne}, {0, chooseFirst}, {1, chooseFirst}};
    for (const auto& [answered, leave] : cases) {
        SCOPED_TRACE(answered);
        if (panel->Store().CurrentProfileFile() == panel->Store().ProfileFile(panel->Store().Profiles().front().id)) {
            addOne();
            ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
        }
        messages.clear();
        const std::filesystem::path file = panel->Store().CurrentProfileFile();
        const int64_t before = StoredF3(file);
        ApplyEdit();
        EXPECT_TRUE(page->FindSubControl("key_pending_text")->IsVisible());

        answer = answered;
        leave();
        ASSERT_TRUE(RunUntil([&] { return panel->Store().CurrentProfileFile() != file && !page->IsWriting(); }, 5000));
        EXPECT_EQ(messages, std::vector<std::string>{"message_key_edits_text"});
        EXPECT_EQ(StoredF3(file), answered ? int64_t(kCtrlA) : before);
        // Saved only after the keyboard took them (the new profile's keys
        // are on it now).
        EXPECT_FALSE(page->HasUnwrittenKeyEdits());
        EXPECT_FALSE(page->FindSubControl("key_pending_text")->IsVisible());
    }
}

// Ending the program writes them: the tray's Exit after asking, a signal
// or the session's end without asking.
TEST_F(KeyEditsTest, EndingTheProgramWritesThem) {
    const size_t slot = F3Slot();
    for (const bool fromOutside : {false, true}) {
        SCOPED_TRACE(fromOutside);
        if (fromOutside) {
            window.reset();
            StartWindow();
            ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
            page = window->CurrentDevice();
            panel = page->GetProfilePanel();
            window->SetMessagePresenter([this](std::string_view textId, ui::MessageButtons) {
                messages.emplace_back(textId);
                return answer;
            });
        }
        messages.clear();
        const std::filesystem::path file = panel->Store().CurrentProfileFile();
        // Ctrl+A, then Ctrl+B.
        const uint32_t code = fromOutside ? kCtrlA + 1 : kCtrlA;
        ApplyEdit(code);
        bool ended = false;
        window->SetOnFinal([&] { ended = true; });
        if (fromOutside) {
            toolkit::Message end{ui::kMsgEndSession, 1, 0};
            window->HandleMessage(end);
        } else {
            window->OnMenuCommand("exit");
        }
        ASSERT_TRUE(RunUntil([&] { return ended; }, 5000));
        EXPECT_EQ(messages, fromOutside ? std::vector<std::string>{} : std::vector<std::string>{"message_key_edits_text"});
        EXPECT_EQ(StoredF3(file), int64_t(code));
        EXPECT_EQ(demo->keyboardHandle->keyCode(slot), (emulator::keyboard::KeyCode{0x20, 0x01, uint8_t(code & 0xFF)}));
    }
}

// Lit like every other device, the keyboard switches to a profile of its
// own lighting: it leaves the others, and its panel, its picture and the
// device show that profile's lighting.
TEST_F(ProfileCommandsTest, AProfileSwitchLeavesTheLightingOfEveryDevice) {
    // A second profile, static in one colour, to switch to from the first.
    Press("device_add_btn");
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    const std::filesystem::path added = panel->Store().ProfileFile(panel->Store().Profiles().back().id);
    dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("device_profile_combo"))->SelectItem(0);
    ASSERT_TRUE(RunUntil([&] { return panel->Store().CurrentProfileFile() != added && !page->IsWriting(); }, 5000));
    Json::Value profile = json::readFile(added);
    profile["Device"][0]["LightInfo"]["SelectItem"] = 6;
    profile["Device"][0]["LightInfo"]["MultiColor"] = 0;
    profile["Device"][0]["LightInfo"]["Red"] = 0;
    profile["Device"][0]["LightInfo"]["Green"] = 200;
    profile["Device"][0]["LightInfo"]["Blue"] = 0;
    ASSERT_TRUE(json::writeFile(added, profile));

    profiles::LightRecord breathing = Keyboard().GetLightingState();
    breathing.mode = 5;
    Keyboard().SetLightInfo(breathing);
    toolkit::TNotifyUI alike;
    alike.sType = "click";
    alike.pSender = page->FindSubControl("deng_same_mode");
    ASSERT_TRUE(alike.pSender);
    window->Notify(alike);
    ASSERT_EQ(Keyboard().Channel().SyncFlag(), 1);

    dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("device_profile_combo"))->SelectItem(int(Count() - 1));
    ASSERT_TRUE(RunUntil([&] { return panel->Store().CurrentProfileFile() == added && !page->IsWriting(); }, 5000));

    EXPECT_EQ(Keyboard().Channel().SyncFlag(), 0);
    EXPECT_FALSE(dynamic_cast<toolkit::COptionUI*>(alike.pSender)->IsSelected());
    EXPECT_EQ(Keyboard().GetLightingState().mode, 6);
    RunUntil([] { return false; }, 300);
    for (int key = 0; key < devices::kMaxKeys; ++key) {
        if (!page->KeyButton(key)) continue;
        const devices::LightColour shown = Keyboard().GetLightColour(key);
        EXPECT_EQ(std::tuple(shown.red, shown.green, shown.blue), std::tuple(0, 200, 0)) << "the picture's key " << key;
    }
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// Runs viremoctl on the test's data folder; its exit code.
int Viremoctl(const std::filesystem::path& folder, const std::string& arguments) {
    const std::string command = "XDG_DATA_HOME='" + (folder / "data").string() + "' XDG_CONFIG_HOME='" +
                                (folder / "config").string() + "' " VIREMOCTL " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// While the window runs, viremoctl sets a key in the profile the window has
// open and deletes another profile; the window's next save keeps both.
TEST_F(ProfileCommandsTest, WhatViremoctlChangesMeanwhileStays) {
    constexpr int kF3 = 3;
    const std::filesystem::path open = panel->Store().CurrentProfileFile();
    Press("device_add_btn");
    ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 5000));
    ASSERT_EQ(Count(), 2u);
    const std::filesystem::path other = panel->Store().ProfileFile(panel->Store().Profiles().back().id);
    dynamic_cast<toolkit::CComboUI*>(panel->FindSubControl("device_profile_combo"))->SelectItem(0);
    ASSERT_TRUE(RunUntil([&] { return panel->Store().CurrentProfileFile() == open && !page->IsWriting(); }, 5000));
    // viremoctl deletes the other profile and sets a key in the one the
    // window has open.
    ASSERT_EQ(Viremoctl(folder, "profile keyboard switch 1"), 0);
    ASSERT_EQ(Viremoctl(folder, "profile keyboard delete"), 0);
    ASSERT_EQ(Viremoctl(folder, "keys keyboard set 3 Ctrl+A"), 0);

    profiles::LightRecord lighting = Keyboard().GetLightingState();
    lighting.red = uint8_t(lighting.red ^ 0x5A);
    Keyboard().SetLightInfo(lighting);
    Keyboard().SaveProfile();

    const Json::Value entry = json::readFile(open)["Device"][0];
    EXPECT_EQ(entry["KeyList"][kF3]["Assignment"].asInt(), 0x200104);
    EXPECT_EQ(entry["LightInfo"]["Red"].asInt(), lighting.red);
    EXPECT_EQ(Keyboard().KeyAssignments().at(kF3).current.code(), 0x200104u) << "the window holds it too";
    EXPECT_FALSE(std::filesystem::exists(other));
    // The profile panel follows the list once the folder watch tells of it.
    EXPECT_TRUE(RunUntil([&] { return Count() == 1; }, 3000));
    EXPECT_FALSE(std::filesystem::exists(other));
}

// A viremoctl stopped while it holds the data folder: the window waits a
// moment, says so, keeps the change, and saves it once the folder is free.
TEST_F(ProfileCommandsTest, AFolderAnotherProgramHoldsKeepsTheChangeForLater) {
    const std::filesystem::path file = panel->Store().CurrentProfileFile();
    const int held = ::open((file.parent_path() / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    profiles::LightRecord lighting = Keyboard().GetLightingState();
    lighting.red = uint8_t(lighting.red ^ 0x5A);
    Keyboard().SetLightInfo(lighting);
    Keyboard().SaveProfile();
    EXPECT_NE(json::readFile(file)["Device"][0]["LightInfo"]["Red"].asInt(), lighting.red);
    EXPECT_TRUE(RunUntil([&] { return !messages.empty(); }, 3000));
    EXPECT_EQ(messages, std::vector<std::string>{"message_folder_busy_text"});

    ::close(held);
    EXPECT_TRUE(RunUntil(
        [&] { return json::readFile(file)["Device"][0]["LightInfo"]["Red"].asInt() == lighting.red; }, 3000));
    EXPECT_EQ(messages.size(), 1u) << "said once";
}

}  // namespace
}  // namespace viremo::app::testing
