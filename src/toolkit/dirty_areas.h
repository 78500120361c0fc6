#pragma once
// The areas of a window asked to be painted again before its next paint,
// and what to ask the window system for. A few areas far apart (the keys
// of a device picture whose lights changed) are painted each on its own,
// so that what lies between them is not painted for nothing; many areas,
// or areas that fill most of their bounding box, are painted as that box
// in one go, since every separate area costs a walk of the control tree
// and a window system clipped to many rectangles paints slowly.
#include "toolkit/geometry.h"

namespace viremo::toolkit {

class CDirtyAreas {
public:
    // At most this many areas are painted each on its own.
    static constexpr int kSeparate = 16;

    // Takes in an area and returns the area to ask for: the area itself
    // while the areas are few and cover at most half of their bounding box,
    // from then on until Clear the bounding box.
    Rect Add(const Rect& area);
    void Clear() { *this = {}; }

    const Rect& Bounds() const { return m_bounds; }
    // Whether the areas are painted as their bounding box.
    bool AsOneBox() const { return m_oneBox; }

private:
    Rect m_bounds;
    long long m_covered = 0;  // the areas' pixels, overlaps counted twice
    int m_count = 0;
    bool m_oneBox = false;
};

}  // namespace viremo::toolkit
