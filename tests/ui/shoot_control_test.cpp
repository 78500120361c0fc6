/*
 * Drives the shoot-control panel through its own layout and notifications, checking that bullet
 * edits, gun switches, imports, exports and resets reach the gun files in a scratch folder. The
 * fixture builds the panel's layout inside a paint manager and hands the panel to that manager,
 * keeping only a raw pointer. It then points the panel at the scratch shoot folder and the factory
 * folder, and selects gun 0, bullet 0. Each test acts as a user would: it sets a control's text or
 * option state, then sends the notification the panel would receive. Gun() reads a gun's saved
 * JSON back so the tests can compare what was written.
 */
#include "ui/panels/shoot_control.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/json_file.h"
#include "toolkit/edit.h"
#include "toolkit/option.h"
#include "toolkit/paint_manager.h"
#include "support/scratch_folder.h"
#include "ui/skin/skin_defaults.h"

namespace viremo::ui {
namespace {

const std::filesystem::path kSkin = std::filesystem::path(VIREMO_SOURCE_DIR) / "resources" / "skin";
const std::filesystem::path kFactory = std::filesystem::path(VIREMO_SOURCE_DIR) / "resources" / "DefaultData";

class ShootControlTest : public ::testing::Test {
protected:
    // Skin defaults and the resource path are set before the layout is built, in the same order
    // the skin test uses for the device pages, so the panel's controls take the skin's defaults
    // and files.
    void SetUp() override {
        ApplySkinDefaults(manager, kSkin);
        toolkit::CPaintManagerUI::SetResourcePath(kSkin);
        auto owned = std::make_unique<CShootControlUI>();
        // The raw pointer is taken before ownership moves into the manager; it stays usable only
        // while the manager lives, which the member order below guarantees.
        panel = owned.get();
        ASSERT_TRUE(panel->BuildLayout(&manager));
        manager.AttachDialog(std::move(owned));
        // As the mouse page sets it up.
        panel->SetShootFolder(folder);
        panel->SetFactoryShootFolder(kFactory);
        // The shoot files are set up before any gun or bullet is selected, and every test starts
        // from gun 0, bullet 0.
        ASSERT_TRUE(panel->InitShootFiles());
        panel->SelectGun(0);
        panel->SelectBullet(0);
    }

    std::string Text(const char* name) { return manager.FindControl(name)->GetText(); }
    bool Selected(const char* name) { return static_cast<toolkit::COptionUI*>(manager.FindControl(name))->IsSelected(); }
    void Type(const char* name, const char* text) { manager.FindControl(name)->SetText(text); }
    // Builds a notification as the toolkit would deliver it and expects the panel to claim it; a
    // false return fails the test, naming the notification type and the control.
    void Send(std::string_view type, const char* name) {
        toolkit::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = manager.FindControl(name);
        EXPECT_TRUE(panel->Notify(msg)) << type << " " << name;
    }
    // Marks the option selected and then sends the select-changed notification itself, so the
    // panel reacts as it would to a user's click.
    void Choose(const char* option) {
        static_cast<toolkit::COptionUI*>(manager.FindControl(option))->Selected(true, false);
        Send(toolkit::notify::kSelectChanged, option);
    }
    Json::Value Gun(int gun) { return json::readFile(folder / macros::RecoilStore::gunFileName(gun)); }

    // Members are built in declaration order: the clock exists before the manager that takes it,
    // and the scratch folder exists before folder copies its path.
    FakeClock clock;
    toolkit::CPaintManagerUI manager{clock};
    CShootControlUI* panel = nullptr;
    const viremo::testing::ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path();
};

TEST_F(ShootControlTest, EditsABulletAndSavesItWhenAnEditLosesTheFocus) {
    // The factory pattern of gun 0, bullet 0: 0 left, 3 down, 85 ms.
    EXPECT_EQ(Text("bullet_x_eidt"), "0");
    EXPECT_EQ(Text("bullet_y_eidt"), "3");
    EXPECT_EQ(Text("bullet_delay_eidt"), "85");
    // Each direction is one of two named options whose labels stay put.
    const auto direction = [&] {
        return std::string(Selected("bullet_x_check") ? "left" : "") + (Selected("bullet_x_right") ? "right" : "") +
               "/" + (Selected("bullet_y_check") ? "up" : "") + (Selected("bullet_y_down") ? "down" : "");
    };
    EXPECT_EQ(direction(), "left/down");

    // Bullet 2 (shown as 3): 0 right, 4 down, 85 ms.
    Choose("bullet_op_2");
    // The shown bullet number is the bullet index plus one.
    EXPECT_EQ(Text("bullet_select_index"), "3");
    EXPECT_EQ(direction(), "right/down");
    // The option changes at once, but the gun file is only rewritten when an edit loses focus:
    // before that, the saved event still holds its old action.
    Choose("bullet_x_check");  // left: shown at once, saved with the next edit
    EXPECT_EQ(direction(), "left/down");
    // The direction labels are text ids, and each one stays on its own option whatever direction
    // is chosen.
    for (const char* name : {"bullet_x_check", "bullet_x_right", "bullet_y_check", "bullet_y_down"})
        EXPECT_EQ(Text(name), std::string(name) == "bullet_x_check"   ? "mouse_move_to_left_text"
                              : std::string(name) == "bullet_x_right" ? "mouse_move_to_right_text"
                              : std::string(name) == "bullet_y_check" ? "mouse_move_to_up_text"
                                                                      : "mouse_move_to_down_text");
    EXPECT_EQ(Gun(0)["Events"][14]["Action"], "up");
    // The x text keeps only its leading digits, 12, and the emptied delay is saved as the 5 and 0
    // shown below; nothing is written until the focus leaves the edit.
    Type("bullet_x_eidt", "12ab");
    Type("bullet_delay_eidt", "");
    Send(toolkit::notify::kKillFocus, "bullet_x_eidt");
    const Json::Value events = Gun(0)["Events"];
    EXPECT_EQ(events[14], json::parse(R"({"Action": "down", "Button": 12, "Delay": 5, "Type": 4})").value());
    EXPECT_EQ(events[15], json::parse(R"({"Action": "up", "Button": 4, "Delay": 0, "Type": 5})").value());
    // The edit rewrites events in place, so the gun still holds 180 events.
    EXPECT_EQ(events.size(), 180u);

    // Gun 3 shows the same bullet number; next stops at bullet 30.
    Choose("shoot_gun_op_3");
    // Switching guns keeps bullet index 2 selected and shows gun 3's own values for that bullet.
    EXPECT_TRUE(Selected("bullet_op_2"));
    EXPECT_EQ(Text("bullet_y_eidt"), "8");
    EXPECT_EQ(Text("bullet_delay_eidt"), "185");
    // At the last bullet, index 29 (shown as 30), "next" leaves the selection where it is.
    panel->SelectBullet(29);
    Send(toolkit::notify::kClick, "bullet_selected_next");
    EXPECT_EQ(panel->CurrentBullet(), 29);
    EXPECT_EQ(Text("bullet_select_index"), "30");
}

TEST_F(ShootControlTest, ImportOfABrokenFileKeepsThePatternAndSaysSo) {
    const auto gun = folder / "ShootData_0.Shoot";
    const auto before = readWholeFile(gun);
    struct Case {
        const char* content;  // nullptr: no file
        std::string_view status;
    };
    // Broken JSON and valid JSON that is not an object both report a bad text; a missing file
    // reports a failed import.
    const Case cases[] = {
        {"{\"Events\": [", "shoot_import_bad_text"},
        {"[1, 2, 3]", "shoot_import_bad_text"},
        {nullptr, "shoot_import_failed_text"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content ? test.content : "absent");
        const auto source = folder / "other.shoot";
        // Removed on every pass so that a file left by an earlier case cannot satisfy the
        // missing-file case.
        std::filesystem::remove(source);
        if (test.content) {
            ASSERT_TRUE(writeFileAtomically(source, test.content));
        }
        EXPECT_FALSE(panel->ImportGun(source));
        EXPECT_EQ(panel->Status(), test.status);
        // A failed import leaves the gun file byte for byte as it was, and the display keeps the
        // factory value 3.
        EXPECT_EQ(readWholeFile(gun), before);
        EXPECT_EQ(Text("bullet_y_eidt"), "3");
    }

    // The two null entries come before the pair that the panel then shows as x 9 with a 30 ms
    // delay.
    ASSERT_TRUE(writeFileAtomically(folder / "mine.shoot", R"({"Events": [null, null,
        {"Action": "down", "Button": 9, "Delay": 5, "Type": 4}, {"Action": "up", "Button": 4, "Delay": 30, "Type": 5}]})"));
    EXPECT_TRUE(panel->ImportGun(folder / "mine.shoot"));
    // A successful import clears the status text.
    EXPECT_EQ(panel->Status(), "");
    EXPECT_EQ(Text("bullet_x_eidt"), "9");
    EXPECT_EQ(Text("bullet_delay_eidt"), "30");
    EXPECT_TRUE(panel->ExportGun(folder / "out.shoot"));
    // Export writes back exactly the bytes that were imported, including the nulls and the line
    // break.
    EXPECT_EQ(readWholeFile(folder / "out.shoot"), readWholeFile(folder / "mine.shoot"));

    // Resetting the gun makes its file byte-equal to the factory copy.
    EXPECT_TRUE(panel->ResetCurrentGun());
    EXPECT_EQ(readWholeFile(gun), readWholeFile(kFactory / "ShootData_0.Shoot"));
}

}  // namespace
}  // namespace viremo::ui
