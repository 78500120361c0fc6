// The mouse page's panel commands as the main window routes them, with the
// page given a window of the test's own: the page asks its window, not the
// main window, for files and colours, with the kind of file each panel
// keeps.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "devices/device_tables.h"
#include "platform/device_hook.h"
#include "ui/pages/mouse_page.h"
#include "ui/pages/window_services.h"
#include "ui/panels/device_profile.h"
#include "ui/panels/shoot_control.h"

namespace viremo::app::testing {
namespace {

// Answers what the page asks and notes it; writes run as the page runs them.
class FakeWindow : public ui::WindowServices {
public:
    struct FileAsked {
        bool save;
        std::string description, pattern, name;
    };
    int ShowMessage(std::string_view textId, ui::MessageButtons, bool) override {
        messages.emplace_back(textId);
        return 1;
    }
    int ShowMessageWithNumber(std::string_view textId, int number) override {
        messages.push_back(std::string(textId) + " " + std::to_string(number));
        return 1;
    }
    bool CanChooseFiles() const override { return chooser; }
    std::string ChooseFile(bool save, std::string_view description, std::string_view pattern,
                           std::string_view name) override {
        filesAsked.push_back({save, std::string(description), std::string(pattern), std::string(name)});
        return {};  // cancelled
    }
    std::optional<toolkit::Color> ChooseColour(toolkit::Color shown) override {
        colourShown = shown;
        return colourChosen;
    }
    void ShowMenuAt(std::string_view, const toolkit::Rect&) override {}
    CDeviceHook& InputHook() override { return hook; }
    bool StartWrite(ui::CDevicePage& page, std::function<int()> work, std::function<void(int)> done) override {
        return page.RunWrite(std::move(work), std::move(done));
    }
    void LockStep(bool, bool unchanged) override { keyEditUnchanged = unchanged; }
    bool IsKeyEditUnchanged() const override { return keyEditUnchanged; }
    bool ShowsPage(const ui::CDevicePage&) override { return true; }
    void OfferKeyEditWrite(ui::CDevicePage&, bool, std::function<void()> then) override { then(); }
    void LookAtDataSoon() override {}

    bool chooser = true;
    std::vector<FileAsked> filesAsked;
    std::optional<toolkit::Color> colourShown, colourChosen;
    std::vector<std::string> messages;
    bool keyEditUnchanged = true;
    CDeviceHook hook;
};

class PageCommandsTest : public PrivateDataTest {
protected:
    void SetUp() override {
        PrivateDataTest::SetUp();
        page = ShowMousePage();
        ASSERT_TRUE(page);
        page->SetWindowServices(fake);
    }
    void TearDown() override {
        if (page) page->SetWindowServices(*window);
        PrivateDataTest::TearDown();
    }
    void Click(std::string_view control) {
        toolkit::CControlUI* sender = page->FindSubControl(control);
        ASSERT_TRUE(sender) << control;
        window->GetPaintManager().SendNotify(sender, "click");
    }

    FakeWindow fake;
    ui::CMouseDevicePage* page = nullptr;
};

// Each panel asks for its own kind of file, an export proposing the name of
// what it writes; without a file chooser nothing is asked.
TEST_F(PageCommandsTest, EachPanelAsksItsWindowForItsKindOfFile) {
    ui::CDeviceProfileUI* profiles = page->GetProfilePanel();
    ASSERT_TRUE(profiles);
    const int selected = profiles->Store().GetSelectedProfileIndex();
    ASSERT_GE(selected, 0);
    const std::string profileName = profiles->Store().Profiles()[size_t(selected)].name;
    const auto* guns = dynamic_cast<const ui::CShootControlUI*>(page->FindSubControl("ShootControlItem"));
    ASSERT_TRUE(guns);
    const std::string gunName = guns->CurrentGunName();
    struct Case {
        std::string_view control;
        FakeWindow::FileAsked asked;
    };
    const std::vector<Case> cases = {
        {"device_import_btn", {false, "file_filter_profile_text", "*.json;", ""}},
        {"device_export_btn", {true, "file_filter_profile_text", "*.json;", profileName}},
        {"macro_btn_import", {false, "file_filter_macro_text", "*.mac;", ""}},
        {"shootdate_import_btn", {false, "file_filter_gun_text", "*.shoot;", ""}},
        {"shootdate_export_btn", {true, "file_filter_gun_text", "*.shoot;", gunName}},
    };
    for (const Case& c : cases) {
        fake.filesAsked.clear();
        fake.chooser = false;
        Click(c.control);
        EXPECT_TRUE(fake.filesAsked.empty()) << c.control;
        fake.chooser = true;
        Click(c.control);
        ASSERT_EQ(fake.filesAsked.size(), 1u) << c.control;
        const FakeWindow::FileAsked& asked = fake.filesAsked[0];
        EXPECT_EQ(asked.save, c.asked.save) << c.control;
        EXPECT_EQ(asked.description, c.asked.description) << c.control;
        EXPECT_EQ(asked.pattern, c.asked.pattern) << c.control;
        EXPECT_EQ(asked.name, c.asked.name) << c.control;
    }
    EXPECT_TRUE(fake.messages.empty());
}

// The palette opens on the stage's colour; a cancelled palette leaves the
// stage and the mouse as they were, a colour chosen goes to both.
TEST_F(PageCommandsTest, ADpiStageTakesTheColourItsWindowsPaletteGives) {
    const toolkit::Color before = page->DpiStageColour(4);
    const std::vector<uint8_t> blockBefore = demo->mouseHandle->settingsBytes(0);
    Click("DPI_color_option_4");
    EXPECT_EQ(fake.colourShown, before);
    EXPECT_EQ(page->DpiStageColour(4), before);
    EXPECT_EQ(demo->mouseHandle->settingsBytes(0), blockBefore);

    fake.colourChosen = 0xFF123456u;
    Click("DPI_color_option_4");
    EXPECT_EQ(page->DpiStageColour(4), 0xFF123456u);
    const std::vector<uint8_t> block = demo->mouseHandle->settingsBytes(0);
    ASSERT_EQ(block.size(), 66u);
    // Stage 4's red, green and blue: the block's stages start at byte 14,
    // nine bytes each, the colour six bytes in.
    constexpr size_t kStageFourColour = 14 + 4 * 9 + 6;
    EXPECT_EQ(block[kStageFourColour], 0x12);
    EXPECT_EQ(block[kStageFourColour + 1], 0x34);
    EXPECT_EQ(block[kStageFourColour + 2], 0x56);
}

}  // namespace
}  // namespace viremo::app::testing
