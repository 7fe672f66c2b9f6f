// TermSelection: making, showing, following, copying and finding the selection.
#include "terminal/emulation/display/term_selection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"
#include "terminal/emulation/display/selected_text.h"

// Keeps a text selection as two pixel points and a mode in the session's view state, and works the
// cells out from them whenever they are needed. A drag runs through StartSelection,
// ExtendSelection and EndSelection; selecting_ marks the drag and selectionExists_ a finished
// selection, which select-all, a shown search hit or a restored tab also set. Cells are shown by
// drawing them again with TERM_DRAW_INVERSE and taken off by drawing them without it, so the old
// cells must be drawn before the points are cleared or replaced. Scrolling shifts the points by
// rows, or drops the selection when its text no longer lies under them.
void TermSelection::SetSelection(TermPoint anchor, TermPoint end, int mode) {
    SessionViewState& state = *viewport_.ViewState();
    state.SetSelectionRange(anchor, end, mode);
    // The selection is on the text as shown now: only later scrolls move it.
    state.NoteScreenCounters(*viewport_.Screen());
}

// Measured anew on each call, so a change of font, margin or hidden rows counts at the next use.
// The index into cellWidths is a line size, the same value ShowFindResult passes to GetCellWidth.
SelectionMetrics TermSelection::SelectionMeasures() {
    SelectionMetrics metrics;
    for (int size = 0; size < static_cast<int>(metrics.cellWidths.size()); ++size) {
        metrics.cellWidths[static_cast<std::size_t>(size)] = viewport_.GetCellWidth(size);
    }
    metrics.cellHeight = viewport_.GetCellHeight();
    metrics.leftMargin = viewport_.GetLeftMargin();
    metrics.hiddenRows = viewport_.GetHiddenRows();
    metrics.codePage = viewport_.GetCodePage();
    return metrics;
}

// A true result also means there is a screen; GetSelectedText and IsInSelection rely on that when
// they dereference Screen() afterwards.
bool TermSelection::SelectionCellsOf(TermPoint anchor, TermPoint end, int mode,
                                     SelectionCells& cells) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return false;
    }
    return ComputeSelectionCells(*screen, SelectionMeasures(), viewport_.Session(), anchor, end,
                                 mode, cells);
}

// Without a view state, mode keeps the value the caller gave it. Otherwise mode is set even when
// the result is false.
bool TermSelection::CurrentSelectionCells(SelectionCells& cells, int& mode) {
    const SessionViewState* state = viewport_.ViewState();
    if (state == nullptr) {
        return false;
    }
    TermPoint anchor;
    TermPoint end;
    state->GetSelectionRange(anchor, end, mode);
    return SelectionCellsOf(anchor, end, mode, cells);
}

void TermSelection::DrawCellList(TermDC dc, const std::vector<CellDraw>& draws) {
    TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || draws.empty()) {
        return;
    }
    // One style serves the whole list, because making it copies the session's palette.
    const CellPaintStyle style = painter_.PaintStyle();
    for (const CellDraw& draw : draws) {
        // The row is tested before its line is fetched, so a long selection reaching into the
        // scrollback costs little for the rows out of view.
        if (viewport_.IsViewRowVisible(draw.row)) {
            painter_.DrawCells(dc, style, draw.row, *screen->GetLine(draw.row), draw.first,
                               draw.last, draw.flags);
        }
    }
}

// Flags of 0 draw the cells in their plain look, which is how a selection is taken off the window.
void TermSelection::DrawSelection(TermDC dc, const SelectionCells& cells, int mode, int flags) {
    if (const TermScreen* screen = viewport_.Screen()) {
        DrawCellList(dc, SelectionDraws(*screen, cells, mode, viewport_.GetCodePage(), flags));
    }
}

void TermSelection::ShowSelectionStatus(const SelectionCells* cells) {
    if (cells == nullptr) {
        viewport_.Frame().SetStatusText(nullptr);
        return;
    }
    viewport_.Frame().SetStatusText(SelectionStatusText(*cells));
}

// What is set here is undone in two places, EndSelection and DropSelection. Another way of ending
// a drag must also release the capture and resume the session's input. There must be a session,
// which StartSelection ensures by checking the screen first.
void TermSelection::BeginSelecting() {
    viewport_.Session()->SetInputPaused(true);
    selecting_ = true;
    viewport_.Pointer().SetCapture();
}

// The cells come from the stored points, so they are redrawn before ClearSelection forgets those
// points. Callers pass false for redraw when the window is painted again anyway or the old cells
// are no longer known.
void TermSelection::DropSelection(bool redraw) {
    const TermScreen* screen = viewport_.Screen();
    if (redraw && screen != nullptr && (selecting_ || selectionExists_)) {
        SelectionCells cells;
        int mode = 0;
        if (CurrentSelectionCells(cells, mode)) {
            ScopedClientDC dc(viewport_.Surface());
            DrawSelection(dc.Get(), cells, mode, 0);
        }
    }
    // Only a drag holds the capture and pauses the input; for a finished selection EndSelection
    // has already undone both.
    if (selecting_) {
        viewport_.Pointer().ReleaseCapture();
        viewport_.Pointer().StopAutoScrollTimer();
        viewport_.Session()->SetInputPaused(false);
    }
    selecting_ = false;
    selectionExists_ = false;
    if (screen != nullptr) {
        viewport_.ViewState()->ClearSelection();
    }
}

void TermSelection::StartSelection(int mode, int x, int y) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || viewport_.CommandLine().IsNoSelect()) {
        return;
    }
    SessionViewState& state = *viewport_.ViewState();
    // A mode outside the range from TERM_SELECT_STREAM to TERM_SELECT_BLOCK starts no drag: the
    // stored points stay, only the mode beside them changes, and nothing is drawn.
    if (mode < TERM_SELECT_STREAM || mode > TERM_SELECT_BLOCK) {
        TermPoint anchor;
        TermPoint end;
        int ignored = 0;
        state.GetSelectionRange(anchor, end, ignored);
        state.SetSelectionRange(anchor, end, mode);
        return;
    }
    DropSelection(true);
    TermPoint anchor = viewport_.ClientToViewPoint(x, y);
    TermPoint end = anchor;
    if (mode == TERM_SELECT_LINE) {
        const int height = viewport_.GetCellHeight();
        // Finds the top of the clicked row: with cells 16 high, y 37 gives row 2 and top 32, so
        // both points lie at y 33, inside that row. The test of height avoids a division by zero.
        const int rowTop = height > 0 ? FloorDivide(anchor.y, height) * height : anchor.y;
        anchor = TermPoint{0, rowTop + 1};
        end = TermPoint{screen->GetColumns() * viewport_.GetCellWidth(0) - 1, rowTop + 1};
    }
    SetSelection(anchor, end, mode);
    BeginSelecting();
    // Word and line modes cover text from the first click, so it is shown at once. In the other
    // modes drawing begins with ExtendSelection.
    if (mode == TERM_SELECT_WORD || mode == TERM_SELECT_LINE) {
        SelectionCells cells;
        if (SelectionCellsOf(anchor, end, mode, cells)) {
            ScopedClientDC dc(viewport_.Surface());
            DrawSelection(dc.Get(), cells, mode, TERM_DRAW_INVERSE);
            ShowSelectionStatus(&cells);
        }
    }
}

// Moves the free end of the selection to the point while the anchor stays. The cells before and
// after the move are compared so that only the difference is drawn, which keeps a drag from
// flickering over its whole area.
void TermSelection::ExtendSelection(TermDC dc, TermPoint point) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    SessionViewState& state = *viewport_.ViewState();
    TermPoint anchor;
    TermPoint end;
    int mode = 0;
    state.GetSelectionRange(anchor, end, mode);
    SelectionCells before;
    SelectionCells after;
    const bool hadCells = SelectionCellsOf(anchor, end, mode, before);
    const bool hasCells = SelectionCellsOf(anchor, point, mode, after);
    DrawCellList(dc,
                 SelectionChangeDraws(*screen, hadCells ? &before : nullptr, mode,
                                      hasCells ? &after : nullptr, mode, viewport_.GetCodePage()));
    ShowSelectionStatus(hasCells ? &after : nullptr);
    // Stored last: the cells before the move had to be worked out from the old end.
    state.SetSelectionRange(anchor, point, mode);
}

void TermSelection::EndSelection() {
    if (!selecting_) {
        return;
    }
    SelectionCells cells;
    int mode = 0;
    // A click that covered no cells ends here as no selection, and its stored points are cleared
    // below.
    selectionExists_ = CurrentSelectionCells(cells, mode);
    selecting_ = false;
    if (selectionExists_) {
        // What a person selects is the primary selection, as on every X11 desktop; "Copy On
        // Select" puts it on the clipboard too.
        std::u16string selected;
        GetSelectedText(selected, true, false);
        // Empty text is not passed on, so the earlier primary selection and clipboard stay as they
        // were.
        if (!selected.empty()) {
            viewport_.Pointer().SetPrimarySelectionW(selected);
            if (viewport_.Options().GetCopyOnSelect()) {
                viewport_.Pointer().CopyTextW(selected);
            }
        }
    }
    if (!selectionExists_ && viewport_.ViewState() != nullptr) {
        viewport_.ViewState()->ClearSelection();
    }
    viewport_.Pointer().StopAutoScrollTimer();
    viewport_.Pointer().ReleaseCapture();
    viewport_.Session()->SetInputPaused(false);
}

// Nothing is redrawn here, so cells already shown inverse stay that way until something else
// paints them.
void TermSelection::CancelSelection() {
    DropSelection(false);
}

// Lets go of the selection when output reaches one of its rows. Only rows are compared, both ends
// included: with rows 3 to 5 selected, output anywhere on row 5 drops it and output on row 6 does
// not.
void TermSelection::DropSelectionOnRow(int row) {
    // Output with no selection asks nothing more (this runs for each run the output changes).
    if ((!selecting_ && !selectionExists_) || viewport_.Screen() == nullptr) {
        return;
    }
    if (viewport_.ViewState()->GetSelectionMode() == TERM_SELECT_NONE) {
        // It was let go of when the lines under it moved: its cells are no longer known,
        // so everything is drawn again.
        DropSelection(false);
        viewport_.InvalidateAll();
        return;
    }
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode) || row < cells.firstRow || row > cells.lastRow) {
        return;
    }
    DropSelection(true);
}

// False means the selection was dropped here and the caller has to repaint. True covers the rest,
// including having no selection or a count of zero or less.
bool TermSelection::ScrollSelectionUp(int count) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || (!selecting_ && !selectionExists_) || count <= 0) {
        return true;
    }
    SessionViewState& state = *viewport_.ViewState();
    const bool moved = state.MoveSelectionRows(-count, viewport_.GetCellHeight());
    // This scroll is now accounted for; without the note, FollowScreen could move the points for
    // it a second time.
    state.NoteScreenCounters(*screen);
    if (!moved) {
        DropSelection(false);
        return false;
    }
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode)) {
        return true;
    }
    // With a lowest used row of -200, a selection starting at row -199 and scrolled up by 2 starts
    // at -201 and is dropped. With a scroll top of 0 the second test cannot hold, so a selection
    // can pass from row 0 into the negative rows.
    const bool offScrollback = cells.firstRow < screen->GetLowestUsedRow();
    // Text above the scrolling region did not move with the lines.
    const bool aboveRegion = cells.firstRow >= 0 && cells.firstRow < screen->GetScrollTop();
    if (offScrollback || aboveRegion) {
        // The caller repaints everything when the selection is gone.
        DropSelection(false);
        return false;
    }
    return true;
}

// Clears only the stored points and draws nothing. The two flags stay set on purpose of the next
// step: DropSelectionOnRow sees them with mode TERM_SELECT_NONE, drops the rest and has the whole
// window painted.
void TermSelection::LoseToLineMove() {
    if (SessionViewState* state = viewport_.ViewState()) {
        state->ClearSelection();
    }
}

// Draws the selected cells inverse over what is already on the surface and changes no state, so it
// can follow any painting of the rows.
void TermSelection::HighlightSelection(TermDC dc) {
    if (!selecting_ && !selectionExists_) {
        return;
    }
    SelectionCells cells;
    int mode = 0;
    if (CurrentSelectionCells(cells, mode)) {
        DrawSelection(dc, cells, mode, TERM_DRAW_INVERSE);
    }
}

// The points belong to the session's view state but the two flags to this object, so the flags are
// rebuilt from the points of the session now shown. A selection comes back as finished, never as a
// drag, and drawing it is left to the caller.
void TermSelection::RestoreSelection() {
    const TermScreen* screen = viewport_.Screen();
    selecting_ = false;
    selectionExists_ = false;
    if (screen == nullptr) {
        return;
    }
    // While the tab was hidden the screen kept scrolling.
    SessionViewState& state = *viewport_.ViewState();
    // The points must catch up before the cells are worked out, or they would name rows whose text
    // has moved on.
    state.FollowScreen(*screen, viewport_.GetCellHeight());
    SelectionCells cells;
    int mode = 0;
    if (state.GetSelectionMode() == TERM_SELECT_NONE || !CurrentSelectionCells(cells, mode)) {
        return;
    }
    // Rows below the oldest kept one hold stale text that was never shown with it.
    if (cells.firstRow < screen->GetLowestUsedRow()) {
        state.ClearSelection();
        return;
    }
    selectionExists_ = true;
}

void TermSelection::SelectAll() {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    DropSelection(true);
    const int height = viewport_.GetCellHeight();
    const int hidden = viewport_.GetHiddenRows();
    // Points are in view pixels, to which a point's row adds the hidden rows.
    const TermPoint anchor{0, (screen->GetLowestUsedRow() - hidden) * height};
    // The right edge of the last column, past the left margin.
    const TermPoint end{
        screen->GetColumns() * viewport_.GetCellWidth(0) - 1 + viewport_.GetLeftMargin(),
        (screen->GetRows() - hidden) * height - 1};
    SetSelection(anchor, end, TERM_SELECT_STREAM);
    SelectionCells cells;
    if (!SelectionCellsOf(anchor, end, TERM_SELECT_STREAM, cells)) {
        return;
    }
    ScopedClientDC dc(viewport_.Surface());
    DrawSelection(dc.Get(), cells, TERM_SELECT_STREAM, TERM_DRAW_INVERSE);
    // No drag was begun, so there is no capture to release, and the text does not become the
    // primary selection.
    selectionExists_ = true;
}

// False during a drag, since selectionExists_ is set only once the selection is finished.
bool TermSelection::HasSelection() {
    SelectionCells cells;
    int mode = 0;
    return selectionExists_ && CurrentSelectionCells(cells, mode);
}

int TermSelection::GetSelectionMode() const {
    const SessionViewState* state = viewport_.ViewState();
    return state != nullptr ? state->GetSelectionMode() : TERM_SELECT_NONE;
}

// The last row and column are part of the selection. On false the four values are left as they
// were.
bool TermSelection::GetSelectionCells(int& firstRow, int& firstColumn, int& lastRow,
                                      int& lastColumn) {
    SelectionCells cells;
    int mode = 0;
    if (!selectionExists_ || !CurrentSelectionCells(cells, mode)) {
        return false;
    }
    firstRow = cells.firstRow;
    firstColumn = cells.firstColumn;
    lastRow = cells.lastRow;
    lastColumn = cells.lastColumn;
    return true;
}

// Works from the stored points without asking for a finished selection; CopySelection adds that
// check.
void TermSelection::GetSelectedText(std::u16string& text, bool lineEnds, bool trim) {
    text.clear();
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode)) {
        return;
    }
    SelectedTextOptions options;
    options.lineEnds = lineEnds;
    options.trim = trim;
    options.translateBox = viewport_.SessionOptions().copyTranslatesLineDrawing;
    options.codePage = viewport_.GetCodePage();
    text = AssembleSelectedText(*viewport_.Screen(), cells, mode, options);
}

void TermSelection::CopySelection(std::u16string& text) {
    text.clear();
    if (HasSelection()) {
        GetSelectedText(text, true, false);
    }
}

bool TermSelection::CellAt(TermPoint point, SelectionPointCell& cell) {
    const TermScreen* screen = viewport_.Screen();
    return screen != nullptr && PointToCell(*screen, SelectionMeasures(), point, cell);
}

// A drag in progress counts too. The order of the tests matters: CellAt fills the cell that
// SelectionCoversCell then looks up.
bool TermSelection::IsInSelection(int x, int y) {
    SelectionCells cells;
    int mode = 0;
    SelectionPointCell cell;
    return (selecting_ || selectionExists_) && CurrentSelectionCells(cells, mode) &&
           CellAt(TermPoint{x, y}, cell) &&
           SelectionCoversCell(*viewport_.Screen(), cells, mode, viewport_.GetCodePage(), cell.row,
                               cell.column);
}

// Row and column carry the search position in and out: after a hit they hold its row and the
// column to go on from, so passing them back continues the search.
bool TermSelection::FindText(const YUnicodeString& pattern, platform::DWORD flags, int& row,
                             int& column) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || pattern.IsEmpty()) {
        return false;
    }
    std::u32string cells = TermLine::FindPatternOf(ToU16View(pattern), viewport_.GetCodePage());
    const int step = (flags & TERM_FIND_FORWARD) ? 1 : -1;
    // Backwards the line is read from the right, so the pattern is too.
    if (step < 0) {
        std::reverse(cells.begin(), cells.end());
    }
    ScreenFindHit hit;
    if (!FindOnScreen(*screen, cells, flags, step, row, column, hit)) {
        return false;
    }
    // Kept for ShowFindResult. A search without a hit leaves the previous one in place.
    findRow_ = hit.row;
    findFirstColumn_ = hit.firstColumn;
    findLastColumn_ = hit.lastColumn;
    row = hit.row;
    column = hit.nextColumn;
    return true;
}

void TermSelection::ShowFindResult() {
    const TermScreen* screen = viewport_.Screen();
    // A last column before the first is an empty range, so there is no hit to show.
    if (screen == nullptr || findLastColumn_ < findFirstColumn_) {
        return;
    }
    DropSelection(true);
    const TermLine& line = *screen->GetLine(findRow_);
    const int width = viewport_.GetCellWidth(line.GetLineSize());
    const int height = viewport_.GetCellHeight();
    const int hidden = viewport_.GetHiddenRows();
    const int top = (findRow_ - hidden) * height;
    const int leftMargin = viewport_.GetLeftMargin();
    // Turns the columns back into pixels: with cells 8 wide and a left margin of 4, columns 5 to 7
    // run from x 44 to x 67, the last pixel of column 7. The width is that of the line's own size.
    const TermPoint anchor{findFirstColumn_ * width + leftMargin, top};
    const TermPoint end{(findLastColumn_ + 1) * width - 1 + leftMargin, top};
    SetSelection(anchor, end, TERM_SELECT_STREAM);
    selectionExists_ = true;
    if (!viewport_.IsViewRowVisible(findRow_)) {
        // Must come before the drawing below, which skips rows out of view. With no hidden rows, a
        // hit on row -30 scrolls to -30, while one on row 10 is held at 0.
        viewport_.ScrollTo(std::min(findRow_ - hidden, 0));
    }
    SelectionCells cells;
    if (SelectionCellsOf(anchor, end, TERM_SELECT_STREAM, cells)) {
        ScopedClientDC dc(viewport_.Surface());
        DrawSelection(dc.Get(), cells, TERM_SELECT_STREAM, TERM_DRAW_INVERSE);
    }
}
