#pragma once
// The devices of the main window as the lighting SDK server sees them: each
// page whose device is connected is a controller, keyed by its page (pages
// live as long as the window). Direct colours go to the driver's lights and
// out through its own frames; a mode a client sets is written as the
// lighting panel writes a change, and the panel shows it. User-interface
// thread only.
#include <map>
#include <vector>

#include "devices/lighting/mode_list.h"
#include "sdk/lighting_host.h"

namespace viremo::ui {

class CDevicePage;
class CMainWnd;

class SdkLightingHost : public sdk::ILightingHost {
public:
    explicit SdkLightingHost(CMainWnd& window) : window_(window) {}

    std::vector<Entry> Controllers() override;
    std::vector<uint64_t> PresentKeys() override;
    void ShowDirect(uint64_t key, std::span<const sdk::Colour> colours) override;
    void EndDirect(uint64_t key) override;
    void ApplyMode(uint64_t key, const sdk::Mode& mode) override;

private:
    CDevicePage* PageOf(uint64_t key) const;
    const devices::ModeList& ModesOf(int kindCode);

    CMainWnd& window_;
    std::map<int, devices::ModeList> modes_;  // by kind code, read once
};

}  // namespace viremo::ui
