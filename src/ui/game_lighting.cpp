/*
 * Switches a device's lighting mode on a game event and puts back the mode held in oldLedMode once
 * kGameLightingTime has passed since the last event. OnGameEvent records each switched device once
 * and moves the shared deadline. RestoreWhenDue must be called again after that deadline, and
 * TimeLeft gives the wait.
 */
#include "ui/game_lighting.h"

#include <algorithm>
#include <utility>

#include "devices/lighting/mode_list.h"
#include "devices/vendrake_usb_device.h"
#include "platform/log.h"

namespace viremo::ui {
namespace {

constexpr uint8_t kLowestStoredMode = 1;
constexpr uint8_t kHighestStoredMode = 20;

// Writes the lighting state to the device and everything that follows it:
// the profile, the page's display and the settings record.
void Apply(devices::CVendrakeUSBDevice& device, const profiles::LightRecord& lighting) {
    device.SetLightInfo(lighting);
    device.ApplyLightingState();
    device.SaveProfile();
    device.RefreshState();
    device.WriteSettingsRecord(0, 0);
}

}  // namespace

void GameLighting::OnGameEvent(devices::CVendrakeUSBDevice* device, int64_t wParam, int64_t lParam) {
    // The deadline moves on every event, even one rejected below, so a stream of events keeps the
    // game mode on.
    m_due = m_clock.now() + kGameLightingTime;
    if (!device || wParam < 0 || wParam > 2) return;
    if (lParam < 0 || lParam >= devices::kModeCount) {
        log::linef("game lighting: mode %lld is none of the device's", static_cast<long long>(lParam));
        return;
    }
    device->Channel().SetSyncFlag(0);
    profiles::LightRecord lighting = device->GetLightingState();
    lighting.mode = static_cast<uint8_t>(lParam);
    // For kind 0, an oldLedMode outside 1 to 20 is replaced by 1, so the later restore goes to a
    // stored mode.
    if (wParam == 0 && (lighting.oldLedMode < kLowestStoredMode || lighting.oldLedMode > kHighestStoredMode))
        lighting.oldLedMode = kLowestStoredMode;
    Apply(*device, lighting);
    if (std::find(m_switched.begin(), m_switched.end(), device) == m_switched.end()) m_switched.push_back(device);
}

bool GameLighting::RestoreWhenDue() {
    if (m_switched.empty() || m_clock.now() < m_due) return false;
    // The list is emptied before the loop, so each device is restored once per switch.
    for (devices::CVendrakeUSBDevice* device : std::exchange(m_switched, {})) {
        profiles::LightRecord lighting = device->GetLightingState();
        lighting.mode = lighting.oldLedMode;
        Apply(*device, lighting);
    }
    return true;
}

std::optional<std::chrono::milliseconds> GameLighting::TimeLeft() const {
    if (m_switched.empty()) return std::nullopt;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_due - m_clock.now());
    // Never below 1 ms, even after the deadline, so a wait set from it is never zero.
    return std::max(left, std::chrono::milliseconds(1));
}

}  // namespace viremo::ui
