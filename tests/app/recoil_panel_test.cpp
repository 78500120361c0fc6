// The mouse page's recoil panel through the window: a bullet edited on the
// panel reaches the emulated mouse's recoil memory when the user downloads
// the guns, and a download the mouse does not take is said in a message box.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "emulator/mouse_firmware.h"
#include "toolkit/language.h"
#include "platform/json_file.h"
#include "toolkit/container.h"
#include "toolkit/option.h"
#include "toolkit/qt/edit_overlay.h"
#include "toolkit/qt/host_widget.h"
#include "ui/windows/message_text.h"
#include "ui/pages/mouse_page.h"

namespace viremo::app::testing {
namespace {

using toolkit::qt::testing::Click;

class RecoilPanelTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        page = ShowMousePage();
        ASSERT_TRUE(page);
        Select("key_Op_tab", true);
        window->SetMessagePresenter([this](std::string_view text, ui::MessageButtons) {
            messages.emplace_back(text);
            return 1;
        });
    }

    void Select(const std::string& name, bool selected) {
        auto* option = dynamic_cast<toolkit::COptionUI*>(page->FindSubControl(name));
        ASSERT_TRUE(option) << name;
        option->Selected(selected);
    }

    // Typed into an edit that then loses the focus, as a user leaves it.
    void Type(std::string_view name, const char* text) {
        auto& pm = window->GetPaintManager();
        toolkit::CControlUI* edit = page->FindSubControl(name);
        ASSERT_TRUE(edit) << name;
        pm.SetFocus(edit);
        edit->SetText(text);
        pm.SetFocus(nullptr);
    }

    // Scrolls the panel until the control is in sight, for a click.
    toolkit::CControlUI& Reveal(std::string_view name) {
        toolkit::CControlUI* control = page->FindSubControl(name);
        EXPECT_TRUE(control) << name;
        window->GetPaintManager().Layout();
        for (toolkit::CControlUI* up = control->GetParent(); up; up = up->GetParent()) {
            auto* panel = dynamic_cast<toolkit::CContainerUI*>(up);
            if (!panel || panel->GetScrollRange().cy == 0) continue;
            const int below = control->GetPos().top - panel->GetPos().top - 8;
            panel->SetScrollPos({0, panel->GetScrollPos().cy + below});
            window->GetPaintManager().Layout();
        }
        return *control;
    }

    void Press(std::string_view name) {
        toolkit::CControlUI* button = page->FindSubControl(name);
        ASSERT_TRUE(button) << name;
        window->GetPaintManager().SendNotify(button, "click");
    }
    // The download runs while the page waits; done when the page is back.
    void Download() {
        Press("shootdate_save_btn");
        ASSERT_TRUE(RunUntil([&] { return !page->IsWriting(); }, 10000));
    }
    std::string_view Status() { return dynamic_cast<ui::CShootControlUI*>(page->FindSubControl("ShootControlItem"))->Status(); }

    std::string GunFile(int gun) const {
        return readText(page->Mouse().DeviceDataFolder() / ("ShootData_" + std::to_string(gun) + ".Shoot"));
    }
    static std::string readText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ui::CMouseDevicePage* page = nullptr;
    std::vector<std::string> messages;
};

// Bullet 2 of gun 1 is events 12-17 of the gun: the click (left button down
// after 10 ms, up), the horizontal move after 5 ms, the vertical move with
// the bullet's delay, then the two moves by 0. Rightward is a release of
// the horizontal move, upward a press of the vertical one.
TEST_F(RecoilPanelTest, EditedBulletIsDownloadedIntoTheMouse) {
    Select("shoot_gun_op_1", true);
    Select("bullet_op_2", true);
    Select("bullet_x_check", false);
    Select("bullet_y_check", true);
    Type("bullet_x_eidt", "7");
    Type("bullet_y_eidt", "12");
    Type("bullet_delay_eidt", "40");
    Download();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Status(), "shoot_written_text");
    std::string why;
    const auto guns = demo->mouseHandle->guns(&why);
    ASSERT_TRUE(guns) << why;
    ASSERT_EQ(guns->size(), 4u);
    ASSERT_EQ((*guns)[1].size(), 180u);
    const emulator::MacroEvents bullet((*guns)[1].begin() + 12, (*guns)[1].begin() + 18);
    const emulator::MacroEvents expected{{10, 1, true, 1}, {0, 1, false, 1}, {5, 4, false, 7},
                                         {40, 5, true, 12}, {0, 4, false, 0}, {0, 5, true, 0}};
    EXPECT_EQ(bullet, expected);
}

// Each direction is a pair of named options: a click on the other one
// changes the bullet's direction, never a label; the direction is kept with
// the bullet's next edit. Rightward is a release of the horizontal move,
// upward a press of the vertical one.
TEST_F(RecoilPanelTest, TheDirectionsAreNamedOptionsWhoseLabelsStay) {
    toolkit::Language().Load(VIREMO_SOURCE_DIR "/resources/skin/lan_en.lang");
    Select("shoot_gun_op_1", true);
    Select("bullet_op_2", true);
    window->GetPaintManager().Layout();
    const std::pair<const char*, const char*> labels[] = {
        {"bullet_x_check", "Move left"}, {"bullet_x_right", "Move right"},
        {"bullet_y_check", "Move up"}, {"bullet_y_down", "Move down"}};
    const auto selected = [&](const char* name) {
        return dynamic_cast<toolkit::COptionUI*>(page->FindSubControl(name))->IsSelected();
    };
    for (const char* choice : {"bullet_x_check", "bullet_y_check", "bullet_x_right"}) {
        SCOPED_TRACE(choice);
        Click(*window, Reveal(choice));
        EXPECT_TRUE(selected(choice));
        for (const auto& [name, label] : labels) EXPECT_EQ(page->FindSubControl(name)->GetDisplayText(), label);
    }
    EXPECT_FALSE(selected("bullet_x_check"));
    EXPECT_FALSE(selected("bullet_y_down"));
    Type("bullet_x_eidt", "7");
    const Json::Value events = json::parse(GunFile(1)).value()["Events"];
    EXPECT_EQ(events[14]["Action"], "up");
    EXPECT_EQ(events[15]["Action"], "down");
    toolkit::Language().Clear();
}

// Return in an edit keeps the bullet as leaving the edit does.
TEST_F(RecoilPanelTest, ReturnInAnEditKeepsTheBullet) {
    Select("shoot_gun_op_1", true);
    Select("bullet_op_2", true);
    window->GetPaintManager().Layout();
    Click(*window, Reveal("bullet_delay_eidt"));
    QLineEdit* line = toolkit::qt::testing::WidgetOf(*window)->Overlay()->LineEdit();
    ASSERT_TRUE(line && line->isVisible());
    line->selectAll();
    toolkit::qt::testing::TypeText(line, "77");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(json::parse(GunFile(1)).value()["Events"][15]["Delay"], 77);
}

// The window's file chooser names the recoil files; an exported gun imported
// into another gun makes the two the same.
TEST_F(RecoilPanelTest, GunExportedAndImportedThroughTheFileChooser) {
    const std::filesystem::path file = folder / "gun.shoot";
    std::string suggested;
    window->SetFileChooser([&](const ui::CMainWnd::FileRequest& request) {
        EXPECT_EQ(request.filters.size(), 1u);
        for (const auto& [description, pattern] : request.filters) {
            EXPECT_EQ(description, toolkit::Language().Translate("file_filter_gun_text"));
            EXPECT_EQ(pattern, "*.shoot;");
        }
        suggested = request.suggestedName;
        return file.string();
    });
    Select("shoot_gun_op_0", true);
    Type("bullet_x_eidt", "21");
    Press("shootdate_export_btn");
    EXPECT_EQ(suggested, toolkit::Language().Translate("gun_1_txt") + ".shoot");
    const std::string gun0 = GunFile(0);
    EXPECT_EQ(readText(file), gun0);
    ASSERT_NE(GunFile(2), gun0);

    Select("shoot_gun_op_2", true);
    Press("shootdate_import_btn");
    EXPECT_EQ(GunFile(2), gun0);
}

// With the link down the mouse does not take the image: the protocol's
// "not done" (0) is the code in the message.
TEST_F(RecoilPanelTest, DownloadTheMouseDoesNotTakeIsSaid) {
    demo->mouseHandle->setLinkUp(false);
    Download();
    const std::string text = toolkit::Language().Translate("message_text_16");
    EXPECT_EQ(messages, std::vector<std::string>{ui::TextWithNumber(text, 0)});
    EXPECT_EQ(Status(), "");
}

}  // namespace
}  // namespace viremo::app::testing
