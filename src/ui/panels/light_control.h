#pragma once
// The lighting panel of a device page ("LightControlItem", class
// "LightControl"): mode, brightness, speed, direction, colour, multi-colour,
// the keyboard's special mode and custom colour group, the keyboard's audio
// lighting (audio effect, background and foreground colours, the companion's
// styles, the sound it measures), and the offer to light every device alike.
// Its controls come from its own layout ("LightControlItem.xml") unless the
// page gives it children. Which groups are usable follows the panel type (the
// device's model id) and the mode.
//
// The panel shows and reads; what a change does to the device is the
// page's (lighting_actions.h).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "devices/device_links.h"
#include "devices/keyboard/keyboard_panels.h"
#include "ui/panels/edit_value.h"
#include "ui/panels/light_groups.h"
#include "ui/panels/skin_panel.h"

namespace viremo::toolkit {
class CComboUI;
class CSliderUI;
class CColorPaletteUI;
class CCheckBoxUI;
class COptionUI;
class CTabLayoutUI;
}

namespace viremo::ui {

class CAudioRecordUI;
class CChartViewUI;

// A colour shown three ways: red, green and blue edits, a palette and a
// button painted in it.
struct ColourControls {
    std::array<toolkit::CControlUI*, 3> edits{};
    toolkit::CColorPaletteUI* palette = nullptr;
    toolkit::CControlUI* button = nullptr;

    bool Complete() const;
    void Show(toolkit::Color colour) const;
    // The palette's colour, opaque.
    toolkit::Color PaletteColour() const;
    // The colour of the three edits, opaque.
    toolkit::Color FromEdits() const;
};

class CLightControlUI : public CSkinPanelUI,
                        public devices::keyboard::ILightingPanel,
                        public devices::ILightPanel {
public:
    static constexpr std::string_view kClassName = "LightControl";
    static constexpr std::string_view kLayoutFile = "XML/CustomControlXML/LightControlItem.xml";
    CLightControlUI() : CSkinPanelUI(std::string(kLayoutFile)) {}
    std::string_view GetClass() const override { return kClassName; }

    void Init() override;

    // The device's model id; the enabling rules apply again.
    void SetPanelType(int panelType);
    int GetPanelType() const { return m_panelType; }
    // Set while more than one device is shown (the all-devices offer).
    void SetMultiDevice(bool multiDevice);

    // One list item per mode (hidden when not visible), and the steps of
    // the two sliders.
    void SetModeList(const std::vector<std::string>& names, const std::vector<bool>& visible, int maxBrightness,
                     int maxSpeed);

    // devices::keyboard::ILightingPanel
    void ShowModeList(const devices::ModeList& modes) override;
    void ShowLightingPresets(const std::vector<std::string>& names) override;
    void ShowLightingState(const profiles::LightRecord& lighting) override;
    void ShowCustomGroup(int group) override;
    int CurrentCustomGroup() const override;

    // What the panel shows now.
    int GetMode() const;
    int GetBrightness() const;
    int GetSpeed() const;
    int GetSpecialMode() const;
    toolkit::Color GetPaletteColour() const;
    // The background colour of swatch "color_option_" + n; 0 when there is
    // no such swatch.
    toolkit::Color GetSwatchColour(int n) const;

    // The value of a red, green or blue edit, kept within 0-255; the edit
    // shows the value taken.
    int TakeColourEdit(toolkit::CControlUI& edit);
    // Shows a colour (0xAARRGGBB, alpha ignored) in the edits, the palette
    // and the colour button, and switches multi-colour off.
    void ShowColour(toolkit::Color colour);

    // The groups of the shown mode, applied to the controls.
    void ApplyGroups();
    const LightGroups& Groups() const { return m_groups; }

    // Shows whether the device takes part in the lighting of every device.
    void ShowSynchronised(bool synchronised);

    // devices::ILightPanel: the audio lighting. Showing selects the audio
    // effect and shows the colour being edited (the foreground with the
    // multi-colour flag, or the background); the audio colours are usable
    // unless audio effect 3 draws its own.
    void ShowAudioLightInfo(const profiles::AudioLightRecord& record) override;
    profiles::AudioLightRecord ReadAudioLightInfo() override { return ReadAudioLightInfo(false); }
    // The record as the panel shows it: the audio effect, the multi-colour
    // flag and which colour is edited (the background while its check is
    // selected); with `takeColour` the colour button's colour becomes the
    // edited colour.
    profiles::AudioLightRecord ReadAudioLightInfo(bool takeColour);
    // Shows a colour in the audio edits, palette and button.
    void ShowAudioColour(toolkit::Color colour);
    toolkit::Color GetAudioPaletteColour() const;
    // The colour of the three audio edits.
    toolkit::Color GetAudioEditColour() const { return m_audioColour.FromEdits(); }
    toolkit::Color GetAudioSwatchColour(int n) const;

    // Whether audio lighting can run: without a companion the audio part is
    // disabled and "audio_state_label" says why (a text identifier).
    void ShowAudioAvailable(bool available, std::string_view reasonTextId = {});
    bool IsAudioAvailable() const { return m_audioAvailable; }
    // The companion's latest blocks on the level trace and the band chart.
    void ShowSound(std::span<const int32_t> samples, std::span<const int32_t> bands);

private:
    void FindControls();
    void FillAudioModes();
    void ApplyAudioGroups();
    void SetGroupEnabled(std::string_view name, bool enabled);
    void SetGroupVisible(std::string_view name, bool visible);
    void ShowDirectionCaptions(DirectionCaptions captions);

    int m_panelType = kPanelKeyboard;
    bool m_multiDevice = false;
    bool m_audioAvailable = true;
    profiles::AudioLightRecord m_audio;
    LightGroups m_groups;
    toolkit::CComboUI* m_modes = nullptr;
    toolkit::CComboUI* m_specialModes = nullptr;
    toolkit::CComboUI* m_customGroups = nullptr;
    toolkit::CSliderUI* m_brightness = nullptr;
    toolkit::CSliderUI* m_speed = nullptr;
    toolkit::CCheckBoxUI* m_multiColour = nullptr;
    toolkit::CCheckBoxUI* m_directionFirst = nullptr;
    toolkit::CCheckBoxUI* m_directionSecond = nullptr;
    toolkit::COptionUI* m_allDevices = nullptr;
    toolkit::CTabLayoutUI* m_colourPages = nullptr;
    ColourControls m_colour;
    toolkit::CComboUI* m_audioModes = nullptr;
    toolkit::CCheckBoxUI* m_audioBackground = nullptr;
    toolkit::CCheckBoxUI* m_audioForeground = nullptr;
    toolkit::CCheckBoxUI* m_audioMultiColour = nullptr;
    ColourControls m_audioColour;
    CAudioRecordUI* m_trace = nullptr;
    CChartViewUI* m_chart = nullptr;
};

}  // namespace viremo::ui
