// Regions and clipping: combinations of rectangular regions as a table (kind, box, points
// inside and outside, equality with the expected set), and the clip calls of contexts as a
// table of what they leave to draw on.
#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"

namespace platform {
namespace {

// One combination: first and second are combined with mode. The rectangles are half-open, so a
// box's right and bottom edges lie outside the region.
struct CombineCase {
    const char* name;
    RECT first;
    RECT second;
    int mode;
    // Expected from both CombineRgn and GetRgnBox: NULLREGION for no pixels, SIMPLEREGION for one
    // rectangle, COMPLEXREGION for more.
    int kind;
    RECT box;
    std::vector<POINT> inside;
    std::vector<POINT> outside;
};

// The kind follows from the rectangles that remain, not from the mode. Cutting 5,-1-15,11 from
// 0,0-10,10 leaves the one rectangle 0,0-5,10 and so is simple, while cutting 3,3-6,6 leaves a
// hole and is complex though its box stays 0,0-10,10. Two rectangles that share the edge x=10
// merge into a simple 0,0-20,10. In the overlapping "or", 12,2 is in the box but outside the
// region, which the box alone would not show.
const CombineCase kCombineCases[] = {
    {"and",
     {0, 0, 10, 10},
     {5, 5, 15, 15},
     RGN_AND,
     SIMPLEREGION,
     {5, 5, 10, 10},
     {{5, 5}, {9, 9}},
     {{4, 4}, {10, 10}}},
    {"or",
     {0, 0, 10, 10},
     {5, 5, 15, 15},
     RGN_OR,
     COMPLEXREGION,
     {0, 0, 15, 15},
     {{0, 0}, {12, 12}, {9, 14}},
     {{12, 2}, {2, 12}, {15, 15}}},
    {"xor",
     {0, 0, 10, 10},
     {5, 5, 15, 15},
     RGN_XOR,
     COMPLEXREGION,
     {0, 0, 15, 15},
     {{2, 2}, {12, 12}},
     {{7, 7}, {12, 2}}},
    {"diff",
     {0, 0, 10, 10},
     {5, 5, 15, 15},
     RGN_DIFF,
     COMPLEXREGION,
     {0, 0, 10, 10},
     {{2, 2}, {9, 4}},
     {{7, 7}, {12, 12}}},
    {"diff cutting a whole side",
     {0, 0, 10, 10},
     {5, -1, 15, 11},
     RGN_DIFF,
     SIMPLEREGION,
     {0, 0, 5, 10},
     {{4, 9}},
     {{5, 0}}},
    {"diff leaving a hole",
     {0, 0, 10, 10},
     {3, 3, 6, 6},
     RGN_DIFF,
     COMPLEXREGION,
     {0, 0, 10, 10},
     {{2, 4}, {6, 4}},
     {{3, 3}, {5, 5}}},
    {"copy",
     {1, 2, 3, 4},
     {5, 5, 15, 15},
     RGN_COPY,
     SIMPLEREGION,
     {1, 2, 3, 4},
     {{1, 2}},
     {{5, 5}}},
    {"disjoint and", {0, 0, 5, 5}, {5, 5, 9, 9}, RGN_AND, NULLREGION, {0, 0, 0, 0}, {}, {{5, 5}}},
    {"adjacent or merges",
     {0, 0, 10, 10},
     {10, 0, 20, 10},
     RGN_OR,
     SIMPLEREGION,
     {0, 0, 20, 10},
     {{10, 5}},
     {{20, 5}}},
    {"empty or",
     {0, 0, 0, 0},
     {2, 2, 4, 4},
     RGN_OR,
     SIMPLEREGION,
     {2, 2, 4, 4},
     {{3, 3}},
     {{0, 0}}},
    {"empty xor",
     {0, 0, 0, 0},
     {2, 2, 4, 4},
     RGN_XOR,
     SIMPLEREGION,
     {2, 2, 4, 4},
     {{3, 3}},
     {{4, 4}}},
    {"diff of nothing",
     {1, 1, 3, 3},
     {0, 0, 0, 0},
     RGN_DIFF,
     SIMPLEREGION,
     {1, 1, 3, 3},
     {{2, 2}},
     {}},
    {"diff of a covering rectangle",
     {2, 2, 4, 4},
     {0, 0, 10, 10},
     RGN_DIFF,
     NULLREGION,
     {0, 0, 0, 0},
     {},
     {{3, 3}}},
    {"diff of a disjoint rectangle",
     {0, 0, 5, 5},
     {6, 6, 9, 9},
     RGN_DIFF,
     SIMPLEREGION,
     {0, 0, 5, 5},
     {{4, 4}},
     {{6, 6}}},
    {"disjoint xor",
     {0, 0, 5, 5},
     {6, 6, 9, 9},
     RGN_XOR,
     COMPLEXREGION,
     {0, 0, 9, 9},
     {{0, 0}, {8, 8}},
     {{5, 5}, {7, 2}}},
};

class CombineRgnTableTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineRgnTableTest, GivesTheSetOfPixels) {
    const CombineCase& entry = GetParam();
    HRGN first = CreateRectRgnIndirect(&entry.first);
    HRGN second = CreateRectRgnIndirect(&entry.second);
    // CombineRgn writes into an existing region, so the result starts as an empty one.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(result, first, second, entry.mode), entry.kind);
    RECT box{};
    EXPECT_EQ(GetRgnBox(result, &box), entry.kind);
    EXPECT_EQ(box.left, entry.box.left);
    EXPECT_EQ(box.top, entry.box.top);
    EXPECT_EQ(box.right, entry.box.right);
    EXPECT_EQ(box.bottom, entry.box.bottom);
    for (const POINT& point : entry.inside) {
        EXPECT_TRUE(PtInRegion(result, point.x, point.y)) << point.x << "," << point.y;
    }
    for (const POINT& point : entry.outside) {
        EXPECT_FALSE(PtInRegion(result, point.x, point.y)) << point.x << "," << point.y;
    }
    // Combining into a source gives the same set.
    EXPECT_EQ(CombineRgn(first, first, second, entry.mode), entry.kind);
    // Here first was both source and destination, so its old pixels had to be read before being
    // overwritten. This comes after the other checks because first no longer holds the case's
    // rectangle.
    EXPECT_TRUE(EqualRgn(first, result));
    for (HRGN region : {first, second, result}) {
        EXPECT_TRUE(DeleteObject(region));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, CombineRgnTableTest, ::testing::ValuesIn(kCombineCases),
                         [](const ::testing::TestParamInfo<CombineCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "empty or" becomes empty_or. Two cases must not end up
                             // with the same name.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

TEST(RegionTest, SwappedEdgesOffsetsAndHandlesThatAreNoRegions) {
    // The corners are given in reverse and put in order, giving 0,0-10,10.
    HRGN region = CreateRectRgn(10, 10, 0, 0);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    // The region becomes 5,-5-15,5, so 14,4 is inside and 4,4, inside before, is now left of it.
    EXPECT_EQ(OffsetRgn(region, 5, -5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(region, 14, 4));
    EXPECT_FALSE(PtInRegion(region, 4, 4));
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // A live handle of another kind of object is refused, as are an unknown mode and, at the end,
    // the handle of a deleted region.
    EXPECT_EQ(CombineRgn(region, region, reinterpret_cast<HRGN>(pen), RGN_OR), RGN_ERROR);
    EXPECT_EQ(CombineRgn(region, region, region, 9), RGN_ERROR);
    EXPECT_EQ(GetRgnBox(reinterpret_cast<HRGN>(pen), &box), RGN_ERROR);
    DeleteObject(pen);
    DeleteObject(region);
    EXPECT_EQ(GetRgnBox(region, &box), RGN_ERROR);
}

// A clip step on a 100 x 100 context: what the clip box then is, and how a fill of the
// whole surface is logged.
struct ClipCase {
    const char* name;
    // Changes the clip and returns the kind it leaves. Steps whose last call gives no kind return
    // the expected SIMPLEREGION themselves, so for those only GetClipBox tests it.
    std::function<int(HDC)> step;
    int kind;
    RECT box;
    std::string fill;
};

// Gives a region of two squares with a gap from x 10 to 20, so it cannot be a single rectangle.
// The caller owns the handle and must delete it.
HRGN MakeTwoSquares() {
    HRGN region = CreateRectRgn(0, 0, 10, 10);
    HRGN other = CreateRectRgn(20, 0, 30, 10);
    CombineRgn(region, region, other, RGN_OR);
    DeleteObject(other);
    return region;
}

// Must stay above kClipCases, which builds its strings from it: these objects are initialised in
// the order they are defined.
const std::string kWholeFill = "fill 0,0-100,100 #000000";

// A clip of several rectangles is logged with semicolons: excluding rows 40 to 60 leaves
// 0,0-100,40;0,60-100,100, while the box is still the whole surface. Under an empty clip the fill
// is still logged, marked "clip empty".
const ClipCase kClipCases[] = {
    {"none", [](HDC) { return SIMPLEREGION; }, SIMPLEREGION, {0, 0, 100, 100}, kWholeFill},
    {"intersect",
     [](HDC dc) { return IntersectClipRect(dc, 10, 10, 50, 50); },
     SIMPLEREGION,
     {10, 10, 50, 50},
     kWholeFill + " clip 10,10-50,50"},
    {"intersect twice",
     [](HDC dc) {
         IntersectClipRect(dc, 10, 10, 50, 50);
         // Clips narrow one another: x runs from max(10,40) to min(50,100) and y from max(10,0) to
         // min(50,45), giving 40,10-50,45.
         return IntersectClipRect(dc, 40, 0, 100, 45);
     },
     SIMPLEREGION,
     {40, 10, 50, 45},
     kWholeFill + " clip 40,10-50,45"},
    {"intersect outside",
     [](HDC dc) { return IntersectClipRect(dc, 200, 200, 300, 300); },
     NULLREGION,
     {0, 0, 0, 0},
     kWholeFill + " clip empty"},
    {"exclude a side",
     [](HDC dc) { return ExcludeClipRect(dc, 0, 0, 50, 100); },
     SIMPLEREGION,
     {50, 0, 100, 100},
     kWholeFill + " clip 50,0-100,100"},
    {"exclude the middle",
     [](HDC dc) { return ExcludeClipRect(dc, 0, 40, 100, 60); },
     COMPLEXREGION,
     {0, 0, 100, 100},
     kWholeFill + " clip 0,0-100,40;0,60-100,100"},
    {"select region",
     [](HDC dc) {
         HRGN region = MakeTwoSquares();
         const int kind = SelectClipRgn(dc, region);
         DeleteObject(region);  // the context keeps its own copy
         return kind;
     },
     COMPLEXREGION,
     {0, 0, 30, 10},
     kWholeFill + " clip 0,0-10,10;20,0-30,10"},
    {"select none again",
     [](HDC dc) {
         IntersectClipRect(dc, 10, 10, 50, 50);
         // A null region removes the clip, so the box is the surface again and the log line has no
         // clip part.
         return SelectClipRgn(dc, nullptr);
     },
     SIMPLEREGION,
     {0, 0, 100, 100},
     kWholeFill},
    {"restored",
     [](HDC dc) {
         SaveDC(dc);
         IntersectClipRect(dc, 10, 10, 50, 50);
         RestoreDC(dc, -1);
         return SIMPLEREGION;
     },
     SIMPLEREGION,
     {0, 0, 100, 100},
     kWholeFill},
};

class ClipTableTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTableTest, LimitsWhatIsDrawn) {
    const ClipCase& entry = GetParam();
    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{100, 100}));
    HDC dc = context.Get();
    EXPECT_EQ(entry.step(dc), entry.kind);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), entry.kind);
    EXPECT_EQ(box.left, entry.box.left);
    EXPECT_EQ(box.top, entry.box.top);
    EXPECT_EQ(box.right, entry.box.right);
    EXPECT_EQ(box.bottom, entry.box.bottom);
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Exactly one line is expected, so the clip calls themselves must log nothing.
    EXPECT_EQ(log->lines, std::vector<std::string>{entry.fill});
    // The rectangle covers the surface, so it is invisible only when the clip is empty.
    EXPECT_EQ(RectVisible(dc, &all), entry.kind == NULLREGION ? FALSE : TRUE);
}

INSTANTIATE_TEST_SUITE_P(Steps, ClipTableTest, ::testing::ValuesIn(kClipCases),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

TEST(ClipTest, GetClipRgnCopiesTheClipRegion) {
    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{100, 100}));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // Without a clip set the result is 0; with one it is 1 and the region passed in receives the
    // clip; a null region gives -1.
    EXPECT_EQ(GetClipRgn(context.Get(), copy), 0);
    IntersectClipRect(context.Get(), 1, 2, 3, 4);
    EXPECT_EQ(GetClipRgn(context.Get(), copy), 1);
    HRGN expected = CreateRectRgn(1, 2, 3, 4);
    EXPECT_TRUE(EqualRgn(copy, expected));
    EXPECT_EQ(GetClipRgn(context.Get(), nullptr), -1);
    DeleteObject(copy);
    DeleteObject(expected);
}

}  // namespace
}  // namespace platform
