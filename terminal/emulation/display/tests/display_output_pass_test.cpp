// Output that arrives while the surface draws later (a pass over received output) marks the
// cells it changed and composes no runs; the paint of the next frame draws those cells from
// the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

class DisplayOutputPassTest : public DisplayFixture {};

TEST_F(DisplayOutputPassTest, ChangedCellsAreMarkedDuringAPassAndPaintedAfterIt) {
    struct Case {
        const char* name;
        int lineSize;   // of row 3
        int cellWidth;  // the recording surface's width of a cell of that size
    };
    const Case cases[] = {
        {"a line of normal size", 0, RecordingView::kCellWidth},
        {"a double-width line", 1, 2 * RecordingView::kCellWidth},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Build({});
        Screen().GetLine(3)->SetLineSize(test.lineSize);
        Put(3, 2, "abcd");
        view.ClearLog();
        view.ClearCanvas();
        view.invalid.clear();
        view.paints.clear();

        view.deferringPass = 1;
        handler->RedrawCells(3, 2, 5);
        view.deferringPass = 0;

        EXPECT_TRUE(view.runs.empty()) << "a run was composed during the pass";
        const int left = RecordingView::kLeftMargin;
        const TermRect cells{left + 2 * test.cellWidth, 3 * RecordingView::kCellHeight,
                             left + 6 * test.cellWidth, 4 * RecordingView::kCellHeight};
        ASSERT_EQ(view.invalid.size(), 1u);
        EXPECT_EQ(view.invalid.front(), cells);

        view.UpdateWindow();
        ASSERT_EQ(view.paints.size(), 1u);
        EXPECT_EQ(view.paints.front(), cells);
        const int slotsPerCell = test.cellWidth / RecordingView::kCellWidth;
        EXPECT_EQ(view.Cell(2 * slotsPerCell, 3).glyph, u'a');
        EXPECT_EQ(view.Cell(5 * slotsPerCell, 3).glyph, u'd');
    }
}

TEST_F(DisplayOutputPassTest, OutsideAPassCellsAreDrawnAtOnce) {
    Put(5, 0, "xyz");
    view.ClearLog();
    view.invalid.clear();
    handler->RedrawCells(5, 0, 2);
    EXPECT_TRUE(view.invalid.empty());
    ASSERT_EQ(view.runs.size(), 1u);
    EXPECT_EQ(view.Cell(1, 5).glyph, u'y');
}

// The cells of row `row`, columns first..last, on the recording view.
TermRect CellsOf(int row, int first, int last) {
    const int left = RecordingView::kLeftMargin;
    return TermRect{left + first * RecordingView::kCellWidth, row * RecordingView::kCellHeight,
                    left + (last + 1) * RecordingView::kCellWidth,
                    (row + 1) * RecordingView::kCellHeight};
}

// A batch of received output prints many runs to a row (a coloured line is a run per
// colour): the row's cells are marked once, as one span, when the batch moves to another
// row or ends, not once for each run.
TEST_F(DisplayOutputPassTest, ABatchMarksTheRunsOfARowOnce) {
    struct Run {
        int row;
        int first;
        int last;
    };
    struct Case {
        const char* name;
        std::vector<Run> runs;
        std::vector<TermRect> marked;
    };
    // The end of the batch marks the cursor's cell too, for the paint to show the cursor.
    const TermRect kCursorCell = CellsOf(0, 0, 0);
    const Case cases[] = {
        {"runs on one row", {{3, 0, 1}, {3, 4, 6}, {3, 2, 3}}, {CellsOf(3, 0, 6), kCursorCell}},
        {"runs on two rows in turn",
         {{3, 0, 1}, {4, 2, 2}, {4, 7, 9}, {3, 5, 5}},
         {CellsOf(3, 0, 1), CellsOf(4, 2, 9), CellsOf(3, 5, 5), kCursorCell}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        view.deferringPass = 1;
        handler->BeginBatch();
        view.invalid.clear();
        for (const Run& run : test.runs) {
            handler->RedrawCells(run.row, run.first, run.last);
        }
        handler->EndBatch();
        view.deferringPass = 0;
        EXPECT_EQ(view.invalid, test.marked);
    }
}

// The runs that follow the first on a row of a batch only widen its mark: a flood prints
// many runs to each row, and they ask the session nothing more.
TEST_F(DisplayOutputPassTest, FurtherRunsOnTheMarkedRowAskTheSessionNothing) {
    view.deferringPass = 1;
    handler->BeginBatch();
    session->screenReads = 0;
    for (int column = 0; column < 40; column += 4) {
        handler->RedrawCells(3, column, column + 2);
    }
    const int reads = session->screenReads;
    view.invalid.clear();
    handler->EndBatch();
    view.deferringPass = 0;
    EXPECT_LE(reads, 1) << "the session's screen was looked up for each run";
    ASSERT_FALSE(view.invalid.empty());
    EXPECT_EQ(view.invalid.front(), CellsOf(3, 0, 38));
}

// The cursor's cell a batch leaves and the one it comes to are marked for the paint, which
// draws them and the cursor from the screen: the batch composes neither of them.
TEST_F(DisplayOutputPassTest, ABatchMarksTheCursorsCellsWithoutComposingThem) {
    Put(3, 0, "abcd");
    Screen().SetCursorRow(3);
    Screen().SetCursorColumn(2, true);
    handler->UpdateCursor(true);
    ASSERT_TRUE(handler->Painter().IsCursorShown());
    const std::size_t composed = handler->Painter().ComposedCells();
    view.invalid.clear();
    view.deferringPass = 1;
    handler->BeginBatch();
    Screen().SetCursorColumn(3, true);
    handler->EndBatch();
    view.deferringPass = 0;
    EXPECT_EQ(handler->Painter().ComposedCells(), composed);
    EXPECT_EQ(view.invalid, (std::vector<TermRect>{CellsOf(3, 2, 2), CellsOf(3, 3, 3)}));
}

// What else changes in a batch comes after the cells marked before it: a scroll moves the
// rows, and the marked cells are placed where they were printed, before the scroll.
TEST_F(DisplayOutputPassTest, AScrollInABatchComesAfterTheCellsMarkedBeforeIt) {
    view.deferringPass = 1;
    handler->BeginBatch();
    view.ClearLog();
    handler->RedrawCells(3, 0, 1);
    handler->ScrolledUp(1);
    handler->EndBatch();
    view.deferringPass = 0;
    const auto first = [this](const std::string& prefix) {
        return std::find_if(
                   view.calls.begin(), view.calls.end(),
                   [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }) -
               view.calls.begin();
    };
    const TermRect cells = CellsOf(3, 0, 1);
    const std::string marked = "InvalidateRect " + std::to_string(cells.left) + "," +
                               std::to_string(cells.top) + "," + std::to_string(cells.right) + "," +
                               std::to_string(cells.bottom);
    EXPECT_LT(first(marked), first("ScrollWindow"));
}

// A flood of output changes many runs in one pass: the session's options (which the window's
// session reads from its configuration) are read once for the pass, and again in the next
// pass, so that a change between passes is followed.
TEST_F(DisplayOutputPassTest, APassReadsTheOptionsOnceAndTheNextPassAgain) {
    session->options.resizeMode = TERM_RESIZE_RETAIN;
    view.clientHeight = 10 * RecordingView::kCellHeight;
    handler->OnSize(TERM_SIZE_RESTORED, view.clientWidth, view.clientHeight);
    ASSERT_EQ(handler->Viewport().GetHiddenRows(), 14);
    const auto invalidTopOfRow = [this](unsigned pass, int row) {
        view.invalid.clear();
        view.deferringPass = pass;
        handler->RedrawCells(row, 0, 3);
        view.deferringPass = 0;
        return view.invalid.empty() ? -1 : view.invalid.front().top;
    };

    session->optionReads = 0;
    for (int row = 14; row < 24; ++row) {
        EXPECT_EQ(invalidTopOfRow(1, row), (row - 14) * RecordingView::kCellHeight);
    }
    EXPECT_LE(session->optionReads, 1);

    // Fewer rows hide fewer of them: the next pass places the rows anew.
    session->options.rows = 20;
    EXPECT_EQ(invalidTopOfRow(2, 14), 4 * RecordingView::kCellHeight);
}

// The cells a pass marks are placed with the font's metrics read once for the pass, not
// once for each run; a font changed between passes is followed by the next one.
TEST_F(DisplayOutputPassTest, APassReadsTheFontMetricsOnceAndTheNextPassAgain) {
    const auto markRows = [this](unsigned pass) {
        view.invalid.clear();
        view.deferringPass = pass;
        for (int row = 0; row < 20; ++row) {
            handler->RedrawCells(row, 1, 2);
        }
        view.deferringPass = 0;
        return view.invalid.empty() ? TermRect{} : view.invalid.back();
    };
    view.metricReads = 0;
    const TermRect first = markRows(1);
    EXPECT_LE(view.metricReads, 10) << "the metrics were read for each run";
    EXPECT_EQ(first.left, RecordingView::kLeftMargin + RecordingView::kCellWidth);
    EXPECT_EQ(first.top, 19 * RecordingView::kCellHeight);

    view.cellWidths[0] = 2 * RecordingView::kCellWidth;
    view.lineHeight = 2 * RecordingView::kCellHeight;
    const TermRect second = markRows(2);
    EXPECT_EQ(second.left, RecordingView::kLeftMargin + 2 * RecordingView::kCellWidth);
    EXPECT_EQ(second.right, RecordingView::kLeftMargin + 6 * RecordingView::kCellWidth);
    EXPECT_EQ(second.top, 19 * 2 * RecordingView::kCellHeight);
}

// A typed key's echo: a pass prints the character and moves the cursor, then the window
// narrows the kept cells and paints them with the cursor. Each of them reads the session's
// options for its placing and style, not again for each cell, cursor rectangle or run it
// draws, and the paint finds the row's ink once; the echo and the cursor are drawn as before.
TEST_F(DisplayOutputPassTest, AnEchoReadsTheOptionsOnceForEachStep) {
    Put(2, 0, "ab");
    Screen().SetCursorRow(2);
    Screen().SetCursorColumn(2, true);
    PaintAll();
    handler->UpdateCursor(true);
    ASSERT_TRUE(handler->Painter().IsCursorShown());

    session->optionReads = 0;
    view.invalid.clear();
    view.deferringPass = 1;
    handler->BeginBatch();
    Put(2, 2, "c");
    handler->RedrawCells(2, 2, 2);
    Screen().SetCursorColumn(3, true);
    handler->EndBatch();
    view.deferringPass = 0;
    EXPECT_LE(session->optionReads, 1) << "the pass";

    session->optionReads = 0;
    const TermRect narrowed = handler->Painter().OutputToPaint(CellsOf(2, 2, 79));
    EXPECT_EQ(narrowed, CellsOf(2, 2, 3));
    EXPECT_LE(session->optionReads, 2) << "the narrowing";

    session->optionReads = 0;
    view.ClearLog();
    view.invalid.clear();
    const std::size_t composed = handler->Painter().ComposedCells();
    view.InvalidateRect(&narrowed);
    view.UpdateWindow();
    EXPECT_LE(session->optionReads, 2) << "the paint";
    // The echo's two cells, the cursor's cell, and the first cell of the row's one run once,
    // to find where its ink ends.
    EXPECT_EQ(handler->Painter().ComposedCells() - composed, 4u);
    EXPECT_EQ(view.Cell(2, 2).glyph, u'c');
    EXPECT_NE(view.Cell(3, 2).background, view.Cell(5, 2).background) << "the cursor's block";
}

}  // namespace
