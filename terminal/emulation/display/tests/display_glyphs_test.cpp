// The glyphs cells are drawn with: DEC line drawing and Wyse graphics in their Unicode and
// terminal-font forms, the user font map, and plain bytes.
#include <gtest/gtest.h>

#include "terminal/emulation/display/display_glyphs.h"
#include "terminal/emulation/display/tests/display_fixture.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Checks which glyph a byte ends up as, first in the conversion functions alone and then through
// cells drawn on the recording view. Graphics cells have two forms, a wide Unicode character or a
// narrow slot of the terminal font, and SetUnicodeLineDrawing picks one at drawing time. Plain
// cells go through the code page unless a user font map or a code point kept in the line replaces
// their byte. The canvas records both the glyph and whether it was drawn wide, so the tests can
// tell these paths apart.
TEST(DisplayGlyphTables, DecLineDrawingFollowsTheVt100SetWithTheThreeChanges) {
    for (int ch = 0; ch < 0x80; ++ch) {
        const auto byte = static_cast<platform::BYTE>(ch);
        char32_t expected = DecSpecialGraphicsToUnicode(static_cast<char32_t>(ch));
        if (ch == 0x5F) {
            expected = U' ';
        } else if (ch == 0x60) {
            expected = U'\u2666';
        } else if (ch >= 0x6F && ch <= 0x73) {
            // The VT100 set has five horizontal lines at different heights here, and all five are
            // drawn as the middle one.
            expected = U'\u2500';
        }
        EXPECT_EQ(char32_t(DecLineDrawingToUnicode(byte)), expected) << std::hex << ch;
    }
}

// From 0x60 on, the slot is the byte less 0x5F: 0x71 gives 0x12 and 0x7E gives 0x1F. By that rule
// 0x5F would give slot 0, but it is a space, and bytes below it such as 'A' pass through
// unchanged.
TEST(DisplayGlyphTables, DecLineDrawingUsesTheFontSlots) {
    EXPECT_EQ(DecLineDrawingToFont(0x5F), ' ');
    EXPECT_EQ(DecLineDrawingToFont(0x60), 0x01);
    EXPECT_EQ(DecLineDrawingToFont(0x71), 0x12);
    EXPECT_EQ(DecLineDrawingToFont(0x7E), 0x1F);
    EXPECT_EQ(DecLineDrawingToFont('A'), 'A');
}

TEST(DisplayGlyphTables, WyseGraphicsTakeTheLowFourBitsOfBytes0x30To0x7F) {
    struct Case {
        platform::BYTE ch;
        char16_t unicode;
        platform::BYTE font;
    };
    // 0x30 and 0x40 share the low bits 0 and so the same glyph. 0x2F and 0x80 lie just outside the
    // two ends of the range and become spaces.
    const Case cases[] = {
        {0x30, u'\u252C', 0xC2}, {0x40, u'\u252C', 0xC2}, {0x37, u'\u2588', 0xDB},
        {0x3A, u'\u2500', 0xC4}, {0x3B, u'\u2593', 0xB0}, {0x7F, u'\u2591', 0xB1},
        {0x2F, u' ', ' '},       {0x80, u' ', ' '},       {0x00, u' ', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WyseGraphicsToUnicode(c.ch), c.unicode) << static_cast<int>(c.ch);
        EXPECT_EQ(WyseGraphicsToFont(c.ch), c.font) << static_cast<int>(c.ch);
    }
}

using DisplayGlyphTest = DisplayFixture;

// The cell is written once and drawn twice, so switching the form needs a redraw but no change to
// the screen.
TEST_F(DisplayGlyphTest, LineDrawingCellIsWideUnicodeOrAFontSlot) {
    Put(0, 0, "q", TERM_ATTR_LINE_DRAWING);
    handler->Painter().SetUnicodeLineDrawing(true);
    Draw(0, 0, 0);
    EXPECT_EQ(view.Cell(0, 0).glyph, u'\u2500');
    EXPECT_TRUE(view.Cell(0, 0).wide);

    handler->Painter().SetUnicodeLineDrawing(false);
    Draw(0, 0, 0);
    EXPECT_EQ(view.Cell(0, 0).glyph, char16_t(0x12));
    EXPECT_FALSE(view.Cell(0, 0).wide);
}

// '/' is 0x2F, just below the range, and ';' is 0x3B, whose low four bits are 11.
TEST_F(DisplayGlyphTest, WyseCellOutsideTheGraphicsRangeDrawsASpace) {
    Put(0, 0, "/;", TERM_ATTR_WYSE_GRAPHICS);
    handler->Painter().SetUnicodeLineDrawing(true);
    Draw(0, 0, 1);
    EXPECT_EQ(view.Cell(0, 0).glyph, u' ');
    EXPECT_EQ(view.Cell(1, 0).glyph, u'\u2593');
    handler->Painter().SetUnicodeLineDrawing(false);
    Draw(0, 0, 1);
    EXPECT_EQ(view.Cell(1, 0).glyph, char16_t(0xB0));
}

// 0xE9 lies beyond the 7-bit graphics set and keeps its meaning in code page 1252. It still shares
// one run with the graphics byte before it.
TEST_F(DisplayGlyphTest, HighBytesOfALineDrawingRunStayInTheCodePage) {
    Put(0, 0, "q\xE9", TERM_ATTR_LINE_DRAWING);
    handler->Painter().SetUnicodeLineDrawing(true);
    view.ClearLog();
    Draw(0, 0, 1);
    // One text call for the run.
    ASSERT_EQ(view.runs.size(), 1u);
    EXPECT_EQ(view.Cell(0, 0).glyph, u'\u2500');
    EXPECT_EQ(view.Cell(1, 0).glyph, u'\u00E9');
}

TEST_F(DisplayGlyphTest, UserFontMapIsLoadedOnceAndMapsEveryByte) {
    auto map = std::make_shared<UserFontMap>();
    for (int i = 0; i < 256; ++i) {
        (*map)[static_cast<std::size_t>(i)] = static_cast<char16_t>(0x0400 + i);
    }
    session->userFontMap = map;
    handler->ApplySessionOptions();
    // Taken after the options are applied, so the later comparison allows no further load by the
    // two paints or the direct draw.
    const int loads = session->fontMapLoads;
    Put(0, 0, "AB");
    PaintAll();
    PaintAll();
    Draw(0, 0, 1);
    EXPECT_EQ(session->fontMapLoads, loads);
    EXPECT_EQ(view.Cell(0, 0).glyph, char16_t(0x0400 + 'A'));
    EXPECT_TRUE(view.Cell(0, 0).wide);
    // Graphics cells keep their own tables.
    Put(0, 2, "q", TERM_ATTR_LINE_DRAWING);
    Draw(0, 2, 2);
    // Through the user map 'q' would be 0x0471; the font slot shows that the attribute decides
    // before the map does.
    EXPECT_EQ(view.Cell(2, 0).glyph, char16_t(0x12));
}

TEST_F(DisplayGlyphTest, PlainBytesAreDrawnNarrow) {
    Put(0, 0, "Hi\xE9");
    Draw(0, 0, 2);
    EXPECT_EQ(view.RowText(0).substr(0, 4), "Hi\xC3\xA9");
    EXPECT_FALSE(view.Cell(2, 0).wide);
}

// Characters beyond the code page are drawn as themselves in a wide run: a wide one's glyph
// in its first cell covers the second, and the bytes beside them keep their code page meaning.
TEST_F(DisplayGlyphTest, KeptCharactersAreDrawnAsThemselves) {
    // The question marks are the bytes stored in the cells whose real characters are set below, at
    // columns 1, 3, 4 and 6.
    Put(0, 0, "a?\xE9??b?");
    TermLine& line = *Screen().GetLine(0);
    line.SetCodePoint(1, U'\u03A9');
    line.SetCodePoint(3, U'\u4E2D');
    line.SetCodePoint(4, TERM_WIDE_TRAIL);
    line.SetCodePoint(6, U'\u2192');
    Draw(0, 0, 6);
    // RowText is UTF-8, so the length counts bytes: 1 + 2 + 2 + 3 + 1 + 1 + 3 = 13. The space
    // after the wide character is its trailing cell.
    EXPECT_EQ(view.RowText(0).substr(0, 13), "a\u03A9\xC3\xA9\u4E2D b\u2192");
    EXPECT_TRUE(view.Cell(0, 0).wide);
    // A line without them stays narrow.
    Put(1, 0, "a?\xE9");
    Draw(1, 0, 2);
    EXPECT_EQ(view.RowText(1).substr(0, 4), "a?\xC3\xA9");
    EXPECT_FALSE(view.Cell(0, 1).wide);
}

}  // namespace
