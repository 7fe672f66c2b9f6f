// TermEventHandler: the selection. It is kept in the session's view state as two points in
// view pixels and a mode, so that it survives a tab switch; here it is made from the mouse,
// shown in inverse video, kept in step with scrolling, dropped when its text changes, and
// turned into text. Finding text selects the match.
#include <algorithm>
#include <string>

#include "platform/text.h"
#include "terminal/emulation/display/selected_text.h"
#include "terminal/emulation/display/selection_cells.h"
#include "terminal/emulation/display/selection_drawing.h"
#include "terminal/emulation/display/term_event_handler.h"

namespace {

// The session's word classes as the selection asks for them.
class SessionWordBounds final : public IWordBounds {
public:
    // Keeps only a reference. SelectionCellsOf makes one on the stack for a single computation, so
    // the session outlives it.
    explicit SessionWordBounds(IDisplaySession& session) : session_(session) {}
    int GetWordStart(int row, int column) override { return session_.GetWordStart(row, column); }
    int GetWordEnd(int row, int column) override { return session_.GetWordEnd(row, column); }

private:
    IDisplaySession& session_;
};

}  // namespace

// Stores the points and mode but draws nothing and leaves selecting_ and selectionExists_ to the
// caller. The view state and screen are dereferenced unchecked, so there must be a screen.
void TermEventHandler::SetSelection(TermPoint anchor, TermPoint end, int mode) {
    SessionViewState& state = *ViewState();
    state.SetSelectionRange(anchor, end, mode);
    // The selection is on the text as shown now: only later scrolls move it.
    state.NoteScreenCounters(*Screen());
}

// A snapshot of the geometry that turns pixels into cells, with a width for each line size. It is
// taken anew for each computation because the font, margin and hidden rows can change between two
// of them.
SelectionMetrics TermEventHandler::SelectionMeasures() {
    SelectionMetrics metrics;
    for (int size = 0; size < static_cast<int>(metrics.cellWidths.size()); ++size) {
        metrics.cellWidths[static_cast<std::size_t>(size)] = GetCellWidth(size);
    }
    metrics.cellHeight = GetCellHeight();
    metrics.leftMargin = leftMargin_;
    metrics.hiddenRows = GetHiddenRows();
    metrics.codePage = codePage_;
    return metrics;
}

// The one place where view points become cells. The callers read the cells only when this returns
// true.
bool TermEventHandler::SelectionCellsOf(TermPoint anchor, TermPoint end, int mode,
                                        SelectionCells& cells) {
    TermScreen* screen = Screen();
    if (!screen) {
        return false;
    }
    SessionWordBounds words(*session_.Get());
    return ComputeSelectionCells(*screen, SelectionMeasures(), &words, anchor, end, mode, cells);
}

// The cells are worked out from the stored points on each call rather than cached, so they follow
// changes of font and hidden rows. Neither selecting_ nor selectionExists_ is looked at: callers
// that care must test them.
bool TermEventHandler::CurrentSelectionCells(SelectionCells& cells, int& mode) {
    SessionViewState* state = ViewState();
    if (!state) {
        return false;
    }
    TermPoint anchor;
    TermPoint end;
    state->GetSelectionRange(anchor, end, mode);
    return SelectionCellsOf(anchor, end, mode, cells);
}

// Adds the scroll offset so that a point stays with its text when the view scrolls. With
// firstColumn_ 10, scrollPosition_ -3 and cells of 8 by 16, client point (20, 40) becomes (100,
// -8).
TermPoint TermEventHandler::ClientToViewPoint(int x, int y) {
    return TermPoint{x + firstColumn_ * GetCellWidth(0), y + scrollPosition_ * GetCellHeight()};
}

bool TermEventHandler::IsViewRowVisible(int row) {
    const int height = GetCellHeight();
    TermScreen* screen = Screen();
    if (height <= 0 || !screen) {
        return false;
    }
    const int top = scrollPosition_ + GetHiddenRows();
    // Rounded up so that a row cut off at the bottom still counts: 330 pixels at 16 a row give 21.
    // Before the client has a height, the screen's full row count is used.
    const int shown = clientHeight_ > 0 ? (clientHeight_ + height - 1) / height : screen->GetRows();
    return row >= top && row < top + shown;
}

void TermEventHandler::DrawCellList(TermDC dc, const std::vector<CellDraw>& draws) {
    TermScreen* screen = Screen();
    if (!screen) {
        return;
    }
    // Rows out of view are skipped before their line is fetched. Each entry brings its own flags,
    // so one list can both highlight cells and put others back to normal.
    for (const CellDraw& draw : draws) {
        if (IsViewRowVisible(draw.row)) {
            DrawCells(dc, draw.row, *screen->GetLine(draw.row), draw.first, draw.last, draw.flags);
        }
    }
}

// Serves both ways: TERM_DRAW_INVERSE highlights the cells and flags of 0 draws them in their
// normal look again.
void TermEventHandler::DrawSelection(TermDC dc, const SelectionCells& cells, int mode, int flags) {
    if (TermScreen* screen = Screen()) {
        DrawCellList(dc, SelectionDraws(*screen, cells, mode, codePage_, flags));
    }
}

void TermEventHandler::ShowSelectionStatus(const SelectionCells* cells) {
    if (!cells) {
        frame_.SetStatusText(nullptr);
        return;
    }
    frame_.SetStatusText(SelectionStatusText(*cells));
}

// Input is paused so that the text does not change under the pointer. The pause and the mouse
// capture must both be undone, by EndSelection or DropSelection, or the session stays paused.
void TermEventHandler::BeginSelecting() {
    session_->SetInputPaused(true);
    selecting_ = true;
    pointer_.SetCapture();
}

// The common end of a selection, finished or still being made. With redraw false the highlighted
// cells stay on the screen until something repaints them.
void TermEventHandler::DropSelection(bool redraw) {
    TermScreen* screen = Screen();
    // Has to come before the flags and the view state are cleared, since the cells are worked out
    // from the points stored there.
    if (redraw && screen && (selecting_ || selectionExists_)) {
        SelectionCells cells;
        int mode = 0;
        if (CurrentSelectionCells(cells, mode)) {
            ScopedClientDC dc(surface_);
            DrawSelection(dc.Get(), cells, mode, 0);
        }
    }
    // The capture, timer and pause belong only to a selection still being made; EndSelection has
    // already let go of them for a finished one.
    if (selecting_) {
        pointer_.ReleaseCapture();
        pointer_.StopAutoScrollTimer();
        session_->SetInputPaused(false);
    }
    selecting_ = false;
    selectionExists_ = false;
    if (screen) {
        ViewState()->ClearSelection();
    }
}

// Takes client pixels. It starts the mouse phase only: selectionExists_ stays false until
// EndSelection finds that the points cover cells.
void TermEventHandler::StartSelection(int mode, int x, int y) {
    TermScreen* screen = Screen();
    if (!screen || commandLine_.IsNoSelect()) {
        return;
    }
    // A mode outside the range from stream to block only replaces the stored mode: the points
    // stay, nothing is drawn and the mouse is not captured.
    if (mode < TERM_SELECT_STREAM || mode > TERM_SELECT_BLOCK) {
        TermPoint anchor;
        TermPoint end;
        int ignored = 0;
        ViewState()->GetSelectionRange(anchor, end, ignored);
        ViewState()->SetSelectionRange(anchor, end, mode);
        return;
    }
    // The old cells must be drawn back to normal before SetSelection overwrites their points.
    DropSelection(true);
    TermPoint anchor = ClientToViewPoint(x, y);
    TermPoint end = anchor;
    // The points are put one pixel inside the clicked row, across its full width. With 16-pixel
    // rows, y 37 gives row top 32 and points at 33; y -8 in the scrollback gives -16 and -15,
    // where plain division would round to row 0. For 80 columns of 8 pixels the end is at x 639.
    if (mode == TERM_SELECT_LINE) {
        const int height = GetCellHeight();
        const int rowTop = height > 0 ? FloorDivide(anchor.y, height) * height : anchor.y;
        anchor = TermPoint{0, rowTop + 1};
        end = TermPoint{screen->GetColumns() * GetCellWidth(0) - 1, rowTop + 1};
    }
    SetSelection(anchor, end, mode);
    BeginSelecting();
    // A click alone already selects a word or a line, so these show at once. Stream and block
    // selections start with both points equal and are first drawn by ExtendSelection.
    if (mode == TERM_SELECT_WORD || mode == TERM_SELECT_LINE) {
        SelectionCells cells;
        if (SelectionCellsOf(anchor, end, mode, cells)) {
            ScopedClientDC dc(surface_);
            DrawSelection(dc.Get(), cells, mode, TERM_DRAW_INVERSE);
            ShowSelectionStatus(&cells);
        }
    }
}

// The point is in view pixels, as ClientToViewPoint gives them, because it is stored as the new
// end. The anchor and mode stay as they were.
void TermEventHandler::ExtendSelection(TermDC dc, TermPoint point) {
    TermScreen* screen = Screen();
    if (!screen) {
        return;
    }
    TermPoint anchor;
    TermPoint end;
    int mode = 0;
    ViewState()->GetSelectionRange(anchor, end, mode);
    SelectionCells before;
    SelectionCells after;
    const bool hadCells = SelectionCellsOf(anchor, end, mode, before);
    const bool hasCells = SelectionCellsOf(anchor, point, mode, after);
    // Redraws the difference between the old and new cells rather than the whole selection. A side
    // that covers no cells is passed as null.
    DrawCellList(dc, SelectionChangeDraws(*screen, hadCells ? &before : nullptr, mode,
                                          hasCells ? &after : nullptr, mode, codePage_));
    ShowSelectionStatus(hasCells ? &after : nullptr);
    ViewState()->SetSelectionRange(anchor, point, mode);
}

// Does nothing unless a selection is being made, so DetachSession can call it unconditionally.
void TermEventHandler::EndSelection() {
    if (!selecting_) {
        return;
    }
    SelectionCells cells;
    int mode = 0;
    // The points alone do not make a selection: it exists only if they cover cells. Otherwise the
    // stored points are cleared below.
    selectionExists_ = CurrentSelectionCells(cells, mode);
    selecting_ = false;
    if (selectionExists_ && options_.GetCopyOnSelect()) {
        YString text;
        GetSelectedText(text, true, false);
        // An empty result is not copied, so text copied earlier is kept.
        if (!text.IsEmpty()) {
            pointer_.CopyTextA(std::string_view(text, static_cast<std::size_t>(text.GetLength())));
        }
    }
    if (!selectionExists_ && ViewState()) {
        ViewState()->ClearSelection();
    }
    pointer_.StopAutoScrollTimer();
    pointer_.ReleaseCapture();
    session_->SetInputPaused(false);
}

// Draws nothing, so the caller has to see that the old highlight is painted over.
void TermEventHandler::CancelSelection() {
    DropSelection(false);
}

// For a change to the text of one row. A row anywhere from the first to the last selected one
// drops the whole selection, even if the changed columns lie outside it.
void TermEventHandler::DropSelectionOnRow(int row) {
    TermScreen* screen = Screen();
    if (!screen || (!selecting_ && !selectionExists_)) {
        return;
    }
    if (ViewState()->GetSelectionMode() == TERM_SELECT_NONE) {
        // It was let go of when the lines under it moved: its cells are no longer known,
        // so everything is drawn again.
        DropSelection(false);
        InvalidateAll();
        return;
    }
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode) || row < cells.firstRow || row > cells.lastRow) {
        return;
    }
    DropSelection(true);
}

// Moves the selection along with lines scrolled up by count. False tells the caller that the
// selection was dropped and needs repainting away; true covers both a selection that moved and
// there being none to move.
bool TermEventHandler::ScrollSelectionUp(int count) {
    TermScreen* screen = Screen();
    if (!screen || (!selecting_ && !selectionExists_) || count <= 0) {
        return true;
    }
    SessionViewState& state = *ViewState();
    const bool moved = state.MoveSelectionRows(-count, GetCellHeight());
    // Noted straight after the move, so that FollowScreen does not apply the same scroll a second
    // time when the tab is shown again.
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
    const bool offScrollback = cells.firstRow < screen->GetLowestUsedRow();
    // Text above the scrolling region did not move with the lines.
    const bool aboveRegion = cells.firstRow >= 0 && cells.firstRow < screen->GetScrollTop();
    // With a lowest used row of -100, a first row of -101 drops the selection. With a region
    // starting at row 5, a first row of 3 drops it too, while -2 lies in the scrollback and is
    // kept.
    if (offScrollback || aboveRegion) {
        // The caller repaints everything when the selection is gone.
        DropSelection(false);
        return false;
    }
    return true;
}

// Called by Paint after the rows are drawn in their normal look, since it draws the selected cells
// a second time in inverse.
void TermEventHandler::HighlightSelection(TermDC dc) {
    if (!selecting_ && !selectionExists_) {
        return;
    }
    SelectionCells cells;
    int mode = 0;
    if (CurrentSelectionCells(cells, mode)) {
        DrawSelection(dc, cells, mode, TERM_DRAW_INVERSE);
    }
}

// The points live in the session's view state but the two flags live here, so they are rebuilt for
// the session now shown. Nothing is drawn: AttachSession invalidates the view afterwards and Paint
// adds the highlight.
void TermEventHandler::RestoreSelection() {
    TermScreen* screen = Screen();
    selecting_ = false;
    selectionExists_ = false;
    if (!screen) {
        return;
    }
    // While the tab was hidden the screen kept scrolling.
    SessionViewState& state = *ViewState();
    // Catches up from the counters that DetachSession noted when the tab was left.
    state.FollowScreen(*screen, GetCellHeight());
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

// Selects from the oldest kept scrollback row to the bottom of the screen, without a mouse phase:
// no capture is taken and input is not paused.
void TermEventHandler::SelectAll() {
    TermScreen* screen = Screen();
    if (!screen) {
        return;
    }
    DropSelection(true);
    const int height = GetCellHeight();
    const int hidden = GetHiddenRows();
    // Points are in view pixels, to which a point's row adds the hidden rows.
    const TermPoint anchor{0, (screen->GetLowestUsedRow() - hidden) * height};
    // The right edge of the last column, past the left margin.
    const TermPoint end{screen->GetColumns() * GetCellWidth(0) - 1 + leftMargin_,
                        (screen->GetRows() - hidden) * height - 1};
    // With 24 rows of 16 pixels, 4 of them hidden, and a lowest used row of -100, the points run
    // from y -104 * 16 = -1664 to 20 * 16 - 1 = 319.
    SetSelection(anchor, end, TERM_SELECT_STREAM);
    SelectionCells cells;
    if (!SelectionCellsOf(anchor, end, TERM_SELECT_STREAM, cells)) {
        return;
    }
    ScopedClientDC dc(surface_);
    DrawSelection(dc.Get(), cells, TERM_SELECT_STREAM, TERM_DRAW_INVERSE);
    selectionExists_ = true;
}

// True only for a finished selection: while the mouse is still dragging, selectionExists_ is
// false.
bool TermEventHandler::HasSelection() {
    SelectionCells cells;
    int mode = 0;
    return selectionExists_ && CurrentSelectionCells(cells, mode);
}

int TermEventHandler::GetSelectionMode() const {
    const SessionViewState* state = ViewState();
    return state ? state->GetSelectionMode() : TERM_SELECT_NONE;
}

// The rows and columns are written only on success; on false the caller's values are untouched.
// Rows in the scrollback are negative.
bool TermEventHandler::GetSelectionCells(int& firstRow, int& firstColumn, int& lastRow,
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

// Does not test the flags, only whether the stored points cover cells. The text is emptied first,
// so without a selection the caller gets an empty string and not its old content.
void TermEventHandler::GetSelectedText(YString& text, bool lineEnds, bool trim) {
    text.Empty();
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode)) {
        return;
    }
    SelectedTextOptions options;
    options.lineEnds = lineEnds;
    options.trim = trim;
    options.translateBox = SessionOptions().copyTranslatesLineDrawing;
    options.codePage = codePage_;
    const std::string bytes = AssembleSelectedText(*Screen(), cells, mode, options);
    text = YString(bytes.data(), static_cast<int>(bytes.size()));
}

// Limits GetSelectedText to a finished selection, with the same line ends and no trimming as
// copying on select.
void TermEventHandler::CopySelection(YString& text) {
    text.Empty();
    if (HasSelection()) {
        GetSelectedText(text, true, false);
    }
}

// The point goes to PointToCell unconverted, so it must be in view pixels. The order of the tests
// matters: CurrentSelectionCells is true only when there is a screen, which makes the later
// dereferences valid.
bool TermEventHandler::IsInSelection(int x, int y) {
    SelectionCells cells;
    int mode = 0;
    SelectionPointCell cell;
    TermScreen* screen = Screen();
    return (selecting_ || selectionExists_) && CurrentSelectionCells(cells, mode) &&
           PointToCell(*screen, SelectionMeasures(), TermPoint{x, y}, cell) &&
           SelectionCoversCell(*screen, cells, mode, codePage_, cell.row, cell.column);
}

// Row and column give the start of the search and, after a hit, the place to go on from, so
// passing them back steps through the matches. The hit is only remembered here; ShowFindResult
// selects it in a separate call.
bool TermEventHandler::FindText(const YUnicodeString& pattern, platform::DWORD flags, int& row,
                                int& column) {
    TermScreen* screen = Screen();
    if (!screen || pattern.IsEmpty()) {
        return false;
    }
    std::string narrow = platform::FromUtf16(
        std::u16string_view(pattern, static_cast<std::size_t>(pattern.GetLength())), codePage_);
    const int step = (flags & TERM_FIND_FORWARD) ? 1 : -1;
    // Backwards the line is read from the right, so the pattern is too.
    if (step < 0) {
        // "abc" becomes "cba", which matches a line read from right to left.
        std::reverse(narrow.begin(), narrow.end());
    }
    ScreenFindHit hit;
    if (!FindOnScreen(*screen, narrow, flags, step, row, column, hit)) {
        return false;
    }
    findRow_ = hit.row;
    findFirstColumn_ = hit.firstColumn;
    findLastColumn_ = hit.lastColumn;
    row = hit.row;
    column = hit.nextColumn;
    return true;
}

void TermEventHandler::ShowFindResult() {
    TermScreen* screen = Screen();
    // A last column before the first means there is no match to show.
    if (!screen || findLastColumn_ < findFirstColumn_) {
        return;
    }
    DropSelection(true);
    const TermLine& line = *screen->GetLine(findRow_);
    const int width = GetCellWidth(line.GetLineSize());
    const int height = GetCellHeight();
    const int top = (findRow_ - GetHiddenRows()) * height;
    // The line's own cell width is used, so a match on a line of another size is still covered
    // exactly. Columns 5 to 8 at 8 pixels with a left margin of 4 run from x 44 to 75.
    const TermPoint anchor{findFirstColumn_ * width + leftMargin_, top};
    const TermPoint end{(findLastColumn_ + 1) * width - 1 + leftMargin_, top};
    SetSelection(anchor, end, TERM_SELECT_STREAM);
    selectionExists_ = true;
    // The view moves only when the match is out of sight, and before the highlight is drawn, so
    // that it lands in the right place. With 4 hidden rows, row -50 gives position -54, its row at
    // the top; row 10 would give 6 and is held at 0.
    if (!IsViewRowVisible(findRow_)) {
        ScrollTo(std::min(findRow_ - GetHiddenRows(), 0));
    }
    SelectionCells cells;
    if (SelectionCellsOf(anchor, end, TERM_SELECT_STREAM, cells)) {
        ScopedClientDC dc(surface_);
        DrawSelection(dc.Get(), cells, TERM_SELECT_STREAM, TERM_DRAW_INVERSE);
    }
}
