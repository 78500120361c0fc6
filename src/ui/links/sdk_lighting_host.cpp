/*
 * Presents the main window's device pages to the lighting SDK server. Each page whose channel is
 * open is listed as a controller under a key made from the page's address. Every request looks the
 * page up again by that key, so a page whose device has since closed is ignored. Direct colours
 * are written into the driver's lights at full level. A client's mode is converted with
 * lightingOfSdkMode, written as the lighting panel writes a change, and shown on the panel. Mode
 * lists are read once per kind code and kept.
 */
#include "ui/links/sdk_lighting_host.h"

#include "platform/folders.h"
#include "ui/links/sdk_controllers.h"
#include "ui/main_window/main_wnd.h"
#include "ui/pages/device_page.h"
#include "ui/panels/light_control.h"
#include "ui/panels/lighting_actions.h"

namespace viremo::ui {
namespace {

// The page's address is the key, so it stays the same for as long as the page exists.
uint64_t keyOf(const CDevicePage* page) { return reinterpret_cast<uintptr_t>(page); }

// Full level: what a client sends is what the frame carries.
constexpr uint8_t kDirectLevel = 255;

}  // namespace

std::vector<sdk::ILightingHost::Entry> SdkLightingHost::Controllers() {
    std::vector<Entry> entries;
    for (CDevicePage* page : window_.Pages()) {
        devices::CVendrakeUSBDevice& device = page->Driver();
        // Closed devices are left out; PresentKeys and PageOf use the same test, so all three
        // agree on which keys exist.
        if (!device.Channel().IsOpen()) continue;
        entries.push_back({keyOf(page), describeForSdk(device, ModesOf(device.GetKindCode()))});
    }
    return entries;
}

std::vector<uint64_t> SdkLightingHost::PresentKeys() {
    std::vector<uint64_t> keys;
    for (CDevicePage* page : window_.Pages())
        if (page->Driver().Channel().IsOpen()) keys.push_back(keyOf(page));
    return keys;
}

void SdkLightingHost::ShowDirect(uint64_t key, std::span<const sdk::Colour> colours) {
    CDevicePage* page = PageOf(key);
    if (!page) return;
    devices::CVendrakeUSBDevice& device = page->Driver();
    // Only the first direct frame after a mode switches the driver to direct mode, clears every
    // light and marks the panel unsynchronised; later frames just overwrite colours.
    if (!device.IsDirect()) {
        device.BeginDirect();
        // Lights no LED stands for go dark: the client draws all it knows.
        for (int light = 0; light < device.GetLightCount(); ++light) device.SetLightColour(light, {});
        if (CLightControlUI* panel = page->GetLightControl()) panel->ShowSynchronised(false);
    }
    const std::vector<int> lights = sdkLightsOf(device);
    // Stops at the shorter list. With 104 LEDs and 100 colours, the last 4 LEDs keep their
    // previous colour; extra colours are ignored.
    for (size_t i = 0; i < lights.size() && i < colours.size(); ++i)
        device.SetLightColour(lights[i], {colours[i].red, colours[i].green, colours[i].blue, kDirectLevel});
    device.NudgeLighting();
}

void SdkLightingHost::EndDirect(uint64_t key) {
    if (CDevicePage* page = PageOf(key)) page->Driver().EndDirect();
}

void SdkLightingHost::ApplyMode(uint64_t key, const sdk::Mode& mode) {
    CDevicePage* page = PageOf(key);
    if (!page) return;
    devices::CVendrakeUSBDevice& device = page->Driver();
    const auto lighting = lightingOfSdkMode(device, ModesOf(device.GetKindCode()), mode);
    // A mode the device lacks writes nothing and leaves the panel as it was.
    if (!lighting) return;
    WriteLightingChange(device, *lighting);
    if (CLightControlUI* panel = page->GetLightControl()) {
        panel->ShowLightingState(*lighting);
        panel->ShowSynchronised(false);
    }
}

// Returns null for an unknown key or a closed device, which makes every request on it do nothing.
CDevicePage* SdkLightingHost::PageOf(uint64_t key) const {
    for (CDevicePage* page : window_.Pages())
        if (keyOf(page) == key && page->Driver().Channel().IsOpen()) return page;
    return nullptr;
}

// References into a std::map stay valid across later insertions, so callers may hold the returned
// list while other kinds are added.
const devices::ModeList& SdkLightingHost::ModesOf(int kindCode) {
    auto found = modes_.find(kindCode);
    if (found == modes_.end())
        found = modes_.emplace(kindCode, devices::readModeList(folders::defaultData() / devices::kModeFileName, kindCode))
                    .first;
    return found->second;
}

}  // namespace viremo::ui
