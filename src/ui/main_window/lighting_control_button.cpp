/*
 * Gives the lighting-control button its look for one state: the texts, tool tip and colours all
 * follow the same flag.
 */
#include "ui/main_window/lighting_control_button.h"

#include "toolkit/button.h"

namespace viremo::ui {
namespace {

constexpr toolkit::Color kRaised = 0xFF232833;
constexpr toolkit::Color kHairline = 0xFF2E3440;
constexpr toolkit::Color kAccent = 0xFF19C3E6;
constexpr toolkit::Color kSecondaryText = 0xFF9AA0A6;
constexpr toolkit::Color kNone = 0;

}  // namespace

// Text and tool tip are language identifiers; the accent colour marks the controlled state on both
// the ring and the text.
void ShowLightingControlState(toolkit::CButtonUI& button, bool controlled) {
    button.SetText(controlled ? "lighting_control_on_text" : "lighting_control_off_text");
    button.SetTextId(true);
    button.SetToolTip(controlled ? "lighting_control_on_tip" : "lighting_control_off_tip");
    button.SetBkColor(controlled ? kRaised : kNone);
    button.SetBorderColor(controlled ? kAccent : kHairline);
    button.SetTextColor(controlled ? kAccent : kSecondaryText);
}

}  // namespace viremo::ui
