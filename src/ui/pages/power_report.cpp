/*
 * Turns a status report into the values the power display shows. The report is copied into a
 * zeroed 64-byte buffer, so missing bytes of a short report read as 0 and a longer report is cut.
 * The charge byte picks the status picture and whether the ring shows. Only the kModelWiredMouse
 * model gets the wireless mark, and only the mouse pad gets the phone.
 */
#include "ui/pages/power_report.h"

#include <algorithm>
#include <array>

#include "devices/interface_record.h"
#include "devices/status_block.h"

namespace viremo::ui {

namespace {

constexpr size_t kReportBytes = 64;

struct Phone {
    std::string_view toolTip;
    std::string_view image;
};

// By byte 5; anything else is "no phone".
constexpr std::array<Phone, 4> kPhones = {{
    {"Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
    {"Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
    {"Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
    {"Phone_type_other", "file='power/Phone_type_other.png'"},
}};

}  // namespace

PowerView ReadPowerReport(std::span<const uint8_t> report, int modelId) {
    std::array<uint8_t, kReportBytes> bytes{};
    std::copy_n(report.begin(), std::min(report.size(), bytes.size()), bytes.begin());
    const uint8_t charge = bytes[1];
    const bool wireless = bytes[3] != 0;

    PowerView view;
    view.level = std::min<int>(bytes[devices::kStatusBatteryByte], 100);
    // The ring shows the part not yet filled: level 80 gives 20, and a byte of 150 is capped at
    // 100 and gives 0.
    view.progress = 100 - view.level;
    view.label = std::to_string(view.level) + "%";
    if (modelId == devices::kModelWiredMouse) view.wirelessMark = wireless;
    switch (charge) {
    case 0:
        view.progressShown = true;
        view.statusImage = "file='power/powered.png'";
        break;
    case 1:
        view.progressShown = !wireless;
        view.statusImage = wireless ? "file='power/wuxian_powering.png'" : "file='power/powering.png'";
        break;
    case 2:
        view.progressShown = true;
        view.statusImage = "file='power/power.png'";
        break;
    // Other charge values leave progressShown and statusImage empty, so the display keeps what it
    // showed before.
    default:
        break;
    }
    if (modelId == devices::kModelMousePad) {
        // A byte 5 of 4 or more shows entry 0, the same as no phone.
        const Phone& phone = bytes[5] < kPhones.size() ? kPhones[bytes[5]] : kPhones[0];
        view.phoneToolTip = std::string(phone.toolTip);
        view.phoneImage = std::string(phone.image);
    }
    return view;
}

}  // namespace viremo::ui
