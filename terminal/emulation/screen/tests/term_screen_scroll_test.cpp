// Tests of TermScreen scrolling: the scrollback ring, scrolling regions, inserted and
// deleted lines, and the notifications they send.
#include <gtest/gtest.h>

#include <vector>

#include "terminal/emulation/screen/tests/screen_helpers.h"
#include "terminal/emulation/testing/recording_display.h"

namespace {

using Calls = std::vector<std::string>;

TEST(TermScreenScroll, ScrollbackFillsThenStaysAtCapacity) {
    TermScreen screen(24, 80, 132, 500, false, false);
    LabelRows(screen);
    screen.SetCursorRow(23);
    for (int i = 0; i < 30; ++i) {
        screen.CursorDown();
    }
    EXPECT_EQ(screen.GetLowestUsedRow(), -30);
    // Row 0 left first, row 23 last (after the 24 labelled rows, 6 blank ones).
    EXPECT_EQ(RowText(screen, -30), "row 0");
    EXPECT_EQ(RowText(screen, -7), "row 23");
    EXPECT_EQ(RowText(screen, -1), "");
    WriteAt(screen, 23, 0, "last");
    for (int i = 0; i < 600; ++i) {
        screen.CursorDown();
    }
    EXPECT_EQ(screen.GetLowestUsedRow(), -500);
    EXPECT_EQ(RowText(screen, -1), "");
}

TEST(TermScreenScroll, LineLeavingTheTopIsTheNewestScrollbackLine) {
    TermScreen screen(24, 80, 132, 500, false, false);
    WriteAt(screen, 23, 0, "bottom");
    screen.SetCursorRow(23);
    for (int i = 0; i < 600; ++i) {
        screen.CursorDown();
    }
    // "bottom" left the screen after 24 scrolls: it is 600 - 24 lines up from row -1.
    EXPECT_EQ(screen.GetLowestUsedRow(), -500);
    EXPECT_EQ(RowText(screen, -(600 - 23)), "");  // beyond the capacity: gone
    WriteAt(screen, 0, 0, "newest");
    screen.SetCursorRow(23);
    screen.CursorDown();
    EXPECT_EQ(RowText(screen, -1), "newest");
}

TEST(TermScreenScroll, RegionScrollWithScrollback) {
    TermScreen screen(24, 80, 132, 500, false, false);
    LabelRows(screen);
    screen.SetScrollRegion(5, 10);
    screen.SetCursorRow(10);
    screen.CursorDown();
    EXPECT_EQ(screen.GetLowestUsedRow(), -1);
    EXPECT_EQ(RowText(screen, -1), "row 5");
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(RowText(screen, row), "row " + std::to_string(row));
    }
    for (int row = 5; row < 10; ++row) {
        EXPECT_EQ(RowText(screen, row), "row " + std::to_string(row + 1));
    }
    EXPECT_EQ(RowText(screen, 10), "");
    for (int row = 11; row < 24; ++row) {
        EXPECT_EQ(RowText(screen, row), "row " + std::to_string(row));
    }
}

TEST(TermScreenScroll, RegionScrollWithoutScrollbackRotates) {
    TermScreen screen(24, 80, 132, 0, false, false);
    LabelRows(screen);
    screen.SetScrollRegion(5, 10);
    screen.SetCursorRow(10);
    screen.CursorDown();
    EXPECT_EQ(screen.GetLowestUsedRow(), 0);
    EXPECT_EQ(RowText(screen, 4), "row 4");
    EXPECT_EQ(RowText(screen, 5), "row 6");
    EXPECT_EQ(RowText(screen, 9), "row 10");
    EXPECT_EQ(RowText(screen, 10), "");
    EXPECT_EQ(RowText(screen, 11), "row 11");
}

// A count far beyond the region and the scrollback must end at once with the same result
// as the largest count that has an effect.
TEST(TermScreenScroll, HugeScrollCountIsLimited) {
    TermScreen screen(24, 80, 132, 1000, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    LabelRows(screen);
    display.Take();
    screen.ScrollUp(2'000'000'000);
    EXPECT_EQ(screen.GetLowestUsedRow(), -1000);
    for (int row = -1000; row < 24; ++row) {
        ASSERT_EQ(RowText(screen, row), "") << row;
    }
    EXPECT_EQ(display.Take(), Calls{"scrolledUp 1024"});
    screen.ScrollUp(0);
    screen.ScrollUp(-5);
    EXPECT_TRUE(display.Take().empty());
}

TEST(TermScreenScroll, ScrollDownInsertAndDeleteLines) {
    TermScreen screen(10, 80, 132, 100, false, false);
    RecordingDisplay display;
    screen.SetDisplay(&display);
    LabelRows(screen);
    screen.SetScrollRegion(2, 6);
    display.Take();

    screen.SetCursorRow(2);
    screen.CursorUp();  // at the scroll top: the region scrolls down
    EXPECT_EQ(RowText(screen, 2), "");
    EXPECT_EQ(RowText(screen, 3), "row 2");
    EXPECT_EQ(RowText(screen, 6), "row 5");
    EXPECT_EQ(RowText(screen, 7), "row 7");
    EXPECT_EQ(screen.GetLowestUsedRow(), 0);

    screen.SetCursorRow(3);
    screen.InsertLines(100);  // limited to the rows left in the region
    EXPECT_EQ(RowText(screen, 2), "");
    for (int row = 3; row <= 6; ++row) {
        EXPECT_EQ(RowText(screen, row), "");
    }
    EXPECT_EQ(RowText(screen, 7), "row 7");

    LabelRows(screen);
    screen.SetCursorRow(3);
    screen.DeleteLines(2);
    EXPECT_EQ(RowText(screen, 3), "row 5");
    EXPECT_EQ(RowText(screen, 4), "row 6");
    EXPECT_EQ(RowText(screen, 5), "");
    EXPECT_EQ(RowText(screen, 6), "");
    EXPECT_EQ(RowText(screen, 7), "row 7");

    screen.SetCursorRow(4);
    screen.InsertLines(1);
    EXPECT_EQ(RowText(screen, 4), "");
    EXPECT_EQ(RowText(screen, 5), "row 6");

    // Outside the region nothing happens.
    screen.SetCursorRow(8);
    screen.InsertLines(1);
    screen.DeleteLines(1);
    EXPECT_EQ(RowText(screen, 8), "row 8");

    Calls calls = display.Take();
    Calls moves;
    for (const auto& call : calls) {
        if (call.rfind("cells", 0) != 0) {
            moves.push_back(call);
        }
    }
    EXPECT_EQ(moves, (Calls{"scrolledDown", "linesInserted 3 4", "linesDeleted 3 2",
                            "linesInserted 4 1"}));
}

// A display that was away follows the text by these counters: scrolls up move marks on
// the text, the other line moves lose them.
TEST(TermScreenScroll, CountsLinesScrolledAndLineMoves) {
    TermScreen screen(5, 80, 132, 10, false, false);
    screen.ScrollUp(3);
    EXPECT_EQ(screen.GetLinesScrolled(), 3);
    EXPECT_EQ(screen.GetLineMoves(), 0);
    screen.ScrollDown();
    screen.SetCursorRow(2);
    screen.InsertLines(2);
    screen.DeleteLines(1);
    screen.InsertLines(0);  // moves nothing
    EXPECT_EQ(screen.GetLineMoves(), 3);
    EXPECT_EQ(screen.GetLinesScrolled(), 3);
    screen.CursorDown();
    screen.CursorDown();
    screen.CursorDown();  // at the bottom: a scroll
    EXPECT_EQ(screen.GetLinesScrolled(), 4);

    // Huge counts from the host, again and again, count only the lines that can move: the
    // region and the scrollback.
    for (int i = 0; i < 5; ++i) {
        screen.ScrollUp(2'000'000'000);
    }
    EXPECT_EQ(screen.GetLinesScrolled(), 4 + 5 * 15);
}

TEST(TermScreenScroll, ScrollbackLinesAreMadeOnlyWhenReached) {
    // A large scrollback costs nothing until lines scroll into it; rows beyond the used
    // part read as blank.
    TermScreen screen(24, 80, 1024, 200000, false, false);
    EXPECT_EQ(screen.GetLine(-200000)->GetLastUsedColumn(), -1);
    EXPECT_EQ(screen.GetLine(-5)->GetLastUsedColumn(), -1);
    EXPECT_EQ(screen.GetLine(99)->GetLastUsedColumn(), -1);
    WriteAt(screen, 0, 0, "top");
    screen.ScrollUp(1);
    EXPECT_EQ(RowText(screen, -1), "top");
}

}  // namespace
