// The colours and text flags a cell is drawn with: palette against scheme, bold, blink,
// reverse, invisible, whole-screen reverse, the cursor cell and out-of-range indexes.
#include <gtest/gtest.h>

#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

// Where an expected colour comes from: the palette, or the scheme's foreground or
// background array.
enum class Expect { Palette, SchemeFg, SchemeBg };

// One row of the table. The members down to schemeBlink are what the test sets up, and those from
// fgKind on are what the drawn cell must show. Each expected colour is a kind plus an index rather
// than a colour value, so a row stays readable and Resolve looks the value up.
struct ColorCase {
    const char* name;
    bool colorArrays;
    platform::BYTE attributes;
    int foreground;
    int background;
    int flags;  // DrawCells flags
    bool screenReverse;
    bool schemeBlink;  // the scheme's enable-blink flag
    Expect fgKind;
    int fgIndex;  // palette index or scheme index
    Expect bgKind;
    int bgIndex;
    int textFlags;
};

constexpr platform::BYTE kBold = TERM_ATTR_BOLD;
constexpr platform::BYTE kUnderline = TERM_ATTR_UNDERLINE;
constexpr platform::BYTE kBlink = TERM_ATTR_BLINK;
constexpr platform::BYTE kReverse = TERM_ATTR_REVERSE;
constexpr platform::BYTE kInvisible = TERM_ATTR_INVISIBLE;

// Bold lifts a palette foreground below 8 by 8, so 1 becomes 9, while 12 is bright already and
// stays. Blink that the scheme does not enable lifts the background in the same way, 4 to 12.
// Where the scheme's colours are used, the index follows the attribute: 0 for plain, 1 for bold, 2
// for underline. Cell reverse and screen reverse each swap the pair, so both together leave 3 on
// 4. The cursor cell keeps background 4 as its text colour and takes 4 ^ 0xFF = 251 behind it.
const ColorCase kCases[] = {
    {"plain", true, 0, 7, 0, 0, false, true, Expect::Palette, 7, Expect::Palette, 0, 0},
    {"bold red is bright red", true, kBold, 1, 0, 0, false, true, Expect::Palette, 9,
     Expect::Palette, 0, 0},
    {"bold bright stays", true, kBold, 12, 0, 0, false, true, Expect::Palette, 12, Expect::Palette,
     0, 0},
    {"bold without arrays", false, kBold, -1, -1, 0, false, true, Expect::SchemeFg, 1,
     Expect::SchemeBg, 1, TERM_TEXT_OVERSTRIKE},
    {"scheme colours for -1", true, kUnderline, -1, -1, 0, false, true, Expect::SchemeFg, 2,
     Expect::SchemeBg, 2, TERM_TEXT_UNDERLINE},
    {"blink without scheme blink is a bright background", true, kBlink, 7, 4, 0, false, false,
     Expect::Palette, 7, Expect::Palette, 12, 0},
    {"blink with scheme blink keeps the background", true, kBlink, 7, 4, 0, false, true,
     Expect::Palette, 7, Expect::Palette, 4, 0},
    {"reverse", true, kReverse, 3, 4, 0, false, true, Expect::Palette, 4, Expect::Palette, 3, 0},
    {"invisible draws only the background", true, kInvisible, 3, 4, 0, false, true, Expect::Palette,
     4, Expect::Palette, 4, 0},
    {"invisible and reverse is a block of the foreground", true, kInvisible | kReverse, 3, 4, 0,
     false, true, Expect::Palette, 3, Expect::Palette, 3, 0},
    {"screen and cell reverse cancel", true, kReverse, 3, 4, 0, true, true, Expect::Palette, 3,
     Expect::Palette, 4, 0},
    {"screen reverse", true, 0, 3, 4, 0, true, true, Expect::Palette, 4, Expect::Palette, 3, 0},
    {"screen reverse without arrays", false, 0, -1, -1, 0, true, true, Expect::SchemeBg, 0,
     Expect::SchemeFg, 0, 0},
    {"inverse flag", true, 0, 3, 4, TERM_DRAW_INVERSE, false, true, Expect::Palette, 4,
     Expect::Palette, 3, 0},
    {"cursor cell is the complement of its background", true, 0, 3, 4, TERM_DRAW_CURSOR, false,
     true, Expect::Palette, 4 ^ 0xFF, Expect::Palette, 4, 0},
    {"index beyond the palette falls back to the scheme", true, 0, 300, 1000, 0, false, true,
     Expect::SchemeFg, 0, Expect::SchemeBg, 0, 0},
    {"blink phase off hides blinking text", true, kBlink, 3, 4, TERM_DRAW_BLINK_OFF, false, true,
     Expect::Palette, 4, Expect::Palette, 4, 0},
};

class DisplayColorTest : public DisplayFixture, public ::testing::WithParamInterface<ColorCase> {};

// Reads the same sources the fixture gives the display: the session's default palette and the
// arrays of TestScheme. The test changes only enableBlink in its copy of the scheme, so a fresh
// TestScheme still holds the right colours.
COLORREF Resolve(Expect kind, int index) {
    if (kind == Expect::Palette) {
        return FakeDisplaySession::DefaultPalette(index);
    }
    return kind == Expect::SchemeFg ? DisplayFixture::TestScheme().foreground[index]
                                    : DisplayFixture::TestScheme().background[index];
}

TEST_P(DisplayColorTest, CellIsDrawnInItsResolvedColours) {
    const ColorCase& c = GetParam();
    FakeDisplaySessionSettings settings;
    settings.colorArrays = c.colorArrays;
    // Build comes first because it makes a new session and handler and sets the plain test scheme.
    // A scheme, reverse mode or cell set before it would be replaced or left behind in the old
    // session.
    Build(settings);
    TermColorScheme scheme = TestScheme();
    scheme.enableBlink = c.schemeBlink;
    handler->Painter().SetColorScheme(scheme);
    Screen().SetReverseVideo(c.screenReverse);
    Put(0, 0, "X", c.attributes, c.foreground, c.background);
    // Empties the canvas after the setup, so that a drawn cell below can only come from the Draw
    // call.
    view.ClearCanvas();

    Draw(0, 0, 0, c.flags);

    const CanvasCell& cell = view.Cell(0, 0);
    // Stops here if nothing was drawn, since the colours of an untouched cell would only add
    // misleading failures.
    ASSERT_TRUE(cell.drawn);
    EXPECT_EQ(cell.foreground, Resolve(c.fgKind, c.fgIndex)) << c.name;
    EXPECT_EQ(cell.background, Resolve(c.bgKind, c.bgIndex)) << c.name;
    EXPECT_EQ(cell.flags, c.textFlags) << c.name;
    EXPECT_EQ(cell.glyph, u'X');
}

// The generated tests are told apart by their index in the table, which is why the expectations
// print the row's name.
INSTANTIATE_TEST_SUITE_P(Table, DisplayColorTest, ::testing::ValuesIn(kCases));

using DisplayColorFixture = DisplayFixture;

// With the blink-on flag, only the blinking run in columns 2 and 3 is redrawn, and columns 0 and 1
// stay untouched on the cleared canvas. Put takes row then column, but Cell takes column then row.
TEST_F(DisplayColorFixture, BlinkPhaseOnSkipsRunsThatDoNotBlink) {
    Put(0, 0, "ab", 0);
    Put(0, 2, "cd", TERM_ATTR_BLINK);
    view.ClearCanvas();
    Draw(0, 0, 3, TERM_DRAW_BLINK_ON);
    EXPECT_FALSE(view.Cell(0, 0).drawn);
    EXPECT_TRUE(view.Cell(2, 0).drawn);
}

// Without the option the cell would get the complement of its own background, as in the table's
// cursor row.
TEST_F(DisplayColorFixture, CursorColourReplacesTheCursorCellsBackground) {
    session->options.useCursorColor = true;
    session->options.cursorColor = MakeColor(1, 2, 3);
    Put(0, 0, "X");
    Draw(0, 0, 0, TERM_DRAW_CURSOR);
    EXPECT_EQ(view.Cell(0, 0).background, MakeColor(1, 2, 3));
}

// Each pair of cells differs from the one before it in a single respect: background, then
// attribute, then foreground. A logged run reads as row, first column, number of cells and text,
// so "run 0 2 2 cd" is two cells from column 2 of row 0.
TEST_F(DisplayColorFixture, RunsSplitAtEveryChangeOfAttributeOrColour) {
    Put(0, 0, "ab", 0, 7, 0);
    Put(0, 2, "cd", 0, 7, 4);  // same attribute, other background
    Put(0, 4, "ef", TERM_ATTR_BOLD, 7, 4);
    Put(0, 6, "gh", TERM_ATTR_BOLD, 2, 4);
    view.ClearLog();
    Draw(0, 0, 7);
    EXPECT_EQ(view.runs, (std::vector<std::string>{"run 0 0 2 ab", "run 0 2 2 cd", "run 0 4 2 ef",
                                                   "run 0 6 2 gh"}));
}

// A paint takes the session's palette once, however many coloured cells it draws.
TEST_F(DisplayColorFixture, APaintCopiesThePaletteOnce) {
    // Gives neighbouring rows different colour pairs, so a painter that fetched the palette per
    // row or per run would be counted many times.
    for (int row = 0; row < 24; ++row) {
        Put(row, 0, "coloured", TERM_ATTR_BOLD, row % 8, (row + 3) % 8);
    }
    // Reset after the cells are written, so the count covers the paint alone.
    session->paletteCopies = 0;
    PaintAll();
    EXPECT_EQ(session->paletteCopies, 1);
    // Row 0 has foreground 0, which bold lifts to 8.
    EXPECT_EQ(view.Cell(5, 0).foreground, Palette(8));
}

// The strip is the left margin, 3 pixels wide, beside the 16-pixel row 0. Under reverse video the
// default background becomes palette colour 7, and a margin left in the unreversed colour would
// stand out as a stripe.
TEST_F(DisplayColorFixture, MarginsTakeTheDefaultBackgroundAlsoUnderReverseVideo) {
    Screen().SetReverseVideo(true);
    PaintAll();
    // The left margin strip of row 0 and the blank cells show the same colour.
    const auto fills = view.Matching("FillSolidRect 0,0,3,16 ");
    // An empty list must end the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(fills.empty());
    // The last fill of the strip is compared, as it is the one that stays visible when the strip
    // is filled more than once.
    EXPECT_EQ(fills.back(), "FillSolidRect 0,0,3,16 " + std::to_string(Palette(7)));
    EXPECT_EQ(view.Cell(0, 0).background, Palette(7));
}

}  // namespace
