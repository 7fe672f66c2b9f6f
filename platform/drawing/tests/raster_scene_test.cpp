// The raster back end: a scene of shapes, text, edges and frame controls rendered into a
// bitmap and compared with a reviewed image within a tolerance that absorbs anti-aliasing
// differences, and fonts that fall back to the nearest face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_test_support.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"

namespace platform {
namespace {

// The build has to define ONDREL_DRAWING_FIXTURES as a string holding the folder of the reference
// image. The test only reads this file; its own rendering goes to the temporary folder.
const std::string kSceneFixture = std::string(ONDREL_DRAWING_FIXTURES) + "/raster_scene.png";

// Draws at fixed coordinates on a 240 x 140 surface. A changed coordinate, colour or font here
// changes the pixels that are compared, so the reference image has to change with it.
void DrawScene(HDC dc) {
    const RECT all{0, 0, 240, 140};
    // Covers the whole surface first, so that the comparison does not depend on what the bitmap
    // held when it was made.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    HPEN red = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 2, RGB(0, 0, 200));
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HBRUSH yellow = CreateSolidBrush(RGB(255, 230, 0));
    HBRUSH cyan = CreateSolidBrush(RGB(0, 200, 200));
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    // SelectObject returns the object it replaces. The context's first pen and brush are kept here
    // so that they can go back in before the scene's own are deleted.
    HGDIOBJ oldPen = SelectObject(dc, red);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 10, 10, 60, 40);
    SelectObject(dc, blue);
    SelectObject(dc, cyan);
    Ellipse(dc, 70, 10, 120, 40);
    // With the null pen the triangle is a plain green filling without an outline.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, green);
    const POINT triangle[] = {{130, 40}, {155, 10}, {180, 40}};
    Polygon(dc, triangle, 3);
    SelectObject(dc, dashed);
    // Unlike the polygon, a polyline is neither closed nor filled, so three points give two dashed
    // strokes.
    const POINT zigzag[] = {{190, 10}, {210, 40}, {230, 10}};
    Polyline(dc, zigzag, 3);
    MoveToEx(dc, 190, 44, nullptr);
    LineTo(dc, 230, 44);

    HFONT sans = test::MakeFont(u"DejaVu Sans", -14);
    HFONT bold = test::MakeFont(u"DejaVu Sans", -14, FW_BOLD);
    HGDIOBJ oldFont = SelectObject(dc, sans);
    // The mode stays in force for all text that follows: glyphs leave the pixels between their
    // strokes as they are.
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 10, 50, u"Hello, world", 12);
    SelectObject(dc, bold);
    SetTextColor(dc, RGB(0, 0, 160));
    TextOutW(dc, 130, 50, u"Bold", 4);
    SelectObject(dc, sans);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT label{10, 75, 120, 95};
    // The length -1 means that the text ends at its terminating zero. The ampersand is not drawn
    // but underlines the O, and DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(dc, u"&Open file", -1, &label, DT_SINGLELINE | DT_VCENTER);
    RECT sunken{130, 75, 230, 95};
    DrawEdge(dc, &sunken, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);

    RECT check{10, 105, 23, 118};
    DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT radio{30, 105, 43, 118};
    DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    RECT push{50, 102, 110, 124};
    DrawFrameControl(dc, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawTextW(dc, u"OK", -1, &push, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RECT arrow{116, 102, 133, 124};
    DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    const RECT focus{140, 102, 230, 124};
    DrawFocusRect(dc, &focus);
    const RECT inverted{200, 52, 230, 66};
    // This area is still white from the first fill, so it comes out as a black block.
    InvertRect(dc, &inverted);

    // Terminal cells: a run at a fixed pitch on its background, and a double-width run.
    HFONT mono = test::MakeFont(u"DejaVu Sans Mono", -12);
    LOGFONTW doubled = test::FontOf(u"DejaVu Sans Mono", -12);
    doubled.lfWidth = 14;
    HFONT wide = CreateFontIndirectW(&doubled);
    SelectObject(dc, mono);
    // ETO_OPAQUE below fills its rectangle with this colour even though the background mode is
    // still transparent.
    SetBkColor(dc, RGB(220, 220, 255));
    // The rectangle is exactly as wide as the run: 7 characters of 9 pixels are 63, from 10 to 73.
    // The array of widths needs one entry for each character.
    const RECT cells{10, 126, 73, 140};
    const INT pitch[] = {9, 9, 9, 9, 9, 9, 9};
    ExtTextOutW(dc, 10, 126, ETO_OPAQUE, &cells, u"$ ls -l", 7, pitch);
    SelectObject(dc, wide);
    TextOutW(dc, 120, 126, u"WIDE", 4);

    // The first objects go back in before the loop, so that it deletes nothing that is still
    // selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // The casts give the list one element type; from the differing handle types the loop could not
    // deduce one.
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(blue), static_cast<HGDIOBJ>(dashed),
          static_cast<HGDIOBJ>(yellow), static_cast<HGDIOBJ>(cyan), static_cast<HGDIOBJ>(green),
          static_cast<HGDIOBJ>(sans), static_cast<HGDIOBJ>(bold)}) {
        DeleteObject(object);
    }
}

TEST(RasterSceneTest, RendersLikeTheReviewedImage) {
    HBITMAP surface = CreateBitmap(240, 140, 1, 32, nullptr);
    {
        // The inner block ends the context before the bitmap is saved and its pixels are read.
        test::BoundContext context(MakeRasterContext(surface));
        DrawScene(context.Get());
    }
    const std::string actual = ::testing::TempDir() + "raster_scene.actual.png";
    // Saved before the reference image is loaded, so that a missing or differing reference leaves
    // a picture to look at.
    ASSERT_TRUE(SaveBitmapPng(surface, actual));
    HBITMAP expected = LoadBitmapPng(kSceneFixture);
    ASSERT_NE(expected, nullptr) << "no reviewed image; the rendering is in " << actual;
    const std::vector<DWORD> want = GetBitmapPixels(expected);
    const std::vector<DWORD> got = GetBitmapPixels(surface);
    // The block comparison is given two lists and a row width of 240 but no height, so lists of
    // unequal length must stop the test here.
    ASSERT_EQ(want.size(), got.size());
    // Edges of anti-aliased shapes and glyphs may differ a little between library versions,
    // spread thinly; a missing or misplaced shape changes a whole block of pixels.
    EXPECT_LT(ImageBlockDifference(want, got, 240), 40) << "see " << actual;
    // The file holds the same pixels as the bitmap.
    EXPECT_EQ(GetBitmapPixels(LoadBitmapPng(actual)), got);
    DeleteObject(expected);
    DeleteObject(surface);
}

TEST(RasterFontTest, AFaceThatDoesNotExistFallsBackToTheNearestFace) {
    HBITMAP surface = CreateBitmap(10, 10, 1, 32, nullptr);
    test::BoundContext context(MakeRasterContext(surface));
    HFONT missing = test::MakeFont(u"No Such Face Anywhere", -14);
    SelectObject(context.Get(), missing);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(context.Get(), &metrics));
    // A negative height asks for the size of the characters without internal leading, so the whole
    // cell is at least 14 pixels high.
    EXPECT_GE(metrics.tmHeight, 14);
    EXPECT_GT(metrics.tmAscent, metrics.tmDescent);
    EXPECT_GT(metrics.tmAveCharWidth, 0);
    char16_t face[LF_FACESIZE] = {};
    EXPECT_GT(GetTextFaceW(context.Get(), LF_FACESIZE, face), 0);
    EXPECT_NE(std::u16string(face), u"No Such Face Anywhere");
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(context.Get(), u"Hello", 5, &extent));
    EXPECT_GT(extent.cx, 0);
    EXPECT_EQ(extent.cy, metrics.tmHeight);
    DeleteObject(missing);
    DeleteObject(surface);
}

TEST(RasterFontTest, HeightsPitchAndWeightFollowTheRequest) {
    HBITMAP surface = CreateBitmap(10, 10, 1, 32, nullptr);
    test::BoundContext context(MakeRasterContext(surface));
    HDC dc = context.Get();
    TEXTMETRICW metrics{};
    // Takes over the font: it is measured, deselected and deleted, so callers pass a handle made
    // on the spot. Each call overwrites the shared metrics.
    auto measure = [&](HFONT font) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        DeleteObject(font);
    };
    // A positive height asks for that cell height.
    measure(test::MakeFont(u"DejaVu Sans", 20));
    EXPECT_NEAR(metrics.tmHeight, 20, 1);
    measure(test::MakeFont(u"DejaVu Sans Mono", -13));
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit means variable
    measure(test::MakeFont(u"DejaVu Sans", -13));
    EXPECT_NE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    // Copied now because measuring the bold font replaces the metrics.
    const LONG regularWidth = metrics.tmMaxCharWidth;
    measure(test::MakeFont(u"DejaVu Sans", -13, FW_BOLD));
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    EXPECT_GT(metrics.tmMaxCharWidth, regularWidth);
    // A width stretches the characters: a monospaced font of width 16 draws 16 pixels each.
    LOGFONTW wide = test::FontOf(u"DejaVu Sans Mono", -13);
    wide.lfWidth = 16;
    HFONT stretched = CreateFontIndirectW(&wide);
    // Selected by hand instead of through measure, because the extent needs the font while it is
    // still selected.
    SelectObject(dc, stretched);
    SIZE extent{};
    GetTextExtentPoint32W(dc, u"abcd", 4, &extent);
    // Four characters of 16 pixels make 64.
    EXPECT_NEAR(extent.cx, 64, 1);
    GetTextMetricsW(dc, &metrics);
    EXPECT_EQ(metrics.tmAveCharWidth, 16);
    // A stock font takes its place, so that the stretched one is no longer selected when it is
    // deleted.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(stretched);
    DeleteObject(surface);
}

}  // namespace
}  // namespace platform
