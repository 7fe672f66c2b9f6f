// A paint of part of the window draws only the cells its clip meets, so that an echo paints a
// cell or two rather than its row; a double-byte character at the clip's edge is drawn whole.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

// A logged text run: "run <slot row> <slot column> <count> <text>".
struct LoggedRun {
    int row = 0;
    int column = 0;
    int count = 0;
};

std::vector<LoggedRun> RunsOf(const RecordingLog& log) {
    std::vector<LoggedRun> runs;
    for (const std::string& line : log.runs) {
        std::istringstream in(line);
        std::string word;
        LoggedRun run;
        in >> word >> run.row >> run.column >> run.count;
        runs.push_back(run);
    }
    return runs;
}

class DisplayPaintClipTest : public DisplayFixture {
protected:
    // Paints the cells first..last of a row, as the window paints an invalid part.
    void PaintCells(int row, int first, int last) {
        const TermRect cells{RecordingView::kLeftMargin + first * RecordingView::kCellWidth,
                             row * RecordingView::kCellHeight,
                             RecordingView::kLeftMargin + (last + 1) * RecordingView::kCellWidth,
                             (row + 1) * RecordingView::kCellHeight};
        view.ClearLog();
        view.InvalidateRect(&cells);
        view.UpdateWindow();
    }
};

TEST_F(DisplayPaintClipTest, APaintDrawsOnlyTheCellsItsClipMeets) {
    struct Case {
        const char* name;
        platform::UINT codePage;
        int first, last;            // the cells invalidated (row 2)
        int drawnFirst, drawnLast;  // the columns the runs cover
    };
    // Row 2: "ab", a double-byte character of 932 in columns 2 and 3, "cdef".
    const Case cases[] = {
        {"single-byte cells", 1252, 4, 5, 4, 5},
        {"the second half of a character", 932, 3, 4, 2, 4},
        {"the first half of a character", 932, 0, 2, 0, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Build({}, test.codePage);
        Put(2, 0,
            "ab\x82\xA0"
            "cdef");
        PaintCells(2, test.first, test.last);
        int drawnFirst = 1 << 20;
        int drawnLast = -1;
        for (const LoggedRun& run : RunsOf(view)) {
            if (run.row != 2) {
                continue;  // the cursor's cell, outside the clip
            }
            drawnFirst = std::min(drawnFirst, run.column);
            drawnLast = std::max(drawnLast, run.column + run.count - 1);
        }
        EXPECT_EQ(drawnFirst, test.drawnFirst);
        EXPECT_EQ(drawnLast, test.drawnLast);
    }
}

// The paint of an echo reads the session's options as it places the rows and takes its
// style; the rows it draws keep the hidden rows the placing read.
TEST_F(DisplayPaintClipTest, AnEchoPaintReadsTheOptionsAFewTimes) {
    Put(2, 0, "ab");
    Screen().SetCursorRow(2);
    Screen().SetCursorColumn(2, true);
    PaintAll();
    session->optionReads = 0;
    PaintCells(2, 1, 2);
    EXPECT_LE(session->optionReads, 3);
}

}  // namespace
