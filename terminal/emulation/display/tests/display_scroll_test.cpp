// Painting and scrolling the view: the clip box, output while scrolled back, pixel moves,
// the scroll bars, the wheel and the session's scroll requests.
#include <gtest/gtest.h>

#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

// Position 0 shows the live screen and -N shows the view N rows further back. The tests build some
// history, move the view through the handler or change the screen beneath it, then check the
// position together with the logged view calls and the text left on the recorded canvas.
class DisplayScrollTest : public DisplayFixture {
protected:
    // Numbers the rows "line N", then pushes `count` of them into the scrollback.
    void FillScrollback(int count) {
        for (int i = 0; i < count + 24; ++i) {
            // The scroll has to come before the write, because row 23 still holds the previous
            // line and would otherwise be overwritten instead of moving up.
            if (i >= 24) {
                Screen().ScrollUp(1);
            }
            const std::string text = "line " + std::to_string(i);
            Put(std::min(i, 23), 0, text);
        }
    }
};

TEST_F(DisplayScrollTest, PaintDrawsOnlyTheRowsOfTheClipBox) {
    for (int row = 0; row < 24; ++row) {
        Put(row, 0, "row");
    }
    view.ClearLog();
    // The box runs from y 53 to 66. Row 3 covers 48 to 64 and row 4 covers 64 to 80, so the clip
    // cuts through both and each must still be drawn.
    const TermRect rows3and4{0, 3 * 16 + 5, 643, 4 * 16 + 2};
    view.InvalidateRect(&rows3and4);
    view.UpdateWindow();
    EXPECT_EQ(view.runs.size(), 2u);
    for (const std::string& run : view.runs) {
        EXPECT_TRUE(run.starts_with("run 3 ") || run.starts_with("run 4 ")) << run;
    }
}

TEST_F(DisplayScrollTest, PaintFillsMarginsAndTheAreaBelowTheRows) {
    // The 80 columns end at x 643 and the 24 rows at y 384, which leaves 57 pixels on the right
    // and 10 at the bottom for the margin colour.
    SetClientSize(700, 24 * 16 + 10);
    view.ClearLog();
    PaintAll();
    const std::string margin = std::to_string(Palette(0));
    const auto fills = view.Matching("FillSolidRect");
    EXPECT_NE(std::find(fills.begin(), fills.end(), "FillSolidRect 0,16,3,32 " + margin),
              fills.end());
    EXPECT_NE(std::find(fills.begin(), fills.end(), "FillSolidRect 643,16,700,32 " + margin),
              fills.end());
    // The strip below the rows is filled after the side margins of the rows, in one piece across
    // the full width.
    EXPECT_EQ(fills.back(), "FillSolidRect 0,384,700,394 " + margin);
}

TEST_F(DisplayScrollTest, OutputReturnsAViewScrolledBackLessThanAScreen) {
    FillScrollback(40);
    handler->Viewport().ScrollTo(-10);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -10);
    EXPECT_EQ(view.verticalScrollPos, -10);
    // Ten rows back is less than the 24 of a screen, so new output snaps the view to the bottom.
    Screen().ScrollUp(1);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), 0);
    EXPECT_EQ(view.verticalScrollPos, 0);
}

TEST_F(DisplayScrollTest, OutputKeepsTheLinesInViewWhenScrolledBackAScreenOrMore) {
    FillScrollback(40);
    handler->Viewport().ScrollTo(-30);
    PaintAll();
    const std::string top = view.RowText(0);
    EXPECT_TRUE(top.starts_with("line 10 ")) << top;
    view.ClearLog();
    Screen().ScrollUp(1);
    // The text in view moved one row deeper into the scrollback, so the position follows it from
    // -30 to -31. The pixels are already right, hence no runs and no pixel move.
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -31);
    EXPECT_TRUE(view.runs.empty());
    EXPECT_TRUE(view.Matching("ScrollWindow").empty());
    // A repaint shows the same lines.
    PaintAll();
    EXPECT_EQ(view.RowText(0), top);
}

TEST_F(DisplayScrollTest, AtTheScrollbackLimitThePixelsFollowTheText) {
    FillScrollback(100);
    handler->Viewport().ScrollTo(-100);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -100);
    PaintAll();
    const std::string second = view.RowText(1);
    view.ClearLog();
    Screen().ScrollUp(1);
    // The position cannot go below -100 here, so the text slides up under a fixed view. The pixels
    // move by one row of 16, and the former second row becomes the top one.
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -100);
    EXPECT_EQ(view.Matching("ScrollWindow"), std::vector<std::string>{"ScrollWindow 0,-16"});
    EXPECT_EQ(view.RowText(0), second);
}

TEST_F(DisplayScrollTest, ScrollUpAtTheBottomMovesPixelsAndPaintsTheNewRow) {
    Put(5, 0, "moving");
    PaintAll();
    view.ClearLog();
    Screen().ScrollUp(1);
    EXPECT_TRUE(view.RowText(4).starts_with("moving"));
    EXPECT_EQ(view.Matching("ScrollWindow").size(), 1u);
    // Row 4 shows the moved text without a run of its own: the pixel move carried it there, and
    // only the uncovered bottom row is painted.
    for (const std::string& run : view.runs) {
        EXPECT_TRUE(run.starts_with("run 23 ")) << run;
    }
    EXPECT_GT(view.verticalRangeUpdates, 0);
}

TEST_F(DisplayScrollTest, InsertAndDeleteLinesMoveTheRegionsPixels) {
    Put(5, 0, "five");
    PaintAll();
    Screen().SetCursorRow(3);
    // Inserting two lines at row 3 pushes row 5 down to row 7 and leaves row 3 blank. Deleting two
    // at the same row brings the text back to row 5.
    Screen().InsertLines(2);
    EXPECT_TRUE(view.RowText(7).starts_with("five"));
    EXPECT_TRUE(view.RowText(3).starts_with("   "));
    Screen().DeleteLines(2);
    EXPECT_TRUE(view.RowText(5).starts_with("five"));
}

TEST_F(DisplayScrollTest, ScrollDownAtTheTopMovesTheRegionDown) {
    Put(0, 0, "top");
    PaintAll();
    view.ClearLog();
    Screen().SetCursorRow(0);
    // Moving the cursor up from the top row scrolls the region down instead, which opens a blank
    // row 0.
    Screen().CursorUp();
    EXPECT_TRUE(view.RowText(1).starts_with("top"));
    EXPECT_TRUE(view.RowText(0).starts_with("   "));
    EXPECT_EQ(view.Matching("ScrollWindow").size(), 1u);
}

TEST_F(DisplayScrollTest, ScrollToClampsToTheKeptScrollback) {
    FillScrollback(40);
    handler->Viewport().ScrollTo(-1000);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -40);
    handler->Viewport().ScrollTo(7);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), 0);
    // Forgetting the scrollback pulls the view back to what is kept.
    handler->Viewport().ScrollTo(-40);
    Screen().ClearScrollback();
    // The handler is told of the change after the screen has dropped its lines, so that it clamps
    // against what is left.
    handler->ScrollbackChanged();
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), Screen().GetLowestUsedRow());
}

TEST_F(DisplayScrollTest, WheelScrollsBySystemLinesOrByAScreen) {
    FillScrollback(60);
    handler->OnMouseWheel(false);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -3);
    // Zero lines per notch stands for a whole screen: -3 less 24 rows gives -27, and a notch the
    // other way returns to -3.
    handler->SetWheelScrollLines(0);
    handler->OnMouseWheel(false);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -27);
    handler->OnMouseWheel(true);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -3);
}

TEST_F(DisplayScrollTest, ScrollBarCodes) {
    FillScrollback(60);
    struct Case {
        int code;
        int position;
        int expected;
    };
    // The cases share one view, so each starts where the last one ended: a page up from -2 gives
    // -26. The position argument counts only for the two thumb codes, and code 8 leaves the view
    // at -5.
    const Case cases[] = {
        {TERM_SB_LINEUP, 0, -1},         {TERM_SB_LINEUP, 0, -2},
        {TERM_SB_PAGEUP, 0, -26},        {TERM_SB_PAGEDOWN, 0, -2},
        {TERM_SB_LINEDOWN, 0, -1},       {TERM_SB_THUMBTRACK, -50, -50},
        {TERM_SB_THUMBPOSITION, -5, -5}, {8, -9, -5},
    };
    for (const Case& c : cases) {
        handler->OnVScroll(c.position, c.code);
        EXPECT_EQ(handler->Viewport().GetScrollPosition(), c.expected) << c.code;
    }
}

TEST_F(DisplayScrollTest, HorizontalScrollingInANarrowWindow) {
    // Forty of the 80 columns fit, so the first column can go no further than 40.
    SetClientSize(3 + 40 * 8, 24 * 16);
    handler->OnHScroll(0, TERM_SB_PAGEDOWN);
    EXPECT_EQ(handler->Viewport().GetFirstColumn(), 40);
    EXPECT_EQ(view.horizontalScrollPos, 40);
    handler->OnHScroll(0, TERM_SB_LINEDOWN);
    EXPECT_EQ(handler->Viewport().GetFirstColumn(), 40);  // the last columns are in view
    handler->OnHScroll(0, TERM_SB_LINEUP);
    EXPECT_EQ(handler->Viewport().GetFirstColumn(), 39);
    // Cells are drawn shifted by the first column.
    Put(0, 39, "Z");
    // The canvas is emptied first, so the glyph found in cell 0 must come from this paint.
    view.ClearCanvas();
    PaintAll();
    EXPECT_EQ(view.Cell(0, 0).glyph, u'Z');
}

TEST_F(DisplayScrollTest, SessionRequests) {
    FillScrollback(60);
    struct Case {
        int request;
        int expected;
    };
    // The requests also build on each other. A page is 24 rows and a half page 12, so from -25
    // half a page down gives -13, and from the top at -60 a page down gives -36.
    const Case cases[] = {
        {TERM_SCROLL_LINE_UP, -1},
        {TERM_SCROLL_PAGE_UP, -25},
        {TERM_SCROLL_HALF_PAGE_DOWN, -13},
        {TERM_SCROLL_HALF_PAGE_UP, -25},
        {TERM_SCROLL_TOP, -60},
        {TERM_SCROLL_PAGE_DOWN, -36},
        {TERM_SCROLL_LINE_DOWN, -35},
        {TERM_SCROLL_BOTTOM, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(handler->ScrollView(c.request, session.Get()));
        EXPECT_EQ(handler->Viewport().GetScrollPosition(), c.expected) << c.request;
    }
    // An unknown request is refused, and so is a valid one that comes from a session this view is
    // not showing.
    EXPECT_FALSE(handler->ScrollView(4, session.Get()));
    auto other = FakeDisplaySession::Create();
    EXPECT_FALSE(handler->ScrollView(TERM_SCROLL_LINE_UP, other.Get()));
}

TEST_F(DisplayScrollTest, ScrollToBottomOnOutput) {
    FillScrollback(40);
    session->options.scrollToBottomOnOutput = true;
    // At 35 rows back the view is past the one-screen limit below which a scroll of the screen
    // returns it to the bottom, so here the option has to do it.
    handler->Viewport().ScrollTo(-35);
    Screen().SetCursorRow(0);
    Screen().PutChar('x', 0, false, nullptr, nullptr);
    Screen().FlushRun();
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), 0);
}

}  // namespace
