// Tests of TermScreen's saved screen and pages.
#include <gtest/gtest.h>

#include "terminal/emulation/screen/tests/screen_helpers.h"
#include "terminal/emulation/testing/recording_display.h"

namespace {

// Switches pages and saves, changes and restores the screen, then checks text, cursor and
// notifications. Each page keeps its own text and cursor, and a page not visited before starts
// blank with the cursor at home. The saved screen works differently: one restore uses it up. Both
// must cope with a resize between storing and returning.
TEST(TermScreenPages, PageRoundTripKeepsTextAndCursor) {
    TermScreen screen(5, 20, 40, 10, true, false);
    LabelRows(screen);
    screen.SetCursorRow(3);
    screen.SetCursorColumn(7, true);

    screen.SwitchPage(3);
    EXPECT_EQ(screen.GetCurrentPage(), 3);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(RowText(screen, row), "");
    }
    EXPECT_EQ(screen.GetCursorRow(), 0);
    EXPECT_EQ(screen.GetCursorColumn(), 0);
    WriteAt(screen, 1, 0, "page three");

    screen.SwitchPage(0);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(RowText(screen, row), "row " + std::to_string(row));
    }
    EXPECT_EQ(screen.GetCursorRow(), 3);
    EXPECT_EQ(screen.GetCursorColumn(), 7);

    // Page 3 returns with the cursor where its ten characters left it: row 1, column 10.
    screen.SwitchPage(3);
    EXPECT_EQ(RowText(screen, 1), "page three");
    EXPECT_EQ(screen.GetCursorRow(), 1);
    EXPECT_EQ(screen.GetCursorColumn(), 10);

    // Out-of-range pages are ignored.
    screen.SwitchPage(8);
    screen.SwitchPage(-1);
    EXPECT_EQ(screen.GetCurrentPage(), 3);
}

TEST(TermScreenPages, PageSavedWithMoreRowsKeepsTheCursorOnScreen) {
    TermScreen screen(10, 20, 40, 0, false, false);
    screen.SetCursorRow(9);
    screen.SwitchPage(1);
    // Page 0 was left with the cursor on row 9; on four rows it must come back on row 3.
    screen.Resize(4, 20, 0);
    screen.SwitchPage(0);
    EXPECT_EQ(screen.GetCursorRow(), 3);
}

TEST(TermScreenSavedScreen, RestoreTwiceChangesNothingTheSecondTime) {
    TermScreen screen(4, 20, 40, 0, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    screen.RestoreScreen();  // nothing saved yet
    EXPECT_TRUE(display.Take().empty());

    LabelRows(screen);
    screen.SaveScreen();
    screen.EraseInDisplay(2, true);
    WriteAt(screen, 0, 0, "alternate");
    display.Take();

    screen.RestoreScreen();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(RowText(screen, row), "row " + std::to_string(row));
    }
    EXPECT_EQ(display.Take(), std::vector<std::string>{"all"});

    WriteAt(screen, 0, 0, "changed");
    display.Take();
    // The first restore consumed the saved copy, so this one neither overwrites "changed" nor asks
    // for a repaint.
    screen.RestoreScreen();
    EXPECT_EQ(RowText(screen, 0), "changed");
    EXPECT_TRUE(display.Take().empty());
}

TEST(TermScreenSavedScreen, RestoreAfterResizeUsesTheCommonRows) {
    TermScreen screen(4, 20, 40, 0, false, false);
    LabelRows(screen);
    screen.SaveScreen();
    // Four rows were saved and six are on screen at the restore: rows 0 to 3 come back and the
    // rows below stay blank.
    screen.Resize(6, 20, 0);
    screen.EraseInDisplay(2, true);
    screen.RestoreScreen();
    EXPECT_EQ(RowText(screen, 3), "row 3");
    EXPECT_EQ(RowText(screen, 5), "");
}

}  // namespace
