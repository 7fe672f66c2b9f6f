// The changed rectangles of a picture: what stays apart, what becomes one, the bound on
// their number, clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/drawing/damage_region.h"

namespace platform {
namespace {

// The expected rectangles are looked up one by one, so their order in a case does not matter, but
// their number does.
struct DamageCase {
    const char* name;
    std::vector<RECT> added;
    std::vector<RECT> expected;
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangles that merely share an edge join too: in "side by side" the first two become 0 to 16,
// and the third, starting at 16, widens that to 24. In "chained" the first two stay 40 apart until
// the third spans both.
TEST(DamageRegionTest, KeepsDistantRectanglesApartAndJoinsNeighbours) {
    const std::vector<DamageCase> cases = {
        // An echoed cell near the top and a status bar pane at the bottom of a large window.
        {"distant",
         {{8, 16, 16, 32}, {1500, 1000, 1600, 1020}},
         {{8, 16, 16, 32}, {1500, 1000, 1600, 1020}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        // The next cells of a row, one by one.
        {"side by side", {{0, 0, 8, 16}, {8, 0, 16, 16}, {16, 0, 24, 16}}, {{0, 0, 24, 16}}},
        {"row below", {{0, 0, 80, 16}, {0, 16, 80, 32}}, {{0, 0, 80, 32}}},
        {"inside", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        {"empty", {{5, 5, 5, 20}, {10, 10, 0, 0}}, {}},
        // A box made of two joins a third it now overlaps.
        {"chained", {{0, 0, 10, 10}, {50, 0, 60, 10}, {0, 0, 60, 10}}, {{0, 0, 60, 10}}},
    };
    for (const auto& test : cases) {
        DamageRegion region;
        for (const RECT& rect : test.added) {
            region.Add(rect);
        }
        const auto& got = region.Rectangles();
        // With equal counts, finding each expected rectangle below also means that there is no
        // extra one.
        ASSERT_EQ(got.size(), test.expected.size()) << test.name;
        for (const RECT& want : test.expected) {
            bool found = false;
            for (const RECT& rect : got) {
                found = found || SameRect(rect, want);
            }
            EXPECT_TRUE(found) << test.name << ": " << want.left << "," << want.top;
        }
    }
}

TEST(DamageRegionTest, ManyScatteredRectanglesStayFewAndCoverAll) {
    DamageRegion region;
    std::vector<RECT> added;
    for (LONG i = 0; i < 40; ++i) {
        // The steps 97 and 53, wrapped at 1000 and 700, scatter the 8 x 16 cells: cell 10 starts
        // at 970,530 and cell 11 at 67,583.
        const RECT cell{(i * 97) % 1000, (i * 53) % 700, (i * 97) % 1000 + 8, (i * 53) % 700 + 16};
        added.push_back(cell);
        region.Add(cell);
    }
    const auto& rects = region.Rectangles();
    EXPECT_LE(rects.size(), DamageRegion::kMostRectangles);
    // A cell has to lie whole inside a single rectangle; being covered by two halves does not
    // count.
    for (const RECT& cell : added) {
        bool covered = false;
        for (const RECT& rect : rects) {
            covered = covered || (rect.left <= cell.left && rect.top <= cell.top &&
                                  rect.right >= cell.right && rect.bottom >= cell.bottom);
        }
        EXPECT_TRUE(covered) << cell.left << "," << cell.top;
    }
    // Each pair is compared once, with the later index always in the inner loop.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            RECT shared{};
            shared.left = std::max(rects[i].left, rects[j].left);
            shared.right = std::min(rects[i].right, rects[j].right);
            shared.top = std::max(rects[i].top, rects[j].top);
            shared.bottom = std::min(rects[i].bottom, rects[j].bottom);
            // The intersection has an area only if both comparisons are strict, so rectangles that
            // touch along an edge pass.
            EXPECT_FALSE(shared.left < shared.right && shared.top < shared.bottom)
                << "rectangles " << i << " and " << j << " overlap";
        }
    }
}

TEST(DamageRegionTest, ClipKeepsWhatLiesInsideAndCountsItsArea) {
    DamageRegion region;
    region.Add(RECT{-10, -10, 10, 10});
    region.Add(RECT{500, 500, 600, 600});
    region.Add(RECT{90, 40, 120, 50});
    // The first rectangle is cut to 0,0-10,10 and the third to 90,40-100,50. The second lies
    // outside and must vanish instead of staying as an empty entry, which the count of two checks.
    region.ClipTo(RECT{0, 0, 100, 100});
    ASSERT_EQ(region.Rectangles().size(), 2u);
    // Both remaining pieces are 10 x 10, so the area is 200.
    EXPECT_EQ(region.Area(), 10 * 10 + 10 * 10);
    region.Clear();
    EXPECT_TRUE(region.Empty());
}

}  // namespace
}  // namespace platform
