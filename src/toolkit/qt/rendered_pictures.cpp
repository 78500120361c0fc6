/*
 * Least-recently-used store. m_entries keeps the most recent first, and m_index maps each key to
 * its list node. List iterators survive splice and the erasure of other nodes, so the map's
 * iterators never need updating. m_bytes is the sum of the kept pictures' sizes and stays within
 * m_budget.
 */
#include "toolkit/qt/rendered_pictures.h"

#include <functional>

namespace viremo::toolkit::qt {

namespace {

std::size_t BytesOf(const QImage& picture) { return static_cast<std::size_t>(picture.sizeInBytes()); }

}  // namespace

std::size_t RenderedKeyHash::operator()(const RenderedKey& key) const {
    // A base-31 polynomial over the source key and all fourteen layout values. Collisions are
    // settled by operator==.
    std::size_t hash = std::hash<qint64>{}(key.picture);
    for (int value : key.layout) hash = hash * 31 + static_cast<std::size_t>(value);
    return hash;
}

QImage CRenderedPictures::Find(const RenderedKey& key) {
    auto found = m_index.find(key);
    if (found == m_index.end()) return {};
    // splice moves the node to the front without copying the picture or invalidating the map's
    // iterator.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return found->second->second;
}

void CRenderedPictures::Keep(const RenderedKey& key, const QImage& picture) {
    if (auto found = m_index.find(key); found != m_index.end()) {
        // An existing entry for the key is removed first, so each key is kept at most once. If the
        // new picture is then too large, the key ends up with no entry at all.
        m_bytes -= BytesOf(found->second->second);
        m_entries.erase(found->second);
        m_index.erase(found);
    }
    const std::size_t bytes = BytesOf(picture);
    if (bytes > m_budget) return;
    while (m_bytes + bytes > m_budget) DropOldest();
    m_entries.emplace_front(key, picture);
    m_index.emplace(key, m_entries.begin());
    m_bytes += bytes;
}

void CRenderedPictures::Clear() {
    m_index.clear();
    m_entries.clear();
    m_bytes = 0;
}

void CRenderedPictures::DropOldest() {
    // Only ever called while the list is non-empty, because Keep's loop stops at the latest when
    // m_bytes reaches 0.
    const auto& [key, picture] = m_entries.back();
    m_bytes -= BytesOf(picture);
    m_index.erase(key);
    m_entries.pop_back();
}

}  // namespace viremo::toolkit::qt
