// TermViewport: what the parts of the terminal display share: the view's roles, the shown
// session, the program's options and command line, and the window onto the screen: the
// client size, the vertical and horizontal scroll positions and the cell geometry that
// turns rows and columns into pixels.
//
// The painter, the selection and the mouse each hold the viewport; TermEventHandler owns
// it with them, attaches the sessions and answers the screen's notifications.
//
// Cell geometry: cell (row r, column k) of a line of size s starts at
// x = k * width(s) + x origin + left margin and y = r * cell height + y origin, where the
// origins are -(first column * width(0)) and -((hidden rows + scroll position) * height).
// A cell width or height of 0 means the view has no font yet: nothing is drawn and every
// row computation falls back to the configured rows.
//
// Used only on the user-interface thread of the view's window.
#pragma once

#include "foundation/counted_object.h"
#include "platform/types.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/session_view_state.h"
#include "terminal/emulation/display/term_view_roles.h"
#include "terminal/emulation/display/view_point.h"
#include "terminal/emulation/screen/term_screen.h"

class TermViewport {
public:
    // The view's roles, the options and the command line outlive the viewport. The left
    // margin is the surface's metric TERM_METRIC_LEFT_MARGIN ("View Left Margin"), read
    // here once.
    TermViewport(TermViewRoles view, platform::UINT codePage, IDisplayOptions& options,
                 IDisplayCommandLine& commandLine);
    TermViewport(const TermViewport&) = delete;
    TermViewport& operator=(const TermViewport&) = delete;

    // --- The view, the program and the shown session --------------------------------------

    ITermSurface& Surface() { return surface_; }
    ITermFrame& Frame() { return frame_; }
    ITermPointer& Pointer() { return pointer_; }
    // The view's scroll bars, which follow the scroll positions kept here.
    ITermScrollBars& ScrollBars() { return scrollBars_; }
    IDisplayOptions& Options() { return options_; }
    IDisplayCommandLine& CommandLine() { return commandLine_; }

    // The shown session (null: none); its screen reports to the display while shown.
    IDisplaySession* Session() const { return session_.Get(); }
    void SetSession(IDisplaySession* session) { session_ = session; }
    // The shown session's screen and view state; null without a session.
    TermScreen* Screen() const;
    SessionViewState* ViewState() const;
    // The session's terminal options (the defaults without a session).
    DisplaySessionOptions SessionOptions() const;

    // The code page of the session's characters: finding double-byte characters and
    // turning cells into text.
    platform::UINT GetCodePage() const { return codePage_; }
    void SetCodePage(platform::UINT codePage) { codePage_ = codePage; }

    // --- Cell geometry ----------------------------------------------------------------------

    int GetLeftMargin() const { return leftMargin_; }
    // The view's cell metrics (0 while it has no font).
    int GetCellWidth(int lineSize);
    int GetCellHeight();
    // The view has a font: a cell height and width; the height is kept for RowTop.
    bool HasFontMetrics();
    // Rows that fit in the client height (the configured rows without a font).
    int RowsThatFit();
    // Rows shown in the window: "Rows", or fewer in a window too small for them.
    int GetVisibleRows();
    // Rows of the screen that the window cannot show: in the resize mode that retains the
    // size, "Rows" minus the rows that fit; otherwise 0.
    int GetHiddenRows();
    // Recomputes the x and y origins from the scroll positions and the hidden rows.
    void RecomputeOrigins();
    // The origins for a drawing: within a receive pass or a held placing that already read
    // the font's widths and the hidden rows, only the scroll positions are followed (they
    // may move within a pass); otherwise all is read again, as RecomputeOrigins does.
    void UpdateOrigins();
    // Holds the origins RecomputeOrigins read while it lives (a window's paint, the
    // narrowing of kept output): the drawing inside reads neither the font's widths nor the
    // session's options again.
    class PlacingHold {
    public:
        explicit PlacingHold(TermViewport& viewport) : viewport_(viewport) {
            viewport_.RecomputeOrigins();
            ++viewport_.placingHolds_;
        }
        ~PlacingHold() { --viewport_.placingHolds_; }
        PlacingHold(const PlacingHold&) = delete;
        PlacingHold& operator=(const PlacingHold&) = delete;

    private:
        TermViewport& viewport_;
    };
    // The hidden rows as RecomputeOrigins last read them (GetHiddenRows reads the options).
    int KeptHiddenRows() const { return hiddenRows_; }
    int GetXOrigin() const { return xOrigin_; }
    int GetYOrigin() const { return yOrigin_; }
    // The pixel top of a row, from the current origins and the kept cell height.
    int RowTop(int row) const { return row * cellHeight_ + yOrigin_; }
    int KeptCellHeight() const { return cellHeight_; }
    // The width painted: the client width, or the cells' width when that is larger.
    int PaintedWidth();
    // The full-width rectangle of rows first..last.
    TermRect RegionRect(int firstRow, int lastRow);
    // A client point in view pixels (x plus the first column's pixels, y plus the scroll
    // position's).
    TermPoint ClientToViewPoint(int x, int y);
    // The screen row (hidden rows counted) lies in the window.
    bool IsViewRowVisible(int row);

    // --- The client size and scroll positions --------------------------------------------------

    int GetClientWidth() const { return clientWidth_; }
    int GetClientHeight() const { return clientHeight_; }
    void SetClientWidth(int width) { clientWidth_ = width; }
    void SetClientHeight(int height) { clientHeight_ = height; }
    // 0 at the bottom of the screen, negative when scrolled back into the scrollback (rows).
    int GetScrollPosition() const { return scrollPosition_; }
    // Sets the position without moving pixels (the caller repaints).
    void SetScrollPosition(int position) { scrollPosition_ = position; }
    int GetFirstColumn() const { return firstColumn_; }
    void SetFirstColumn(int column) { firstColumn_ = column; }

    // Scrolls the view so that the row position is at the top (0 = the bottom of the
    // screen): the pixels move and the strip they uncover is painted.
    void ScrollTo(int position);
    void ScrollToColumn(int column);
    // Scrolls to the bottom when "Scroll To Bottom On Output" is on.
    void ScrollToBottomOnOutput();
    // Returns a scrolled-back view to the bottom and invalidates everything; false when it
    // was at the bottom.
    bool ReturnToBottom();
    // The view is scrolled back by a whole screen or more: changes of the scrolling region
    // are out of sight.
    bool IsScrolledBackOneScreen() const;

    // --- Invalidation -----------------------------------------------------------------------

    void InvalidateAll() { surface_.InvalidateRect(nullptr); }
    // Invalidates the full-width rectangle of rows first..last.
    void InvalidateRows(int firstRow, int lastRow);
    // Invalidates cells first..last of a screen row (at its line size). During a pass over
    // received output the hidden rows and the cell metrics are read once: the session's
    // options and the font are not read again for each run the output changes.
    void InvalidateCells(int row, int firstColumn, int lastColumn);
    void UpdateScrollRanges();

private:
    // The origins from the scroll positions, the kept hidden rows and the kept cell height.
    void PlaceOrigins();
    // The font's widths and the hidden rows were read for this pass or held placing.
    bool OriginsKept() const;

    ITermSurface& surface_;
    ITermFrame& frame_;
    ITermPointer& pointer_;
    ITermScrollBars& scrollBars_;
    IDisplayOptions& options_;
    IDisplayCommandLine& commandLine_;
    YUnknownPointer<IDisplaySession> session_;
    platform::UINT codePage_;
    int leftMargin_ = 0;
    int scrollPosition_ = 0;
    int firstColumn_ = 0;
    int xOrigin_ = 0;
    int yOrigin_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    // The cell height as last read from the view (0: no font).
    int cellHeight_ = 0;
    // The cell widths of the four line sizes as RecomputeOrigins read them.
    int keptCellWidths_[4] = {};
    // The hidden rows of the last RecomputeOrigins, and the surface's deferring pass then.
    int hiddenRows_ = 0;
    unsigned originsPass_ = 0;
    // The PlacingHolds alive.
    int placingHolds_ = 0;
};
