/*
 * ReadPowerReport turns a device status block into what the power page shows: a percentage label,
 * a progress value, a charge image and, for the mouse, a wireless mark. The progress value is 100
 * minus the level. For a mouse pad, byte 5 also picks a phone image and a tooltip id.
 */
#include "ui/pages/power_report.h"

#include <gtest/gtest.h>

#include <vector>

namespace viremo::ui {
namespace {

constexpr int kMouse = 2;
constexpr int kPad = 3;
constexpr int kKeyboard = 1;

// A field that is std::nullopt is one the view leaves unchanged. Level 37 gives the label 37% and
// progress 63. Level 200 is clamped to 100, which gives progress 0. A charging wireless mouse
// hides the progress bar and uses the wireless charging image.
TEST(PowerReportTest, LevelChargeStateAndWirelessMark) {
    struct Case {
        std::vector<uint8_t> report;
        int model;
        int progress;
        const char* label;
        std::optional<bool> progressShown;
        std::optional<std::string> image;
        std::optional<bool> wirelessMark;
    };
    // The status block: charge state at byte 1, link at byte 3, level at byte 4.
    const Case cases[] = {
        {{0, 1, 0, 0, 37}, kKeyboard, 63, "37%", true, "file='power/powering.png'", std::nullopt},
        {{0, 1, 0, 1, 37}, kMouse, 63, "37%", false, "file='power/wuxian_powering.png'", true},
        {{0, 0, 0, 0, 100}, kMouse, 0, "100%", true, "file='power/powered.png'", false},
        {{0, 2, 0, 0, 5}, kKeyboard, 95, "5%", true, "file='power/power.png'", std::nullopt},
        {{0, 7, 0, 0, 50}, kKeyboard, 50, "50%", std::nullopt, std::nullopt, std::nullopt},  // unknown state: left alone
        {{}, kKeyboard, 100, "0%", true, "file='power/powered.png'", std::nullopt},  // missing bytes read as 0
        {{0, 0, 0, 0, 200}, kKeyboard, 0, "100%", true, "file='power/powered.png'", std::nullopt},  // clamped
        {{37, 1}, kKeyboard, 100, "0%", true, "file='power/powering.png'", std::nullopt},  // byte 0 is no level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PowerView view = ReadPowerReport(c.report, c.model);
        EXPECT_EQ(view.progress, c.progress);
        EXPECT_EQ(view.label, c.label);
        EXPECT_EQ(view.progressShown, c.progressShown);
        EXPECT_EQ(view.statusImage, c.image);
        EXPECT_EQ(view.wirelessMark, c.wirelessMark);
    }
}

// Byte 5 values 1, 2 and 3 give the three phone types, and 0 or 9 give no device. Each image file
// is named after its tooltip id.
TEST(PowerReportTest, ThePhoneOnAMousePad) {
    struct Case {
        uint8_t phone;
        const char* toolTip;
    };
    for (const Case c : {Case{1, "Phone_type_iphone"}, Case{2, "Phone_type_samsung"}, Case{3, "Phone_type_other"},
                         Case{0, "Phone_type_no_device"}, Case{9, "Phone_type_no_device"}}) {
        const PowerView view = ReadPowerReport(std::vector<uint8_t>{0, 2, 0, 0, 80, c.phone}, kPad);
        EXPECT_EQ(view.phoneToolTip, c.toolTip);
        EXPECT_EQ(view.phoneImage, "file='power/" + std::string(c.toolTip) + ".png'");
    }
    // The same phone byte gives no phone image for the mouse model.
    EXPECT_FALSE(ReadPowerReport(std::vector<uint8_t>{0, 2, 0, 0, 80, 2}, kMouse).phoneImage);
}

}  // namespace
}  // namespace viremo::ui
