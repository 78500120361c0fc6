/*
 * Keeps receivers in a map keyed by a counter that only grows, so walking the map tells them in
 * the order they attached. Publish passes one parameter to each of them, and SkinChangeObserver
 * hands out the single shared instance.
 */
#include "ui/skin/skin_change.h"

#include <algorithm>

namespace viremo::ui {

void CSkinChangeObserver::AttachReceiver(ISkinChangeReceiver* receiver) {
    // A null receiver is ignored. Attaching the same pointer twice gives it two keys, so it is
    // told twice.
    if (receiver) m_receivers.emplace(m_nextKey++, receiver);
}

void CSkinChangeObserver::DetachReceiver(ISkinChangeReceiver* receiver) {
    const auto it = std::find_if(m_receivers.begin(), m_receivers.end(),
                                 [receiver](const auto& entry) { return entry.second == receiver; });
    // Only the first entry holding the pointer is erased.
    if (receiver && it != m_receivers.end()) m_receivers.erase(it);
}

void CSkinChangeObserver::Publish(const SkinChangedParam& param) {
    // A receiver may detach while it is told: walk a copy.
    const auto receivers = m_receivers;
    for (const auto& [key, receiver] : receivers) receiver->OnPublish(param);
}

CSkinChangeObserver& SkinChangeObserver() {
    // Allocated once and never deleted, so the observer is still usable during static destruction.
    static CSkinChangeObserver* observer = new CSkinChangeObserver;
    return *observer;
}

}  // namespace viremo::ui
