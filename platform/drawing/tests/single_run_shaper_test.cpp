// Texts of the raster back end shaped without a layout (single_run_shaper.h): a pane whose
// text changes at each repaint is not laid out again once its characters were seen, and
// such a text measures and draws exactly as its layout does, kerned pairs and stretched
// fonts included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_test_support.h"
#include "platform/drawing/raster_text.h"
#include "platform/drawing/text_output.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr int kPaneWidth = 240;
constexpr int kPaneHeight = 24;
constexpr UINT kPaneFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

struct DrawnPane {
    int width = 0;  // DT_CALCRECT's
    std::vector<DWORD> pixels;
};

// The text measured, then drawn in black on white as a status pane draws it.
DrawnPane DrawnPaneText(const LOGFONTW& request, const std::u16string& text) {
    const std::vector<DWORD> white(static_cast<std::size_t>(kPaneWidth) * kPaneHeight, 0xFFFFFF);
    HBITMAP surface = CreateBitmap(kPaneWidth, kPaneHeight, 1, 32, white.data());
    DrawnPane drawn;
    {
        test::BoundContext context(MakeRasterContext(surface));
        HFONT font = CreateFontIndirectW(&request);
        const HGDIOBJ kept = SelectObject(context.Get(), font);
        SetBkMode(context.Get(), TRANSPARENT);
        SetTextColor(context.Get(), RGB(0, 0, 0));
        RECT measured{0, 0, kPaneWidth, kPaneHeight};
        DrawTextW(context.Get(), text.c_str(), -1, &measured, kPaneFormat | DT_CALCRECT);
        drawn.width = measured.right - measured.left;
        RECT box{3, 0, kPaneWidth, kPaneHeight};
        DrawTextW(context.Get(), text.c_str(), -1, &box, kPaneFormat);
        SelectObject(context.Get(), kept);
        DeleteObject(font);
    }
    drawn.pixels = GetBitmapPixels(surface);
    DeleteObject(surface);
    return drawn;
}

TEST(SingleRunShaperTest, APaneWhoseTextChangesIsNotLaidOutAgainOnceItsCharactersWereSeen) {
    struct PaneCase {
        const char* name;
        const char16_t* seen;  // a text shown before, with every character of the others
        const char16_t* prefix;
    };
    const PaneCase cases[] = {
        {"digits", u"0123456789, ", u"1, "},
        {"words and digits", u"Ln 0123456789, Col", u"Ln 7, Col "},
    };
    const LOGFONTW font = test::FontOf(u"DejaVu Sans", -12);
    for (const PaneCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        DrawnPaneText(font, entry.seen);
        const std::size_t before = RasterTextLayouts();
        for (int column = 1; column <= 80; ++column) {
            const std::u16string text = entry.prefix + ToUtf16(std::to_string(column), CP_UTF8);
            EXPECT_GT(DrawnPaneText(font, text).width, 0);
        }
        EXPECT_EQ(RasterTextLayouts() - before, 0u);
    }
}

struct ShapedCase {
    const char* name;
    LOGFONTW font;
    const char16_t* text;
    bool shaped;  // whether it is shaped without a layout once its characters were seen
};

LOGFONTW Stretched(LOGFONTW font, LONG width) {
    font.lfWidth = width;
    return font;
}

LOGFONTW Underlined(LOGFONTW font) {
    font.lfUnderline = 1;
    return font;
}

// Kerned pairs (AV, To, Wa, LT), spaces at either end, punctuation alone, fonts bold,
// monospaced and stretched; an underlined font and text beyond ASCII are laid out.
const ShapedCase kShapedCases[] = {
    {"digits", test::FontOf(u"DejaVu Sans", -12), u"1, 3", true},
    {"kerned pairs", test::FontOf(u"DejaVu Sans", -14), u"AVA To Wa LT. 7,1", true},
    {"spaces at the ends", test::FontOf(u"DejaVu Sans", -12), u"  Ln 12, Col 80 ", true},
    {"punctuation", test::FontOf(u"DejaVu Sans", -12), u"(.,;:)-[#%]", true},
    {"bold", test::FontOf(u"DejaVu Sans", -13, FW_BOLD), u"Wave 1.5 ff fi", true},
    {"monospaced", test::FontOf(u"DejaVu Sans Mono", -12), u"Col 80 AV", true},
    {"stretched", Stretched(test::FontOf(u"DejaVu Sans Mono", -12), 11), u"Row 4, Col 9", true},
    {"underlined", Underlined(test::FontOf(u"DejaVu Sans", -12)), u"1, 3", false},
    {"beyond ASCII", test::FontOf(u"DejaVu Sans", -12), u"Gr\u00F6\u00DFe 3", false},
};

void PrintTo(const ShapedCase& entry, std::ostream* out) {
    *out << entry.name;
}

class SingleRunShaperTableTest : public ::testing::TestWithParam<ShapedCase> {};

TEST_P(SingleRunShaperTableTest, ATextShapedWithoutALayoutLooksAsItsLayoutDoes) {
    const ShapedCase& entry = GetParam();
    const std::u16string text = entry.text;
    // The text laid out: nothing of its font was seen since the fonts were loaded afresh
    // (and the font is loaded, which lays out texts of its own, before the count starts).
    ReloadRasterFonts();
    RasterFontMetrics(entry.font);
    const std::size_t coldStart = RasterTextLayouts();
    const DrawnPane laidOut = DrawnPaneText(entry.font, text);
    EXPECT_EQ(RasterTextLayouts() - coldStart, 1u);
    // The same text once another text of its characters was laid out.
    ReloadRasterFonts();
    DrawnPaneText(entry.font, text + text);
    const std::size_t warmStart = RasterTextLayouts();
    const DrawnPane shaped = DrawnPaneText(entry.font, text);
    EXPECT_EQ(RasterTextLayouts() - warmStart, entry.shaped ? 0u : 1u);
    EXPECT_GT(shaped.width, 0);
    EXPECT_EQ(shaped.width, laidOut.width);
    EXPECT_TRUE(shaped.pixels == laidOut.pixels) << "the pixels differ";
}

// A failure names its case (PrintTo).
INSTANTIATE_TEST_SUITE_P(Texts, SingleRunShaperTableTest, ::testing::ValuesIn(kShapedCases));

}  // namespace
}  // namespace platform
