/*
 * Add grows the bounding box and the covered-pixel count for each non-empty area. Once there are
 * more than kSeparate areas or the covered pixels exceed half the box, it keeps returning the box
 * until Clear.
 */
#include "toolkit/dirty_areas.h"

namespace viremo::toolkit {

namespace {

long long PixelsOf(const Rect& area) { return static_cast<long long>(area.Width()) * area.Height(); }

}  // namespace

Rect CDirtyAreas::Add(const Rect& area) {
    if (area.IsEmpty()) return {};
    m_bounds = m_bounds.Union(area);
    m_covered += PixelsOf(area);
    ++m_count;
    if (!m_oneBox && m_count > 1 && (m_count > kSeparate || 2 * m_covered > PixelsOf(m_bounds))) m_oneBox = true;
    return m_oneBox ? m_bounds : area;
}

}  // namespace viremo::toolkit
