/*
 * Turns lighting-panel notifications into device writes. HandleLightingChange drops notifications
 * from outside the panel and answers the all-devices check itself. It then tries the audio path
 * and, failing that, gets a Change closure that edits a fresh copy of the device's lighting state.
 * Each closure holds the value read off the panel when the notification arrived; a closure
 * returning false writes nothing. Ordinary lighting writes go through WriteLightingChange.
 * LightEveryDeviceAlike synchronises from one device, then refreshes every page's panel.
 */
#include "ui/panels/lighting_actions.h"

#include <functional>
#include <optional>

#include "devices/lighting/lighting_write_log.h"
#include "toolkit/check_box.h"
#include "ui/pages/device_page.h"
#include "ui/panels/control_family.h"

namespace viremo::ui {
namespace {

using Change = std::function<bool(profiles::LightRecord&)>;

// Red comes from bits 16–23, green from 8–15 and blue from 0–7. For example, 0xFF336699 gives
// 0x33, 0x66 and 0x99, and the top byte is dropped. A single colour turns multi-colour off.
void setColour(profiles::LightRecord& lighting, toolkit::Color colour) {
    lighting.red = uint8_t(colour >> 16);
    lighting.green = uint8_t(colour >> 8);
    lighting.blue = uint8_t(colour);
    lighting.multiColor = 0;
}

// A control that is not an option counts as unselected.
bool isSelected(const toolkit::CControlUI* control) {
    const auto* option = dynamic_cast<const toolkit::COptionUI*>(control);
    return option && option->IsSelected();
}

// The number n of a swatch prefix + n; -1 for other names.
int swatchNumber(std::string_view name, std::string_view prefix = "color_option_") {
    // familyNumber's empty result becomes -1, so callers only test for >= 0.
    return familyNumber(name, prefix).value_or(-1);
}

// The byte a colour edit changes; null for other names.
uint8_t profiles::LightRecord::*colourEditByte(std::string_view name) {
    if (name == "deng_edit_R") return &profiles::LightRecord::red;
    if (name == "deng_edit_G") return &profiles::LightRecord::green;
    if (name == "deng_edit_B") return &profiles::LightRecord::blue;
    return nullptr;
}

// The change a notification asks for, read from the panel; empty when it
// asks for none.
Change changeFor(CLightControlUI& panel, const toolkit::TNotifyUI& msg) {
    const std::string& name = msg.pSender->GetName();
    const std::string& type = msg.sType;
    if (type == "itemselect" && name == "light_combo_modeSelect") {
        // Applying the groups first makes the panel match the new mode. A negative mode makes the
        // closure return false, so nothing is written.
        panel.ApplyGroups();
        return
            [mode = panel.GetMode()](profiles::LightRecord& l) { return mode >= 0 && (l.mode = uint8_t(mode), true); };
    }
    // Only keyboard panels take this combo; elsewhere it falls through to no change.
    if (type == "itemselect" && name == "light_combo_ZZCCmodeSelect" && panel.GetPanelType() == kPanelKeyboard)
        return [special = panel.GetSpecialMode()](profiles::LightRecord& l) {
            return special >= 0 && (l.zzccLedMode = uint8_t(special), true);
        };
    if (type == "valuechanged" && name == "deng_light_slider")
        return
            [value = panel.GetBrightness()](profiles::LightRecord& l) { return l.brightness = uint8_t(value), true; };
    if (type == "valuechanged" && name == "deng_speed_slider")
        return [value = panel.GetSpeed()](profiles::LightRecord& l) { return l.speed = uint8_t(value), true; };
    if (type == "selectchanged" && (name == "deng_FXL_check" || name == "deng_FXR_check")) {
        // Only the check that became selected writes, so switching the pair writes once. FXL gives
        // direction 1 and FXR gives 0.
        if (!isSelected(msg.pSender)) return {};
        return
            [first = name == "deng_FXL_check"](profiles::LightRecord& l) { return l.direction = first ? 1 : 0, true; };
    }
    if (type == "selectchanged" && name == "deng_7color_check")
        return [on = isSelected(msg.pSender)](profiles::LightRecord& l) { return l.multiColor = on ? 1 : 0, true; };
    if (type == "colorchanged" && name == "deng_Color_Pallet") {
        const toolkit::Color colour = panel.GetPaletteColour();
        // Shown on the panel before the write, so the edits and palette agree with the new colour.
        panel.ShowColour(colour);
        return [colour](profiles::LightRecord& l) { return setColour(l, colour), true; };
    }
    if (type == "click" && swatchNumber(name) >= 0) {
        const toolkit::Color colour = panel.GetSwatchColour(swatchNumber(name));
        panel.ShowColour(colour);
        return [colour](profiles::LightRecord& l) { return setColour(l, colour), true; };
    }
    if (type == "killfocus") {
        if (uint8_t profiles::LightRecord::*byte = colourEditByte(name)) {
            // The closure changes one byte, then shows the colour rebuilt from the record with
            // full alpha. For example, red 0x12, green 0x34 and blue 0x56 show as 0xFF123456.
            const int value = panel.TakeColourEdit(*msg.pSender);
            return [&panel, byte, value](profiles::LightRecord& l) {
                l.*byte = uint8_t(value);
                panel.ShowColour(0xFF000000u | uint32_t(l.red) << 16 | uint32_t(l.green) << 8 | l.blue);
                return l.multiColor = 0, true;
            };
        }
    }
    return {};
}

bool isAudioColourEdit(std::string_view name) {
    return name == "deng_audioedit_R" || name == "deng_audioedit_G" || name == "deng_audioedit_B";
}

// Reads the audio lighting a notification changed off the panel; nothing
// when it changed none. A colour chosen (palette, swatch, edits) is put on
// the audio colour button first and taken from there into the colour being
// edited; switching between background and foreground shows the other one;
// "Close_bkColor_btn" turns the background off (black).
std::optional<profiles::AudioLightRecord> audioChangeFor(CLightControlUI& panel, const toolkit::TNotifyUI& msg) {
    const std::string& name = msg.pSender->GetName();
    const std::string& type = msg.sType;
    // Mode and multi-colour changes are read with false. Only the colour paths below read with
    // true, after ShowAudioColour has put the colour on the audio colour button.
    if (type == "itemselect" && name == "light_combo_audiomodeSelect") return panel.ReadAudioLightInfo(false);
    if (type == "selectchanged" && name == "deng_7audiocolor_check") return panel.ReadAudioLightInfo(false);
    if (type == "selectchanged" && (name == "audio_BkColor_check" || name == "audio_FgColor_check")) {
        // The check being cleared asks for nothing; only the one selected reads and shows the
        // record.
        if (!isSelected(msg.pSender)) return std::nullopt;
        const profiles::AudioLightRecord record = panel.ReadAudioLightInfo(false);
        panel.ShowAudioLightInfo(record);
        return record;
    }
    if (type == "click" && name == "Close_bkColor_btn") {
        profiles::AudioLightRecord record = panel.ReadAudioLightInfo(false);
        // Closing the background sets it to black, then shows the record so the panel matches
        // before the write.
        record.backRed = record.backGreen = record.backBlue = 0;
        panel.ShowAudioLightInfo(record);
        return record;
    }
    std::optional<toolkit::Color> colour;
    if (type == "colorchanged" && name == "deng_audioColor_Pallet") colour = panel.GetAudioPaletteColour();
    else if (type == "click" && swatchNumber(name, "audiocolor_option_") >= 0)
        colour = panel.GetAudioSwatchColour(swatchNumber(name, "audiocolor_option_"));
    else if (type == "killfocus" && isAudioColourEdit(name)) {
        panel.TakeColourEdit(*msg.pSender);
        colour = panel.GetAudioEditColour();
    }
    // No colour means this was not an audio notification, and HandleLightingChange falls back to
    // changeFor.
    if (!colour) return std::nullopt;
    panel.ShowAudioColour(*colour);
    return panel.ReadAudioLightInfo(true);
}

}  // namespace

void WriteLightingChange(devices::CVendrakeUSBDevice& device, const profiles::LightRecord& lighting) {
    // Direct colours and the sync flag are cleared before the write, so the device keeps the new
    // lighting on its own. ChangeLighting's result goes to the log.
    device.EndDirect();
    device.Channel().SetSyncFlag(0);
    devices::logFailedLightingWrite(device, device.ChangeLighting(lighting));
}

bool HandleLightingChange(CLightControlUI& panel, devices::CVendrakeUSBDevice& device, toolkit::TNotifyUI& msg) {
    // Returning false lets other handlers take notifications that are not this panel's.
    if (!msg.pSender || !panel.IsAncestorOf(msg.pSender)) return false;
    // The all-devices offer shows whether the device takes part; a click
    // synchronises (the main window's) but does not flip it.
    if (msg.sType == "selectchanged" && msg.pSender->GetName() == "deng_same_mode") {
        // The flag itself is not changed here; the check is set back to the device's actual sync
        // state.
        panel.ShowSynchronised(device.Channel().SyncFlag() != 0);
        return true;
    }
    // Audio is tried first. Its writes leave the sync flag and the synchronised display alone.
    if (const auto audio = audioChangeFor(panel, msg)) {
        devices::logFailedLightingWrite(device, device.ChangeAudioLighting(*audio));
        return true;
    }
    const Change change = changeFor(panel, msg);
    if (!change) return false;
    // The state is read from the device each time, so only the bytes the closure sets differ from
    // what the device has.
    profiles::LightRecord lighting = device.GetLightingState();
    // A refused change still counts as handled, so the notification goes no further.
    if (!change(lighting)) return true;
    // The device keeps its own lighting from now on.
    panel.ShowSynchronised(false);
    WriteLightingChange(device, lighting);
    return true;
}

bool LightEveryDeviceAlike(devices::LightingSync& sync, const devices::CVendrakeUSBDevice& selected,
                           std::span<CDevicePage* const> pages) {
    // The panels are refreshed whatever the sync returned.
    const bool synchronised = sync.SynchroniseFrom(selected);
    for (CDevicePage* page : pages) {
        // Null pages and pages without a lighting panel are skipped.
        CLightControlUI* panel = page ? page->GetLightControl() : nullptr;
        if (!panel) continue;
        panel->ShowLightingState(page->Driver().GetLightingState());
        panel->ShowSynchronised(page->Driver().Channel().SyncFlag() != 0);
    }
    return synchronised;
}

}  // namespace viremo::ui
