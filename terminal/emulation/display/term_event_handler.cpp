// TermEventHandler: construction, the reactions to the screen's notifications, and the
// window's paint, blink timer and focus.
#include "terminal/emulation/display/term_event_handler.h"

#include <algorithm>

// Turns the screen's notifications into drawing, scrolling and selection changes. The viewport is
// handed to the painter, the selection and the mouse part, so all of them work on the same view
// state. Output arriving in a batch on a surface that draws later is collected as one marked run
// of cells on one row, and handed to the viewport when another row or another kind of screen
// notification comes. Notifications that change text drop or move the selection first, then bring
// the pixels up to date.
TermEventHandler::TermEventHandler(TermViewRoles view, platform::UINT codePage,
                                   IDisplayOptions& options, IDisplayCommandLine& commandLine)
    : viewport_(view, codePage, options, commandLine),
      painter_(viewport_),
      selection_(viewport_, painter_),
      mouse_(viewport_, selection_) {}

TermEventHandler::~TermEventHandler() {
    IDisplaySession* session = viewport_.Session();
    if (session == nullptr) {
        return;
    }
    // A selection being made when the view goes away must not leave the session's input
    // paused for good.
    if (selection_.IsSelecting()) {
        session->SetInputPaused(false);
    }
    ReleaseScreen();
}

void TermEventHandler::ReleaseScreen() {
    // A batch of that screen's output ends here for this handler.
    HandOverMarkedCells();
    inBatch_ = false;
    // The screen must not report to a handler that no longer shows it.
    if (TermScreen* screen = viewport_.Screen()) {
        screen->SetDisplay(nullptr);
    }
}

// --- ITermDisplay -------------------------------------------------------------------------

void TermEventHandler::RedrawCells(int row, int firstColumn, int lastColumn) {
    // A further run on the row marked in this batch only widens the mark: the batch's first
    // run there dropped the row's selection and brought the view to the bottom.
    if (WidenMarkedCells(row, firstColumn, lastColumn)) {
        return;
    }
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // The selection goes before anything is drawn, since the text it covered on this row has
    // changed.
    selection_.DropSelectionOnRow(row);
    viewport_.ScrollToBottomOnOutput();
    if (viewport_.Surface().DrawsLater()) {
        // Received output is painted from the screen with the next frame: its cells are
        // only marked, not composed into runs that would be thrown away.
        if (inBatch_) {
            MarkCells(row, firstColumn, lastColumn);
        } else {
            viewport_.InvalidateCells(row, firstColumn, lastColumn);
        }
        return;
    }
    // A surface that draws at once gets the cells straight from the screen's line, without waiting
    // for a paint.
    ScopedClientDC dc(viewport_.Surface());
    painter_.DrawCells(dc.Get(), painter_.PaintStyle(), row, *screen->GetLine(row), firstColumn,
                       lastColumn, 0);
}

void TermEventHandler::MarkCells(int row, int firstColumn, int lastColumn) {
    // An empty run must not replace a mark that is still waiting.
    if (firstColumn > lastColumn || WidenMarkedCells(row, firstColumn, lastColumn)) {
        return;
    }
    // There is room for one mark only, so the one on the other row is handed over before it is
    // overwritten.
    HandOverMarkedCells();
    marked_ = MarkedCells{row, firstColumn, lastColumn};
}

bool TermEventHandler::WidenMarkedCells(int row, int firstColumn, int lastColumn) {
    // False tells the caller that this row still needs its first-run work or a mark of its own.
    if (!marked_.has_value() || marked_->row != row) {
        return false;
    }
    // Marks 3..5 and 9..12 merge into 3..12. The cells between are repainted too, which costs a
    // little but shows the same text. An empty run leaves the mark as it is, yet still counts as
    // handled.
    if (firstColumn <= lastColumn) {
        marked_->firstColumn = std::min(marked_->firstColumn, firstColumn);
        marked_->lastColumn = std::max(marked_->lastColumn, lastColumn);
    }
    return true;
}

// A mark holds a row number that is right only until lines move. The notifications that scroll or
// shift lines therefore call this first; otherwise the mark would name a different line.
void TermEventHandler::HandOverMarkedCells() {
    if (!marked_.has_value()) {
        return;
    }
    const MarkedCells cells = *marked_;
    // The mark is cleared before the viewport is called, so a call coming back into this handler
    // would not hand it over twice.
    marked_.reset();
    viewport_.InvalidateCells(cells.row, cells.firstColumn, cells.lastColumn);
}

void TermEventHandler::BeginBatch() {
    // Marks from before the batch are flushed first, and the cursor is hidden until EndBatch shows
    // it again.
    HandOverMarkedCells();
    inBatch_ = true;
    UpdateCursor(false);
}

void TermEventHandler::EndBatch() {
    HandOverMarkedCells();
    inBatch_ = false;
    UpdateCursor(true);
}

void TermEventHandler::RedrawRange(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    HandOverMarkedCells();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // The selection is dropped before the font check, so it stays true to the text even when
    // nothing can be drawn yet.
    for (int row = firstRow; row <= lastRow; ++row) {
        selection_.DropSelectionOnRow(row);
    }
    viewport_.ScrollToBottomOnOutput();
    if (!viewport_.HasFontMetrics()) {
        return;
    }
    // The columns matter for a single row only; a range over several rows is repainted in full
    // width.
    if (firstRow == lastRow) {
        viewport_.InvalidateCells(firstRow, firstColumn, lastColumn);
    } else {
        viewport_.InvalidateRows(firstRow, lastRow);
    }
    viewport_.Surface().UpdateWindow();
}

void TermEventHandler::UpdateCursor(bool show) {
    HandOverMarkedCells();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // The cursor's row loses its selection on hiding as well as on showing, so the start and the
    // end of a batch both do this.
    selection_.DropSelectionOnRow(screen->GetCursorRow());
    ScopedClientDC dc(viewport_.Surface());
    if (show) {
        painter_.ShowCursor(dc.Get());
    } else {
        painter_.HideCursor(dc.Get(), true);
    }
}

void TermEventHandler::ScrolledUp(int count) {
    HandOverMarkedCells();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || count <= 0) {
        return;
    }
    // The result decides below whether the pixels in view may be reused or the window must be
    // repainted.
    const bool kept = selection_.ScrollSelectionUp(count);
    const int rows = screen->GetRows();
    const int position = viewport_.GetScrollPosition();
    ITermSurface& surface = viewport_.Surface();
    // At the bottom, the region's pixels are shifted and only the uncovered rows are repainted.
    // With region 0..23 and count 2, rows 22..23 are new; the maximum keeps a count larger than
    // the region from reaching above its top.
    if (position == 0) {
        if (kept && viewport_.HasFontMetrics()) {
            const int top = screen->GetScrollTop();
            const int bottom = screen->GetScrollBottom();
            const TermRect region = viewport_.RegionRect(top, bottom);
            surface.ScrollWindow(0, -count * viewport_.KeptCellHeight(), &region, &region);
            viewport_.InvalidateRows(std::max(top, bottom - count + 1), bottom);
        } else {
            viewport_.InvalidateAll();
        }
    } else if (-position < rows) {
        viewport_.ReturnToBottom();
    } else {
        // Scrolled back a whole screen or more: the lines in view stay still.
        if (!kept) {
            viewport_.InvalidateAll();
        }
        // Scroll positions are negative going back, so the oldest reachable one is the lowest kept
        // row less the hidden rows.
        const int oldest = screen->GetLowestUsedRow() - viewport_.GetHiddenRows();
        // The position moves back with the text so that the same lines stay in view.
        const int moved = position - count;
        viewport_.SetScrollPosition(std::max(moved, oldest));
        // The oldest lines can drop out of the scrollback while in view. With oldest -500,
        // position -499 and count 3, moved is -502: the position stops at -500 and the picture
        // shifts up by the remaining 2 rows.
        if (moved < oldest && viewport_.HasFontMetrics()) {
            surface.ScrollWindow(0, -(oldest - moved) * viewport_.KeptCellHeight(), nullptr,
                                 nullptr);
        }
    }
    surface.UpdateWindow();
    viewport_.ScrollBars().UpdateVerticalScrollBar();
    viewport_.ScrollBars().SetVerticalScrollPos(viewport_.GetScrollPosition());
}

void TermEventHandler::ScrolledDown() {
    HandOverMarkedCells();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // Lines moving down within the region are not followed by the selection, unlike in ScrolledUp.
    selection_.LoseToLineMove();
    viewport_.ScrollToBottomOnOutput();
    selection_.DropSelectionOnRow(screen->GetScrollTop());
    if (viewport_.IsScrolledBackOneScreen()) {
        return;
    }
    // The pixels are shifted only when the view did not have to return to the bottom, since the
    // shift assumes that the window already shows these rows in place.
    if (!viewport_.ReturnToBottom() && viewport_.HasFontMetrics()) {
        const TermRect region =
            viewport_.RegionRect(screen->GetScrollTop(), screen->GetScrollBottom());
        viewport_.Surface().ScrollWindow(0, viewport_.KeptCellHeight(), &region, &region);
    }
    viewport_.Surface().UpdateWindow();
}

void TermEventHandler::ScrollbackChanged() {
    HandOverMarkedCells();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    const int oldest = screen->GetLowestUsedRow() - viewport_.GetHiddenRows();
    // A smaller scrollback can leave the view above its oldest line. If the oldest position
    // becomes -100, a view at -300 is brought to -100 and repainted.
    if (viewport_.GetScrollPosition() < oldest) {
        viewport_.SetScrollPosition(oldest);
        viewport_.InvalidateAll();
    }
    viewport_.ScrollBars().SetVerticalScrollPos(viewport_.GetScrollPosition());
    viewport_.ScrollBars().UpdateHorizontalScrollBar();
    viewport_.ScrollBars().UpdateVerticalScrollBar();
}

void TermEventHandler::LinesInserted(int row, int count) {
    MoveRegionLines(row, count, true);
}

void TermEventHandler::LinesDeleted(int row, int count) {
    MoveRegionLines(row, count, false);
}

// Insertion and deletion differ only in the direction of the shift and in which rows are
// repainted; rows above the given one stay untouched.
void TermEventHandler::MoveRegionLines(int row, int count, bool inserted) {
    HandOverMarkedCells();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || count <= 0) {
        return;
    }
    selection_.LoseToLineMove();
    viewport_.ScrollToBottomOnOutput();
    selection_.DropSelectionOnRow(row);
    if (viewport_.IsScrolledBackOneScreen()) {
        return;
    }
    if (!viewport_.ReturnToBottom() && viewport_.HasFontMetrics()) {
        // The rows from the row to the region's bottom move; the rows they leave are new.
        const int bottom = screen->GetScrollBottom();
        const TermRect region = viewport_.RegionRect(row, bottom);
        viewport_.Surface().ScrollWindow(
            0, (inserted ? count : -count) * viewport_.KeptCellHeight(), &region, &region);
        if (inserted) {
            // Inserting 2 lines at row 5 pushes the old rows down by 2 and leaves rows 5..6 to
            // paint.
            viewport_.InvalidateRows(row, row + count - 1);
        } else {
            viewport_.InvalidateRows(std::max(row, bottom - count), bottom);
        }
    }
    viewport_.Surface().UpdateWindow();
}

void TermEventHandler::RedrawRows(int firstRow, int lastRow) {
    HandOverMarkedCells();
    if (viewport_.Screen() == nullptr) {
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        selection_.DropSelectionOnRow(row);
    }
    if (!viewport_.HasFontMetrics()) {
        return;
    }
    // These rows are drawn immediately through the painter rather than invalidated for a later
    // paint.
    ScopedClientDC dc(viewport_.Surface());
    painter_.RedrawRows(dc.Get(), firstRow, lastRow);
}

void TermEventHandler::RedrawAll() {
    HandOverMarkedCells();
    if (viewport_.Screen() == nullptr) {
        return;
    }
    viewport_.ScrollToBottomOnOutput();
    // The selection is not dropped here; Paint puts its highlight back over the fresh text.
    viewport_.InvalidateAll();
    viewport_.Surface().UpdateWindow();
}

// --- The window's messages --------------------------------------------------------------

void TermEventHandler::Paint(TermDC dc) {
    painter_.Paint(dc);
    // The highlight comes after the text because the painter has just drawn over it. A selection
    // still being made counts as well as a finished one.
    if (selection_.IsSelectionShown() || selection_.IsSelecting()) {
        selection_.HighlightSelection(dc);
    }
}

void TermEventHandler::OnBlinkTimer() {
    if (viewport_.Screen() == nullptr) {
        return;
    }
    ScopedClientDC dc(viewport_.Surface());
    // Redrawn blinking text overwrites the highlight, so it is restored only when the painter
    // reports that it drew some.
    if (painter_.BlinkText(dc.Get())) {
        selection_.HighlightSelection(dc.Get());
    }
    // The cursor comes last, so that neither the text nor the highlight is drawn over it.
    painter_.BlinkCursor(dc.Get());
}

void TermEventHandler::OnSetFocus(platform::DWORD messageTime) {
    mouse_.NoteFocus(messageTime);
    painter_.OnSetFocus();
}

void TermEventHandler::OnKillFocus() {
    viewport_.Frame().FlashFrame();
    painter_.OnKillFocus();
}
