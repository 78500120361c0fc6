/*
 * Watches on a background thread for supported HID interfaces coming and going, and tells a
 * listener about each. Each entry mirrors a row of the interface table and is free while connected
 * is 0 and path is empty. A pass probes paths that match a free entry and claims the entry whose
 * six fields match. It then reopens every occupied path and frees the entries that fail. Passes
 * run at start, after a resume, on a change notice, and while listing failed or a retry window is
 * open.
 */
#include "devices/discovery/hotplug_discovery.h"

#include "hid/hid_device.h"
#include "platform/log.h"
#include "platform/stoppable_sleep.h"
#include "platform/thread_name.h"

namespace viremo::devices {

namespace {

// The pace of the waits while refused probes are tried again, and of all
// waits when the backend has no change monitor.
constexpr int kWakeMs = 100;

bool IsFree(const InterfaceRecord& entry) { return entry.connected == 0 && entry.path.empty(); }

bool SameFour(const InterfaceRecord& a, const InterfaceRecord& b) {
    return a.vendorId == b.vendorId && a.productId == b.productId && a.collection == b.collection &&
           a.interfaceNumber == b.interfaceNumber;
}

bool SameSix(const InterfaceRecord& a, const InterfaceRecord& b) {
    return SameFour(a, b) && a.usagePage == b.usagePage && a.usage == b.usage;
}

// The record of a path as far as the path tells it; nothing when the
// numbers do not fit the table's fields (no row can match them).
std::optional<InterfaceRecord> RecordFromPath(const std::string& path) {
    const uint32_t vendor = hid::VendorIdFromPath(path);
    const uint32_t product = hid::ProductIdFromPath(path);
    const uint32_t interfaceNumber = hid::InterfaceNumberFromPath(path);
    const uint32_t collection = hid::CollectionNumberFromPath(path);
    // Checking the wide values before narrowing keeps the casts below from aliasing a row: 0x1320F
    // would otherwise truncate to 0x320F.
    if (matchBeforeOpen(vendor, product, collection, interfaceNumber) == kNone) return std::nullopt;
    InterfaceRecord record;
    record.vendorId = static_cast<uint16_t>(vendor);
    record.productId = static_cast<uint16_t>(product);
    record.interfaceNumber = static_cast<uint16_t>(interfaceNumber);
    record.collection = static_cast<uint16_t>(collection);
    record.path = path;
    return record;
}

}  // namespace

HotplugDiscovery::HotplugDiscovery(hid::Backend& backend, IDiscoveryListener& listener, const Clock& clock)
    : m_backend(backend), m_listener(listener), m_clock(clock), m_entries(hidInterfaceTable()) {}

HotplugDiscovery::~HotplugDiscovery() { Stop(); }

void HotplugDiscovery::Start() {
    if (m_thread.joinable()) return;
    // The monitor exists before the first pass, so that nothing plugged
    // during the pass goes unnoticed.
    m_monitor = m_backend.monitorChanges();
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void HotplugDiscovery::Stop() {
    // The destructor also calls Stop, so the thread never outlives the members it uses; Run's stop
    // callback interrupts a monitor wait so that the join returns.
    if (!m_thread.joinable()) return;
    m_thread.request_stop();
    m_thread.join();
}

void HotplugDiscovery::Pause() {
    std::lock_guard lock(m_pauseLock);
    m_paused = true;
}

void HotplugDiscovery::Resume() {
    {
        std::lock_guard lock(m_pauseLock);
        if (!m_paused) return;
        m_paused = false;
        // m_resumed makes the thread run a full pass, since changes that came during the pause
        // were not processed.
        m_resumed = true;
    }
    m_pauseChanged.notify_all();
    // A pause that came while the thread waited for a change leaves it
    // waiting there.
    if (m_monitor) m_monitor->interrupt();
}

std::optional<InterfaceRecord> HotplugDiscovery::Entry(int index) const {
    if (!IsEntryIndex(index)) return std::nullopt;
    std::lock_guard lock(m_entriesLock);
    return m_entries[static_cast<size_t>(index)];
}

void HotplugDiscovery::Run(std::stop_token stop) {
    nameThisThread("discovery");
    std::stop_callback wakeOnStop(stop, [this] {
        if (m_monitor) m_monitor->interrupt();
    });
    Pass(stop, true);
    // FirstPassDone is sent once, and not when a stop interrupted the first pass.
    if (!stop.stop_requested()) m_listener.FirstPassDone();
    while (!stop.stop_requested()) {
        if (WaitWhilePaused(stop)) {
            Pass(stop, true);
            continue;
        }
        // The thread sleeps until a change unless a pass is due again soon.
        // Without a monitor the backend can only be asked again after a pause.
        const bool again = m_enumerationFailed || RetryDue();
        // With a monitor, waitForChange(-1) sleeps until a change or an interrupt, but it wakes
        // every kWakeMs while a retry or failed listing is pending.
        const bool changed = m_monitor ? m_monitor->waitForChange(again ? kWakeMs : -1)
                                       : sleepFor(stop, std::chrono::milliseconds(kWakeMs));
        if (stop.stop_requested() || IsPaused()) continue;  // a resume passes anyway
        if (changed || m_enumerationFailed || RetryDue()) Pass(stop, changed);
    }
    log::line("抓取设备线程设定退出");
}

bool HotplugDiscovery::IsPaused() {
    std::lock_guard lock(m_pauseLock);
    return m_paused;
}

bool HotplugDiscovery::WaitWhilePaused(std::stop_token stop) {
    std::unique_lock lock(m_pauseLock);
    // The wait ends on unpause or stop; clearing m_resumed makes one resume cause one pass.
    m_pauseChanged.wait(lock, stop, [this] { return !m_paused; });
    const bool resumed = m_resumed;
    m_resumed = false;
    return resumed;
}

void HotplugDiscovery::Pass(std::stop_token stop, bool changed) {
    if (ProbeNewInterfaces(stop)) m_retryUntil.reset();
    else if (changed || !m_retryUntil) m_retryUntil = m_clock.now() + kProbeRetryWindow;
    CheckOccupiedEntries(stop);
}

bool HotplugDiscovery::RetryDue() const { return m_retryUntil && m_clock.now() < *m_retryUntil; }

bool HotplugDiscovery::ProbeNewInterfaces(std::stop_token stop) {
    {
        std::lock_guard lock(m_entriesLock);
        bool anyFree = false;
        for (const auto& entry : m_entries) anyFree = anyFree || IsFree(entry);
        // With every entry occupied, listing is skipped and the probe counts as complete.
        if (!anyFree) return true;
    }
    std::vector<std::string> paths;
    if (!m_backend.enumerate(paths)) {
        // Tried again at the next wake-up rather than never again.
        log::line("discovery: the interfaces cannot be listed");
        m_enumerationFailed = true;
        // Returning true opens no retry window; m_enumerationFailed alone keeps the loop waking
        // every kWakeMs until listing works.
        return true;
    }
    m_enumerationFailed = false;
    bool allOpened = true;
    for (const std::string& path : paths) {
        if (stop.stop_requested()) return allOpened;
        auto record = RecordFromPath(path);
        if (!record || !HasFreeEntry(*record)) continue;
        // A read-only, non-exclusive open only reads ids and the collection's usage, and is
        // released before the listener is told.
        auto probe = m_backend.open(path, {.read = true, .write = false, .exclusive = false});
        if (!probe) {  // tried again shortly
            allOpened = false;
            continue;
        }
        record->vendorId = probe->vendorId();
        record->productId = probe->productId();
        record->usagePage = probe->collection().usagePage;
        record->usage = probe->collection().usage;
        probe.reset();
        const int entry = Claim(*record);
        if (entry != kNone) m_listener.InterfaceFound(entry, stop);
    }
    return allOpened;
}

int HotplugDiscovery::Claim(const InterfaceRecord& probed) {
    const int row = matchAfterOpen(probed.vendorId, probed.productId, probed.collection, probed.interfaceNumber,
                                   probed.usagePage, probed.usage);
    if (row == kNone) return kNone;
    std::lock_guard lock(m_entriesLock);
    for (int i = 0; i < kEntryCount; ++i) {
        InterfaceRecord& entry = m_entries[static_cast<size_t>(i)];
        // Matching all six fields picks this exact collection; the first free one wins, so a
        // second identical interface finds none.
        if (!IsFree(entry) || !SameSix(entry, probed)) continue;
        entry.connected = 1;
        entry.path = probed.path;
        return i;
    }
    return kNone;  // a second identical device: ignored
}

bool HotplugDiscovery::HasFreeEntry(const InterfaceRecord& key) const {
    std::lock_guard lock(m_entriesLock);
    for (const auto& entry : m_entries)
        if (IsFree(entry) && SameFour(entry, key)) return true;
    return false;
}

void HotplugDiscovery::CheckOccupiedEntries(std::stop_token stop) {
    for (int i = 0; i < kEntryCount; ++i) {
        std::string path;
        {
            std::lock_guard lock(m_entriesLock);
            const auto& entry = m_entries[static_cast<size_t>(i)];
            if (IsFree(entry)) continue;
            path = entry.path;
        }
        // An occupied entry stays while its path still opens with no access requested. A failed
        // open frees the entry before the listener hears of the loss, and after a stop request the
        // loss is not reported.
        if (m_backend.open(path, {.read = false, .write = false, .exclusive = false})) continue;
        {
            std::lock_guard lock(m_entriesLock);
            auto& entry = m_entries[static_cast<size_t>(i)];
            entry.connected = 0;
            entry.path.clear();
        }
        if (stop.stop_requested()) return;
        m_listener.InterfaceLost(i, stop);
    }
}

}  // namespace viremo::devices
