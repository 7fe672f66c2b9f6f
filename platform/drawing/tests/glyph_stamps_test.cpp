// Lone glyphs copied from the pixels they made before (glyph_stamps.h): a character drawn
// again in its cell comes out exactly as cairo draws it there, and is drawn by cairo again
// wherever the copy could differ (other pixels under it, a clip through it, another colour,
// fonts reloaded, ink beyond its cell).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "drawing_test_support.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/glyph_stamps.h"
#include "platform/drawing/raster_text.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"

namespace platform {
namespace {

constexpr int kCellPitch = 9;
constexpr int kSurfaceWidth = 64;
constexpr int kSurfaceHeight = 40;

// One character drawn in its cell at (x, y) on a white surface, as a terminal draws a cell:
// its background filled, then the character over it. `stripe` puts a grey band through the
// cell first; `clip` narrows the drawing to the cell's left half.
struct CellDrawing {
    LOGFONTW font;
    std::u16string text;
    COLORREF color = RGB(0, 0, 0);
    int x = 2;
    int y = 2;
    bool stripe = false;
    bool clip = false;
};

std::vector<DWORD> DrawnCell(const CellDrawing& cell) {
    const std::vector<DWORD> white(static_cast<std::size_t>(kSurfaceWidth) * kSurfaceHeight,
                                   0xFFFFFF);
    HBITMAP surface = CreateBitmap(kSurfaceWidth, kSurfaceHeight, 1, 32, white.data());
    {
        test::BoundContext context(MakeRasterContext(surface));
        if (cell.stripe) {
            const RECT band{0, cell.y + 6, kSurfaceWidth, cell.y + 9};
            HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
            FillRect(context.Get(), &band, grey);
            DeleteObject(grey);
        }
        if (cell.clip) {
            IntersectClipRect(context.Get(), 0, 0, cell.x + kCellPitch / 2, kSurfaceHeight);
        }
        HFONT font = CreateFontIndirectW(&cell.font);
        const HGDIOBJ kept = SelectObject(context.Get(), font);
        SetBkMode(context.Get(), TRANSPARENT);
        SetTextColor(context.Get(), cell.color);
        const std::vector<INT> advances(cell.text.size(), kCellPitch);
        EXPECT_TRUE(ExtTextOutW(context.Get(), cell.x, cell.y, 0, nullptr, cell.text.data(),
                                static_cast<UINT>(cell.text.size()), advances.data()));
        SelectObject(context.Get(), kept);
        DeleteObject(font);
    }
    std::vector<DWORD> pixels = GetBitmapPixels(surface);
    DeleteObject(surface);
    return pixels;
}

// The drawing on a thread of its own, which has kept no glyph: what cairo draws.
std::vector<DWORD> DrawnByCairo(const CellDrawing& cell) {
    std::vector<DWORD> pixels;
    std::thread([&] { pixels = DrawnCell(cell); }).join();
    return pixels;
}

// Draws the cell and tells whether it was copied rather than drawn.
bool Stamped(const CellDrawing& cell, std::vector<DWORD>* pixels) {
    const std::size_t before = ThreadGlyphStamps().Stamped();
    *pixels = DrawnCell(cell);
    return ThreadGlyphStamps().Stamped() != before;
}

LOGFONTW Monospace(LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONTW font = test::FontOf(u"monospace", -14, weight);
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.lfItalic = italic;
    return font;
}

// Drawn once in one place, the character is copied in another, pixel for pixel as cairo
// draws it there; also as the one character with ink of a run of cells (the echo of a key
// and the blank cell of the cursor after it).
TEST(GlyphStampsTest, ACharacterDrawnAgainIsCopiedAsCairoDrawsIt) {
    struct StampCase {
        const char* name;
        LOGFONTW font;
        const char16_t* text;
        COLORREF color;
    };
    const StampCase cases[] = {
        {"letter", Monospace(), u"a", RGB(0, 0, 0)},
        {"bold capital", Monospace(FW_BOLD), u"W", RGB(200, 40, 10)},
        {"italic descender", Monospace(FW_NORMAL, 1), u"g", RGB(0, 0, 160)},
        {"accented capital", Monospace(), u"\u00C9", RGB(0, 120, 0)},
        {"letter between blanks", Monospace(), u" k ", RGB(90, 90, 90)},
    };
    for (const StampCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        CellDrawing first{entry.font, entry.text, entry.color, 2, 2};
        std::vector<DWORD> pixels;
        EXPECT_FALSE(Stamped(first, &pixels));
        EXPECT_EQ(pixels, DrawnByCairo(first));
        CellDrawing again = first;
        again.x = 29;
        again.y = 17;
        ASSERT_TRUE(Stamped(again, &pixels));
        EXPECT_EQ(pixels, DrawnByCairo(again));
    }
}

// Whatever the copy could get wrong goes to cairo: the kept glyph's pixels then stay as they
// were for the next time it fits.
TEST(GlyphStampsTest, WhatCouldComeOutOtherwiseIsDrawn) {
    struct DrawnCase {
        const char* name;
        void (*change)(CellDrawing&);
    };
    const DrawnCase cases[] = {
        {"other pixels under it", [](CellDrawing& cell) { cell.stripe = true; }},
        {"clipped through", [](CellDrawing& cell) { cell.clip = true; }},
        {"another colour", [](CellDrawing& cell) { cell.color = RGB(255, 0, 0); }},
        {"another font", [](CellDrawing& cell) { cell.font = Monospace(FW_BOLD); }},
        {"ink beyond its cell", [](CellDrawing& cell) { cell.text = u"\u4E01"; }},
        {"two characters", [](CellDrawing& cell) { cell.text = u"xx"; }},
    };
    const CellDrawing kept{Monospace(), u"x", RGB(0, 0, 0), 2, 2};
    std::vector<DWORD> pixels;
    for (const DrawnCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        DrawnCell(kept);
        CellDrawing cell = kept;
        cell.x = 20;
        entry.change(cell);
        EXPECT_FALSE(Stamped(cell, &pixels));
        EXPECT_EQ(pixels, DrawnByCairo(cell));
    }
    DrawnCell(kept);
    CellDrawing cell = kept;
    cell.x = 20;
    EXPECT_TRUE(Stamped(cell, &pixels));
    ReloadRasterFonts();
    EXPECT_FALSE(Stamped(cell, &pixels));
    EXPECT_EQ(pixels, DrawnByCairo(cell));
}

// A drawing that changed a pixel beside its box is not kept: a copy of the box would leave
// that pixel out.
TEST(GlyphStampsTest, OnlyADrawingWithinItsBoxIsKept) {
    const RECT box{2, 2, 5, 6};
    const GlyphStampKey key{Monospace(), u"a", RGB(0, 0, 0), 0};
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "a pixel beside the box changed" : "only the box changed");
        GlyphStamps stamps;
        PixelImage image(8, 8, 0xFFFFFFFFu);
        const std::vector<std::uint32_t> before =
            GlyphStamps::Read(image, GlyphStamps::Bordered(image, box));
        image.pixels[3 * 8 + 3] = 0xFF000000u;  // inside
        if (beside) {
            image.pixels[3 * 8 + 5] = 0xFF000000u;  // right of the box
        }
        stamps.Keep(image, box, key, before);
        PixelImage again(8, 8, 0xFFFFFFFFu);
        EXPECT_EQ(stamps.Stamp(again, box, key), !beside);
        EXPECT_EQ(again.pixels[3 * 8 + 3], beside ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

}  // namespace
}  // namespace platform
