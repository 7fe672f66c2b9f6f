// The cursor's rectangle and drawing, the system caret, blinking text and the focus.
#include <gtest/gtest.h>

#include "terminal/emulation/display/system_caret.h"
#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

// Places a cursor on the fixture's screen and checks the rectangle the painter derives from cell
// size, line size, style and code page. The later display tests send the handler cursor updates,
// focus changes and blink ticks, then compare the recorded calls and canvas colours with what
// should be visible. Where blinking is the subject, focus is given first, because the timer runs
// on with focus. Tests that compare calls clear the log just before the step they examine if
// earlier steps could have written to it. The last test needs no display and drives a SystemCaret
// against a platform that logs its calls.
struct CursorCase {
    int style;
    int lineSize;
    int lineHeight;
    TermRect expected;
};

// The cursor at row 2, column 5: cells of 8 x 16 start at x = 3 + 8k, y = 16r.
const CursorCase kCursorCases[] = {
    {TERM_CURSOR_BLOCK, 0, 16, {43, 32, 51, 48}},
    {TERM_CURSOR_SHORT_BLOCK, 0, 16, {43, 42, 51, 48}},
    {TERM_CURSOR_UNDERLINE, 0, 16, {43, 45, 51, 48}},
    {TERM_CURSOR_VERTICAL_BAR, 0, 16, {43, 32, 45, 48}},
    {TERM_CURSOR_WIDE_VERTICAL_BAR, 0, 16, {43, 32, 47, 48}},
    // A double-width line: cells 16 wide; the bar stands at the cell's left edge.
    {TERM_CURSOR_BLOCK, 1, 16, {83, 32, 99, 48}},
    {TERM_CURSOR_WIDE_VERTICAL_BAR, 1, 16, {83, 32, 87, 48}},
    // A font lower than the short shapes: they stay inside the row.
    {TERM_CURSOR_SHORT_BLOCK, 0, 4, {43, 8, 51, 12}},
    {TERM_CURSOR_UNDERLINE, 0, 2, {43, 4, 51, 6}},
};

class DisplayCursorRectTest : public DisplayFixture,
                              public ::testing::WithParamInterface<CursorCase> {};

// For row 2, column 5 the full cell runs from 3 + 5 * 8 = 43 to 51 and from 32 to 48. The short
// block keeps its lowest 6 pixels (top 42), the underline its lowest 3 (top 45), and the bars the
// leftmost 2 or 4. With a line height of 4 the short block would start above its row, so it is cut
// to the whole row, 8 to 12.
TEST_P(DisplayCursorRectTest, RectangleOfEachStyle) {
    const CursorCase& c = GetParam();
    view.lineHeight = c.lineHeight;
    // The row is chosen before the line size because SetLineSize is given no row, and the
    // double-width cases need row 2 to be the one that changes.
    Screen().SetCursorRow(2);
    Screen().SetLineSize(c.lineSize);
    Screen().SetCursorColumn(5, true);
    session->cursorStyle = c.style;
    TermRect rect;
    ASSERT_TRUE(handler->Painter().GetCursorRect(rect));
    EXPECT_EQ(rect, c.expected) << "style " << c.style << " size " << c.lineSize;
}

INSTANTIATE_TEST_SUITE_P(Styles, DisplayCursorRectTest, ::testing::ValuesIn(kCursorCases));

using DisplayCursorTest = DisplayFixture;

// Column 80 is one past the last of columns 0 to 79. Its own cell would start at 643, the right
// edge of the client area, so the cursor is held at 3 + 79 * 8 = 635.
TEST_F(DisplayCursorTest, CursorPastTheLastColumnStandsOnTheLastColumn) {
    Screen().SetCursorColumn(80, false);
    TermRect rect;
    ASSERT_TRUE(handler->Painter().GetCursorRect(rect));
    EXPECT_EQ(rect.left, 3 + 79 * 8);
}

// In code page 932 the bytes 82 A0 form one character over columns 5 and 6, so the rectangle is
// two cells wide, 43 to 59.
TEST_F(DisplayCursorTest, CursorCoversADoubleByteCharacterWhole) {
    Build({}, 932);
    Put(0, 5, "\x82\xA0");
    Screen().SetCursorColumn(5, true);
    TermRect rect;
    ASSERT_TRUE(handler->Painter().GetCursorRect(rect));
    EXPECT_EQ(rect, (TermRect{43, 0, 59, 16}));
}

// The cells are written once and never touched again. Only the code page changes between the two
// queries, so the width has to be worked out when the rectangle is asked for and not when the
// bytes are stored.
TEST_F(DisplayCursorTest, CodePageOfNewFontsDecidesDoubleByteCells) {
    Put(0, 5, "\x82\xA0");
    Screen().SetCursorColumn(5, true);
    TermRect rect;
    ASSERT_TRUE(handler->Painter().GetCursorRect(rect));
    EXPECT_EQ(rect, (TermRect{43, 0, 51, 16}));  // two single-byte cells in 1252
    handler->Viewport().SetCodePage(932);
    EXPECT_EQ(handler->Viewport().GetCodePage(), 932u);
    ASSERT_TRUE(handler->Painter().GetCursorRect(rect));
    EXPECT_EQ(rect, (TermRect{43, 0, 59, 16}));
}

// A line height of zero stands for having no font. Painting, cursor update, blink tick, scrolling
// and resizing are all called in that state, and none of them may record a run or a fill.
TEST_F(DisplayCursorTest, NoFontMeansNoCursorAndNoDrawing) {
    view.lineHeight = 0;
    TermRect rect;
    EXPECT_FALSE(handler->Painter().GetCursorRect(rect));
    Put(0, 0, "abc");
    view.ClearLog();
    PaintAll();
    handler->UpdateCursor(true);
    handler->OnBlinkTimer();
    handler->Viewport().ScrollToColumn(4);
    handler->OnSize(TERM_SIZE_RESTORED, 300, 300);
    EXPECT_TRUE(view.runs.empty());
    EXPECT_TRUE(view.Matching("FillSolidRect").empty());
}

// A block cursor has no shape of its own: the cell is redrawn with its background 4 as the text
// colour on 4 ^ 0xFF = 251. The underline leaves the text alone and fills the lowest 3 pixels, 13
// to 16, with that same complement.
TEST_F(DisplayCursorTest, BlockCursorIsTheCellInInverseAndOtherShapesAreFilled) {
    Put(0, 0, "A", 0, 3, 4);
    handler->UpdateCursor(true);
    EXPECT_TRUE(handler->Painter().IsCursorShown());
    EXPECT_EQ(view.Cell(0, 0).foreground, Palette(4));
    EXPECT_EQ(view.Cell(0, 0).background, Palette(4 ^ 0xFF));

    // Hiding redraws the cell in its own colours, which removes the block.
    handler->UpdateCursor(false);
    EXPECT_EQ(view.Cell(0, 0).foreground, Palette(3));
    EXPECT_FALSE(handler->Painter().IsCursorShown());

    session->cursorStyle = TERM_CURSOR_UNDERLINE;
    view.ClearLog();
    handler->UpdateCursor(true);
    EXPECT_EQ(
        view.Matching("FillSolidRect"),
        std::vector<std::string>{"FillSolidRect 3,13,11,16 " + std::to_string(Palette(4 ^ 0xFF))});
}

// IsCursorShown reports the wanted state, not what is on the canvas, so it turns true even though
// nothing is drawn without focus.
TEST_F(DisplayCursorTest, CursorIsNotDrawnWithoutFocusButStaysMeantToBeShown) {
    view.focusedAndConnected = false;
    Put(0, 0, "A");
    view.ClearLog();
    handler->UpdateCursor(true);
    EXPECT_TRUE(handler->Painter().IsCursorShown());
    EXPECT_TRUE(view.runs.empty());
}

// The second update must find the existing caret and create no other. The position is 3 + 2 * 8 =
// 19 across and 1 * 16 = 16 down, and losing the focus destroys the caret.
TEST_F(DisplayCursorTest, SystemCaretIsCreatedOnceAtTheCursor) {
    options.useSystemCaret = true;
    Screen().SetCursorRow(1);
    Screen().SetCursorColumn(2, true);
    handler->UpdateCursor(true);
    handler->UpdateCursor(true);
    EXPECT_EQ(view.Matching("CreateCaret"), std::vector<std::string>{"CreateCaret 8x16"});
    EXPECT_TRUE(view.caret.visible);
    EXPECT_EQ(view.caret.x, 19);
    EXPECT_EQ(view.caret.y, 16);
    handler->OnKillFocus();
    EXPECT_FALSE(view.caret.created);
}

TEST_F(DisplayCursorTest, SystemCaretTakesTheCellSizeOfNewFonts) {
    options.useSystemCaret = true;
    handler->UpdateCursor(true);
    view.cellWidths[0] = 10;
    view.lineHeight = 20;
    view.ClearLog();
    // Until the view says it made new fonts the caret keeps its size.
    handler->UpdateCursor(true);
    EXPECT_TRUE(view.Matching("CreateCaret").empty());
    // Code that changes the fonts has to make this call, since an update does not notice new cell
    // sizes. One destroy and one create follow, and the new caret has to be visible again.
    handler->Painter().RecreateCaret();
    handler->UpdateCursor(true);
    EXPECT_EQ(view.Matching("CreateCaret"), std::vector<std::string>{"CreateCaret 10x20"});
    EXPECT_EQ(view.Matching("DestroyCaret").size(), 1u);
    EXPECT_TRUE(view.caret.visible);
}

// Row 1 has no blinking cells and is never redrawn. In row 3 the run "ab" is skipped and only the
// five cells from column 2 are drawn.
TEST_F(DisplayCursorTest, BlinkTickRedrawsOnlyLinesThatBlink) {
    handler->OnSetFocus(0);
    Put(1, 0, "plain");
    Put(3, 0, "ab");
    Put(3, 2, "blink", TERM_ATTR_BLINK);
    view.ClearLog();
    handler->OnBlinkTimer();  // tick 1: phase on
    EXPECT_EQ(view.runs, std::vector<std::string>{"run 3 2 5 blink"});
    view.ClearLog();
    handler->OnBlinkTimer();  // tick 2: phase off, the text takes its background
    // The off phase still composes the run, because painting the text in its background colour is
    // what hides it.
    ASSERT_EQ(view.runs, std::vector<std::string>{"run 3 2 5 blink"});
    EXPECT_EQ(view.Cell(2, 3).foreground, view.Cell(2, 3).background);
}

// Odd ticks show the cursor and even ones hide it.
TEST_F(DisplayCursorTest, BlinkingCursorFollowsTheTicks) {
    handler->OnSetFocus(0);
    Put(0, 0, "A", 0, 3, 4);
    handler->UpdateCursor(true);
    session->cursorBlink = true;
    handler->OnBlinkTimer();  // odd: shown
    EXPECT_EQ(view.Cell(0, 0).background, Palette(4 ^ 0xFF));
    handler->OnBlinkTimer();  // even: hidden
    EXPECT_EQ(view.Cell(0, 0).background, Palette(4));
    session->cursorBlink = false;
    // Two ticks are needed after blinking is switched off: the second is the fourth in all, an
    // even one that would have hidden a blinking cursor.
    handler->OnBlinkTimer();
    handler->OnBlinkTimer();
    EXPECT_EQ(view.Cell(0, 0).background, Palette(4 ^ 0xFF));
}

// The timer is checked after a tick that follows the loss of focus. With focusDoesNotAffectBlink
// set, the same sequence leaves it running.
TEST_F(DisplayCursorTest, BlinkTimerStopsWithoutFocus) {
    handler->OnSetFocus(0);
    EXPECT_TRUE(view.blinkTimer);
    handler->OnKillFocus();
    handler->OnBlinkTimer();
    EXPECT_FALSE(view.blinkTimer);
    EXPECT_EQ(view.Matching("FlashFrame").size(), 1u);

    options.focusDoesNotAffectBlink = true;
    handler->OnSetFocus(0);
    handler->OnKillFocus();
    handler->OnBlinkTimer();
    EXPECT_TRUE(view.blinkTimer);
}

// Turns each platform call into a string, so one comparison covers which calls were made, their
// arguments and their order.
class RecordingCaretPlatform : public ICaretPlatform {
public:
    void Create(int width, int height) override {
        calls.push_back("create " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Destroy() override { calls.push_back("destroy"); }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    void SetPosition(int x, int y) override {
        calls.push_back("pos " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> calls;
};

// Only changes of state reach the platform. Destroying or hiding before creation does nothing, and
// a repeated create, hide or destroy is dropped, so eight of the calls below leave four in the
// log, after the two that come too early. A destroyed caret counts as hidden.
TEST(SystemCaretTest, MarksKeepThePlatformCallsBalanced) {
    RecordingCaretPlatform platform;
    SystemCaret caret(platform);
    caret.DestroySystemCaret();  // never created
    caret.HideSystemCaret();     // hidden at first
    caret.CreateSystemCaret(8, 16);
    caret.CreateSystemCaret(8, 16);
    caret.ShowSystemCaret();
    caret.HideSystemCaret();
    caret.HideSystemCaret();
    caret.DestroySystemCaret();
    caret.DestroySystemCaret();
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"create 8x16", "show", "hide", "destroy"}));
    EXPECT_TRUE(caret.IsHidden());
}

}  // namespace
