// TermEventHandler: the selection. It is kept in the session's screen as two points in
// view pixels and a mode, so that it survives a tab switch; here it is made from the mouse,
// shown in inverse video, kept in step with scrolling, dropped when its text changes, and
// turned into text. Finding text selects the match.
#include <algorithm>
#include <string>

#include "platform/text.h"
#include "terminal/emulation/display/selected_text.h"
#include "terminal/emulation/display/selection_cells.h"
#include "terminal/emulation/display/term_event_handler.h"

namespace {

// The session's word classes as the selection asks for them.
class SessionWordBounds final : public IWordBounds {
public:
    explicit SessionWordBounds(IDisplaySession& session) : session_(session) {}
    int GetWordStart(int row, int column) override { return session_.GetWordStart(row, column); }
    int GetWordEnd(int row, int column) override { return session_.GetWordEnd(row, column); }

private:
    IDisplaySession& session_;
};

// A row as the status bar counts it: screen rows from 1, scrollback rows as themselves.
int StatusRow(int row) {
    return row >= 0 ? row + 1 : row;
}

// Moves the screen's selection by a number of rows (up when negative) with its text and
// starts counting scrolled lines afresh; false when the screen holds no selection.
bool MoveSelectionRows(TermScreen& screen, int rows, int cellHeight) {
    TermPoint anchor;
    TermPoint end;
    int mode = 0;
    screen.GetSelectionRange(anchor, end, mode);
    if (mode == TERM_SELECT_NONE)
        return false;
    anchor.y += rows * cellHeight;
    end.y += rows * cellHeight;
    screen.SetSelectionRange(anchor, end, mode);
    screen.SetScrolledSinceSelection(0);
    return true;
}

}  // namespace

SelectionMetrics TermEventHandler::SelectionMeasures() {
    SelectionMetrics metrics;
    for (int size = 0; size < int(metrics.cellWidths.size()); ++size)
        metrics.cellWidths[std::size_t(size)] = GetCellWidth(size);
    metrics.cellHeight = GetCellHeight();
    metrics.leftMargin = leftMargin_;
    metrics.hiddenRows = GetHiddenRows();
    metrics.codePage = codePage_;
    return metrics;
}

bool TermEventHandler::SelectionCellsOf(TermPoint anchor, TermPoint end, int mode,
                                        SelectionCells& cells) {
    TermScreen* screen = Screen();
    if (!screen)
        return false;
    SessionWordBounds words(*session_.Get());
    return ComputeSelectionCells(*screen, SelectionMeasures(), &words, anchor, end, mode, cells);
}

bool TermEventHandler::CurrentSelectionCells(SelectionCells& cells, int& mode) {
    TermScreen* screen = Screen();
    if (!screen)
        return false;
    TermPoint anchor;
    TermPoint end;
    screen->GetSelectionRange(anchor, end, mode);
    return SelectionCellsOf(anchor, end, mode, cells);
}

TermPoint TermEventHandler::ClientToViewPoint(int x, int y) {
    return TermPoint{x + firstColumn_ * GetCellWidth(0), y + scrollPosition_ * GetCellHeight()};
}

bool TermEventHandler::IsViewRowVisible(int row) {
    const int height = GetCellHeight();
    TermScreen* screen = Screen();
    if (height <= 0 || !screen)
        return false;
    const int top = scrollPosition_ + GetHiddenRows();
    const int shown = clientHeight_ > 0 ? (clientHeight_ + height - 1) / height : screen->GetRows();
    return row >= top && row < top + shown;
}

void TermEventHandler::DrawSelection(TermDC dc, const SelectionCells& cells, int mode, int flags) {
    TermScreen* screen = Screen();
    if (!screen)
        return;
    const int firstRow = std::max(cells.firstRow, screen->GetLowestUsedRow());
    const int lastRow = std::min(cells.lastRow, screen->GetRows() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        int first = 0;
        int last = 0;
        if (IsViewRowVisible(row) &&
            SelectionRowSpan(*screen, cells, mode, codePage_, row, first, last))
            DrawCells(dc, row, *screen->GetLine(row), first, last, flags);
    }
}

void TermEventHandler::DrawSelectionChange(TermDC dc, const SelectionCells* before, int beforeMode,
                                           const SelectionCells* after, int afterMode) {
    TermScreen* screen = Screen();
    if (!screen || (!before && !after))
        return;
    int firstRow = std::min(before ? before->firstRow : after->firstRow,
                            after ? after->firstRow : before->firstRow);
    int lastRow = std::max(before ? before->lastRow : after->lastRow,
                           after ? after->lastRow : before->lastRow);
    firstRow = std::max(firstRow, screen->GetLowestUsedRow());
    lastRow = std::min(lastRow, screen->GetRows() - 1);
    // Cells of `from` that `to` does not cover, on one row, drawn with the flags.
    auto drawDifference = [&](int row, bool hasFrom, int fromFirst, int fromLast, bool hasTo,
                              int toFirst, int toLast, int flags) {
        if (!hasFrom)
            return;
        const TermLine& line = *screen->GetLine(row);
        if (!hasTo || toLast < fromFirst || toFirst > fromLast) {
            DrawCells(dc, row, line, fromFirst, fromLast, flags);
            return;
        }
        if (fromFirst < toFirst)
            DrawCells(dc, row, line, fromFirst, toFirst - 1, flags);
        if (fromLast > toLast)
            DrawCells(dc, row, line, toLast + 1, fromLast, flags);
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!IsViewRowVisible(row))
            continue;
        int oldFirst = 0;
        int oldLast = 0;
        int newFirst = 0;
        int newLast = 0;
        const bool hadCells = before && SelectionRowSpan(*screen, *before, beforeMode, codePage_,
                                                         row, oldFirst, oldLast);
        const bool hasCells = after && SelectionRowSpan(*screen, *after, afterMode, codePage_, row,
                                                        newFirst, newLast);
        drawDifference(row, hadCells, oldFirst, oldLast, hasCells, newFirst, newLast, 0);
        drawDifference(row, hasCells, newFirst, newLast, hadCells, oldFirst, oldLast,
                       TERM_DRAW_INVERSE);
    }
}

void TermEventHandler::ShowSelectionStatus(const SelectionCells* cells) {
    if (!cells) {
        view_.SetStatusText(nullptr);
        return;
    }
    YUnicodeString text;
    text.Format(u"Current selection: %1!d!, %2!d! to %3!d!, %4!d!", StatusRow(cells->firstRow),
                cells->firstColumn + 1, StatusRow(cells->lastRow), cells->lastColumn + 1);
    view_.SetStatusText(text);
}

void TermEventHandler::BeginSelecting() {
    session_->SetInputPaused(true);
    selecting_ = true;
    view_.SetCapture();
}

void TermEventHandler::DropSelection(bool redraw) {
    TermScreen* screen = Screen();
    if (redraw && screen && (selecting_ || selectionExists_)) {
        SelectionCells cells;
        int mode = 0;
        if (CurrentSelectionCells(cells, mode)) {
            ScopedClientDC dc(view_);
            DrawSelection(dc.Get(), cells, mode, 0);
        }
    }
    if (selecting_) {
        view_.ReleaseCapture();
        view_.StopAutoScrollTimer();
        session_->SetInputPaused(false);
    }
    selecting_ = false;
    selectionExists_ = false;
    if (screen)
        screen->ClearSelection();
}

void TermEventHandler::StartSelection(int mode, int x, int y) {
    TermScreen* screen = Screen();
    if (!screen || commandLine_.IsNoSelect())
        return;
    if (mode < TERM_SELECT_STREAM || mode > TERM_SELECT_BLOCK) {
        TermPoint anchor;
        TermPoint end;
        int ignored = 0;
        screen->GetSelectionRange(anchor, end, ignored);
        screen->SetSelectionRange(anchor, end, mode);
        return;
    }
    DropSelection(true);
    TermPoint anchor = ClientToViewPoint(x, y);
    TermPoint end = anchor;
    if (mode == TERM_SELECT_LINE) {
        const int height = GetCellHeight();
        const int rowTop = height > 0 ? FloorDivide(anchor.y, height) * height : anchor.y;
        anchor = TermPoint{0, rowTop + 1};
        end = TermPoint{screen->GetColumns() * GetCellWidth(0) - 1, rowTop + 1};
    }
    screen->SetSelectionRange(anchor, end, mode);
    screen->SetScrolledSinceSelection(0);
    BeginSelecting();
    if (mode == TERM_SELECT_WORD || mode == TERM_SELECT_LINE) {
        SelectionCells cells;
        if (SelectionCellsOf(anchor, end, mode, cells)) {
            ScopedClientDC dc(view_);
            DrawSelection(dc.Get(), cells, mode, TERM_DRAW_INVERSE);
            ShowSelectionStatus(&cells);
        }
    }
}

void TermEventHandler::ExtendSelection(TermDC dc, TermPoint point) {
    TermScreen* screen = Screen();
    if (!screen)
        return;
    TermPoint anchor;
    TermPoint end;
    int mode = 0;
    screen->GetSelectionRange(anchor, end, mode);
    SelectionCells before;
    SelectionCells after;
    const bool hadCells = SelectionCellsOf(anchor, end, mode, before);
    const bool hasCells = SelectionCellsOf(anchor, point, mode, after);
    DrawSelectionChange(dc, hadCells ? &before : nullptr, mode, hasCells ? &after : nullptr, mode);
    ShowSelectionStatus(hasCells ? &after : nullptr);
    screen->SetSelectionRange(anchor, point, mode);
}

void TermEventHandler::EndSelection() {
    if (!selecting_)
        return;
    SelectionCells cells;
    int mode = 0;
    selectionExists_ = CurrentSelectionCells(cells, mode);
    selecting_ = false;
    if (selectionExists_ && options_.GetCopyOnSelect()) {
        YString text;
        GetSelectedText(text, true, false);
        if (!text.IsEmpty())
            view_.CopyTextA(std::string_view(text, std::size_t(text.GetLength())));
    }
    if (!selectionExists_ && Screen())
        Screen()->ClearSelection();
    view_.StopAutoScrollTimer();
    view_.ReleaseCapture();
    session_->SetInputPaused(false);
}

void TermEventHandler::CancelSelection() {
    DropSelection(false);
}

void TermEventHandler::DropSelectionOnRow(int row) {
    TermScreen* screen = Screen();
    if (!screen || (!selecting_ && !selectionExists_))
        return;
    if (screen->GetSelectionMode() == TERM_SELECT_NONE) {
        // The screen let go of it when its lines moved: its cells are no longer known,
        // so everything is drawn again.
        DropSelection(false);
        InvalidateAll();
        return;
    }
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode) || row < cells.firstRow || row > cells.lastRow)
        return;
    DropSelection(true);
}

bool TermEventHandler::ScrollSelectionUp(int count) {
    TermScreen* screen = Screen();
    if (!screen || (!selecting_ && !selectionExists_) || count <= 0)
        return true;
    // The lines are followed here: only scrolls while the tab is hidden are left to count.
    if (!MoveSelectionRows(*screen, -count, GetCellHeight())) {
        DropSelection(false);
        return false;
    }
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode))
        return true;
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

void TermEventHandler::ScrollSelectionDown() {
    TermScreen* screen = Screen();
    if (!screen || (!selecting_ && !selectionExists_))
        return;
    // The screen lets go of it when the region moves; then it is gone.
    if (!MoveSelectionRows(*screen, 1, GetCellHeight()))
        DropSelection(false);
}

void TermEventHandler::HighlightSelection(TermDC dc) {
    if (!selecting_ && !selectionExists_)
        return;
    SelectionCells cells;
    int mode = 0;
    if (CurrentSelectionCells(cells, mode))
        DrawSelection(dc, cells, mode, TERM_DRAW_INVERSE);
}

void TermEventHandler::RestoreSelection() {
    TermScreen* screen = Screen();
    selecting_ = false;
    selectionExists_ = false;
    if (!screen)
        return;
    // While the tab was hidden the screen counted the lines that scrolled up.
    SelectionCells cells;
    int mode = 0;
    if (!MoveSelectionRows(*screen, -screen->GetScrolledSinceSelection(), GetCellHeight()) ||
        !CurrentSelectionCells(cells, mode))
        return;
    // Rows below the oldest kept one hold stale text that was never shown with it.
    if (cells.firstRow < screen->GetLowestUsedRow()) {
        screen->ClearSelection();
        return;
    }
    selectionExists_ = true;
}

void TermEventHandler::SelectAll() {
    TermScreen* screen = Screen();
    if (!screen)
        return;
    DropSelection(true);
    const int height = GetCellHeight();
    const int hidden = GetHiddenRows();
    // Points are in view pixels, to which a point's row adds the hidden rows.
    const TermPoint anchor{0, (screen->GetLowestUsedRow() - hidden) * height};
    // The right edge of the last column, past the left margin.
    const TermPoint end{screen->GetColumns() * GetCellWidth(0) - 1 + leftMargin_,
                        (screen->GetRows() - hidden) * height - 1};
    screen->SetSelectionRange(anchor, end, TERM_SELECT_STREAM);
    screen->SetScrolledSinceSelection(0);
    SelectionCells cells;
    if (!SelectionCellsOf(anchor, end, TERM_SELECT_STREAM, cells))
        return;
    ScopedClientDC dc(view_);
    DrawSelection(dc.Get(), cells, TERM_SELECT_STREAM, TERM_DRAW_INVERSE);
    selectionExists_ = true;
}

bool TermEventHandler::HasSelection() {
    SelectionCells cells;
    int mode = 0;
    return selectionExists_ && CurrentSelectionCells(cells, mode);
}

int TermEventHandler::GetSelectionMode() const {
    TermScreen* screen = Screen();
    return screen ? screen->GetSelectionMode() : TERM_SELECT_NONE;
}

bool TermEventHandler::GetSelectionRange(int& firstRow, int& firstColumn, int& lastRow,
                                         int& lastColumn) {
    SelectionCells cells;
    int mode = 0;
    if (!selectionExists_ || !CurrentSelectionCells(cells, mode))
        return false;
    firstRow = cells.firstRow;
    firstColumn = cells.firstColumn;
    lastRow = cells.lastRow;
    lastColumn = cells.lastColumn;
    return true;
}

void TermEventHandler::GetSelectedText(YString& text, bool lineEnds, bool trim) {
    text.Empty();
    SelectionCells cells;
    int mode = 0;
    if (!CurrentSelectionCells(cells, mode))
        return;
    SelectedTextOptions options;
    options.lineEnds = lineEnds;
    options.trim = trim;
    options.translateBox = SessionOptions().copyTranslatesLineDrawing;
    options.codePage = codePage_;
    const std::string bytes = AssembleSelectedText(*Screen(), cells, mode, options);
    text = YString(bytes.data(), int(bytes.size()));
}

void TermEventHandler::CopySelection(YString& text) {
    text.Empty();
    if (HasSelection())
        GetSelectedText(text, true, false);
}

bool TermEventHandler::IsPointInSelection(int x, int y) {
    SelectionCells cells;
    int mode = 0;
    SelectionPointCell cell;
    TermScreen* screen = Screen();
    return (selecting_ || selectionExists_) && CurrentSelectionCells(cells, mode) &&
           PointToCell(*screen, SelectionMeasures(), TermPoint{x, y}, cell) &&
           SelectionCoversCell(*screen, cells, mode, codePage_, cell.row, cell.column);
}

bool TermEventHandler::FindText(const YUnicodeString& pattern, platform::DWORD flags, int& row,
                                int& column) {
    TermScreen* screen = Screen();
    if (!screen || pattern.IsEmpty())
        return false;
    std::string narrow = platform::FromUtf16(
        std::u16string_view(pattern, std::size_t(pattern.GetLength())), codePage_);
    const int step = (flags & TERM_FIND_FORWARD) ? 1 : -1;
    // Backwards the line is read from the right, so the pattern is too.
    if (step < 0)
        std::reverse(narrow.begin(), narrow.end());
    int start = column;
    for (int r = row; r >= screen->GetLowestUsedRow() && r < screen->GetRows(); r += step) {
        int end = 0;
        if (screen->GetLine(r)->FindBytes(narrow, flags, step, start, end)) {
            findRow_ = r;
            findFirstColumn_ = std::min(start, end);
            findLastColumn_ = std::max(start, end);
            row = r;
            column = start + step;
            return true;
        }
        start = step > 0 ? 0 : screen->GetLine(r + step)->GetLastUsedColumn();
    }
    return false;
}

void TermEventHandler::ShowFindResult() {
    TermScreen* screen = Screen();
    if (!screen || findLastColumn_ < findFirstColumn_)
        return;
    DropSelection(true);
    const TermLine& line = *screen->GetLine(findRow_);
    const int width = GetCellWidth(line.GetLineSize());
    const int height = GetCellHeight();
    const int top = (findRow_ - GetHiddenRows()) * height;
    const TermPoint anchor{findFirstColumn_ * width + leftMargin_, top};
    const TermPoint end{(findLastColumn_ + 1) * width - 1 + leftMargin_, top};
    screen->SetSelectionRange(anchor, end, TERM_SELECT_STREAM);
    screen->SetScrolledSinceSelection(0);
    selectionExists_ = true;
    if (!IsViewRowVisible(findRow_))
        ScrollTo(std::min(findRow_ - GetHiddenRows(), 0));
    SelectionCells cells;
    if (SelectionCellsOf(anchor, end, TERM_SELECT_STREAM, cells)) {
        ScopedClientDC dc(view_);
        DrawSelection(dc.Get(), cells, TERM_SELECT_STREAM, TERM_DRAW_INVERSE);
    }
}
