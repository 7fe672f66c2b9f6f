// Composing a top-level window's picture from its windows' pixels: each pixel is written
// once where opaque pixels cover what lies beneath, and the picture is what laying every
// window in order gives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/pixel_memory.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/window_composition.h"
#include "platform/window/window.h"

namespace platform {
namespace {

constexpr std::uint32_t kParent = 0xFF102030;
constexpr std::uint32_t kChild = 0xFFA0B0C0;
constexpr std::uint32_t kSibling = 0xFF405060;
constexpr std::uint32_t kClear = 0;

// A 100 x 100 top-level window and its children, each with client pixels of one colour
// that the test may make clear in places.
class WindowCompositionPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = u"Composition Plan Window";
        RegisterClassW(&windowClass);
        top_ = CreateWindowExW(0, u"Composition Plan Window", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                               100, nullptr, nullptr, nullptr, nullptr);
        Keep(top_, kParent);
    }
    void TearDown() override { DestroyWindow(top_); }

    HWND Child(const RECT& placed, std::uint32_t color, DWORD exStyle = 0) {
        HWND child =
            CreateWindowExW(exStyle, u"Composition Plan Window", u"", WS_CHILD | WS_VISIBLE,
                            placed.left, placed.top, placed.right - placed.left,
                            placed.bottom - placed.top, top_, nullptr, nullptr, nullptr);
        Keep(child, color);
        return child;
    }
    void Keep(HWND window, std::uint32_t color) {
        RECT client{};
        GetClientRect(window, &client);
        pixels_[window] = std::make_shared<PixelImage>(client.right, client.bottom, color);
    }
    // Makes rows [top, bottom) of the window's pixels clear.
    void ClearRows(HWND window, int top, int bottom) {
        PixelImage& image = *pixels_[window];
        std::fill(image.pixels.begin() + top * image.width,
                  image.pixels.begin() + bottom * image.width, kClear);
    }

    std::vector<PixelLayer> Plan() const {
        return PlanWindowPixels(top_, POINT{0, 0}, RECT{0, 0, 100, 100}, Lookup());
    }
    WindowPixelsLookup Lookup() const {
        return [this](HWND window, bool frame) -> std::shared_ptr<const PixelImage> {
            auto found = pixels_.find(window);
            return frame || found == pixels_.end() ? nullptr : found->second;
        };
    }
    // How many pixels of the picture the layers write.
    static long Written(const std::vector<PixelLayer>& layers) {
        long written = 0;
        for (const PixelLayer& layer : layers) {
            const RECT placed{layer.origin.x, layer.origin.y, layer.origin.x + layer.pixels->width,
                              layer.origin.y + layer.pixels->height};
            const RECT picture{0, 0, 100, 100};
            RECT laid{};
            if (IntersectRect(&laid, &layer.area, &placed) != FALSE &&
                IntersectRect(&laid, &laid, &picture) != FALSE) {
                written += (laid.right - laid.left) * (laid.bottom - laid.top);
            }
        }
        return written;
    }
    std::vector<std::uint32_t> Picture() const {
        PixelImage picture(100, 100, 0xFFFFFFFF);
        ComposeWindowPixels(top_, POINT{0, 0}, RECT{0, 0, 100, 100}, RowsOf(picture), Lookup());
        return {picture.pixels.begin(), picture.pixels.end()};
    }

    HWND top_ = nullptr;
    std::map<HWND, std::shared_ptr<PixelImage>> pixels_;
};

TEST_F(WindowCompositionPlanTest, PixelsUnderOpaqueRowsAreWrittenOnce) {
    struct Case {
        const char* name;
        int clearTop;  // rows of the child made clear
        int clearBottom;
        int clearPixel;  // a pixel of its row 30 made half clear (-1: none)
        long written;    // the picture's 10,000 pixels and those written twice
    };
    const Case cases[] = {
        {"an opaque child", 0, 0, -1, 10000},
        {"clear rows at its top", 0, 5, -1, 10000 + 5 * 40},
        {"clear rows in its middle", 10, 12, -1, 10000 + 2 * 40},
        {"a child that paints nothing", 0, 40, -1, 10000 + 40 * 40},
        {"one pixel of a row, first", 0, 0, 0, 10000 + 40},
        {"one pixel of a row, in a middle lane", 0, 0, 21, 10000 + 40},
        {"one pixel of a row, last", 0, 0, 39, 10000 + 40},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HWND child = Child(RECT{10, 20, 50, 60}, kChild);
        ClearRows(child, test.clearTop, test.clearBottom);
        if (test.clearPixel >= 0) {
            pixels_[child]->pixels[30 * 40 + test.clearPixel] = 0x80000000;
        }
        EXPECT_EQ(Written(Plan()), test.written);
        const std::vector<std::uint32_t> picture = Picture();
        auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 100 + x)]; };
        EXPECT_EQ(at(5, 5), kParent);
        EXPECT_EQ(at(30, 20 + test.clearTop), test.clearBottom > test.clearTop ? kParent : kChild);
        EXPECT_EQ(at(30, 59), test.clearBottom == 40 ? kParent : kChild);
        if (test.clearPixel >= 0) {
            // Half the parent's colour shows through it.
            EXPECT_EQ(at(10 + test.clearPixel, 50), 0xFF081018u);
        }
        DestroyWindow(child);
        pixels_.erase(child);
    }
}

TEST_F(WindowCompositionPlanTest, OpaqueSiblingsCoverWhatLiesBeneathThem) {
    // A see-through child lies beneath its siblings whatever its z-order; the opaque
    // sibling above covers both it and the parent where they meet.
    HWND seeThrough = Child(RECT{0, 0, 60, 60}, kChild, WS_EX_TRANSPARENT);
    HWND sibling = Child(RECT{40, 40, 100, 100}, kSibling);
    SetWindowPos(seeThrough, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const std::vector<PixelLayer> layers = Plan();
    EXPECT_EQ(Written(layers), 10000);
    const std::vector<std::uint32_t> picture = Picture();
    auto at = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 100 + x)]; };
    EXPECT_EQ(at(10, 10), kChild);
    EXPECT_EQ(at(50, 50), kSibling);
    EXPECT_EQ(at(90, 10), kParent);
    (void)sibling;
}

TEST_F(WindowCompositionPlanTest, AChildShowsOnlyInsideItsParentsClientArea) {
    // Part of the child lies outside the top-level window: the parent is left out only
    // where the child shows.
    Child(RECT{70, 70, 130, 130}, kChild);
    EXPECT_EQ(Written(Plan()), 10000);
    const std::vector<std::uint32_t> picture = Picture();
    EXPECT_EQ(picture[69 * 100 + 69], kParent);
    EXPECT_EQ(picture[99 * 100 + 99], kChild);
}

// Composing a small area (an echoed cell) looks only at the windows that reach into it: a
// bar elsewhere in the window, and the panes inside it, are passed over whole.
TEST_F(WindowCompositionPlanTest, AnAreaLooksOnlyAtTheWindowsThatReachIntoIt) {
    HWND view = Child(RECT{0, 0, 100, 80}, kChild);
    HWND bar = Child(RECT{0, 80, 100, 100}, kSibling);
    HWND pane = CreateWindowExW(0, u"Composition Plan Window", u"", WS_CHILD | WS_VISIBLE, 50, 0,
                                50, 20, bar, nullptr, nullptr, nullptr);
    Keep(pane, kParent);
    struct Case {
        const char* name;
        RECT area;
        std::vector<HWND> looked;
    };
    const Case cases[] = {
        {"a cell of the view", {8, 16, 16, 32}, {top_, view}},
        {"a pane of the bar", {60, 85, 90, 95}, {top_, bar, pane}},
        {"the bar beside its pane", {10, 85, 20, 95}, {top_, bar}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::set<HWND> looked;
        const WindowPixelsLookup lookup = Lookup();
        PixelImage picture(100, 100, 0xFFFFFFFF);
        ComposeWindowPixels(top_, POINT{0, 0}, test.area, RowsOf(picture),
                            [&](HWND window, bool frame) {
                                looked.insert(window);
                                return lookup(window, frame);
                            });
        EXPECT_EQ(looked, std::set<HWND>(test.looked.begin(), test.looked.end()));
        PixelImage whole(100, 100, 0xFFFFFFFF);
        ComposeWindowPixels(top_, POINT{0, 0}, RECT{0, 0, 100, 100}, RowsOf(whole), lookup);
        for (LONG y = test.area.top; y < test.area.bottom; ++y) {
            for (LONG x = test.area.left; x < test.area.right; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * 100 + x);
                ASSERT_EQ(picture.pixels[at], whole.pixels[at]) << x << "," << y;
            }
        }
    }
}

// The whole pages within rows [top, bottom) of the pixels.
PixelPages RowPages(const PixelImage& pixels, int top, int bottom) {
    const auto rowBytes = static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t);
    return CountResidentPixelPages(pixels.pixels.data(), static_cast<std::size_t>(top) * rowBytes,
                                   static_cast<std::size_t>(bottom) * rowBytes);
}

// A top-level window keeps no memory for the rows of its own pixels that its children cover
// from side to side (a view whose scroll bar fills the rest of the width), and only for
// those: the picture composed afterwards is the same.
TEST(ReleaseCoveredPixelsTest, RowsThatChildrenCoverFromSideToSideKeepNoMemory) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcW;
    windowClass.lpszClassName = u"Covered Pixels Window";
    RegisterClassW(&windowClass);
    // 600 x 700 pixels take a mapped block; the child lies over rows 100..600.
    constexpr int kWidth = 600;
    constexpr int kHeight = 700;
    struct Case {
        const char* name;
        DWORD style;
        RECT placed;
        std::uint32_t client;  // the colour of the child's client pixels
        std::uint32_t frame;   // of its frame's (a scroll bar's strip)
        bool released;
    };
    const Case cases[] = {
        {"opaque child as wide as the window", 0, RECT{0, 100, 600, 600}, kChild, kClear, true},
        {"opaque view with its scroll bar", WS_VSCROLL, RECT{0, 100, 600, 600}, kChild, kSibling,
         true},
        {"scroll bar not painted", WS_VSCROLL, RECT{0, 100, 600, 600}, kChild, kClear, false},
        {"narrower child", 0, RECT{10, 100, 590, 600}, kChild, kClear, false},
        {"child that paints nothing", 0, RECT{0, 100, 600, 600}, kClear, kClear, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        HWND top = CreateWindowExW(0, u"Covered Pixels Window", u"", WS_POPUP | WS_VISIBLE, 0, 0,
                                   kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
        HWND child =
            CreateWindowExW(0, u"Covered Pixels Window", u"", WS_CHILD | WS_VISIBLE | test.style,
                            test.placed.left, test.placed.top, test.placed.right - test.placed.left,
                            test.placed.bottom - test.placed.top, top, nullptr, nullptr, nullptr);
        RECT client{};
        GetClientRect(child, &client);
        const RECT frameArea = FrameAreaOnPicture(child, POINT{0, 0});
        auto own = std::make_shared<PixelImage>(kWidth, kHeight, kParent);
        std::map<std::pair<HWND, bool>, std::shared_ptr<const PixelImage>> kept = {
            {{top, false}, own},
            {{child, false},
             std::make_shared<PixelImage>(client.right, client.bottom, test.client)},
        };
        if (!IsRectEmpty(&frameArea)) {
            kept[{child, true}] = std::make_shared<PixelImage>(
                frameArea.right - frameArea.left, frameArea.bottom - frameArea.top, test.frame);
        }
        const WindowPixelsLookup lookup = [&kept](HWND window,
                                                  bool frame) -> std::shared_ptr<const PixelImage> {
            auto found = kept.find({window, frame});
            return found != kept.end() ? found->second : nullptr;
        };
        auto compose = [&] {
            PixelImage picture(kWidth, kHeight, 0xFFFFFFFF);
            ComposeWindowPixels(top, POINT{0, 0}, RECT{0, 0, kWidth, kHeight}, RowsOf(picture),
                                lookup);
            return picture.pixels;
        };
        const auto before = compose();
        const PixelPages covered = RowPages(*own, 100, 600);
        ASSERT_GT(covered.whole, 0u);
        ASSERT_EQ(covered.resident, covered.whole);

        ReleaseCoveredPixels(top, POINT{0, 0}, *own, lookup);
        EXPECT_EQ(RowPages(*own, 100, 600).resident, test.released ? 0 : covered.whole);
        for (const auto& [first, last] : {std::pair{0, 100}, std::pair{600, kHeight}}) {
            const PixelPages band = RowPages(*own, first, last);
            EXPECT_EQ(band.resident, band.whole) << "rows " << first << ".." << last;
        }
        EXPECT_TRUE(compose() == before);
        DestroyWindow(top);
    }
}

// A child's paint leaves clear what it does not paint, and makes clear only that: a fill
// covers what lay beneath it, so a view that fills all it paints clears nothing; what
// another primitive draws over lies over clear pixels, never over the last paint's.
TEST(WindowPixelsContextTest, APaintClearsOnlyWhatItsFillsLeaveUncovered) {
    constexpr std::uint32_t kStale = 0xFF123456;
    constexpr COLORREF kFill = 0x00332211;
    struct Case {
        const char* name;
        RECT filled;    // filled first (empty: nothing)
        RECT inverted;  // then inverted (empty: nothing)
        std::size_t cleared;
        std::uint32_t left;   // the pixel at (5, 5) after the paint
        std::uint32_t right;  // the pixel at (15, 5)
    };
    const Case cases[] = {
        {"a fill of the whole paint",
         {0, 0, 20, 10},
         {},
         0,
         OpaquePixel(kFill),
         OpaquePixel(kFill)},
        {"a fill of its left half", {0, 0, 10, 10}, {}, 100, OpaquePixel(kFill), 0},
        {"an inversion of its unfilled half",
         {0, 0, 10, 10},
         {10, 0, 20, 10},
         100,
         OpaquePixel(kFill),
         0xFFFFFFFF},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto pixels = std::make_shared<PixelImage>(20, 10, kStale);
        std::size_t cleared = 0;
        {
            WindowPixelsContext context(pixels, true);
            context.SetPaintClip(RECT{0, 0, 20, 10});
            if (!IsRectEmpty(&test.filled)) {
                context.PaintFill(test.filled, kFill);
            }
            if (!IsRectEmpty(&test.inverted)) {
                context.PaintInvert(test.inverted);
            }
            context.SetPaintClip(RECT{0, 0, 0, 0});
            cleared = context.ClearedPixels();
        }
        EXPECT_EQ(cleared, test.cleared);
        EXPECT_EQ(pixels->pixels[5 * 20 + 5], test.left);
        EXPECT_EQ(pixels->pixels[5 * 20 + 15], test.right);
    }
}

}  // namespace
}  // namespace platform
