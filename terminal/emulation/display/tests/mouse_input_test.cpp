// The mouse handlers: reports to the host in each tracking mode, Shift forcing local
// actions, the timing rules, the local actions of the three buttons, dragging past the
// window's edge, and the URL under a point.
#include <string>

#include "platform/window/virtual_keys.h"
#include "terminal/emulation/display/tests/selection_mouse_fixture.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Feeds button and move messages to the mouse handler of a fake session and checks where each ends
// up: as report bytes in the session, or as a local action in the recording view, the selection or
// the URL opener. The tracking mode on the session decides between the two, while Shift, the
// options, the lock and the message times can change the outcome. Points are given as cells
// through the fixture's helpers, and times count from a base well after the window got the focus.
class MouseInput : public HandlerFixture {
protected:
    // Empties the buffer as it reads it, so each check sees just the bytes sent since the previous
    // call.
    std::string Sent() {
        std::string hex = HexBytes(session->sent);
        session->sent.clear();
        return hex;
    }
};

TEST_F(MouseInput, PressAndReleaseInMode1000) {
    session->mouseTrackingMode = 1000;
    // A report is ESC [ M and three bytes: button code plus 32, column plus 33, row plus 33. The
    // left button has code 0, so cell 0,0 gives 20 21 21.
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    EXPECT_EQ(Sent(), "1b 5b 4d 20 21 21");
    handler.Mouse().OnLButtonUp(0, X(0), Y(0));
    // A release has code 3 whichever button went up: 32 + 3 = 0x23.
    EXPECT_EQ(Sent(), "1b 5b 4d 23 21 21");
    // Right is 2, Shift adds 4 and Ctrl adds 16: 32 + 22 = 54, or 0x36. The release that follows
    // carries no modifiers.
    handler.Mouse().OnRButtonDown(kRightButton | kShiftKey | kControlKey, X(0), Y(0));
    EXPECT_EQ(Sent(), "1b 5b 4d 36 21 21");
    handler.Mouse().OnOtherButtonUp(kShiftKey | kControlKey, X(0), Y(0));
    EXPECT_EQ(Sent(), "1b 5b 4d 23 21 21");
    // Alt is not part of the message flags; it is taken from the key state. Middle 1 plus Alt 8
    // plus 32 is 0x29, then column 9 gives 0x2a and row 4 gives 0x25.
    view.keysDown.insert(platform::VK_MENU);
    handler.Mouse().OnMButtonDown(kMiddleButton, X(9), Y(4));
    EXPECT_EQ(Sent(), "1b 5b 4d 29 2a 25");
    EXPECT_FALSE(handler.Selection().IsSelecting());
    EXPECT_TRUE(view.Matching("Paste").empty());
    EXPECT_TRUE(view.Matching("PrimarySelectionPaste").empty());
}

TEST_F(MouseInput, Mode9SendsPressesOnlyWithoutModifiers) {
    session->mouseTrackingMode = 9;
    handler.Mouse().OnLButtonDown(kLeftButton | kControlKey, X(2), Y(1), kTime);
    // Ctrl is held, yet the button byte stays 0x20, because mode 9 has no modifier bits.
    EXPECT_EQ(Sent(), "1b 5b 4d 20 23 22");
    handler.Mouse().OnLButtonUp(kControlKey, X(2), Y(1));
    handler.Mouse().OnOtherButtonUp(0, X(2), Y(1));
    EXPECT_EQ(Sent(), "");
}

TEST_F(MouseInput, ShiftForcesLocalSelectionInMode9) {
    session->mouseTrackingMode = 9;
    WriteAt(Screen(), 0, 0, "hello");
    handler.Mouse().OnLButtonDown(kLeftButton | kShiftKey, X(0), Y(0), kTime);
    // The right half of column 3 takes that column in, so four cells are selected.
    handler.Mouse().OnMouseMove(kLeftButton | kShiftKey, X(3, true), Y(0));
    handler.Mouse().OnLButtonUp(kShiftKey, X(3, true), Y(0));
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(Selected(), "hell");
}

TEST_F(MouseInput, ShiftIsReportedInMode1000UnlessTheOptionForcesLocal) {
    session->mouseTrackingMode = 1000;
    WriteAt(Screen(), 0, 0, "hello");
    handler.Mouse().OnLButtonDown(kLeftButton | kShiftKey, X(0), Y(0), kTime);
    // Shift adds 4 to the left button's code: 32 + 4 = 0x24.
    EXPECT_EQ(Sent(), "1b 5b 4d 24 21 21");
    handler.Mouse().OnLButtonUp(kShiftKey, X(0), Y(0));
    EXPECT_EQ(Sent(), "1b 5b 4d 23 21 21");
    EXPECT_FALSE(handler.Selection().HasSelection());

    // From here the same Shift gesture stays local: nothing is sent for the press, the move or the
    // release.
    session->options.shiftForcesLocalMouse = true;
    handler.Mouse().OnLButtonDown(kLeftButton | kShiftKey, X(0), Y(0), kTime);
    handler.Mouse().OnMouseMove(kLeftButton | kShiftKey, X(3, true), Y(0));
    handler.Mouse().OnLButtonUp(kShiftKey, X(3, true), Y(0));
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(Selected(), "hell");
    // Without Shift the host still gets the clicks.
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    EXPECT_EQ(Sent(), "1b 5b 4d 20 21 21");
}

TEST_F(MouseInput, ReportsFollowTheViewsScrollPositionAndStayOnTheScreen) {
    session->mouseTrackingMode = 1000;
    // Fills the scrollback first, so that there are rows for the view to scroll back to.
    ScrollLines(10);
    handler.Viewport().ScrollTo(-3);
    // Window row 5 shows screen row 2.
    handler.Mouse().OnLButtonDown(kLeftButton, X(1), Y(5), kTime);
    // The bytes name the screen's cell and not the window's: column 1 gives 0x22 and row 2 gives
    // 0x23.
    EXPECT_EQ(Sent(), "1b 5b 4d 20 22 23");
    // Window row 1 shows scrollback row -2: no report.
    handler.Mouse().OnLButtonDown(kLeftButton, X(1), Y(1), kTime);
    EXPECT_EQ(Sent(), "");
    // The left margin is column 0.
    handler.Viewport().ScrollTo(0);
    handler.Mouse().OnLButtonDown(kLeftButton, 0, Y(0), kTime);
    EXPECT_EQ(Sent(), "1b 5b 4d 20 21 21");
}

TEST_F(MouseInput, NothingIsSentWhileTheSessionIsLocked) {
    // Unlocked, this mode would report the press, the motion and the release alike.
    session->mouseTrackingMode = 1002;
    session->locked = true;
    handler.Mouse().OnLButtonDown(kLeftButton, X(1), Y(1), kTime);
    handler.Mouse().OnMouseMove(kLeftButton, X(5), Y(5));
    handler.Mouse().OnLButtonUp(0, X(5), Y(5));
    EXPECT_EQ(Sent(), "");
}

TEST_F(MouseInput, MotionIsReportedWithAButtonHeldButNotOnTheCursorCell) {
    session->mouseTrackingMode = 1002;
    // Puts the cursor on row 3, column 4, the one cell over which motion must stay silent below.
    Screen().SetCursorRow(3);
    Screen().SetCursorColumn(4, true);
    // No button is held, so this mode reports nothing.
    handler.Mouse().OnMouseMove(0, X(1), Y(1));
    EXPECT_EQ(Sent(), "");
    handler.Mouse().OnMouseMove(kLeftButton | kControlKey, X(2), Y(1));
    // Motion adds 32 to the code: 32 + 32 + 16 for Ctrl = 80, or 0x50.
    EXPECT_EQ(Sent(), "1b 5b 4d 50 23 22");
    handler.Mouse().OnMouseMove(kLeftButton | kControlKey, X(2), Y(1));  // the same point
    handler.Mouse().OnMouseMove(kRightButton, X(4), Y(3));               // the cursor's cell
    EXPECT_EQ(Sent(), "");
    handler.Mouse().OnMouseMove(kRightButton, X(5), Y(3));
    // One column beyond the cursor reports again: 32 + 32 + 2 for the right button = 0x42.
    EXPECT_EQ(Sent(), "1b 5b 4d 42 26 24");
    // Mode 1000 reports no motion.
    session->mouseTrackingMode = 1000;
    handler.Mouse().OnMouseMove(kLeftButton, X(9), Y(9));
    EXPECT_EQ(Sent(), "");
}

TEST_F(MouseInput, DoubleClicksGoToTheHostWhileReporting) {
    session->mouseTrackingMode = 1000;
    // A double-click message stands in place of the second press, so the host must get it as an
    // ordinary press or it would miss one.
    handler.Mouse().OnLButtonDblClk(kLeftButton, X(0), Y(0), kTime);
    EXPECT_EQ(Sent(), "1b 5b 4d 20 21 21");
    // The result tells whether the message was consumed: true when it went to the host, false
    // below with tracking off.
    EXPECT_TRUE(handler.Mouse().OnRButtonDblClk(kRightButton, X(0), Y(0)));
    EXPECT_EQ(Sent(), "1b 5b 4d 22 21 21");
    // A third click still goes to the host.
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime + 100);
    EXPECT_EQ(Sent(), "1b 5b 4d 20 21 21");
    EXPECT_FALSE(handler.Selection().IsSelecting());
    session->mouseTrackingMode = 0;
    EXPECT_FALSE(handler.Mouse().OnMButtonDblClk(kMiddleButton, X(0), Y(0)));
}

TEST_F(MouseInput, TheClickThatActivatesTheWindowIsIgnored) {
    WriteAt(Screen(), 0, 0, "hello");
    // Notes the focus time. Presses less than 500 ms later are dropped: 499 is ignored and 500
    // goes through.
    handler.OnSetFocus(kTime);
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime + 499);
    EXPECT_FALSE(handler.Selection().IsSelecting());
    session->mouseTrackingMode = 1000;
    // The rule comes before reporting, so the host does not get the activating click either.
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime + 100);
    EXPECT_EQ(Sent(), "");
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime + 500);
    EXPECT_EQ(Sent(), "1b 5b 4d 20 21 21");
}

TEST_F(MouseInput, BothButtonsTogetherActAsTheMiddleButton) {
    options.pasteOnMiddleButton = true;
    // Makes the view say that both buttons are down, which turns a press of either one into a
    // middle press.
    view.chord = true;
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    EXPECT_EQ(view.Matching("Paste").size(), 1u);
    EXPECT_FALSE(handler.Selection().IsSelecting());
    handler.Mouse().OnRButtonDown(kRightButton, X(0), Y(0));
    EXPECT_EQ(view.Matching("Paste").size(), 2u);
    EXPECT_TRUE(view.Matching("TrackContextMenu").empty());
    // While reporting, the pair is a middle-button press for the host.
    session->mouseTrackingMode = 1000;
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    // The middle button's code is 1: 32 + 1 = 0x21.
    EXPECT_EQ(Sent(), "1b 5b 4d 21 21 21");
}

TEST_F(MouseInput, RightButtonAsksOnceThenPastesOrOpensTheMenu) {
    // The paste and the menu both wait until the popup has been shown; until then the press just
    // opens the popup.
    options.rightClickPopupShown = false;
    handler.Mouse().OnRButtonDown(kRightButton, X(1), Y(1));
    EXPECT_EQ(view.Matching("ShowRightClickPopupDialog").size(), 1u);
    EXPECT_TRUE(view.Matching("Paste").empty());
    EXPECT_TRUE(view.Matching("TrackContextMenu").empty());
    options.rightClickPopupShown = true;
    handler.Mouse().OnRButtonDown(kRightButton, X(1), Y(1));
    EXPECT_EQ(view.Matching("TrackContextMenu"),
              std::vector<std::string>{"TrackContextMenu " + std::to_string(X(1)) + "," +
                                       std::to_string(Y(1))});
    options.pasteOnRightButton = true;
    // With the option on, the right button pastes in place of opening the menu.
    handler.Mouse().OnRButtonDown(kRightButton, X(1), Y(1));
    EXPECT_EQ(view.Matching("Paste").size(), 1u);
    // Middle button: pastes the clipboard only with its option, else the primary selection
    // (as in every X11 program).
    handler.Mouse().OnMButtonDown(kMiddleButton, X(1), Y(1));
    EXPECT_EQ(view.Matching("Paste").size(), 1u);
    EXPECT_EQ(view.Matching("PrimarySelectionPaste").size(), 1u);
    options.pasteOnMiddleButton = true;
    handler.Mouse().OnMButtonDown(kMiddleButton, X(1), Y(1));
    EXPECT_EQ(view.Matching("Paste").size(), 2u);
    EXPECT_EQ(view.Matching("PrimarySelectionPaste").size(), 1u);
}

TEST_F(MouseInput, DraggingAboveTheWindowScrollsBackAndKeepsScrolling) {
    ScrollLines(10);
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(2), kTime);
    // A point above the window scrolls back one line at once and starts the timer that repeats the
    // scroll while the mouse rests.
    handler.Mouse().OnMouseMove(kLeftButton, X(3), -20);
    EXPECT_EQ(handler.Viewport().GetScrollPosition(), -1);
    EXPECT_TRUE(view.autoScrollTimer);
    // The timer's tick repeats the move at the last point.
    const TermPoint last = handler.Mouse().GetLastMousePoint();
    handler.Mouse().OnMouseMove(kLeftButton, last.x, last.y);
    EXPECT_EQ(handler.Viewport().GetScrollPosition(), -2);
    // Coming back inside the window stops the timer, and the selection end follows the pointer
    // again.
    handler.Mouse().OnMouseMove(kLeftButton, X(3), Y(1));
    EXPECT_FALSE(view.autoScrollTimer);
    handler.Mouse().OnLButtonUp(0, X(3), Y(1));
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    ASSERT_TRUE(handler.Selection().GetSelectionCells(firstRow, firstColumn, lastRow, lastColumn));
    // The view is at -2, so window row 1 is row -1. The anchor was set on row 2 before any
    // scrolling and keeps that row.
    EXPECT_EQ(firstRow, -1);
    EXPECT_EQ(lastRow, 2);
}

TEST_F(MouseInput, AMissedReleaseEndsTheSelectionOnTheNextMove) {
    WriteAt(Screen(), 0, 0, "hello");
    options.copyOnSelect = true;
    handler.Mouse().OnLButtonDown(kLeftButton, X(0), Y(0), kTime);
    handler.Mouse().OnMouseMove(kLeftButton, X(3, true), Y(0));
    // A move with no button flag means that the release went elsewhere. The selection ends as it
    // stood, without column 4, and the usual ending still runs: capture released, input resumed,
    // text copied.
    handler.Mouse().OnMouseMove(0, X(4, true), Y(0));
    EXPECT_FALSE(handler.Selection().IsSelecting());
    EXPECT_FALSE(view.captured);
    EXPECT_FALSE(session->inputPaused);
    EXPECT_EQ(view.clipboard, "hell");
}

TEST_F(MouseInput, UrlUnderAPointOrTheSelectionIsOpened) {
    //                      0         1         2         3
    //                      0123456789012345678901234567890123456789
    WriteAt(Screen(), 5, 0, "docs at (HTTPS://example.org/a). \xE9t\xE9");
    WriteAt(Screen(), 6, 0, "  plain words  ");
    // View pixels: with no scrolling they are the client pixels.
    YUnicodeString url;
    // The address covers columns 9 to 29: column 12 is inside it, 3 is in a plain word and 30 is
    // the parenthesis.
    ASSERT_TRUE(handler.Mouse().OpenUrlAt(url, X(12), Y(5)));
    EXPECT_EQ(ToU16String(url), u"HTTPS://example.org/a");
    EXPECT_FALSE(handler.Mouse().OpenUrlAt(url, X(3), Y(5)));
    EXPECT_FALSE(handler.Mouse().OpenUrlAt(url, X(30), Y(5)));  // the closing parenthesis
    // This form passes the URL to the opener, while the other hands it back to the caller.
    EXPECT_TRUE(handler.Mouse().OpenUrlAt(X(29), Y(5)));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], u"HTTPS://example.org/a");
    // A point in the selection answers the selected text, trimmed, in the code page.
    Drag(X(0), Y(6), X(14, true), Y(6));
    ASSERT_TRUE(handler.Mouse().OpenUrlAt(url, X(4), Y(6)));
    EXPECT_EQ(ToU16String(url), u"plain words");
    // Columns 33 to 35 hold the accented word. Its 0xE9 bytes come back as U+00E9 through code
    // page 1252, which the fixture gives the handler.
    Drag(X(33), Y(5), X(35, true), Y(5));
    ASSERT_TRUE(handler.Mouse().OpenUrlAt(url, X(34), Y(5)));
    EXPECT_EQ(ToU16String(url), u"\u00e9t\u00e9");
}

}  // namespace
