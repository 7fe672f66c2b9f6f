// The view's font plan: only the exact face "vt100" has faces of its own for the line
// sizes (made from the monospace face here); a face beginning with "vt100" never draws
// lines with Unicode characters; smoothing and the OEM transformer change the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "terminal/emulation/display/x11/term_fonts.h"
#include "terminal/view/view_fonts.h"

namespace {

platform::LOGFONTW FontOf(std::u16string_view face) {
    platform::LOGFONTW font{};
    font.lfHeight = -13;
    font.lfCharSet = platform::DEFAULT_CHARSET;
    std::copy(face.begin(), face.end(), font.lfFaceName);
    return font;
}

std::u16string FaceOf(const platform::LOGFONTW& font) {
    return std::u16string(font.lfFaceName);
}

TEST(ViewFontsTest, OnlyTheExactVt100FaceHasLineSizeFaces) {
    struct Row {
        std::u16string face;
        bool lineSizeFaces;
        bool unicodeLineDrawing;
        std::u16string madeFace;
    };
    const Row rows[] = {
        {u"vt100", true, false, TermFonts::kDefaultFace},
        {u"VT100", false, true, u"VT100"},
        {u"vt100x", false, false, u"vt100x"},
        {u"vt100w", false, false, u"vt100w"},
        {u"Lucida Console", false, true, u"Lucida Console"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.face.begin(), row.face.end()));
        const ViewFontPlan plan = PlanViewFonts(FontOf(row.face), true, false, true, 1252);
        EXPECT_EQ(plan.lineSizeFaces, row.lineSizeFaces);
        EXPECT_EQ(plan.unicodeLineDrawing, row.unicodeLineDrawing);
        EXPECT_EQ(FaceOf(plan.request), row.madeFace);
    }
}

TEST(ViewFontsTest, SmoothingOffAndTheOemTransformerChangeTheRequestAndItsCodePage) {
    const ViewFontPlan plain = PlanViewFonts(FontOf(u"Courier"), true, false, true, 1252);
    EXPECT_EQ(plain.codePage, 1252u);
    EXPECT_NE(plain.request.lfQuality, kNonAntialiasedQuality);
    const ViewFontPlan oem = PlanViewFonts(FontOf(u"Courier"), false, true, true, 1252);
    EXPECT_EQ(oem.request.lfCharSet, platform::OEM_CHARSET);
    EXPECT_EQ(oem.codePage, 437u);
    EXPECT_EQ(oem.request.lfQuality, kNonAntialiasedQuality);
    platform::LOGFONTW cyrillic = FontOf(u"Courier");
    cyrillic.lfCharSet = 204;
    EXPECT_EQ(PlanViewFonts(cyrillic, true, false, true, 1252).codePage, 1251u);
    // The screen keeps a byte per cell: where the ANSI code page is UTF-8's (a UTF-8
    // locale), 1252 stands in for it; a font's own character set still decides.
    EXPECT_EQ(PlanViewFonts(FontOf(u"Courier"), true, false, true, 65001).codePage, 1252u);
    EXPECT_EQ(PlanViewFonts(cyrillic, true, false, true, 65001).codePage, 1251u);
    // Without Unicode line drawing asked for, no face gets it.
    EXPECT_FALSE(PlanViewFonts(FontOf(u"Courier"), true, false, false, 1252).unicodeLineDrawing);
}

TEST(ViewFontsTest, OneFontServesEveryLineSizeUnlessTheFaceHasItsOwn) {
    const TermFonts single(FontOf(u"monospace"), false);
    EXPECT_EQ(single.Font(1), single.Font(0));
    EXPECT_EQ(single.Font(3), single.Font(0));
    EXPECT_EQ(single.Metric(TERM_METRIC_WIDTH_DOUBLE), single.Metric(TERM_METRIC_WIDTH_NORMAL));
    const TermFonts sized(FontOf(u"monospace"), true);
    EXPECT_NE(sized.Font(1), sized.Font(0));
    EXPECT_EQ(sized.Metric(TERM_METRIC_WIDTH_DOUBLE), 2 * sized.Metric(TERM_METRIC_WIDTH_NORMAL));
}

}  // namespace
