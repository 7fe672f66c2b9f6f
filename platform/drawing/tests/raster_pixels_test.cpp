// Exact pixel operations of the raster back end: raster operations as a table, stretching,
// transfers within one surface, clipped fills, and memory contexts of a null context.
#include <gtest/gtest.h>

#include "drawing_test_support.h"
#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/raster_context.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"

namespace platform {
namespace {

// A raster memory context over a bitmap of the given pixels (0x00RRGGBB, one row).
class PixelRow {
public:
    explicit PixelRow(const std::vector<DWORD>& pixels)
        : bitmap_(CreateBitmap(static_cast<int>(pixels.size()), 1, 1, 32, pixels.data())),
          dc_(CreateCompatibleDC(nullptr)),
          first_(SelectObject(dc_, bitmap_)) {}
    PixelRow(const PixelRow&) = delete;
    PixelRow& operator=(const PixelRow&) = delete;
    ~PixelRow() {
        SelectObject(dc_, first_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }

    HDC Dc() const { return dc_; }
    // The pixels without alpha.
    std::vector<DWORD> Pixels() const {
        std::vector<DWORD> pixels = GetBitmapPixels(bitmap_);
        for (DWORD& pixel : pixels) {
            pixel &= 0x00FFFFFFu;
        }
        return pixels;
    }

private:
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ first_;
};

struct RopCase {
    const char* name;
    DWORD rop;
    DWORD expected;
};

// Destination 0x0F0F0F (in every channel 0x0F), source 0x333333, pattern (brush) 0x555555.
const RopCase kRopCases[] = {
    {"SRCCOPY", SRCCOPY, 0x333333},         {"SRCPAINT", SRCPAINT, 0x3F3F3F},
    {"SRCAND", SRCAND, 0x030303},           {"SRCINVERT", SRCINVERT, 0x3C3C3C},
    {"SRCERASE", SRCERASE, 0x303030},       {"NOTSRCCOPY", NOTSRCCOPY, 0xCCCCCC},
    {"NOTSRCERASE", NOTSRCERASE, 0xC0C0C0}, {"MERGECOPY", MERGECOPY, 0x111111},
    {"MERGEPAINT", MERGEPAINT, 0xCFCFCF},   {"PATCOPY", PATCOPY, 0x555555},
    {"PATPAINT", PATPAINT, 0xDFDFDF},       {"PATINVERT", PATINVERT, 0x5A5A5A},
    {"DSTINVERT", DSTINVERT, 0xF0F0F0},     {"BLACKNESS", BLACKNESS, 0x000000},
    {"WHITENESS", WHITENESS, 0xFFFFFF},
};

class RasterOperationTest : public ::testing::TestWithParam<RopCase> {};

TEST_P(RasterOperationTest, CombinesPatternSourceAndDestinationBits) {
    const RopCase& entry = GetParam();
    PixelRow dest({0x0F0F0F});
    PixelRow source({0x333333});
    HBRUSH pattern = CreateSolidBrush(RGB(0x55, 0x55, 0x55));
    SelectObject(dest.Dc(), pattern);
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, entry.rop));
    EXPECT_EQ(dest.Pixels(), std::vector<DWORD>{entry.expected});
    DeleteObject(pattern);
}

INSTANTIATE_TEST_SUITE_P(Rops, RasterOperationTest, ::testing::ValuesIn(kRopCases),
                         [](const ::testing::TestParamInfo<RopCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RasterPixelsTest, StretchingTakesTheNearestSourcePixels) {
    PixelRow source({0x111111, 0x222222});
    PixelRow dest(std::vector<DWORD>(5, 0));
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dest.Pixels(), (std::vector<DWORD>{0x111111, 0x111111, 0x222222, 0x222222, 0}));
    ASSERT_TRUE(StretchBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(dest.Pixels()[0], 0x111111u);
}

TEST(RasterPixelsTest, ATransferWithinOneSurfaceReadsBeforeItWrites) {
    PixelRow row({1, 2, 3, 4, 5});
    // Moving right by one over an overlapping range, as scrolling does.
    ASSERT_TRUE(BitBlt(row.Dc(), 1, 0, 4, 1, row.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(row.Pixels(), (std::vector<DWORD>{1, 1, 2, 3, 4}));
    // Reading outside the source gives black.
    ASSERT_TRUE(BitBlt(row.Dc(), 0, 0, 2, 1, row.Dc(), 4, 0, SRCCOPY));
    EXPECT_EQ(row.Pixels(), (std::vector<DWORD>{4, 0, 2, 3, 4}));
}

TEST(RasterPixelsTest, AHugeTransferIsLimitedToTheSurface) {
    PixelRow dest({1, 2});
    PixelRow source({7, 8});
    ASSERT_TRUE(BitBlt(dest.Dc(), 0, 0, INT32_MAX, INT32_MAX, source.Dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Pixels(), (std::vector<DWORD>{7, 8}));
    ASSERT_TRUE(PatBlt(dest.Dc(), 1, 0, INT32_MIN, 1, WHITENESS));
    EXPECT_EQ(dest.Pixels(), (std::vector<DWORD>{7, 0xFFFFFF}));
}

TEST(RasterPixelsTest, DrawingChangesOnlyThePixelsInsideTheClipRegion) {
    PixelRow row(std::vector<DWORD>(8, 0x000000));
    HRGN clip = CreateRectRgn(1, 0, 3, 1);
    HRGN other = CreateRectRgn(5, 0, 6, 1);
    CombineRgn(clip, clip, other, RGN_OR);
    SelectClipRgn(row.Dc(), clip);
    const RECT all{0, 0, 8, 1};
    FillRect(row.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(row.Pixels(), (std::vector<DWORD>{0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0}));
    InvertRect(row.Dc(), &all);
    PatBlt(row.Dc(), 0, 0, 8, 1, DSTINVERT);
    EXPECT_EQ(row.Pixels(), (std::vector<DWORD>{0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0}));
    // Drawing a focus frame twice leaves the pixels as they were.
    SelectClipRgn(row.Dc(), nullptr);
    DrawFocusRect(row.Dc(), &all);
    EXPECT_EQ(row.Pixels()[0], 0xFFFFFFu);
    DrawFocusRect(row.Dc(), &all);
    EXPECT_EQ(row.Pixels(), (std::vector<DWORD>{0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0, 0}));
    DeleteObject(clip);
    DeleteObject(other);
}

TEST(RasterPixelsTest, BitmapsAreRefusedWhenTheyCannotBeMade) {
    EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(20000, 1, 1, 32, nullptr), nullptr);
    EXPECT_EQ(MakeRasterContext(nullptr), nullptr);
    EXPECT_EQ(LoadBitmapPng("/nonexistent/file.png"), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 4, 4), nullptr);
}

// Shapes and text drawn on one surface, through one device context or through several in
// turn (a window's paints), share one cairo context, which costs more to make than most
// primitives cost to draw; what one primitive leaves (its path, its clip) does not reach the
// next.
TEST(RasterPixelsTest, PrimitivesOnOneSurfaceShareOneCairoContext) {
    const PenObject pen{PS_SOLID, 1, RGB(0, 0, 0)};
    const BrushObject brush{false, RGB(0, 0, 255)};
    const LOGFONTW font = test::FontOf(u"monospace", -12);
    auto pixels = std::make_shared<PixelImage>(40, 20, 0xFFFFFFFFu);
    const std::size_t before = RasterCanvasesMade();
    for (int paint = 0; paint < 3; ++paint) {
        RasterContext context(pixels, false);
        context.PaintLines({{0, 0}, {10, 10}}, pen);
        context.PaintEllipse(RECT{0, 0, 10, 10}, pen, brush);
        context.PaintText(POINT{0, 0}, u"ab", font, RGB(255, 0, 0), {});
    }
    EXPECT_EQ(RasterCanvasesMade() - before, 1u);

    // A polygon outside the clip (its path stays with cairo) and then a line across the
    // clip, on one surface: the line shows inside the clip alone, as on a surface that never
    // saw the polygon.
    auto drawn = [&](bool polygonFirst) {
        auto surface = std::make_shared<PixelImage>(40, 20, 0xFFFFFFFFu);
        RasterContext context(surface, false);
        context.SetClipRegion(RegionSet(RECT{20, 0, 40, 20}));
        if (polygonFirst) {
            context.PaintPolygon({{2, 2}, {18, 2}, {18, 18}}, PenObject{PS_NULL, 0, 0}, brush);
        }
        context.PaintLines({{0, 10}, {40, 10}}, pen);
        return std::vector<std::uint32_t>(surface->pixels.begin(), surface->pixels.end());
    };
    EXPECT_EQ(drawn(true), drawn(false));
}

}  // namespace
}  // namespace platform
