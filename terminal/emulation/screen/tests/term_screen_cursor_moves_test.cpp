// The cursor moves that apply the scrolling region's margins and the origin: a move that
// starts inside the region stops at its margin, one that starts above it (up) or below it
// (down) at the screen's edge; neither scrolls. Positions in origin mode count from the region's
// top.
#include <gtest/gtest.h>

#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/screen/tests/screen_helpers.h"

namespace {

struct MoveCase {
    const char* name;
    int startRow;
    int count;
    int up;    // the row after MoveCursorUp
    int down;  // the row after MoveCursorDown
};

// Region rows 5 to 15 of 24.
const MoveCase kMoveCases[] = {
    {"inside", 10, 3, 7, 13},
    {"inside to the margins", 10, 50, 5, 15},
    {"on the margins", 5, 1, 5, 6},
    {"above the region", 2, 50, 0, 15},
    {"below the region", 20, 2, 18, 22},
    // Up from below the region passes into it and stops at its top, as from inside.
    {"below the region, far", 20, 50, 5, 23},
    {"huge count", 10, 65535, 5, 15},
};

TEST(TermScreenCursorMoves, StopAtTheRegionOrTheScreenEdgeWithoutScrolling) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        TermScreen screen(24, 80, 132, 0, false, false);
        LabelRows(screen);
        screen.SetScrollRegion(5, 15);
        screen.SetCursorRow(c.startRow);
        screen.MoveCursorUp(c.count);
        EXPECT_EQ(screen.GetCursorRow(), c.up);
        screen.SetCursorRow(c.startRow);
        screen.MoveCursorDown(c.count);
        EXPECT_EQ(screen.GetCursorRow(), c.down);
        EXPECT_EQ(RowText(screen, 5), "row 5");
        EXPECT_EQ(RowText(screen, 15), "row 15");
    }
}

TEST(TermScreenCursorMoves, PositionsCountFromTheRegionTopInOriginMode) {
    TermScreen screen(24, 80, 132, 0, false, false);
    screen.SetScrollRegion(5, 15);
    screen.MoveCursorTo(2, 7, true);
    EXPECT_EQ(screen.GetCursorRow(), 7);
    EXPECT_EQ(screen.GetCursorColumn(), 7);
    screen.MoveCursorTo(2, 200, false);
    EXPECT_EQ(screen.GetCursorRow(), 2);
    EXPECT_EQ(screen.GetCursorColumn(), 79);
    // Rows are clamped to the screen, not to the region.
    screen.MoveCursorTo(100, 0, true);
    EXPECT_EQ(screen.GetCursorRow(), 23);

    // The row alone keeps the column, even past the last one (a pending wrap).
    screen.SetCursorColumn(80, false);
    screen.MoveCursorToRow(0, true);
    EXPECT_EQ(screen.GetCursorRow(), 5);
    EXPECT_EQ(screen.GetCursorColumn(), 80);
}

}  // namespace
