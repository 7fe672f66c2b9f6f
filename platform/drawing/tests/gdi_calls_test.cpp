// The small calls around drawing: device capabilities, MulDiv's rounding, rectangle
// arithmetic at its edges, and the system colours.
#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"

namespace platform {
namespace {

// Checks the small GDI calls against fixed expected values: MulDiv, GetDeviceCaps, the RECT
// helpers, and system colours with their brushes. The tests share no state. Where a device context
// is needed, a test binds a recording one, whose surface size is given at creation and whose log
// keeps a text line for a drawing call, so results can be compared without reading pixels.
TEST(GdiCallsTest, MulDivRoundsHalfAwayFromZeroAndFailsOnZeroOrOverflow) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // Traced: 8 * 96 / 72 is 10.67 and gives 11, while 5 * 1 / 2 is exactly 2.5 and gives 3, or -3
    // with one negative operand. INT32_MAX * 2 / 2 succeeds because the product is held in more
    // than 32 bits; only a quotient that does not fit yields -1, as a zero denominator does.
    const Case cases[] = {
        {8, 96, 72, 11}, {9, 96, 72, 12}, {10, 96, 72, 13},      {-8, 96, 72, -11},
        {5, 1, 2, 3},    {-5, 1, 2, -3},  {5, -1, 2, -3},        {5, 1, -2, -3},
        {7, 0, 3, 0},    {1, 2, 0, -1},   {INT32_MAX, 2, 1, -1}, {INT32_MAX, 2, 2, INT32_MAX},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(MulDiv(entry.number, entry.numerator, entry.denominator), entry.expected)
            << entry.number << " * " << entry.numerator << " / " << entry.denominator;
    }
}

TEST(GdiCallsTest, DeviceCapabilitiesDescribeTheSurface) {
    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{320, 200}));
    EXPECT_EQ(GetDeviceCaps(context.Get(), HORZRES), 320);
    EXPECT_EQ(GetDeviceCaps(context.Get(), VERTRES), 200);
    EXPECT_EQ(GetDeviceCaps(context.Get(), LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(context.Get(), BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
    // A context without a drawing back end draws nothing and measures nothing.
    DeviceContext plain;
    // Bound by hand to a local object, so it must also be unbound by hand while that object is
    // still alive.
    HDC bare = BindDeviceContext(&plain);
    EXPECT_EQ(GetDeviceCaps(bare, LOGPIXELSY), 0);
    EXPECT_EQ(SaveDC(bare), 0);
    UnbindDeviceContext(bare);
}

TEST(GdiCallsTest, RectangleArithmeticTreatsEmptyRectanglesAsNothing) {
    const RECT a{0, 0, 10, 10};
    const RECT b{5, 5, 15, 15};
    const RECT empty{3, 3, 3, 8};
    RECT result{};
    EXPECT_TRUE(IntersectRect(&result, &a, &b));
    const RECT overlap{5, 5, 10, 10};
    EXPECT_TRUE(EqualRect(&result, &overlap));
    const RECT far{20, 20, 30, 30};
    // The result still holds the overlap from the call before, so the emptiness check below proves
    // that a failed intersection overwrites it.
    EXPECT_FALSE(IntersectRect(&result, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&result));
    EXPECT_TRUE(UnionRect(&result, &a, &empty));
    EXPECT_TRUE(EqualRect(&result, &a));
    EXPECT_TRUE(UnionRect(&result, &a, &b));
    EXPECT_EQ(result.right, 15);
    EXPECT_FALSE(UnionRect(&result, &empty, &empty));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));  // right and bottom are outside
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    // This spans the full height of a, so what remains is one rectangle, 4,0-10,10. Cutting b out
    // would leave an L shape, which no RECT can hold.
    const RECT left{-1, -1, 4, 11};
    EXPECT_TRUE(SubtractRect(&result, &a, &left));
    EXPECT_EQ(result.left, 4);
    EXPECT_TRUE(SubtractRect(&result, &a, &b));  // a corner cannot be cut away
    EXPECT_TRUE(EqualRect(&result, &a));
    RECT moved = a;
    // Moving gives 2,-1-12,9; growing by one on each side then gives 1,-2-13,10.
    OffsetRect(&moved, 2, -1);
    InflateRect(&moved, 1, 1);
    const RECT expected{1, -2, 13, 10};
    EXPECT_TRUE(EqualRect(&moved, &expected));
}

TEST(GdiCallsTest, SystemColoursAndTheirBrushes) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // Zero is also the value of black, so only the null brush tells an unknown index from a black
    // one.
    EXPECT_EQ(GetSysColor(25), 0u);  // names no colour
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    EXPECT_EQ(GetSysColorBrush(-1), nullptr);
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_TRUE(DeleteObject(face));  // never deleted
    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{10, 10}));
    const RECT all{0, 0, 10, 10};
    // Filling after the DeleteObject call shows that the shared brush still works.
    FillRect(context.Get(), &all, face);
    EXPECT_EQ(log->lines, std::vector<std::string>{"fill 0,0-10,10 #F0F0F0"});
}

}  // namespace
}  // namespace platform
