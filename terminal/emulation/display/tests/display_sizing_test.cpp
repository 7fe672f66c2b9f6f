// Sizing the terminal to the window in the three resize modes, the frame's states, font and
// column changes, tab switches and colour schemes.
#include <gtest/gtest.h>

#include "platform/window/window_messages.h"
#include "terminal/emulation/display/tests/display_fixture.h"

namespace {

using DisplaySizingTest = DisplayFixture;

// A client area of 50 by 40 pixels would give 5 columns and 2 rows, so both minimums apply. The
// handler then keeps the size of the 20 by 5 terminal, 163 by 80 pixels, rather than that of the
// window.
TEST_F(DisplaySizingTest, SyncModeKeepsAtLeastFiveRowsAndTwentyColumns) {
    handler->OnSize(TERM_SIZE_RESTORED, 50, 40);
    EXPECT_EQ(Screen().GetRows(), 5);
    EXPECT_EQ(Screen().GetColumns(), 20);
    EXPECT_EQ(handler->Viewport().GetClientWidth(), 3 + 20 * 8);
    EXPECT_EQ(handler->Viewport().GetClientHeight(), 5 * 16);
}

TEST_F(DisplaySizingTest, SyncModeStopsAtTheMaximumColumnsAndKeepsTheRestAsMargin) {
    commandLine.maxCols = 132;
    // The width would hold 249 columns, but the command line caps them at 132. The height gives 30
    // rows with 7 pixels left over.
    handler->OnSize(TERM_SIZE_RESTORED, 2000, 30 * 16 + 7);
    EXPECT_EQ(view.Matching("ResizeTerminal"), std::vector<std::string>{"ResizeTerminal 30x132"});
    EXPECT_EQ(Screen().GetColumns(), 132);
    EXPECT_EQ(handler->Viewport().GetClientWidth(), 2000);
    // Painting fills the extra width with the margin colour.
    view.clientWidth = 2000;
    view.ClearLog();
    PaintAll();
    // The 132 columns end at 3 + 132 * 8 = 1059, so the margin fill of the top row starts there
    // and runs to the window's edge at 2000.
    const auto fills = view.Matching("FillSolidRect 1059,0,2000,16 ");
    EXPECT_EQ(fills.size(), 1u);
}

TEST_F(DisplaySizingTest, MaximisedFrameTakesTheWindowAndSavesTheSize) {
    view.frame.zoomed = true;
    // The size is 100 columns and 30 rows with 5 and 9 pixels to spare. A maximised frame cannot
    // shrink to fit whole cells, so the client size keeps the spare pixels while the session saves
    // the size in cells.
    handler->OnSize(TERM_SIZE_MAXIMIZED, 3 + 100 * 8 + 5, 30 * 16 + 9);
    EXPECT_EQ(handler->Viewport().GetClientWidth(), 3 + 100 * 8 + 5);
    EXPECT_EQ(handler->Viewport().GetClientHeight(), 30 * 16 + 9);
    EXPECT_EQ(session->events, std::vector<std::string>{"saved 30x100"});
}

TEST_F(DisplaySizingTest, DeclinedResizeIsNotSaved) {
    view.frame.zoomed = true;
    // The size is the same 30 by 100 cells, but the view turns the resize down. Saving it
    // regardless would record a size the terminal never took.
    view.onResizeTerminal = [](int, int) { return false; };
    handler->OnSize(TERM_SIZE_MAXIMIZED, 803, 489);
    EXPECT_TRUE(session->events.empty());
}

TEST_F(DisplaySizingTest, MinimisedAndOtherSizeTypesChangeNothing) {
    // Neither a minimised window nor a zero width says anything about the terminal's size, so the
    // 643 pixels from before must survive both calls.
    handler->OnSize(TERM_SIZE_MINIMIZED, 100, 100);
    handler->OnSize(TERM_SIZE_RESTORED, 0, 100);
    EXPECT_TRUE(view.Matching("ResizeTerminal").empty());
    EXPECT_EQ(handler->Viewport().GetClientWidth(), 643);
}

// In this mode the terminal keeps its 24 rows and the window shows the bottom part of them. At 160
// pixels 10 rows fit, so 14 are hidden and screen row 14 is drawn at the top. The hidden rows are
// reached by scrolling back, just like scrollback lines.
TEST_F(DisplaySizingTest, RetainModeHidesTheTopRowsAndPagesByTheVisibleRows) {
    session->options.resizeMode = TERM_RESIZE_RETAIN;
    Put(4, 0, "four");
    Put(14, 0, "fourteen");
    Put(23, 0, "last");
    view.clientHeight = 160;
    handler->OnSize(TERM_SIZE_RESTORED, 643, 160);
    EXPECT_EQ(handler->Viewport().GetHiddenRows(), 14);
    EXPECT_EQ(handler->Viewport().GetVisibleRows(), 10);
    EXPECT_TRUE(view.Matching("ResizeTerminal").empty());
    PaintAll();
    EXPECT_TRUE(view.RowText(0).starts_with("fourteen"));
    EXPECT_TRUE(view.RowText(9).starts_with("last"));

    handler->OnVScroll(0, TERM_SB_PAGEUP);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -10);
    // Ten rows back puts screen row 14 - 10 = 4 at the top. The trailing space matters, since
    // "fourteen" begins with "four" too.
    EXPECT_TRUE(view.RowText(0).starts_with("four "));
    handler->OnVScroll(0, TERM_SB_PAGEUP);
    // A full page would reach -20, but nothing has been pushed into the scrollback, so the 14
    // hidden rows are the limit.
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -14);
    // The session's page keys page by the visible rows too.
    EXPECT_TRUE(handler->ScrollView(TERM_SCROLL_PAGE_DOWN, session.Get()));
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -4);
    EXPECT_TRUE(handler->ScrollView(TERM_SCROLL_HALF_PAGE_DOWN, session.Get()));
    // Half of the 10 visible rows is 5, which would take -4 to 1, so the position is clamped to 0.
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), 0);
    EXPECT_TRUE(handler->ScrollView(TERM_SCROLL_PAGE_UP, session.Get()));
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -10);

    // Resizing a scrolled-back view brings the bottom rows back into view, the top ones
    // hidden.
    view.clientHeight = 192;
    handler->OnSize(TERM_SIZE_RESTORED, 643, 192);
    // Now 12 rows fit and 12 are hidden, which puts screen row 14 at view row 2 and the last row
    // at view row 11.
    EXPECT_EQ(handler->Viewport().GetHiddenRows(), 12);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), 0);
    EXPECT_EQ(view.verticalScrollPos, 0);
    PaintAll();
    EXPECT_TRUE(view.RowText(2).starts_with("fourteen"));
    EXPECT_TRUE(view.RowText(11).starts_with("last"));

    // A window taller than the screen hides nothing.
    view.clientHeight = 800;
    // There is room for 50 rows and the terminal has 24, so the hidden count stops at 0 instead of
    // going negative.
    handler->OnSize(TERM_SIZE_RESTORED, 643, 800);
    EXPECT_EQ(handler->Viewport().GetHiddenRows(), 0);
}

TEST_F(DisplaySizingTest, ScaleModeFitsTheFontAndKeepsTheTerminal) {
    session->options.resizeMode = TERM_RESIZE_SCALE_FONT;
    handler->OnSize(TERM_SIZE_RESTORED, 800, 600);
    EXPECT_EQ(view.Matching("FitFontToSize"), std::vector<std::string>{"FitFontToSize 800x600"});
    // The terminal is asked for the 24 by 80 it already has: the font takes up the change in
    // window size, and the client size is still recorded as 800 by 600.
    EXPECT_EQ(view.Matching("ResizeTerminal"), std::vector<std::string>{"ResizeTerminal 24x80"});
    EXPECT_EQ(handler->Viewport().GetClientWidth(), 800);
}

TEST_F(DisplaySizingTest, FramePlacedFromTheConfigurationFitsItself) {
    // While the frame is being placed, the size it reports must not reach the terminal. The frame
    // is fitted to the terminal instead, and no terminal resize is requested.
    view.frame.resizeToTerminal = true;
    view.frame.placing = true;
    handler->OnSize(TERM_SIZE_RESTORED, 500, 300);
    EXPECT_EQ(view.Matching("ResizeFrameToTerminal"),
              std::vector<std::string>{"ResizeFrameToTerminal 500x300 0"});
    EXPECT_TRUE(view.Matching("ResizeTerminal ").empty());
}

TEST_F(DisplaySizingTest, RestoreAfterMaximiseGoesBackToTheConfiguredTerminal) {
    session->options.rows = 24;
    session->options.columns = 80;
    view.onResizeTerminal = nullptr;
    view.frame.resizeToTerminal = true;
    // The frame was maximised when the system command arrived, so this size is a restore. The
    // terminal goes back to the session's 24 by 80, not to the 43 by 124 that 1000 by 700 pixels
    // would hold, and the frame is then fitted to 643 by 384.
    view.frame.zoomedAtSysCommand = true;
    handler->OnSize(TERM_SIZE_RESTORED, 1000, 700);
    EXPECT_EQ(view.Matching("ResizeTerminal"), std::vector<std::string>{"ResizeTerminal 24x80"});
    EXPECT_EQ(view.Matching("ResizeFrameToTerminal"),
              std::vector<std::string>{"ResizeFrameToTerminal 643x384 1"});
}

TEST_F(DisplaySizingTest, NothingHappensBeforeTheFirstClientSize) {
    // With a client size of zero the handler has no earlier size to work from, so it ignores the
    // resize. A font change then falls back on the largest client area the view offers.
    SetClientSize(0, 0);
    handler->OnSize(TERM_SIZE_RESTORED, 643, 384);
    EXPECT_TRUE(view.Matching("ResizeTerminal").empty());
    handler->OnFontChanged(false);
    EXPECT_EQ(handler->Viewport().GetClientWidth(), view.maxClientWidth);
    EXPECT_EQ(handler->Viewport().GetClientHeight(), view.maxClientHeight);
}

TEST_F(DisplaySizingTest, FontChangeFitsTheFrameToTheTerminal) {
    // The flag picks which side gives way. With false the frame is fitted to the terminal in the
    // new font; with true the window keeps its 643 by 384 pixels and the font is fitted to them.
    handler->OnFontChanged(false);
    EXPECT_EQ(view.Matching("ResizeFrameToTerminal"),
              std::vector<std::string>{"ResizeFrameToTerminal 643x384 0"});
    view.ClearLog();
    handler->OnFontChanged(true);
    EXPECT_EQ(view.Matching("FitFontToSize"), std::vector<std::string>{"FitFontToSize 643x384"});
}

TEST_F(DisplaySizingTest, SwitchTo132ColumnsReturnsToTheFirstColumn) {
    SetClientSize(3 + 40 * 8, 384);
    // Forty columns are in view, so column 10 is a valid first column. It has to be reset when the
    // column count changes, and the scroll bar with it.
    handler->Viewport().ScrollToColumn(10);
    ASSERT_EQ(handler->Viewport().GetFirstColumn(), 10);
    handler->OnOptionsChanged(TERM_OPTIONS_COLUMNS, 132, YUnicodeString());
    EXPECT_EQ(handler->Viewport().GetFirstColumn(), 0);
    EXPECT_EQ(view.horizontalScrollPos, 0);
    EXPECT_EQ(handler->Viewport().GetClientWidth(), 3 + 132 * 8);
    EXPECT_EQ(view.Matching("RecreateFontsFromDocument").size(), 1u);
}

TEST_F(DisplaySizingTest, ScrolledBackViewKeepsItsLinesWhenRowsAreAdded) {
    for (int i = 0; i < 30; ++i) {
        Put(23, 0, "line " + std::to_string(i));
        Screen().ScrollUp(1);
    }
    handler->Viewport().ScrollTo(-20);
    const std::string top = Screen().GetLine(-20)->GetText(0, 9);
    // The height goes from 24 rows to 34. The 10 added rows take lines back from the scrollback,
    // so a line that was at -20 is now at -10 and the position must change by the same amount to
    // keep it in view.
    handler->OnSize(TERM_SIZE_RESTORED, 643, 34 * 16);
    ASSERT_EQ(Screen().GetRows(), 34);
    EXPECT_EQ(handler->Viewport().GetScrollPosition(), -10);
    EXPECT_EQ(Screen().GetLine(handler->Viewport().GetScrollPosition())->GetText(0, 9), top);
}

TEST_F(DisplaySizingTest, TabSwitchKeepsSelectionAndStatusText) {
    Put(0, 0, "hello world");
    handler->Selection().StartSelection(TERM_SELECT_STREAM, 3, 2);
    {
        // The device context is needed only while the selection is extended, so the block releases
        // it before the selection ends.
        ScopedClientDC dc(view);
        handler->Selection().ExtendSelection(dc.Get(), TermPoint{3 + 5 * 8, 2});
    }
    handler->Selection().EndSelection();
    ASSERT_TRUE(handler->Selection().HasSelection());
    int range[4];
    ASSERT_TRUE(handler->Selection().GetSelectionCells(range[0], range[1], range[2], range[3]));
    view.SetStatusText(u"first tab");

    auto other = FakeDisplaySession::Create();
    // A tab switch is detach, set, attach, in that order. Detaching puts the selection and status
    // text away while the old session is still set; attaching brings back what belongs to the new
    // one, which here is nothing.
    handler->DetachSession();
    handler->SetSession(other.Get());
    handler->AttachSession();
    EXPECT_TRUE(view.statusIdle);
    EXPECT_FALSE(handler->Selection().HasSelection());

    handler->DetachSession();
    handler->SetSession(session.Get());
    handler->AttachSession();
    EXPECT_EQ(view.statusText, u"first tab");
    EXPECT_TRUE(handler->Selection().HasSelection());
    int after[4];
    // The selection must return with the same four cell bounds, not merely exist again.
    ASSERT_TRUE(handler->Selection().GetSelectionCells(after[0], after[1], after[2], after[3]));
    EXPECT_EQ(std::vector<int>(after, after + 4), std::vector<int>(range, range + 4));
    EXPECT_FALSE(view.Matching("SetFrameTitle").empty());
    EXPECT_FALSE(view.Matching("UpdateFrameIcon").empty());
}

TEST_F(DisplaySizingTest, AttachingShowsTheSessionSetBeforeIt) {
    TermColorScheme blue = TestScheme();
    blue.background[0] = MakeColor(0, 0, 255);
    options.schemes = {{u"Blue", blue}, {u"Monochrome", TermColorScheme()}};
    session->colorSchemeName = u"Blue";
    session->windowTitle = u"host - Ondrel";
    // Without a connection the cursor must stay hidden after attaching, even though the rest of
    // the session's state is shown.
    session->hasConnection = false;
    view.SetStatusText(u"stale");
    view.ClearLog();

    handler->AttachSession();
    EXPECT_TRUE(handler->Painter().ColorSchemeEquals(blue));
    EXPECT_FALSE(handler->Painter().IsCursorShown());
    EXPECT_EQ(view.Matching("SetFrameTitle"),
              std::vector<std::string>{"SetFrameTitle host - Ondrel"});
    EXPECT_EQ(view.Matching("SetVerticalScrollPos"),
              std::vector<std::string>{"SetVerticalScrollPos 0"});
    EXPECT_TRUE(view.statusIdle);
    EXPECT_FALSE(view.Matching("InvalidateRect all").empty());

    // A view made before any session has nothing to show yet.
    TermEventHandler bare(view.Roles(), 1252, options, commandLine);
    view.ClearLog();
    // With no session set, attaching must return without touching the view, so the log stays
    // empty.
    bare.AttachSession();
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(DisplaySizingTest, HidingTheTabEndsASelectionBeingMade) {
    Put(0, 0, "hello world");
    const int x = RecordingView::kLeftMargin + 1;
    handler->Mouse().OnLButtonDown(static_cast<platform::UINT>(platform::MK_LBUTTON), x, 5, 100000);
    // Dragged above the window: the autoscroll timer runs and the mouse is captured.
    handler->Mouse().OnMouseMove(static_cast<platform::UINT>(platform::MK_LBUTTON), x + 5 * 8, -20);
    ASSERT_TRUE(handler->Selection().IsSelecting());
    ASSERT_TRUE(view.captured);
    ASSERT_TRUE(view.autoScrollTimer);
    ASSERT_TRUE(session->inputPaused);

    handler->DetachSession();
    EXPECT_FALSE(handler->Selection().IsSelecting());
    EXPECT_FALSE(view.captured);
    EXPECT_FALSE(view.autoScrollTimer);
    EXPECT_FALSE(session->inputPaused);
    // A late release finds nothing to end, and the selection comes back with the tab.
    handler->Mouse().OnLButtonUp(0, x + 5 * 8, 5);
    EXPECT_FALSE(session->inputPaused);
    handler->AttachSession();
    EXPECT_TRUE(handler->Selection().HasSelection());
}

TEST_F(DisplaySizingTest, AHandlerGoneMidSelectionLeavesInputRunning) {
    Put(0, 0, "hello world");
    const int x = RecordingView::kLeftMargin + 1;
    handler->Mouse().OnLButtonDown(static_cast<platform::UINT>(platform::MK_LBUTTON), x, 5, 100000);
    ASSERT_TRUE(session->inputPaused);
    // Destroying the handler in the middle of a drag must resume the input it paused, because the
    // session lives on and nobody else would do it.
    handler.reset();
    EXPECT_FALSE(session->inputPaused);
}

TEST_F(DisplaySizingTest, HiddenSessionNoLongerDraws) {
    auto other = FakeDisplaySession::Create();
    // Setting another session is enough to redirect drawing, without a detach or attach. Output on
    // the old screen then leaves no runs, while a character on the new one is drawn at once at row
    // 0, column 0.
    handler->SetSession(other.Get());
    view.ClearLog();
    session->GetScreen().PutChar('x', 0, false, nullptr, nullptr);
    session->GetScreen().FlushRun();
    EXPECT_TRUE(view.runs.empty());
    other->GetScreen().PutChar('y', 0, false, nullptr, nullptr);
    other->GetScreen().FlushRun();
    EXPECT_EQ(view.runs, std::vector<std::string>{"run 0 0 1 y"});
}

TEST_F(DisplaySizingTest, ColorSchemeOnTheCommandLineWins) {
    TermColorScheme red = TestScheme();
    red.background[0] = MakeColor(255, 0, 0);
    TermColorScheme blue = TestScheme();
    blue.background[0] = MakeColor(0, 0, 255);
    options.schemes = {{u"Red", red}, {u"Blue", blue}, {u"Monochrome", TermColorScheme()}};
    session->colorSchemeName = u"Blue";

    // With no scheme on the command line, the session's own choice applies. This also shows that
    // Blue can be found by name, so the later refusals are not failed lookups.
    handler->ApplySessionOptions();
    EXPECT_TRUE(handler->Painter().ColorSchemeEquals(blue));

    commandLine.colorScheme = u"Red";
    handler->ApplySessionOptions();
    EXPECT_TRUE(handler->Painter().ColorSchemeEquals(red));
    // Each of these ways to change colours asks for Blue: by name, by value, through an option
    // change and by attaching. The command line's Red must hold against them all.
    handler->SetColorSchemeByName(u"Blue");
    handler->ApplyColorScheme(blue);
    handler->OnOptionsChanged(TERM_OPTIONS_COLOR_SCHEME, 0, u"Blue");
    handler->AttachSession();
    EXPECT_TRUE(handler->Painter().ColorSchemeEquals(red));
}

TEST_F(DisplaySizingTest, UnknownSchemeFallsBackToMonochrome) {
    TermColorScheme mono;
    mono.foreground[0] = MakeColor(1, 1, 1);
    // The list holds nothing but the fallback, so the unknown name has to resolve to this entry.
    options.schemes = {{u"Monochrome", mono}};
    handler->SetColorSchemeByName(u"No Such Scheme");
    EXPECT_TRUE(handler->Painter().ColorSchemeEquals(mono));
}

TEST_F(DisplaySizingTest, SessionOptionsReachTheSessionAndFillTheBackground) {
    session->options.cursorStyle = TERM_CURSOR_VERTICAL_BAR;
    session->options.blinkingCursor = false;
    view.ClearLog();
    handler->ApplySessionOptions();
    EXPECT_EQ(session->cursorStyle, TERM_CURSOR_VERTICAL_BAR);
    EXPECT_FALSE(session->cursorBlink);
    // The first fill covers the whole client area in the background colour, so no pixels of the
    // earlier colours remain around the text.
    EXPECT_EQ(view.Matching("FillSolidRect").front(),
              "FillSolidRect 0,0,643,384 " + std::to_string(Palette(0)));
}

}  // namespace
