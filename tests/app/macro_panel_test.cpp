// The macro panel through the window: a macro added shows in the key
// panel's macro list, and recording from synthesised key events on the
// offscreen window.
#include <linux/input-event-codes.h>

#include <QLineEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "devices/keyboard/keyboard_device.h"
#include "macros/macro_library.h"
#include "platform/json_file.h"
#include "toolkit/combo.h"
#include "toolkit/language.h"
#include "toolkit/list.h"
#include "toolkit/option.h"
#include "toolkit/qt/edit_overlay.h"
#include "toolkit/qt/host_widget.h"
#include "ui/main_window/program_messages.h"
#include "ui/pages/device_page.h"
#include "ui/panels/device_profile.h"
#include "ui/panels/key_set_control.h"
#include "ui/panels/macro_control.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;

class MacroPanelTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        ASSERT_TRUE(window->SelectKind(devices::kKindKeyboard));
        page = window->CurrentDevice();
        auto* tab = dynamic_cast<toolkit::COptionUI*>(window->GetPaintManager().FindControl("macro_Op_tab"));
        ASSERT_TRUE(tab);
        tab->Selected(true);
        window->GetPaintManager().Layout();
        panel = dynamic_cast<ui::CMacroControlUI*>(page->FindSubControl("MacroControlItem"));
        keys = dynamic_cast<ui::CKeySetControlUI*>(page->FindSubControl("KeySetControlItem"));
        ASSERT_TRUE(panel && keys);
        window->SetMessagePresenter([this](std::string_view textId, ui::MessageButtons) {
            messages.emplace_back(textId);
            return answers.empty() ? 1 : answers[messages.size() - 1];
        });
    }

    void Press(std::string_view name) {
        window->GetPaintManager().Layout();
        toolkit::CControlUI* button = panel->FindSubControl(name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->IsVisible() && button->IsEnabled()) << name;
        Click(*window, *button);
    }

    void SendKey(QEvent::Type type, bool autoRepeat = false, Qt::Key key = Qt::Key_A, unsigned evdev = KEY_A) {
        testing::SendKey(*window, type, key, evdev, autoRepeat);
    }

    // Holds A long enough to repeat four times, then lets it go.
    void RecordHeldA() {
        Press("macro_btn_starredio");
        ASSERT_TRUE(panel->IsRecording());
        SendKey(QEvent::KeyPress);
        for (int i = 0; i < 4; ++i) SendKey(QEvent::KeyPress, true);
        SendKey(QEvent::KeyRelease);
        Press("macro_btn_stopredio");
        ASSERT_FALSE(panel->IsRecording());
    }

    Json::Value SavedEvents() {
        macros::MacroLibrary library(page->Driver().DeviceDataFolder());
        return library.readEventFile(panel->GetSelectedMacroIndex())["Events"];
    }

    // Two macros added; `key` plays the second.
    devices::CVendrakeKeyboardDevice& KeyPlayingTheSecondOfTwoMacros(int key) {
        Press("macro_btn_name_add");
        Press("macro_btn_name_add");
        auto& keyboard = dynamic_cast<devices::CVendrakeKeyboardDevice&>(page->Driver());
        profiles::KeyListEntry entry = keyboard.KeyAssignments().at(size_t(key));
        entry.current.category = 0x70;
        entry.current.first = 1;
        entry.current.second = 0;
        keyboard.SetKeyAssignment(key, entry);
        return keyboard;
    }

    ui::CDevicePage* page = nullptr;
    ui::CMacroControlUI* panel = nullptr;
    ui::CKeySetControlUI* keys = nullptr;
    std::vector<std::string> messages;
    std::vector<int> answers;  // one per question; empty: OK to all
};

TEST_F(MacroPanelTest, AnAddedMacroIsOfferedByTheKeyPanel) {
    Press("macro_btn_name_add");
    EXPECT_EQ(keys->MacroNames(), std::vector<std::string>{"macro_1"});
    auto* combo = dynamic_cast<toolkit::CComboUI*>(keys->FindSubControl("keyset_macro_combo"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->GetCount(), 1);
}

TEST_F(MacroPanelTest, RenamingReachesTheKeyPanelAndATakenNameIsSaid) {
    Press("macro_btn_name_add");
    Press("macro_btn_name_add");
    toolkit::CControlUI* edit = panel->FindSubControl("macro_edit_macroname");
    ASSERT_TRUE(edit);
    edit->SetText("Reload");
    Press("macro_btn_name_edit");
    EXPECT_EQ(keys->MacroNames(), (std::vector<std::string>{"macro_1", "Reload"}));
    EXPECT_TRUE(messages.empty());

    edit->SetText("MACRO_1");
    Press("macro_btn_name_edit");
    EXPECT_EQ(messages, std::vector<std::string>{"message_text_5"});
    EXPECT_EQ(keys->MacroNames(), (std::vector<std::string>{"macro_1", "Reload"}));
}

TEST_F(MacroPanelTest, RecordingWithoutAMacroIsRefusedWithAReason) {
    Press("macro_btn_starredio");
    EXPECT_FALSE(panel->IsRecording());
    EXPECT_FALSE(window->InputHook().IsInstalled());
    EXPECT_EQ(panel->FindSubControl("macro_record_text")->GetDisplayText(),
              toolkit::Language().Translate("macro_record_no_macro_text"));
}

// While a recording runs the user cannot switch devices or profiles; the
// recording's end, by its button or by the keyboard going away, gives them
// back.
TEST_F(MacroPanelTest, RecordingLocksTheSelectorAndProfilePanelUntilItEnds) {
    toolkit::CControlUI* selector = window->GetPaintManager().FindControl("device_select_layout");
    toolkit::CControlUI* profiles = page->GetProfilePanel();
    ASSERT_TRUE(selector && profiles);
    Press("macro_btn_name_add");
    Press("macro_btn_starredio");
    EXPECT_FALSE(selector->IsEnabled());
    EXPECT_FALSE(profiles->IsEnabled());
    EXPECT_FALSE(window->IsKeyEditUnchanged());
    Press("macro_btn_stopredio");
    EXPECT_TRUE(selector->IsEnabled());
    EXPECT_TRUE(profiles->IsEnabled());
    EXPECT_TRUE(window->IsKeyEditUnchanged());

    Press("macro_btn_starredio");
    ASSERT_FALSE(selector->IsEnabled());
    toolkit::Message lost{ui::kMsgLinkState, static_cast<std::uintptr_t>(TabIndexOfKind(devices::kKindKeyboard)), 0};
    window->HandleMessage(lost);
    EXPECT_FALSE(panel->IsRecording());
    EXPECT_TRUE(selector->IsEnabled());
    EXPECT_TRUE(profiles->IsEnabled());
}

TEST_F(MacroPanelTest, AHeldKeyRecordsOneDownAndOneUp) {
    Press("macro_btn_name_add");
    RecordHeldA();
    const Json::Value events = SavedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Type"].asInt(), 10);
    EXPECT_EQ(events[0]["Button"].asInt(), 0x04);
    EXPECT_EQ(events[0]["Action"].asString(), "down");
    EXPECT_EQ(events[1]["Action"].asString(), "up");
}

TEST_F(MacroPanelTest, FixedDelayGivesEveryEventThatDelay) {
    Press("macro_btn_name_add");
    Press("macro_check_time");
    panel->FindSubControl("macro_fixed_time_edit")->SetText("80");
    RecordHeldA();
    const Json::Value events = SavedEvents();
    ASSERT_EQ(events.size(), 2u);
    for (const Json::Value& event : events) EXPECT_EQ(event["Delay"].asString(), "80");
}

// A recording from a row's event menu works on that row: B pressed and
// released goes before it, after it, or becomes its key (keeping its
// action). The list is A down, A up; HID usages: A 0x04, B 0x05.
TEST_F(MacroPanelTest, EventMenuRecordingsPlaceEventsAroundOrIntoTheRow) {
    struct Case {
        const char* item;
        std::vector<std::pair<int, std::string>> events;  // key usage, action
    };
    const Case cases[] = {
        {"redio_previous_ignore_time", {{5, "down"}, {5, "up"}, {4, "down"}, {4, "up"}}},
        {"redio_later_ignore_time", {{4, "down"}, {5, "down"}, {5, "up"}, {4, "up"}}},
        {"macro_action_edit", {{5, "down"}, {4, "up"}}},
    };
    for (const Case& c : cases) {
        Press("macro_btn_name_add");
        RecordHeldA();
        auto* list = dynamic_cast<toolkit::CListUI*>(panel->FindSubControl("macro_action_list"));
        ASSERT_TRUE(list && list->GetCount() == 2) << c.item;
        window->GetPaintManager().SendNotify(list->GetItemAt(0), "menu");
        window->OnMenuCommand(c.item);
        ASSERT_TRUE(panel->IsRecording()) << c.item;
        SendKey(QEvent::KeyPress, false, Qt::Key_B, KEY_B);
        SendKey(QEvent::KeyRelease, false, Qt::Key_B, KEY_B);
        Press("macro_btn_stopredio");

        const Json::Value events = SavedEvents();
        ASSERT_EQ(events.size(), c.events.size()) << c.item;
        for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]["Button"].asInt(), c.events[i].first) << c.item << " row " << i;
            EXPECT_EQ(events[i]["Action"].asString(), c.events[i].second) << c.item << " row " << i;
        }
    }
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// Key 3 plays the second macro; deleting the first moves it to macro 0.
// Deleting the macro a key plays asks once more, and a cancel there
// changes nothing.
TEST_F(MacroPanelTest, DeletingAMacroRenumbersTheKeysAfterAskingFirst) {
    constexpr int kKey = 3;
    auto& keyboard = KeyPlayingTheSecondOfTwoMacros(kKey);

    answers = {1, 0};
    Press("macro_btn_name_sub");  // the second macro is selected after adding it
    EXPECT_EQ(messages, (std::vector<std::string>{"message_text_4", "message_text_2"}));
    EXPECT_EQ(keys->MacroNames(), (std::vector<std::string>{"macro_1", "macro_2"}));
    EXPECT_EQ(keyboard.KeyAssignments().at(kKey).current.code(), 0x700100u);

    messages.clear();
    answers.clear();
    auto* names = panel->FindSubControl("macro_name_list");
    ASSERT_TRUE(names);
    dynamic_cast<toolkit::CListUI&>(*names).SelectItem(0);
    Press("macro_btn_name_sub");
    EXPECT_EQ(messages, std::vector<std::string>{"message_text_4"});
    EXPECT_EQ(keys->MacroNames(), std::vector<std::string>{"macro_2"});
    EXPECT_EQ(keyboard.KeyAssignments().at(kKey).current.code(), 0x700000u);
}

// A file that reads but cannot be replaced (a link to a copy of itself:
// the program replaces regular files only).
void MakeUnwritable(const std::filesystem::path& file) {
    const std::filesystem::path copy = file.string() + ".copy";
    std::filesystem::copy_file(file, copy);
    std::filesystem::remove(file);
    std::filesystem::create_symlink(copy, file);
}

// Key 3 plays the second macro. With the macro list unwritable the first
// macro stays, the failure is said, and key 3 still plays the second
// macro. With another profile unwritable the macro goes and the keys
// follow, and the profile left behind is said.
TEST_F(MacroPanelTest, AMacroDeletionThatFailsIsSaidAndRenumbersNothing) {
    constexpr int kKey = 3;
    auto& keyboard = KeyPlayingTheSecondOfTwoMacros(kKey);
    auto& names = dynamic_cast<toolkit::CListUI&>(*panel->FindSubControl("macro_name_list"));
    const std::filesystem::path folder = page->Driver().DeviceDataFolder();
    MakeUnwritable(folder / "macro.config");

    names.SelectItem(0);
    Press("macro_btn_name_sub");
    EXPECT_EQ(messages, (std::vector<std::string>{"message_text_4", "message_macro_not_deleted_text"}));
    EXPECT_EQ(keys->MacroNames(), (std::vector<std::string>{"macro_1", "macro_2"}));
    EXPECT_EQ(keyboard.KeyAssignments().at(kKey).current.code(), 0x700100u);

    std::filesystem::remove(folder / "macro.config");
    std::filesystem::rename(folder / "macro.config.copy", folder / "macro.config");
    profiles::ProfileStore& store = page->GetProfilePanel()->Store();
    ASSERT_EQ(store.AddProfile(), profiles::ProfileResult::Done);
    const std::filesystem::path other = store.ProfileFile(store.Profiles().back().id);
    Json::Value profile = json::readFile(other);
    profile["Device"][0]["KeyList"][kKey]["Assignment"] = 0x700100;
    ASSERT_TRUE(json::writeFile(other, profile));
    MakeUnwritable(other);
    messages.clear();
    names.SelectItem(0);
    Press("macro_btn_name_sub");
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[1], "message_macro_profiles_not_renumbered_text");
    EXPECT_EQ(keys->MacroNames(), std::vector<std::string>{"macro_2"});
    EXPECT_EQ(keyboard.KeyAssignments().at(kKey).current.code(), 0x700000u);
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// A move typed in its edit goes in first (the list is empty); then the
// first row's menu inserts a left click after it, and a back press after it
// again. Moves keep their distance in one byte (300 is held to 255); every
// event waits the fixed delay, 50 ms unless a recording set another.
TEST_F(MacroPanelTest, MouseEventsAreInsertedAfterTheRowFromTheMenuAndTheMoveButtons) {
    Press("macro_btn_name_add");
    panel->FindSubControl("mouse_x_left_edit")->SetText("30");
    Press("macro_inset_moveleftkey_btn");
    auto* list = dynamic_cast<toolkit::CListUI*>(panel->FindSubControl("macro_action_list"));
    ASSERT_TRUE(list && list->GetCount() == 1);
    for (const char* item : {"left_click", "back_down"}) {
        window->GetPaintManager().SendNotify(list->GetItemAt(0), "menu");
        window->OnMenuCommand(item);
    }
    panel->FindSubControl("mouse_y_down_edit")->SetText("300");
    Press("macro_inset_movedownkey_btn");

    struct Event {
        int type;
        const char* action;
        int button;
    };
    const Event expected[] = {{4, "down", 30}, {1, "down", 8}, {5, "up", 255}, {1, "down", 1}, {1, "up", 1}};
    const Json::Value events = SavedEvents();
    ASSERT_EQ(events.size(), std::size(expected));
    for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["Type"].asInt(), expected[i].type) << "row " << i;
        EXPECT_EQ(events[i]["Action"].asString(), expected[i].action) << "row " << i;
        EXPECT_EQ(events[i]["Button"].asInt(), expected[i].button) << "row " << i;
        EXPECT_EQ(events[i]["Delay"].asString(), "50") << "row " << i;
    }
}

// Moving an event takes its delay along: two moves of 1 and 2 with delays
// 10 and 20; the second moved up gives 2 (20), 1 (10), and stays selected.
TEST_F(MacroPanelTest, MovingAnEventKeepsEachEventsDelay) {
    Press("macro_btn_name_add");
    panel->FindSubControl("mouse_x_left_edit")->SetText("1");
    Press("macro_inset_moveleftkey_btn");
    panel->FindSubControl("mouse_x_left_edit")->SetText("2");
    Press("macro_inset_moveleftkey_btn");
    auto* list = dynamic_cast<toolkit::CListUI*>(panel->FindSubControl("macro_action_list"));
    ASSERT_TRUE(list && list->GetCount() == 2);
    for (int row = 0; row < 2; ++row) {
        auto* item = dynamic_cast<toolkit::CContainerUI*>(list->GetItemAt(row));
        ASSERT_TRUE(item);
        item->FindSubControl("macro_delay")->SetText(row == 0 ? "10" : "20");
    }
    Press("macro_btn_save");
    list->SelectItem(1);
    Press("macro_btn_up");

    const Json::Value events = SavedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["Button"].asInt(), 2);
    EXPECT_EQ(events[0]["Delay"].asString(), "20");
    EXPECT_EQ(events[1]["Button"].asInt(), 1);
    EXPECT_EQ(events[1]["Delay"].asString(), "10");
    EXPECT_EQ(list->GetCurSel(), 0);
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// A delay edited by hand in a list scrolled down, taken with Return, then
// the save button: the edit goes away under the focus change that its own
// "killfocus" causes (the rows are rebuilt), and everything stays whole.
TEST_F(MacroPanelTest, ADelayTypedInAScrolledListIsSavedByReturnAndTheSaveButton) {
    Press("macro_btn_name_add");
    Press("macro_btn_starredio");
    const std::pair<Qt::Key, unsigned> keys[] = {{Qt::Key_A, KEY_A}, {Qt::Key_S, KEY_S}, {Qt::Key_D, KEY_D},
                                                 {Qt::Key_F, KEY_F}, {Qt::Key_G, KEY_G}, {Qt::Key_H, KEY_H},
                                                 {Qt::Key_J, KEY_J}, {Qt::Key_K, KEY_K}};
    for (const auto& [key, evdev] : keys) {
        SendKey(QEvent::KeyPress, false, key, evdev);
        SendKey(QEvent::KeyRelease, false, key, evdev);
    }
    Press("macro_btn_stopredio");
    auto* list = dynamic_cast<toolkit::CListUI*>(panel->FindSubControl("macro_action_list"));
    ASSERT_TRUE(list && list->GetCount() == 16);

    QWidget* widget = toolkit::qt::testing::WidgetOf(*window);
    const toolkit::Rect area = list->GetPos();
    const QPointF inside((area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0);
    for (int notch = 0; notch < 60; ++notch) {
        QWheelEvent wheel(inside, widget->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
    window->GetPaintManager().Layout();

    // The last row's delay edit, now scrolled into view.
    constexpr int kRow = 15;
    auto* row = dynamic_cast<toolkit::CContainerUI*>(list->GetItemAt(kRow));
    ASSERT_TRUE(row);
    toolkit::CControlUI* delay = row->FindSubControl("macro_delay");
    ASSERT_TRUE(delay && delay->GetPos().top >= area.top && delay->GetPos().bottom <= area.bottom)
        << "the list did not scroll";
    Click(*window, *delay);
    QLineEdit* line = toolkit::qt::testing::WidgetOf(*window)->Overlay()->LineEdit();
    ASSERT_TRUE(line && line->isVisible());
    line->selectAll();
    toolkit::qt::testing::TypeText(line, "321");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    Press("macro_btn_save");
    QApplication::processEvents();

    const Json::Value events = SavedEvents();
    ASSERT_EQ(events.size(), 16u);
    EXPECT_EQ(events[kRow]["Delay"].asString(), "321");
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// Another program deletes the first macro and adds an event to the one the
// window shows: the lists and the events follow once the folder watch tells,
// the selection stays on its macro, and the window's next change is written
// on top of what is on disk, the deleted macro not brought back.
TEST_F(MacroPanelTest, WhatAnotherProgramChangesInTheMacrosStays) {
    Press("macro_btn_name_add");
    Press("macro_btn_name_add");  // macro_2, selected
    panel->FindSubControl("mouse_x_left_edit")->SetText("30");
    Press("macro_inset_moveleftkey_btn");

    macros::MacroLibrary other(page->Driver().DeviceDataFolder());
    ASSERT_EQ(other.remove(0), macros::MacroResult::Done);
    Json::Value events = other.readEventFile(0)["Events"];
    ASSERT_EQ(events.size(), 1u);
    events.append(events[0]);
    ASSERT_EQ(other.writeEventFile(0, events), macros::MacroResult::Done);

    auto* list = dynamic_cast<toolkit::CListUI*>(panel->FindSubControl("macro_action_list"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(RunUntil([&] { return keys->MacroNames() == std::vector<std::string>{"macro_2"}; }, 3000));
    EXPECT_TRUE(RunUntil([&] { return list->GetCount() == 2; }, 3000));
    panel->FindSubControl("mouse_x_left_edit")->SetText("40");
    Press("macro_inset_moveleftkey_btn");

    ASSERT_EQ(other.entries().size(), 1u);
    EXPECT_EQ(other.entries()[0].name, "macro_2");
    EXPECT_EQ(other.readEventFile(0)["Events"].size(), 3u);
}

}  // namespace
}  // namespace viremo::app::testing

namespace viremo::app::testing {
namespace {

// A recording whose event file cannot be written is not shown as saved: the
// panel goes back to what is on disk.
TEST_F(MacroPanelTest, EventsThatCannotBeWrittenAreNotShownAsSaved) {
    Press("macro_btn_name_add");
    RecordHeldA();
    ASSERT_EQ(SavedEvents().size(), 2u);
    std::filesystem::path eventFile;
    for (const auto& entry : std::filesystem::directory_iterator(page->Driver().DeviceDataFolder()))
        if (entry.path().extension() == ".mac") eventFile = entry.path();
    ASSERT_FALSE(eventFile.empty());
    std::filesystem::remove(eventFile);
    std::filesystem::create_directory(eventFile);  // a rename onto it fails

    RecordHeldA();
    auto* list = dynamic_cast<toolkit::CListUI*>(panel->FindSubControl("macro_action_list"));
    ASSERT_TRUE(list);
    EXPECT_EQ(size_t(list->GetCount()), SavedEvents().size());
}

}  // namespace
}  // namespace viremo::app::testing
