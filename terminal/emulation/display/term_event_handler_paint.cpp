// TermEventHandler: placing runs of cells on the view (their look is cell_painting's) and
// painting the window.
#include <algorithm>

#include "terminal/emulation/display/cell_painting.h"
#include "terminal/emulation/display/term_event_handler.h"

// Gathers the handler's, session's and screen's state into one value, so that composing a run
// needs no access to the view. The flags matter here only for the cursor colours.
CellPaintStyle TermEventHandler::PaintStyle(int flags) const {
    CellPaintStyle style;
    style.scheme = colorScheme_;
    // The callback holds the bare session pointer, so a style must not be kept longer than the
    // session.
    if (session_.IsValid()) {
        IDisplaySession* session = session_.Get();
        style.palette = [session](int index) { return session->GetPaletteColor(index); };
    }
    const TermScreen* screen = Screen();
    style.reverseVideo = screen != nullptr && screen->IsReverseVideo();
    if (flags & TERM_DRAW_CURSOR) {
        const DisplaySessionOptions options = SessionOptions();
        style.useCursorColor = options.useCursorColor;
        style.cursorColor = options.cursorColor;
    }
    style.unicodeLineDrawing = useUnicodeLineDrawing_;
    // Borrowed, not owned: the style must be used before the font map is replaced.
    style.userFontMap = userFontMap_.get();
    style.codePage = codePage_;
    return style;
}

// Draws the visible part of columns firstColumn to lastColumn, both inclusive, as runs of cells
// that each go out in one text call. Paint and DrawCellList both come through here.
void TermEventHandler::DrawCells(TermDC dc, int row, const TermLine& line, int firstColumn,
                                 int lastColumn, int flags) {
    TermScreen* screen = Screen();
    if (screen == nullptr || !HasFontMetrics()) {
        return;
    }
    RecomputeOrigins();
    // Rows outside the view are not drawn.
    const int hidden = GetHiddenRows();
    // With scrollPosition_ -5, room for 20 rows and 4 hidden rows, rows -5 to 18 pass, as far as
    // the screen has them.
    if (row < scrollPosition_ || row >= scrollPosition_ + clientHeight_ / cellHeight_ + hidden ||
        row >= screen->GetRows()) {
        return;
    }
    const int lineSize = line.GetLineSize();
    const int width = GetCellWidth(lineSize);
    if (width <= 0) {
        return;
    }
    // The first column in view on a line of this size.
    const int firstVisible = firstColumn_ * GetCellWidth(0) / width;
    // firstColumn_ counts normal cells: at 10, with normal cells 8 pixels wide and this line's 16,
    // the first visible column is 10 * 8 / 16 = 5.
    firstColumn = std::max({firstColumn, firstVisible, 0});
    lastColumn = std::min(lastColumn, line.GetCellCount() - 1);
    if (firstColumn > lastColumn) {
        return;
    }

    surface_.SelectTermFont(dc, lineSize);
    const CellPaintStyle style = PaintStyle(flags);
    const int y = RowTop(row);
    CellRun run;
    // The end of a run is inclusive, so the next starts one past it. The loop ends only because a
    // run never ends before its start.
    for (int start = firstColumn; start <= lastColumn;) {
        const int end = CellRunEnd(line, start, lastColumn);
        // A run that composes to nothing is not drawn, but its columns are still stepped over.
        if (ComposeCellRun(line, start, end, flags, style, run)) {
            const int x = start * width + xOrigin_ + leftMargin_;
            const int count = end - start + 1;
            if (run.wide) {
                surface_.DrawTextRunW(dc, run.foreground, run.background, run.textFlags, x, y,
                                      width, cellHeight_, run.wideText.data(), count);
            } else {
                surface_.DrawTextRunA(dc, run.foreground, run.background, run.textFlags, x, y,
                                      width, cellHeight_, run.narrowText.data(), count);
            }
        }
        start = end + 1;
    }
    // Pairs with SelectTermFont; the early returns above all leave before the font is selected.
    surface_.RestoreFont(dc);
}

// Paints row by row, cells first and then the margins beside them, then the area below. The cursor
// and selection come last because they are drawn over finished cells.
void TermEventHandler::Paint(TermDC dc) {
    TermScreen* screen = Screen();
    if (screen == nullptr || !HasFontMetrics()) {
        return;
    }
    RecomputeOrigins();
    const int height = cellHeight_;
    const int hidden = GetHiddenRows();
    int firstRow = hidden + scrollPosition_;
    // Only rows that fit whole are counted: 330 pixels at 16 a row give 20 rows, so the last is
    // firstRow + 19.
    int lastRow = std::min(firstRow + clientHeight_ / height - 1, screen->GetRows() - 1);
    const int paintedWidth = PaintedWidth();

    TermRect clip;
    int bottom = clientHeight_;
    // A simple clip box narrows the work to the rows it touches. Its bottom is exclusive, hence
    // the -1: with yOrigin_ 0 and 16-pixel rows, a clip from 32 to 64 gives rows 2 and 3.
    if (surface_.GetSimpleClipBox(dc, clip)) {
        firstRow = std::max(FloorDivide(clip.top - yOrigin_, height), screen->GetLowestUsedRow());
        lastRow = std::min(FloorDivide(clip.bottom - 1 - yOrigin_, height), lastRow);
        bottom = clip.bottom;
    }

    const COLORREF margin = MarginColor();
    const int columns = screen->GetColumns();
    for (int row = firstRow; row <= lastRow; ++row) {
        const TermLine& line = *screen->GetLine(row);
        DrawCells(dc, row, line, 0, columns - 1, 0);
        const int top = RowTop(row);
        if (leftMargin_ > 0) {
            surface_.FillSolidRect(dc, {0, top, leftMargin_, top + height}, margin);
        }
        // Depends on the line's size, so it is worked out for each row: 80 cells of 8 pixels with
        // a left margin of 4 and xOrigin_ 0 end at 644.
        const int cellsEnd = columns * GetCellWidth(line.GetLineSize()) + xOrigin_ + leftMargin_;
        if (cellsEnd < paintedWidth) {
            surface_.FillSolidRect(dc, {cellsEnd, top, paintedWidth, top + height}, margin);
        }
    }
    // The area below the last row.
    const int below = RowTop(std::max(lastRow, firstRow - 1) + 1);
    // When no row was painted, firstRow - 1 makes the fill start at the top of firstRow.
    if (below < bottom) {
        surface_.FillSolidRect(dc, {0, below, paintedWidth, bottom}, margin);
    }

    if (cursorShown_) {
        ShowCursor(dc);
    }
    if (selectionExists_ || selecting_) {
        HighlightSelection(dc);
    }
}
