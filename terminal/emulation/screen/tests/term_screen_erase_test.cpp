// Tests of TermScreen erasing: erase in display and in line, the push into the scrollback,
// selective erase, cells, and the cursor column limits.
#include <gtest/gtest.h>

#include <vector>

#include "terminal/emulation/screen/tests/screen_helpers.h"
#include "terminal/emulation/testing/recording_display.h"

namespace {

using Calls = std::vector<std::string>;

// Runs erase commands on a small labelled screen and compares the row text, the lowest used
// scrollback row and the notifications. The fixture's screen and recording display are shared by
// the erase tests. Take returns the recorded calls and empties the record, so a test calls it
// after its setup to see just the command under test. The later tests build their own screens to
// check column limits, the scrolling region, colour modes and repaint notifications.
class TermScreenErase : public testing::Test {
protected:
    // Six rows of ten columns, with line capacity 132 and 50 scrollback lines. The rows are
    // labelled before the display is attached, so the labelling isn't recorded.
    TermScreenErase() : screen(6, 10, 132, 50, false, false) {
        LabelRows(screen);
        screen.SetDisplay(&display);
    }
    // Reads the visible rows only; scrollback lines have negative row numbers and are checked
    // separately.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int row = 0; row < screen.GetRows(); ++row) {
            rows.push_back(RowText(screen, row));
        }
        return rows;
    }

    TermScreen screen;
    RecordingDisplay display;
};

struct EraseInDisplayCase {
    const char* name;
    int mode;
    bool full;
    bool eraseToScrollback;
    // 0 leaves the region as the whole screen; a larger value sets the region from that row to row
    // 5, the last one.
    int regionTop;
    int row;
    int column;
    std::vector<std::string> rows;
    // Minus the number of lines in the scrollback: -6 after all six rows are pushed, 0 when there
    // are none.
    int lowestUsedRow;
    Calls calls;
};

class TermScreenEraseInDisplay : public TermScreenErase,
                                 public testing::WithParamInterface<EraseInDisplayCase> {};

TEST_P(TermScreenEraseInDisplay, Erases) {
    const EraseInDisplayCase& c = GetParam();
    screen.SetEraseToScrollback(c.eraseToScrollback);
    if (c.regionTop > 0) {
        screen.SetScrollRegion(c.regionTop, 5);
    }
    screen.SetCursorRow(c.row);
    screen.SetCursorColumn(c.column, true);
    // Drops whatever the setup recorded, so the final comparison sees the erase alone.
    display.Take();
    screen.EraseInDisplay(c.mode, c.full);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(screen.GetLowestUsedRow(), c.lowestUsedRow);
    EXPECT_EQ(display.Take(), c.calls);
}

// A fully erased row reads as an empty string, not as ten spaces, because RowText has no used
// cells to return.
const std::vector<std::string> kBlank(6, "");
const std::vector<std::string> kLabelled{"row 0", "row 1", "row 2", "row 3", "row 4", "row 5"};

// The cursor cell is erased in both directions: at column 2, ToEnd leaves "ro", while ToStart
// blanks columns 0 to 2 and leaves the space and the "2" of "row 2". Erasing to the end from the
// home position counts as erasing everything. Rows are pushed only by a full erase with the option
// on, a region starting at row 0 and a mode that saves. The push is reported before the blanked
// range. A selective erase writes spaces but keeps the used length, hence five spaces per row
// instead of an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermScreenEraseInDisplay,
    testing::Values(
        EraseInDisplayCase{"ToEnd",
                           0,
                           true,
                           true,
                           0,
                           2,
                           2,
                           {"row 0", "row 1", "ro", "", "", ""},
                           0,
                           {"range 2,2..5,9"}},
        EraseInDisplayCase{"ToStart",
                           1,
                           true,
                           true,
                           0,
                           2,
                           2,
                           {"", "", "    2", "row 3", "row 4", "row 5"},
                           0,
                           {"range 0,0..2,2"}},
        EraseInDisplayCase{"ToEndFromHomeIsAll",
                           0,
                           true,
                           true,
                           0,
                           0,
                           0,
                           kBlank,
                           -6,
                           {"scrollbackChanged", "scrolledUp 6", "range 0,0..5,9"}},
        EraseInDisplayCase{"AllPushes",
                           2,
                           true,
                           true,
                           0,
                           3,
                           3,
                           kBlank,
                           -6,
                           {"scrollbackChanged", "scrolledUp 6", "range 0,0..5,9"}},
        EraseInDisplayCase{"AllOptionOff", 2, true, false, 0, 3, 3, kBlank, 0, {"range 0,0..5,9"}},
        EraseInDisplayCase{"AllWithRegion", 2, true, true, 2, 3, 3, kBlank, 0, {"range 0,0..5,9"}},
        EraseInDisplayCase{
            "AllWithoutSaving", 9999, true, true, 0, 3, 3, kBlank, 0, {"range 0,0..5,9"}},
        EraseInDisplayCase{"AllSelective",
                           2,
                           false,
                           true,
                           0,
                           3,
                           3,
                           std::vector<std::string>(6, "     "),
                           0,
                           {"range 0,0..5,9"}},
        EraseInDisplayCase{
            "ScrollbackOnly", 1000, true, true, 0, 3, 3, kLabelled, 0, {"scrollbackChanged"}}),
    [](const testing::TestParamInfo<EraseInDisplayCase>& info) { return info.param.name; });

// Pushed rows keep their order: row 0 lands at -6 and row 5 at -1, next to the screen. The option
// isn't set here, so the test also relies on pushing being on by default.
TEST_F(TermScreenErase, PushedLinesAreTheScrollback) {
    screen.EraseInDisplay(2, true);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(RowText(screen, row - 6), kLabelled[row]);
    }
    screen.EraseInDisplay(TERM_ERASE_SCROLLBACK, true);
    EXPECT_EQ(screen.GetLowestUsedRow(), 0);
}

// The push moves the text up like a scroll, so marks on the text must follow it; an erase
// that only blanks moves nothing.
TEST_F(TermScreenErase, PushCountsAsAScroll) {
    // Neither this erase nor the selective one below pushes, so the scroll counter must stay at 0.
    screen.EraseInDisplay(TERM_ERASE_ALL_NO_SAVE, true);
    screen.EraseInDisplay(2, false);
    EXPECT_EQ(screen.GetLinesScrolled(), 0);
    // The rows hold no text by now, yet all six are counted: the push goes by the screen height,
    // not by what the rows contain.
    screen.EraseInDisplay(2, true);
    EXPECT_EQ(screen.GetLinesScrolled(), 6);
    EXPECT_EQ(screen.GetLineMoves(), 0);
}

// The protected "ab" replaces the first two cells of "row 1", so the selective erase has three
// cells left to blank. The wrap mark is cleared even though protected text stays on the line. A
// full erase ignores the protection.
TEST_F(TermScreenErase, SelectiveEraseKeepsProtectedCells) {
    WriteAt(screen, 1, 0, "ab", TERM_ATTR_PROTECTED);
    screen.GetLine(1)->SetWrapped(true);
    screen.SetCursorRow(1);
    screen.SetCursorColumn(0, true);
    screen.EraseInLine(2, false);
    EXPECT_EQ(RowText(screen, 1), "ab   ");
    EXPECT_EQ(screen.GetLine(1)->GetAttributes(0), TERM_ATTR_PROTECTED);
    EXPECT_FALSE(screen.GetLine(1)->IsWrapped());
    screen.EraseInLine(2, true);
    EXPECT_EQ(RowText(screen, 1), "");
}

// Setting the row keeps the column at 2, so the second erase covers columns 0 to 2 of row 1. The
// exact call list also shows that moving the cursor notifies nobody.
TEST_F(TermScreenErase, EraseInLineModes) {
    screen.SetCursorRow(0);
    screen.SetCursorColumn(2, true);
    screen.EraseInLine(0, true);
    EXPECT_EQ(RowText(screen, 0), "ro");
    screen.SetCursorRow(1);
    screen.EraseInLine(1, true);
    EXPECT_EQ(RowText(screen, 1), "    1");
    EXPECT_EQ(display.Take(), (Calls{"range 0,2..0,9", "range 1,0..1,2"}));
}

TEST_F(TermScreenErase, EraseCellsStopsAtTheLastColumn) {
    WriteAt(screen, 0, 0, "0123456789");
    screen.SetCursorColumn(7, true);
    display.Take();
    // The count is cut to the cells left in the row: from column 7 that is 7 to 9, and the
    // notification carries the cut range.
    screen.EraseCells(2'000'000'000, true);
    EXPECT_EQ(RowText(screen, 0), "0123456");
    EXPECT_EQ(display.Take(), Calls{"range 0,7..0,9"});

    // From the pending-wrap position the last column is erased.
    WriteAt(screen, 1, 0, "0123456789");
    // Ten characters on a ten-column line leave the cursor at 10, one past the last cell. Without
    // this precondition the erases below would not exercise the step back to column 9.
    ASSERT_EQ(screen.GetCursorColumn(), 10);
    screen.EraseCells(1, true);
    EXPECT_EQ(RowText(screen, 1), "012345678");
    WriteAt(screen, 2, 0, "0123456789");
    screen.EraseInLine(0, true);
    EXPECT_EQ(RowText(screen, 2), "012345678");
}

TEST_F(TermScreenErase, InsertAndDeleteCells) {
    TermScreen wide(3, 80, 132, 0, false, false);
    wide.SetDisplay(&display);
    WriteAt(wide, 0, 0, std::string(78, '.') + "YZ");
    wide.SetCursorColumn(78, true);
    display.Take();
    // Only two cells remain from column 78, so the insert of five is cut to two and pushes "YZ"
    // off the line. The blanks count as used cells, so the text keeps its 80 characters.
    wide.InsertCells(5);
    EXPECT_EQ(RowText(wide, 0), std::string(78, '.') + "  ");
    wide.SetCursorColumn(0, true);
    // Deleting from column 0 with an oversized count blanks the row. Insert and delete each report
    // the whole row once, since cells right of the cursor move too.
    wide.DeleteCells(2'000'000'000);
    EXPECT_EQ(wide.GetLine(0)->GetChar(0), ' ');
    EXPECT_EQ(display.Take(), (Calls{"rows 0..0", "rows 0..0"}));
}

TEST_F(TermScreenErase, ResetBlanksAndHomes) {
    screen.SetCursorRow(4);
    screen.SetCursorColumn(4, true);
    screen.Reset();
    EXPECT_EQ(Rows(), kBlank);
    EXPECT_EQ(screen.GetCursorRow(), 0);
    EXPECT_EQ(screen.GetCursorColumn(), 0);
}

struct ColumnCase {
    int column;
    // True keeps the cursor on a real cell; false also admits the column just past the last one,
    // where a wrap is pending.
    bool clamp;
    int lineSize;
    int expected;
};

class TermScreenCursorColumn : public testing::TestWithParam<ColumnCase> {};

TEST_P(TermScreenCursorColumn, IsLimited) {
    const ColumnCase& c = GetParam();
    TermScreen screen(24, 80, 132, 0, false, false);
    screen.SetLineSize(c.lineSize);
    screen.SetCursorColumn(c.column, c.clamp);
    EXPECT_EQ(screen.GetCursorColumn(), c.expected);
}

// With line size 1 only half of the 80 columns are usable, so 100 becomes 39. At normal size the
// limit is 79 with clamping and 80 without. The line capacity of 132 plays no part, and negative
// columns become 0 either way.
INSTANTIATE_TEST_SUITE_P(Cases, TermScreenCursorColumn,
                         testing::Values(ColumnCase{100, true, 1, 39}, ColumnCase{100, true, 0, 79},
                                         ColumnCase{-3, true, 0, 0}, ColumnCase{80, false, 0, 80},
                                         ColumnCase{100, false, 0, 80},
                                         ColumnCase{-3, false, 0, 0}));

TEST(TermScreenRegion, SetScrollRegionRepairs) {
    TermScreen screen(24, 80, 132, 0, false, false);
    screen.SetScrollRegion(-5, 100);
    EXPECT_EQ(screen.GetScrollTop(), 0);
    EXPECT_EQ(screen.GetScrollBottom(), 23);
    // A top below the bottom is not swapped into 5..10; the region is the whole screen, 0 to 23.
    screen.SetScrollRegion(10, 5);
    EXPECT_EQ(screen.GetScrollTop(), 0);
    EXPECT_EQ(screen.GetScrollBottom(), 23);
}

TEST(TermScreenColors, CurrentColoursAndColourMode) {
    TermScreen screen(3, 10, 20, 5, true, false);
    // -1 selects the default foreground, which reads back as 7 in this colour mode and as -1 after
    // the change to the other one below.
    screen.SetForegroundColor(-1);
    EXPECT_EQ(screen.GetForegroundColor(), 7);
    screen.SetBackgroundColor(4);
    // The erase paints the current background over the visible columns only: column 9 gets 4,
    // while column 10, within the line capacity but off the screen, keeps 0.
    screen.EraseInLine(2, true);
    EXPECT_EQ(screen.GetLine(0)->GetBackground(9), 4);
    EXPECT_EQ(screen.GetLine(0)->GetBackground(10), 0);
    screen.SetColorMode(true, true);
    EXPECT_EQ(screen.GetForegroundColor(), -1);
    EXPECT_EQ(screen.GetLine(0)->GetBackground(9), 0);
    // Scrollback lines and the saved screen follow the mode too.
    screen.EraseInLine(2, true);
    // Puts a line into the scrollback and then a copy into the saved screen, so both exist before
    // colour is turned off.
    screen.ScrollUp(1);
    screen.SaveScreen();
    screen.SetColorMode(false, false);
    EXPECT_FALSE(screen.GetLine(0)->HasColorArrays());
    EXPECT_FALSE(screen.GetLine(-1)->HasColorArrays());
    EXPECT_EQ(screen.GetForegroundColor(), 0);
    // Turning colour back on gives the scrollback line the default colours, 7 on 0.
    screen.SetColorMode(true, false);
    EXPECT_EQ(screen.GetLine(-1)->GetForeground(0), 7);
    EXPECT_EQ(screen.GetLine(-1)->GetBackground(0), 0);
    screen.RestoreScreen();
    EXPECT_TRUE(screen.GetLine(0)->HasColorArrays());
}

TEST(TermScreenModes, ReverseVideoAndLineSizeNotify) {
    TermScreen screen(3, 10, 20, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    screen.SetReverseVideo(true);
    // Repeating the same value sends nothing, so the two calls together account for just the first
    // "all".
    screen.SetReverseVideo(true);
    screen.SetLineSize(1);  // empty line: nothing to repaint
    WriteAt(screen, 0, 0, "x");
    screen.SetLineSize(2);
    EXPECT_EQ(display.Take(), (Calls{"all", "cells 0 0..0", "all"}));
}

}  // namespace
