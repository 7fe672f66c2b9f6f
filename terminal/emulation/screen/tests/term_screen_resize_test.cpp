// Tests of TermScreen::Resize: lines kept from the bottom, scrollback pulled down and pushed
// back, the cursor and the scrolling region.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terminal/emulation/screen/tests/screen_helpers.h"
#include "terminal/emulation/testing/recording_display.h"

namespace {

TEST(TermScreenResize, GrowPullsScrollbackDownAndShrinkPushesItBack) {
    TermScreen screen(24, 80, 132, 500, false, false);
    WriteAt(screen, 0, 0, "old 1");
    screen.ScrollUp(1);
    WriteAt(screen, 0, 0, "old 2");
    screen.ScrollUp(1);
    LabelRows(screen);
    screen.SetCursorRow(20);
    ASSERT_EQ(screen.GetLowestUsedRow(), -2);

    RecordingDisplay display;
    screen.SetDisplay(&display);
    screen.Resize(30, 80, 500);
    EXPECT_TRUE(display.calls.empty());  // the caller repaints
    EXPECT_EQ(screen.GetRows(), 30);
    EXPECT_EQ(screen.GetLowestUsedRow(), 0);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(RowText(screen, row), "") << row;
    }
    EXPECT_EQ(RowText(screen, 4), "old 1");
    EXPECT_EQ(RowText(screen, 5), "old 2");
    EXPECT_EQ(RowText(screen, 6), "row 0");
    EXPECT_EQ(RowText(screen, 29), "row 23");
    EXPECT_EQ(screen.GetCursorRow(), 26);
    EXPECT_EQ(screen.GetScrollBottom(), 29);

    screen.Resize(24, 80, 500);
    EXPECT_EQ(screen.GetLowestUsedRow(), -6);
    EXPECT_EQ(RowText(screen, -2), "old 1");
    EXPECT_EQ(RowText(screen, -1), "old 2");
    EXPECT_EQ(RowText(screen, 0), "row 0");
    EXPECT_EQ(RowText(screen, 23), "row 23");
    EXPECT_EQ(screen.GetCursorRow(), 20);
    EXPECT_EQ(screen.GetScrollBottom(), 23);
}

// A window made lower gives up the blank rows below the cursor first: the output and the
// cursor after it stay in view, and only what no longer fits goes to the scrollback.
TEST(TermScreenResize, ShrinkingGivesUpTheBlankRowsBelowTheCursorFirst) {
    const struct {
        const char* name;
        int usedRows;  // rows 0 .. usedRows - 1 are labelled; the cursor is on the next
        int newRows;
        const char* firstRow;  // the text of row 0 afterwards
        int cursorRow;         // afterwards
        int lowestUsedRow;     // afterwards: how many rows went to the scrollback
    } cases[] = {
        {"a prompt at the top stays", 2, 10, "row 0", 2, 0},
        {"output past the new height scrolls by what does not fit", 15, 10, "row 6", 9, -6},
        {"a full screen keeps its bottom rows", 24, 10, "row 14", 9, -14},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TermScreen screen(24, 80, 132, 100, false, false);
        for (int row = 0; row < test.usedRows; ++row) {
            WriteAt(screen, row, 0, "row " + std::to_string(row));
        }
        screen.SetCursorRow(std::min(test.usedRows, 23));
        screen.SetCursorColumn(0, false);
        screen.Resize(test.newRows, 80, 100);
        EXPECT_EQ(RowText(screen, 0), test.firstRow);
        EXPECT_EQ(screen.GetCursorRow(), test.cursorRow);
        EXPECT_EQ(screen.GetLowestUsedRow(), test.lowestUsedRow);
        EXPECT_EQ(screen.GetScrollBottom(), test.newRows - 1);
    }
}

TEST(TermScreenResize, ShrinkingTheScrollbackDropsTheOldestLines) {
    TermScreen screen(4, 10, 20, 10, false, false);
    for (int i = 0; i < 10; ++i) {
        WriteAt(screen, 0, 0, "s" + std::to_string(i));
        screen.ScrollUp(1);
    }
    screen.Resize(4, 10, 3);
    EXPECT_EQ(screen.GetLowestUsedRow(), -3);
    EXPECT_EQ(RowText(screen, -1), "s9");
    EXPECT_EQ(RowText(screen, -3), "s7");
    // Still a working ring afterwards.
    WriteAt(screen, 0, 0, "next");
    screen.ScrollUp(1);
    EXPECT_EQ(RowText(screen, -1), "next");
    EXPECT_EQ(RowText(screen, -3), "s8");
}

TEST(TermScreenResize, AlwaysLeavesAValidRegionAndCursor) {
    TermScreen screen(24, 80, 132, 0, false, false);
    screen.SetScrollRegion(15, 20);
    screen.SetCursorRow(23);
    screen.SetCursorColumn(80, false);
    screen.Resize(10, 40, 0);
    EXPECT_LE(screen.GetScrollTop(), screen.GetScrollBottom());
    EXPECT_LT(screen.GetScrollBottom(), 10);
    EXPECT_EQ(screen.GetCursorRow(), 9);
    EXPECT_EQ(screen.GetCursorColumn(), 39);
    screen.CursorDown();  // scrolls the repaired region without trouble
    // Columns beyond the line capacity and empty sizes are refused.
    screen.Resize(0, 5000, -1);
    EXPECT_EQ(screen.GetRows(), 1);
    EXPECT_EQ(screen.GetColumns(), 132);
    EXPECT_EQ(screen.GetScrollbackCapacity(), 0);
    EXPECT_EQ(screen.GetScrollBottom(), 0);
}

}  // namespace
