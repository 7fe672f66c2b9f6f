// The selection made with the mouse: its four modes, what it copies, what it shows while
// it grows and shrinks, and how it follows or loses its text.
#include <string>

#include "platform/window/virtual_keys.h"
#include "terminal/emulation/display/tests/selection_mouse_fixture.h"

namespace {

// Drives selections through real mouse messages and checks the three places where they show: the
// copied text, the highlighted cells on the recording canvas, and the pause, capture and status
// line during a drag. Later tests change the screen underneath a finished selection, by output,
// inserted lines or scrolling, and expect it to follow its text or be dropped. The last group
// switches the handler to another session in between, so the selection has to be judged again when
// its own session returns.
class Selection : public HandlerFixture {};

TEST_F(Selection, StreamDragPausesInputCopiesOnSelectAndResumes) {
    WriteAt(Screen(), 0, 0, "hello world");
    options.copyOnSelect = true;
    // The press pauses the session's input and captures the mouse; both must be undone by the
    // release, or the session would stay stopped.
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    EXPECT_TRUE(session->inputPaused);
    EXPECT_TRUE(view.captured);
    handler.Mouse().OnMouseMove(kLeftButton, X(4, true), Y(0));
    // The status line counts rows and columns from 1, so cells 0,0 to 0,4 read as 1, 1 to 1, 5.
    EXPECT_EQ(view.statusText, u"Current selection: 1, 1 to 1, 5");
    for (int column = 0; column < 11; ++column) {
        EXPECT_EQ(Highlighted(0, column), column <= 4) << column;
    }
    handler.Mouse().OnLButtonUp(0, X(4, true), Y(0));
    EXPECT_EQ(view.clipboard, "hello");
    EXPECT_FALSE(session->inputPaused);
    EXPECT_FALSE(view.captured);
    EXPECT_TRUE(view.statusIdle);
    EXPECT_TRUE(handler.Selection().HasSelection());
    // One pause and one resume, in that order: the move in between must not pause again.
    EXPECT_EQ(session->events, (std::vector<std::string>{"pause", "resume"}));
}

// What a person selects becomes the primary selection (which a middle click pastes here and
// in other X11 programs), with or without "Copy On Select"; a click that selects nothing
// keeps the last one.
TEST_F(Selection, ASelectionIsThePrimarySelection) {
    WriteAt(Screen(), 0, 0, "hello world");
    WriteAt(Screen(), 1, 0, "second");
    struct Case {
        bool copyOnSelect;
        int firstColumn, firstRow, lastColumn, lastRow;
        const char* text;
    };
    // The second case runs from row 0, column 6 to row 1, column 3, so its text contains a line
    // end.
    const Case cases[] = {{false, 0, 0, 4, 0, "hello"}, {true, 6, 0, 3, 1, "world\r\nseco"}};
    platform::DWORD time = kTime;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        options.copyOnSelect = test.copyOnSelect;
        // Clears what an earlier case may have copied, so the clipboard check below speaks for
        // this drag alone.
        view.clipboard.clear();
        // Each press comes five seconds after the last, far outside the 500 ms rules for repeated
        // clicks.
        Drag(X(test.firstColumn), Y(test.firstRow), X(test.lastColumn, true), Y(test.lastRow),
             time += 5000);
        EXPECT_EQ(view.primarySelection, test.text);
        EXPECT_EQ(view.clipboard, test.copyOnSelect ? test.text : "");
    }
    EXPECT_EQ(view.Matching("PrimarySelectionSet").size(), 2u);
    // A click that selects nothing: the text stays, and the count shows that the primary selection
    // was not even set again.
    handler.Mouse().OnLButtonDown(kLeftButton, X(2), Y(2), time += 5000);
    handler.Mouse().OnLButtonUp(0, X(2), Y(2));
    EXPECT_EQ(view.primarySelection, "world\r\nseco");
    EXPECT_EQ(view.Matching("PrimarySelectionSet").size(), 2u);
}

TEST_F(Selection, ClickWithoutDragSelectsAndCopiesNothing) {
    WriteAt(Screen(), 0, 0, "hello");
    options.copyOnSelect = true;
    handler.Mouse().OnLButtonDown(kLeftButton, X(2), Y(0), kTime);
    // Released on the pixel where it was pressed, so no cell lies between the two points.
    handler.Mouse().OnLButtonUp(0, X(2), Y(0));
    EXPECT_FALSE(handler.Selection().HasSelection());
    EXPECT_EQ(view.clipboard, "");
    std::u16string text;
    handler.Selection().CopySelection(text);
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(session->inputPaused);
}

// Characters that the cells' code page lacks ("a", a wide CJK character, "b", a Greek
// lambda, "?"): their byte cells hold '?', yet they are copied, made the primary
// selection and found as themselves, and a real '?' is not one of them.
TEST_F(Selection, CharactersBeyondTheCodePageAreCopiedAndFoundAsThemselves) {
    WriteAt(Screen(), 1, 0, "a??b??");
    TermLine& line = *Screen().GetLine(1);
    // A wide character takes two cells: the first holds its code point and the second a trail
    // mark. Column 4 gets the lambda, and column 5 keeps a real question mark.
    line.SetCodePoint(1, U'\u4E2D');
    line.SetCodePoint(2, TERM_WIDE_TRAIL);
    line.SetCodePoint(4, U'\u03BB');
    options.copyOnSelect = true;
    Drag(X(0), Y(1), X(5, true), Y(1));
    // The literal is split because a hexadecimal escape runs on through every hex digit, and the
    // "b" would be read as part of the escape before it.
    const std::string expected =
        "a\xE4\xB8\xAD"
        "b\xCE\xBB?";
    EXPECT_EQ(view.primarySelection, expected);
    EXPECT_EQ(view.clipboard, expected);
    std::u16string copied;
    handler.Selection().CopySelection(copied);
    EXPECT_EQ(copied, u"a\u4E2Db\u03BB?");

    struct FindCase {
        const char16_t* pattern;
        platform::DWORD flags;
        int startColumn;
        bool found;
        // Where the next search starts. Forward it is one past the match's first column: a match
        // at column 1 gives 2. Backward it is one before the first cell of the match's last
        // character: the wide character at column 1 gives 0.
        int nextColumn;
        const char* selected;
    };
    // Flags of 0 search backward, here from column 79. Letter case is ignored, so "B" matches the
    // "b" on the screen.
    const FindCase cases[] = {
        {u"\u4E2Db", TERM_FIND_FORWARD, 0, true, 2,
         "\xE4\xB8\xAD"
         "b"},
        {u"B\u03BB", TERM_FIND_FORWARD, 0, true, 4, "b\xCE\xBB"},
        // The only '?' is the last cell, not the ones under the kept characters.
        {u"?", TERM_FIND_FORWARD, 0, true, 6, "?"},
        {u"a\u4E2D", 0, 79, true, 0, "a\xE4\xB8\xAD"},
        // Backward from the end: the wide character is taken with both of its cells.
        {u"\u4E2D", 0, 79, true, 0, "\xE4\xB8\xAD"},
        {u"\u4E2E", TERM_FIND_FORWARD, 0, false, 0, ""},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(platform::FromUtf16(c.pattern, platform::CP_UTF8));
        int row = 1;
        int column = c.startColumn;
        // Row and column go in as the starting point and come out as the place to continue from.
        ASSERT_EQ(handler.Selection().FindText(c.pattern, c.flags, row, column), c.found);
        if (c.found) {
            EXPECT_EQ(row, 1);
            EXPECT_EQ(column, c.nextColumn);
            // Turns the match into the selection, which Selected() then reads.
            handler.Selection().ShowFindResult();
            EXPECT_EQ(Selected(), c.selected);
        }
    }
}

TEST_F(Selection, DoubleClickSelectsTheWordAndTripleClickTheLine) {
    WriteAt(Screen(), 2, 0, "open foo_bar.txt now");
    handler.Mouse().OnLButtonDown(kLeftButton, X(7), Y(2), kTime);
    handler.Mouse().OnLButtonUp(0, X(7), Y(2));
    // The double-click comes at 200 ms and the third click below at 699, which is 499 ms later and
    // just inside the limit.
    handler.Mouse().OnLButtonDblClk(kLeftButton, X(7), Y(2), kTime + 200);
    handler.Mouse().OnLButtonUp(0, X(7), Y(2));
    EXPECT_EQ(handler.Selection().GetSelectionMode(), TERM_SELECT_WORD);
    // An underscore belongs to the word and the dot ends it.
    EXPECT_EQ(Selected(), "foo_bar");
    // The third click within 500 ms of the double-click takes the whole row.
    handler.Mouse().OnLButtonDown(kLeftButton, X(7), Y(2), kTime + 699);
    handler.Mouse().OnLButtonUp(0, X(7), Y(2));
    EXPECT_EQ(handler.Selection().GetSelectionMode(), TERM_SELECT_LINE);
    EXPECT_EQ(Selected(), "open foo_bar.txt now");
    EXPECT_FALSE(session->inputPaused);
}

TEST_F(Selection, ClickHalfASecondAfterADoubleClickStartsAStream) {
    WriteAt(Screen(), 2, 0, "open foo_bar.txt now");
    handler.Mouse().OnLButtonDblClk(kLeftButton, X(7), Y(2), kTime);
    handler.Mouse().OnLButtonUp(0, X(7), Y(2));
    // Exactly 500 ms is already too late for a triple click, so the press starts a new stream.
    handler.Mouse().OnLButtonDown(kLeftButton, X(7), Y(2), kTime + 500);
    EXPECT_EQ(handler.Selection().GetSelectionMode(), TERM_SELECT_STREAM);
    handler.Mouse().OnLButtonUp(0, X(7), Y(2));
}

TEST_F(Selection, AltDragMakesABlockThatKeepsLineEnds) {
    WriteAt(Screen(), 0, 0,
            "0123456789012345678901234567890123456789012345678901234567890123456789"
            "0123456789");  // 80 columns: the line wraps
    Screen().GetLine(0)->SetWrapped(true);
    WriteAt(Screen(), 1, 0, "abcdefgh");
    WriteAt(Screen(), 2, 0, "ABCDEFGH");
    // Alt is read from the key state at the press, so it must be down before the drag begins.
    view.keysDown.insert(platform::VK_MENU);
    // The drag ends on the left half of column 4, which a stream would leave out; a block takes
    // the cells under both corners.
    Drag(X(2), Y(0), X(4), Y(2));
    EXPECT_EQ(handler.Selection().GetSelectionMode(), TERM_SELECT_BLOCK);
    // The first row is marked as wrapped, yet it still gets a line end, unlike in a stream.
    EXPECT_EQ(Selected(), "234\r\ncde\r\nCDE");
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    ASSERT_TRUE(handler.Selection().GetSelectionCells(firstRow, firstColumn, lastRow, lastColumn));
    EXPECT_EQ(firstRow, 0);
    EXPECT_EQ(firstColumn, 2);
    EXPECT_EQ(lastRow, 2);
    EXPECT_EQ(lastColumn, 4);
}

TEST_F(Selection, ExtendingRedrawsOnlyTheCellsThatChange) {
    WriteAt(Screen(), 1, 0, "hello world");
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(1), kTime);
    handler.Mouse().OnMouseMove(kLeftButton, X(4, true), Y(1));
    // Forgets the drawing so far, so the log holds just what the next move redraws.
    view.ClearLog();
    handler.Mouse().OnMouseMove(kLeftButton, X(6, true), Y(1));
    ASSERT_EQ(view.runs.size(), 1u);
    // Row 1, column 5, two cells: going from column 4 to 6 adds columns 5 and 6 and leaves the
    // rest alone.
    EXPECT_EQ(view.runs[0].rfind("run 1 5 2", 0), 0u) << view.runs[0];
    EXPECT_TRUE(Highlighted(1, 6));
    view.ClearLog();
    handler.Mouse().OnMouseMove(kLeftButton, X(3, true), Y(1));
    ASSERT_EQ(view.runs.size(), 1u);
    // Shrinking from column 6 to 3 redraws columns 4 to 6, three cells, without the highlight.
    EXPECT_EQ(view.runs[0].rfind("run 1 4 3", 0), 0u) << view.runs[0];
    EXPECT_FALSE(Highlighted(1, 4));
    EXPECT_TRUE(Highlighted(1, 3));
    handler.Mouse().OnLButtonUp(0, X(3, true), Y(1));
}

TEST_F(Selection, CrossingTheAnchorGivesUpTheOldSide) {
    WriteAt(Screen(), 1, 0, "hello world");
    // The anchor lies on the left half of column 5, so that column is selected when dragging right
    // and left out when dragging left.
    handler.Mouse().OnLButtonDown(kLeftButton, X(5), Y(1), kTime);
    handler.Mouse().OnMouseMove(kLeftButton, X(8, true), Y(1));
    handler.Mouse().OnMouseMove(kLeftButton, X(1), Y(1));
    for (int column = 0; column < 11; ++column) {
        // Columns 5 to 8 were highlighted by the first move and must be given back; columns 1 to 4
        // take their place.
        EXPECT_EQ(Highlighted(1, column), column >= 1 && column <= 4) << column;
    }
    handler.Mouse().OnLButtonUp(0, X(1), Y(1));
    EXPECT_EQ(Selected(), "ello");
}

TEST_F(Selection, StatusShowsScrollbackRowsAsNegative) {
    ScrollLines(30);
    handler.Viewport().ScrollTo(-3);
    // The top row of the window is scrollback row -3.
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    handler.Mouse().OnMouseMove(kLeftButton, X(2, true), Y(4));
    // Scrollback rows are shown by their own negative number, while screen rows count from 1:
    // window row 4 is screen row 1 and reads as 2.
    EXPECT_EQ(view.statusText, u"Current selection: -3, 1 to 2, 3");
    handler.Mouse().OnLButtonUp(0, X(2, true), Y(4));
}

TEST_F(Selection, OutputIntoATouchedRowDropsIt) {
    WriteAt(Screen(), 3, 0, "some text");
    WriteAt(Screen(), 4, 0, "more text");
    Drag(X(0), Y(3), X(3, true), Y(4));
    ASSERT_TRUE(handler.Selection().HasSelection());
    WriteAt(Screen(), 10, 0, "elsewhere");
    EXPECT_TRUE(handler.Selection().HasSelection());
    // Column 5 lies beyond the selected part of row 4, but any write into a row that the selection
    // touches drops it.
    WriteAt(Screen(), 4, 5, "T");
    EXPECT_FALSE(handler.Selection().HasSelection());
    // The mode kept in the session's view state must be cleared too, or a later attach could bring
    // the selection back.
    EXPECT_EQ(session->GetViewState().GetSelectionMode(), TERM_SELECT_NONE);
    EXPECT_FALSE(Highlighted(3, 0));
}

TEST_F(Selection, InsertedLinesLetGoOfItAndTheViewRepaints) {
    WriteAt(Screen(), 3, 0, "some text");
    Drag(X(0), Y(3), X(3, true), Y(3));
    view.ClearLog();
    Screen().SetCursorRow(1);
    // Inserting at row 1 pushes the selected row 3 down to row 4, a move that the selection does
    // not follow.
    Screen().InsertLines(1);
    EXPECT_FALSE(handler.Selection().HasSelection());
    // The highlighted row moved down with the region's pixels; everything was drawn again.
    EXPECT_FALSE(Highlighted(3, 0));
    EXPECT_FALSE(Highlighted(4, 0));
}

TEST_F(Selection, NoSelectDisablesMouseSelection) {
    commandLine.noSelect = true;
    WriteAt(Screen(), 0, 0, "hello");
    Drag(X(0), Y(0), X(3, true), Y(0));
    handler.Mouse().OnLButtonDblClk(kLeftButton, X(1), Y(0), kTime + 100);
    handler.Mouse().OnLButtonUp(0, X(1), Y(0));
    EXPECT_FALSE(handler.Selection().HasSelection());
    // No event means that the session's input was never paused, so there is nothing to resume.
    EXPECT_TRUE(session->events.empty());
    EXPECT_FALSE(view.captured);
}

TEST_F(Selection, ShiftClickExtendsTheSelection) {
    WriteAt(Screen(), 0, 0, "hello world");
    Drag(X(0), Y(0), X(2, true), Y(0));
    // The Shift press keeps the first drag's anchor at column 0 and moves just the other end, to
    // column 7.
    handler.Mouse().OnLButtonDown(kLeftButton | kShiftKey, X(7, true), Y(0), kTime + 1000);
    handler.Mouse().OnLButtonUp(0, X(7, true), Y(0));
    EXPECT_EQ(Selected(), "hello wo");
}

TEST_F(Selection, SelectAllTakesTheKeptScrollbackAndTheScreen) {
    WriteAt(Screen(), 23, 0, "oldest");
    // Two blank rows enter the scrollback as -2 and -1, and "oldest" moves up to row 21.
    Screen().ScrollUp(2);
    WriteAt(Screen(), 23, 0, "bottom");
    handler.Selection().SelectAll();
    EXPECT_TRUE(handler.Selection().HasSelection());
    const std::string text = Selected();
    EXPECT_EQ(text.rfind("\r\n", 0), 0u);  // scrollback row -2 is blank
    EXPECT_NE(text.find("oldest"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "bottom");
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    ASSERT_TRUE(handler.Selection().GetSelectionCells(firstRow, firstColumn, lastRow, lastColumn));
    EXPECT_EQ(firstRow, -2);
    EXPECT_EQ(lastRow, 23);
}

TEST_F(Selection, FindSelectsTheMatchForwardAndBackward) {
    WriteAt(Screen(), 3, 0, "one foo two");
    WriteAt(Screen(), 9, 0, "xfoo foo");
    int row = 0;
    int column = 0;
    ASSERT_TRUE(handler.Selection().FindText(u"FOO", TERM_FIND_FORWARD, row, column));
    EXPECT_EQ(row, 3);
    // "foo" starts at column 4, and the search hands back column 5, so the next one begins past
    // this match's start.
    EXPECT_EQ(column, 5);
    handler.Selection().ShowFindResult();
    EXPECT_TRUE(handler.Selection().HasSelection());
    EXPECT_EQ(Selected(), "foo");
    EXPECT_TRUE(Highlighted(3, 4));
    // Whole words only: "xfoo" is passed over.
    ASSERT_TRUE(handler.Selection().FindText(u"foo", TERM_FIND_FORWARD | TERM_FIND_WHOLE_WORD, row,
                                             column));
    EXPECT_EQ(row, 9);
    EXPECT_EQ(column, 6);
    // Backward from the end of row 9 finds its last "foo", then the one in "xfoo".
    row = 9;
    column = 79;
    ASSERT_TRUE(handler.Selection().FindText(u"foo", 0, row, column));
    // The last character of the match is at column 7, so a backward search continues from column
    // 6. That excludes this match and leaves the "foo" at columns 1 to 3 for the next call.
    EXPECT_EQ(column, 6);
    ASSERT_TRUE(handler.Selection().FindText(u"foo", 0, row, column));
    EXPECT_EQ(row, 9);
    handler.Selection().ShowFindResult();
    EXPECT_EQ(Selected(), "foo");
    EXPECT_FALSE(handler.Selection().FindText(u"absent", TERM_FIND_FORWARD, row, column));
}

class SelectionScrolling : public HandlerFixture {
protected:
    SelectionScrolling() : HandlerFixture(Settings()) {}
    // Static because it runs as an argument of the base constructor, before the fixture exists.
    static FakeDisplaySessionSettings Settings() {
        FakeDisplaySessionSettings settings;
        // Small enough for a few scrolls to push a row out: rows -1 to -5 are kept.
        settings.scrollback = 5;
        return settings;
    }
};

TEST_F(SelectionScrolling, FollowsItsTextAndDisappearsAtTheScrollbackLimit) {
    WriteAt(Screen(), 20, 0, "keep me");
    Drag(X(0), Y(20), X(3, true), Y(20));
    // A scroll moves the selection along with its text: row 20 becomes 20 - 3 = 17.
    Screen().ScrollUp(3);
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    ASSERT_TRUE(handler.Selection().GetSelectionCells(firstRow, firstColumn, lastRow, lastColumn));
    EXPECT_EQ(firstRow, 17);
    EXPECT_EQ(Selected(), "keep");
    Screen().ScrollUp(22);  // row -5: the oldest kept row
    ASSERT_TRUE(handler.Selection().HasSelection());
    EXPECT_EQ(Selected(), "keep");
    // The text would now be on row -6, past the five rows kept, so the selection goes with it.
    Screen().ScrollUp(1);
    EXPECT_FALSE(handler.Selection().HasSelection());
    EXPECT_EQ(Selected(), "");
}

TEST_F(SelectionScrolling, TabSwitchFollowsScrollsMadeWhileHidden) {
    WriteAt(Screen(), 20, 0, "keep me");
    Drag(X(0), Y(20), X(3, true), Y(20));
    // Detaching comes before the other session is set, and on the way back the session is set
    // before it is attached. The tests below keep this order.
    handler.DetachSession();
    auto other = FakeDisplaySession::Create();
    handler.SetSession(other.Get());
    // Screen() is still the first session's, so this scroll happens while the handler shows the
    // other one. The selection has to catch up on attaching: 20 - 4 = row 16.
    Screen().ScrollUp(4);
    handler.SetSession(session.Get());
    handler.AttachSession();
    EXPECT_TRUE(handler.Selection().HasSelection());
    EXPECT_EQ(Selected(), "keep");
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    ASSERT_TRUE(handler.Selection().GetSelectionCells(firstRow, firstColumn, lastRow, lastColumn));
    EXPECT_EQ(firstRow, 16);
}

TEST_F(SelectionScrolling, TabSwitchKeepsItInTheScrollbackAndDropsItPastTheCapacity) {
    WriteAt(Screen(), 0, 0, "top row");
    Drag(X(0), Y(0), X(3, true), Y(0));
    auto other = FakeDisplaySession::Create();
    handler.DetachSession();
    handler.SetSession(other.Get());
    // Row 0 becomes row -2, which is still kept, so the selection survives the switch.
    Screen().ScrollUp(2);
    handler.SetSession(session.Get());
    handler.AttachSession();
    EXPECT_TRUE(handler.Selection().HasSelection());
    EXPECT_EQ(Selected(), "top ");
    handler.DetachSession();
    handler.SetSession(other.Get());
    Screen().ScrollUp(4);  // the row is now -6; five rows are kept
    handler.SetSession(session.Get());
    handler.AttachSession();
    EXPECT_FALSE(handler.Selection().HasSelection());
    // A dropped selection is also cleared in the session's view state and not just in the handler.
    EXPECT_EQ(session->GetViewState().GetSelectionMode(), TERM_SELECT_NONE);
}

// Lines inserted, deleted or scrolled down while the tab is hidden move text that the
// selection cannot follow; scrolls up after them do not bring it back.
class SelectionLineMoves : public SelectionScrolling,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(SelectionLineMoves, TabSwitchDropsItWhenLinesMovedWhileHidden) {
    WriteAt(Screen(), 20, 0, "keep me");
    Drag(X(0), Y(20), X(3, true), Y(20));
    ASSERT_TRUE(handler.Selection().HasSelection());
    auto other = FakeDisplaySession::Create();
    handler.DetachSession();
    handler.SetSession(other.Get());
    // The cursor is above the selected row 20, so inserting or deleting a line here shifts that
    // row by one.
    Screen().SetCursorRow(10);
    if (GetParam() == "insert") {
        Screen().InsertLines(1);
    } else if (GetParam() == "delete") {
        Screen().DeleteLines(1);
    } else {
        Screen().ScrollDown();
    }
    // Scrolls that the selection could follow by themselves; coming after the line move, they must
    // not hide it.
    Screen().ScrollUp(2);
    handler.SetSession(session.Get());
    handler.AttachSession();
    EXPECT_FALSE(handler.Selection().HasSelection());
    EXPECT_EQ(session->GetViewState().GetSelectionMode(), TERM_SELECT_NONE);
}

INSTANTIATE_TEST_SUITE_P(Moves, SelectionLineMoves,
                         ::testing::Values("insert", "delete", "scroll down"));

TEST_F(SelectionScrolling, TabSwitchDropsItWhenItsRowsAreNoLongerKept) {
    WriteAt(Screen(), 0, 0, "top row");
    Drag(X(0), Y(0), X(3, true), Y(0));
    auto other = FakeDisplaySession::Create();
    handler.DetachSession();
    handler.SetSession(other.Get());
    // Scrolled into the scrollback, which is then cleared: row -2 is within the capacity
    // but holds nothing that was ever shown with the selection.
    Screen().ScrollUp(2);
    // The row number alone would pass the capacity check, so the attach must also notice that the
    // rows themselves are gone.
    Screen().ClearScrollback();
    handler.SetSession(session.Get());
    handler.AttachSession();
    EXPECT_FALSE(handler.Selection().HasSelection());
    EXPECT_EQ(Selected(), "");
}

}  // namespace
