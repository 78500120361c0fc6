/*
 * Tracks the devices switched to a game's lighting mode and brings each one back to the user's
 * lighting. OnGameEvent finds or creates a per-device entry and queues a pending record.
 * ShowPending, run at the light tick, pushes pending records through Show. Once the single shared
 * deadline m_due passes, RestoreWhenDue queues each entry's stored lighting. The next ShowPending
 * shows that lighting and drops the entry. Every event moves the deadline for all entries.
 */
#include "ui/links/game_lighting.h"

#include <algorithm>

#include "devices/lighting/lighting_write_log.h"
#include "devices/lighting/mode_list.h"
#include "devices/vendrake_usb_device.h"
#include "platform/log.h"
#include "profiles/basic_profile_data.h"

namespace viremo::ui {
namespace {

constexpr uint8_t kLowestStoredMode = 1;
constexpr uint8_t kHighestStoredMode = 20;

}  // namespace

// Only the first event for a device records its lighting and sync flag and has the profile hold
// that lighting. Later events in the same run therefore keep the user's lighting, never the
// game's, as the one to restore.
GameLighting::Switched& GameLighting::Entry(devices::CVendrakeUSBDevice& device) {
    const auto found = std::find_if(m_switched.begin(), m_switched.end(),
                                    [&](const Switched& entry) { return entry.device == &device; });
    if (found != m_switched.end()) return *found;
    Switched entry;
    entry.device = &device;
    entry.stored = device.GetLightingState();
    entry.syncFlag = device.Channel().SyncFlag();
    if (profiles::CBasicProfiledata* profile = device.ProfileData()) profile->HoldStoredLighting(entry.stored);
    return m_switched.emplace_back(entry);
}

void GameLighting::OnGameEvent(devices::CVendrakeUSBDevice* device, int64_t wParam, int64_t lParam) {
    // The deadline moves before validation, so even a rejected event postpones the restore.
    m_due = m_clock.now() + kGameLightingTime;
    if (!device || wParam < 0 || wParam > 2) return;
    if (lParam < 0 || lParam >= devices::kModeCount) {
        log::linef("game lighting: mode %lld is none of the device's", static_cast<long long>(lParam));
        return;
    }
    Switched& entry = Entry(*device);
    profiles::LightRecord lighting = entry.stored;
    lighting.mode = static_cast<uint8_t>(lParam);
    // Once any wParam 0 arrives, the flag stays set for the rest of the entry's life.
    entry.checkStoredMode = entry.checkStoredMode || wParam == 0;
    entry.pending = lighting;
    // An event that arrives after RestoreWhenDue cancels the restore: the game mode replaces the
    // queued record, and the entry is restored again after the new deadline.
    entry.restoring = false;
}

bool GameLighting::HasPending() const {
    return std::any_of(m_switched.begin(), m_switched.end(), [](const Switched& entry) { return entry.pending; });
}

// The lighting goes to the device's memory and its page at once; its
// settings record is written by the writer. False when the device is busy.
bool GameLighting::Show(Switched& entry) {
    devices::CVendrakeUSBDevice& device = *entry.device;
    // While the device is busy, pending is kept and false is returned, so ShowPending retries at a
    // later tick.
    if (m_writer.canWrite && !m_writer.canWrite(device)) return false;
    const profiles::LightRecord lighting = *entry.pending;
    entry.pending.reset();
    // The sync flag is zeroed while the game lighting shows; the saved flag goes back only with
    // the restore record.
    device.Channel().SetSyncFlag(entry.restoring ? entry.syncFlag : 0);
    device.ShowPassingLighting(lighting);
    device.RefreshState();
    if (m_writer.write) m_writer.write(device);
    else devices::logFailedLightingWrite(device, device.WriteSettingsRecord(0, 0));
    // Remembered so that RestoreWhenDue can tell whether the user changed the lighting since.
    entry.shown = lighting;
    return true;
}

// The device keeps its lighting as it is now; `save`: stored in its profile
// (the lighting that came back differs from the one held, or the user chose
// another meanwhile).
void GameLighting::End(Switched& entry, bool save) {
    if (profiles::CBasicProfiledata* profile = entry.device->ProfileData()) profile->ReleaseStoredLighting();
    if (save) entry.device->SaveProfile();
}

// An entry is erased only once its restore record has actually been shown. The profile is saved
// when that record differs from the stored one, for example when a stored mode 0 came back as mode
// 1.
bool GameLighting::ShowPending() {
    for (auto it = m_switched.begin(); it != m_switched.end();) {
        if (!it->pending || !Show(*it) || !it->restoring) {
            ++it;
            continue;
        }
        End(*it, it->shown != it->stored);
        it = m_switched.erase(it);
    }
    return HasPending();
}

bool GameLighting::RestoreWhenDue() {
    // Returns false while the deadline is still ahead or when no device was switched.
    if (m_switched.empty() || m_clock.now() < m_due) return false;
    for (auto it = m_switched.begin(); it != m_switched.end();) {
        Switched& entry = *it;
        if (entry.restoring) {
            ++it;
            continue;
        }
        // Shown and changed since: the user chose a lighting of their own.
        if (entry.shown && entry.device->GetLightingState() != *entry.shown) {
            End(entry, true);
            it = m_switched.erase(it);
            continue;
        }
        profiles::LightRecord lighting = entry.stored;
        // This clamp applies only when a wParam 0 came. A stored mode of 0 or 21 comes back as 1,
        // while mode 7 comes back unchanged.
        if (entry.checkStoredMode && (lighting.mode < kLowestStoredMode || lighting.mode > kHighestStoredMode))
            lighting.mode = kLowestStoredMode;
        entry.pending = lighting;
        entry.restoring = true;
        ++it;
    }
    // Returns true even when every entry was dropped as changed by the user.
    return true;
}

std::optional<std::chrono::milliseconds> GameLighting::TimeLeft() const {
    if (m_switched.empty()) return std::nullopt;
    // The ceiling and the 1 ms floor keep a re-armed timer from getting zero. For example, 0.4 ms
    // left or a passed deadline both give 1 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_due - m_clock.now());
    return std::max(left, std::chrono::milliseconds(1));
}

}  // namespace viremo::ui
