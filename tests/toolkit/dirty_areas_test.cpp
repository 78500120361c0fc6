#include <gtest/gtest.h>

#include "toolkit/dirty_areas.h"

namespace viremo::toolkit::testing {
namespace {

// What the window system is asked for as areas come in: keys far apart
// each on their own, neighbours and crowds as their bounding box, which
// stays until the paint.
TEST(DirtyAreasTest, FewAreasFarApartStayApartOthersBecomeTheirBox) {
    struct Case {
        const char* what;
        std::vector<Rect> areas;
        std::vector<Rect> asked;
    };
    const Rect a{0, 0, 10, 10}, b{100, 100, 110, 110}, nextToA{10, 0, 20, 10};
    const std::vector<Case> cases = {
        {"one", {a}, {a}},
        {"two far apart", {a, b}, {a, b}},
        {"neighbours fill their box", {a, nextToA}, {a, {0, 0, 20, 10}}},
        {"the box stays", {a, nextToA, b}, {a, {0, 0, 20, 10}, {0, 0, 110, 110}}},
        {"nothing to paint", {a, {5, 5, 5, 9}}, {a, {}}},
    };
    for (const Case& c : cases) {
        CDirtyAreas dirty;
        std::vector<Rect> asked;
        for (const Rect& area : c.areas) asked.push_back(dirty.Add(area));
        EXPECT_EQ(asked, c.asked) << c.what;
    }

    CDirtyAreas dirty;
    for (int i = 0; i < CDirtyAreas::kSeparate; ++i) {
        const Rect key{i * 100, 0, i * 100 + 10, 10};
        EXPECT_EQ(dirty.Add(key), key) << i;
    }
    EXPECT_EQ(dirty.Add({0, 500, 10, 510}), (Rect{0, 0, (CDirtyAreas::kSeparate - 1) * 100 + 10, 510}))
        << "one more than a few";
    EXPECT_TRUE(dirty.AsOneBox());
    dirty.Clear();
    EXPECT_EQ(dirty.Add(b), b) << "painted: a new start";
}

}  // namespace
}  // namespace viremo::toolkit::testing
