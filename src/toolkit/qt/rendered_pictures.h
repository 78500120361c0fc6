#pragma once
// Pictures already cut and stretched to the size they are shown at,
// so that a repaint only copies pixels. Qt's raster engine scales a picture
// through per-line spans (and hands large ones to its thread pool); a
// window that repaints its device picture many times a second does that
// work once per picture and size instead.
//
// Kept by recent use within a byte budget: the least recently drawn go
// first when a new one would not fit.
#include <QImage>

#include <array>
#include <cstddef>
#include <list>
#include <unordered_map>

namespace viremo::toolkit::qt {

// Everything a rendered picture depends on: the picture it is made from
// (a QImage cache key, new whenever a file is loaded again), how it is cut,
// stretched and tiled to the size shown and the window's scale.
struct RenderedKey {
    qint64 picture = 0;
    std::array<int, 14> layout{};
    friend bool operator==(const RenderedKey&, const RenderedKey&) = default;
};

struct RenderedKeyHash {
    std::size_t operator()(const RenderedKey& key) const;
};

class CRenderedPictures {
public:
    explicit CRenderedPictures(std::size_t budgetBytes) : m_budget(budgetBytes) {}

    // The picture kept for the key, now the most recently used; null when
    // none is kept.
    QImage Find(const RenderedKey& key);
    // Keeps the picture, dropping the least recently used ones as needed.
    // A picture larger than the whole budget is not kept.
    void Keep(const RenderedKey& key, const QImage& picture);
    void Clear();
    // Whether a picture of this many bytes can be kept at all.
    bool Fits(std::size_t bytes) const { return bytes <= m_budget; }

    std::size_t Count() const { return m_entries.size(); }
    std::size_t Bytes() const { return m_bytes; }

private:
    using Entries = std::list<std::pair<RenderedKey, QImage>>;
    void DropOldest();

    std::size_t m_budget;
    std::size_t m_bytes = 0;
    Entries m_entries;  // most recently used first
    std::unordered_map<RenderedKey, Entries::iterator, RenderedKeyHash> m_index;
};

}  // namespace viremo::toolkit::qt
