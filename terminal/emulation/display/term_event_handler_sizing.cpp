// TermEventHandler: sizing the terminal to the window under the session's resize mode,
// fitting the frame, font and column changes, and switching the shown session.
#include <algorithm>

#include "terminal/emulation/display/term_event_handler.h"

// The client size that exactly holds the configured terminal: 80 columns of 8 pixels with a margin
// of 4, and 25 rows of 16, give 644 by 400.
void TermEventHandler::ConfiguredClientSize(int& width, int& height) {
    const DisplaySessionOptions options = viewport_.SessionOptions();
    width = options.columns * viewport_.GetCellWidth(0) + viewport_.GetLeftMargin();
    height = options.rows * viewport_.GetCellHeight();
}

// Ignored while the frame is zoomed. OnSize does not come through here: it writes to the viewport
// directly, zoomed or not.
void TermEventHandler::SetClientWidth(int width) {
    if (!viewport_.Frame().IsFrameZoomed()) {
        viewport_.SetClientWidth(width);
    }
}

void TermEventHandler::SetClientHeight(int height) {
    if (!viewport_.Frame().IsFrameZoomed()) {
        viewport_.SetClientHeight(height);
    }
}

// The frame is sized from the viewport's client size, so that has to be set before this call. The
// selection goes first because its points are pixels, which would fall on other cells after a
// change of size or font.
void TermEventHandler::FitWindow(int flag) {
    selection_.CancelSelection();
    viewport_.Frame().ResizeFrameToTerminal(viewport_.GetClientWidth(), viewport_.GetClientHeight(),
                                            flag);
}

// Turns a new window size into a client size and a terminal size. The special cases return early;
// otherwise the resize mode decides whether the font, the rows and columns, or neither gives way,
// and then the scroll position and cursor are brought in line.
void TermEventHandler::OnSize(platform::UINT type, int width, int height) {
    // An empty window is ignored, so the last real client size is kept.
    if (width == 0 || height == 0) {
        return;
    }
    ITermFrame& frame = viewport_.Frame();
    const bool refitting = frame.IsFrameResizeToTerminal();
    const bool placing = frame.IsFramePlacing();
    const bool zoomed = frame.IsFrameZoomed();
    // While the frame is being placed only the client size and frame are set; the terminal's rows
    // and columns are left alone.
    if (refitting && placing && !zoomed) {
        viewport_.SetClientWidth(width);
        viewport_.SetClientHeight(height);
        FitWindow(0);
        return;
    }
    // No client size has been set yet. OnFontChanged supplies the first one, so there is nothing
    // to resize from before that.
    if (viewport_.GetClientWidth() == 0 || viewport_.GetClientHeight() == 0) {
        return;
    }
    if (type != TERM_SIZE_RESTORED && type != TERM_SIZE_MAXIMIZED) {
        return;
    }
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        viewport_.SetClientWidth(width);
        viewport_.SetClientHeight(height);
        return;
    }
    const DisplaySessionOptions options = viewport_.SessionOptions();
    ScopedClientDC dc(viewport_.Surface());

    if (refitting && (frame.WasFrameZoomedAtSysCommand() || frame.WasFrameShownMinimized())) {
        // Back from maximised or minimised: the configured terminal again.
        int clientWidth = width;
        int clientHeight = height;
        // Scaling keeps the window's size and fits the font to it; the synchronised view goes back
        // to the configured size instead. In any other mode the window's size is taken as it is.
        if (options.resizeMode == TERM_RESIZE_SCALE_FONT) {
            frame.FitFontToSize(width, height);
        } else if (options.resizeMode == TERM_RESIZE_SYNC_VIEW) {
            ConfiguredClientSize(clientWidth, clientHeight);
        }
        viewport_.SetClientWidth(clientWidth);
        viewport_.SetClientHeight(clientHeight);
        // The cursor is taken off before the cells move and put back after, so that no copy of it
        // stays at the old place.
        painter_.HideCursor(dc.Get(), false);
        frame.ResizeTerminal(options.rows, options.columns);
        FitWindow(1);
        viewport_.UpdateScrollRanges();
        if (painter_.IsCursorShown()) {
            painter_.ShowCursor(dc.Get());
        }
        return;
    }

    // Read before ResizeTerminal can change it; the scroll correction at the end needs the
    // difference.
    const int rowsBefore = screen->GetRows();
    switch (options.resizeMode) {
        case TERM_RESIZE_RETAIN:
            viewport_.SetClientWidth(width);
            viewport_.SetClientHeight(height);
            // The rows that do not fit are the top ones: a scrolled-back view returns to
            // position 0, which shows the bottom of the screen.
            if (viewport_.GetScrollPosition() < 0) {
                viewport_.SetScrollPosition(0);
            }
            break;
        case TERM_RESIZE_SCALE_FONT:
            viewport_.SetClientWidth(width);
            viewport_.SetClientHeight(height);
            // Here the cells change size and the terminal does not: the frame is given the row and
            // column counts it already has.
            frame.FitFontToSize(width, height);
            frame.ResizeTerminal(screen->GetRows(), screen->GetColumns());
            break;
        default: {
            const int cellWidth = viewport_.GetCellWidth(0);
            const int cellHeight = viewport_.GetCellHeight();
            if (cellWidth <= 0 || cellHeight <= 0) {
                // No font yet: nothing to count the cells with.
                viewport_.SetClientWidth(width);
                viewport_.SetClientHeight(height);
                break;
            }
            const int leftMargin = viewport_.GetLeftMargin();
            // Whole cells only: a client of 650 by 410 with a margin of 4 and cells of 8 by 16
            // holds 80 columns and 25 rows.
            int rows = std::max(kMinimumRows, height / cellHeight);
            int columns =
                std::clamp((width - leftMargin) / cellWidth, kMinimumColumns,
                           std::max(kMinimumColumns, viewport_.CommandLine().GetMaxCols()));
            // A previous client size that did not hold the current terminal keeps its size.
            if ((viewport_.GetClientWidth() - leftMargin) / cellWidth < screen->GetColumns()) {
                // This test and the next read the client size from before this change, so they
                // must run before it is set below. An old width of 404 with a margin of 4 held 50
                // columns of 8 pixels; a screen of 80 columns then stays at 80.
                columns = screen->GetColumns();
            }
            if (viewport_.GetClientHeight() / cellHeight < screen->GetRows()) {
                rows = screen->GetRows();
            }
            if (zoomed) {
                viewport_.SetClientWidth(width);
                viewport_.SetClientHeight(height);
            } else {
                // Exactly the cells, or the window's size when that is larger: the extra
                // width beyond the maximum columns stays as margin.
                viewport_.SetClientWidth(std::max(width, columns * cellWidth + leftMargin));
                viewport_.SetClientHeight(std::max(height, rows * cellHeight));
            }
            // The size is saved with the session only when the resize was accepted and the window
            // is maximised.
            if (frame.ResizeTerminal(rows, columns) && zoomed) {
                viewport_.Session()->SaveCurrentSize(rows, columns);
            }
            break;
        }
    }

    // While the frame is still being resized only the scroll ranges follow; refitting and
    // repainting wait for a later call.
    if (frame.IsFrameResizing()) {
        viewport_.UpdateScrollRanges();
        return;
    }
    painter_.HideCursor(dc.Get(), false);
    if (refitting && !placing) {
        FitWindow(1);
    }
    viewport_.UpdateScrollRanges();
    // At position -10, growing from 24 to 30 rows gives -4. The result is kept between the oldest
    // line and 0.
    if (viewport_.GetScrollPosition() < 0) {
        // The same lines stay in view when rows were added or removed.
        viewport_.SetScrollPosition(
            std::clamp(viewport_.GetScrollPosition() + screen->GetRows() - rowsBefore,
                       screen->GetLowestUsedRow() - viewport_.GetHiddenRows(), 0));
    }
    viewport_.ScrollBars().SetVerticalScrollPos(viewport_.GetScrollPosition());
    viewport_.InvalidateAll();
    if (painter_.IsCursorShown()) {
        painter_.ShowCursor(dc.Get());
    }
}

// There are three cases. Without a client size, one is taken from the frame or, failing that, from
// the configured terminal. With refit false the window follows the new font; with refit true the
// font is fitted to the window as it is.
void TermEventHandler::OnFontChanged(bool refit) {
    int width = viewport_.GetClientWidth();
    int height = viewport_.GetClientHeight();
    if (width == 0 || height == 0) {
        viewport_.Frame().GetAvailableTerminalSize(width, height);
        if (width <= 0 || height <= 0) {
            ConfiguredClientSize(width, height);
        }
        viewport_.SetClientWidth(width);
        viewport_.SetClientHeight(height);
    } else if (!refit) {
        ConfiguredClientSize(width, height);
        viewport_.SetClientWidth(width);
        viewport_.SetClientHeight(height);
        FitWindow(0);
    } else {
        viewport_.Frame().FitFontToSize(width, height);
        FitWindow(0);
    }
    viewport_.ScrollBars().UpdateHorizontalScrollBar();
}

void TermEventHandler::OnColumnsChanged(int columns) {
    // Comes first because the width computed below uses the cell width of the recreated fonts.
    viewport_.Frame().RecreateFontsFromDocument();
    const int mode = viewport_.SessionOptions().resizeMode;
    if (mode == TERM_RESIZE_SYNC_VIEW) {
        viewport_.SetClientWidth(columns * viewport_.GetCellWidth(0) + viewport_.GetLeftMargin());
    } else if (mode == TERM_RESIZE_SCALE_FONT) {
        viewport_.Frame().FitFontToSize(viewport_.GetClientWidth(), viewport_.GetClientHeight());
    }
    FitWindow(0);
    // A change to 132 columns also returns to the first column and paints at once instead of
    // waiting for the next paint.
    if (columns == 132) {
        viewport_.SetFirstColumn(0);
        viewport_.ScrollBars().SetHorizontalScrollPos(0);
        viewport_.InvalidateAll();
        viewport_.Surface().UpdateWindow();
    }
    viewport_.ScrollBars().UpdateHorizontalScrollBar();
}

// Unlike OnColumnsChanged this does not call FitWindow, so it does not cancel the selection
// itself.
void TermEventHandler::ResetFont() {
    viewport_.Frame().RecreateFontsFromDocument();
    viewport_.InvalidateAll();
}

void TermEventHandler::SetSession(IDisplaySession* session) {
    if (session == viewport_.Session()) {
        return;
    }
    // Done while the viewport still has the old session. After the switch Screen() gives the new
    // session's screen, which is told to draw through this handler. A session without a screen is
    // simply left without one.
    ReleaseScreen();
    viewport_.SetSession(session);
    if (TermScreen* screen = viewport_.Screen()) {
        screen->SetDisplay(this);
    }
    painter_.ReloadUserFontMap();
}

// Saves into the session's view state what AttachSession later reads back: the scroll counters for
// the selection and the status text.
void TermEventHandler::DetachSession() {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // A selection being made ends with the tab, as on a button release: the mouse and
    // the autoscroll timer are let go and the session takes received data again.
    selection_.EndSelection();
    IDisplaySession& session = *viewport_.Session();
    SessionViewState& state = session.GetViewState();
    state.NoteScreenCounters(*screen);
    state.SetStatusText(viewport_.Frame().GetStatusText());
    // Cleared on leaving, so that a value found by AttachSession was set while the tab was hidden.
    session.SetTabStatusFlag(0);
}

// Shows a session again after SetSession has made it current. The selection is restored before the
// view is painted, because Paint highlights only by the flags that RestoreSelection sets.
void TermEventHandler::AttachSession() {
    if (viewport_.Screen() == nullptr) {
        return;
    }
    IDisplaySession& session = *viewport_.Session();
    selection_.RestoreSelection();
    {
        // The cursor follows the connection; the restored selection stays.
        ScopedClientDC dc(viewport_.Surface());
        if (session.HasConnection()) {
            painter_.ShowCursor(dc.Get());
        } else {
            painter_.HideCursor(dc.Get(), true);
        }
    }
    if (viewport_.CommandLine().GetColorSchemeName().IsEmpty()) {
        painter_.SetColorScheme(viewport_.Options().FindColorScheme(session.GetColorSchemeName()));
    }
    ScrollbackChanged();
    viewport_.InvalidateAll();
    viewport_.Surface().UpdateWindow();
    // The view jumps to the bottom only if the flag was set while the tab was hidden; otherwise it
    // stays where it was scrolled to.
    if (session.GetTabStatusFlag() != 0 && viewport_.SessionOptions().scrollToBottomOnOutput) {
        viewport_.ScrollTo(0);
    }
    ITermFrame& frame = viewport_.Frame();
    frame.UpdateFrameIcon();
    frame.SetFrameTitle(session.GetWindowTitle());
    const YUnicodeString& status = session.GetViewState().GetStatusText();
    frame.SetStatusText(status.IsEmpty() ? nullptr : static_cast<const char16_t*>(status));
    frame.SelectButtonMap(session.GetButtonBarName());
}
