// The draw lists of a selection, its status text, and the search on the screen.
#include "terminal/emulation/display/selection_drawing.h"

#include <algorithm>

#include "terminal/emulation/display/cell_painting.h"

namespace {

// A row as the status bar counts it: screen rows from 1, scrollback rows as themselves.
int StatusRow(int row) {
    // Row 0 becomes 1 while row -1 stays -1, so the number 0 is not shown for any row.
    return row >= 0 ? row + 1 : row;
}

// Cells of `from` that `to` does not cover, on one row, drawn with the flags.
void AddDifference(std::vector<CellDraw>& draws, int row, bool hasFrom, int fromFirst, int fromLast,
                   bool hasTo, int toFirst, int toLast, int flags) {
    if (!hasFrom) {
        return;
    }
    // Ranges that do not meet must be handled here. With from 2..5 and to 8..10 the edge test
    // below would draw 2..7, past the end of from.
    if (!hasTo || toLast < fromFirst || toFirst > fromLast) {
        draws.push_back({row, fromFirst, fromLast, flags});
        return;
    }
    // The ranges overlap from here on, so at most a piece on each side is left: from 2..9 without
    // 4..6 gives 2..3 and 7..9.
    if (fromFirst < toFirst) {
        draws.push_back({row, fromFirst, toFirst - 1, flags});
    }
    if (fromLast > toLast) {
        draws.push_back({row, toLast + 1, fromLast, flags});
    }
}

}  // namespace

std::vector<CellDraw> SelectionDraws(const TermScreen& screen, const SelectionCells& cells,
                                     int mode, platform::UINT codePage, int flags) {
    std::vector<CellDraw> draws;
    // Clipping to the rows the screen holds comes before the loop, because SelectionRowSpan reads
    // the line of every row it is given within the selection.
    const int firstRow = std::max(cells.firstRow, screen.GetLowestUsedRow());
    const int lastRow = std::min(cells.lastRow, screen.GetRows() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        int first = 0;
        int last = 0;
        if (SelectionRowSpan(screen, cells, mode, codePage, row, first, last)) {
            draws.push_back({row, first, last, flags});
        }
    }
    return draws;
}

std::vector<CellDraw> SelectionChangeDraws(const TermScreen& screen, const SelectionCells* before,
                                           int beforeMode, const SelectionCells* after,
                                           int afterMode, platform::UINT codePage) {
    std::vector<CellDraw> draws;
    if (before == nullptr && after == nullptr) {
        return draws;
    }
    // Stands in for whichever selection is null, so that the minimum and maximum below are taken
    // over the one that exists.
    const SelectionCells& either = before != nullptr ? *before : *after;
    int firstRow = std::min(before != nullptr ? before->firstRow : either.firstRow,
                            after != nullptr ? after->firstRow : either.firstRow);
    int lastRow = std::max(before != nullptr ? before->lastRow : either.lastRow,
                           after != nullptr ? after->lastRow : either.lastRow);
    firstRow = std::max(firstRow, screen.GetLowestUsedRow());
    lastRow = std::min(lastRow, screen.GetRows() - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        int oldFirst = 0;
        int oldLast = 0;
        int newFirst = 0;
        int newLast = 0;
        // Both spans are worked out from the screen as it is now, each in its own mode. A change
        // of mode alone, with the same cells, therefore also shows up as a difference.
        const bool hadCells =
            before != nullptr &&
            SelectionRowSpan(screen, *before, beforeMode, codePage, row, oldFirst, oldLast);
        const bool hasCells =
            after != nullptr &&
            SelectionRowSpan(screen, *after, afterMode, codePage, row, newFirst, newLast);
        // The same subtraction runs both ways: old without new is drawn plain, new without old
        // inverse. Extending 2..5 to 2..8 draws just 6..8, and cells in both are left alone, which
        // avoids needless redrawing.
        AddDifference(draws, row, hadCells, oldFirst, oldLast, hasCells, newFirst, newLast, 0);
        AddDifference(draws, row, hasCells, newFirst, newLast, hadCells, oldFirst, oldLast,
                      TERM_DRAW_INVERSE);
    }
    return draws;
}

YUnicodeString SelectionStatusText(const SelectionCells& cells) {
    YUnicodeString text;
    text.Format(u"Current selection: %1!d!, %2!d! to %3!d!, %4!d!", StatusRow(cells.firstRow),
                cells.firstColumn + 1, StatusRow(cells.lastRow), cells.lastColumn + 1);
    return text;
}

bool FindOnScreen(const TermScreen& screen, std::u32string_view pattern, platform::DWORD flags,
                  int step, int row, int column, ScreenFindHit& hit) {
    // The given column applies to the first row searched only; later rows set their own start.
    // When nothing is found, hit keeps what the caller had in it.
    int start = column;
    // Both limits are tested on each pass because step may lead out of the kept rows at either
    // end.
    for (int r = row; r >= screen.GetLowestUsedRow() && r < screen.GetRows(); r += step) {
        int end = 0;
        const TermLine& line = *screen.GetLine(r);
        if (line.FindCells(pattern, flags, step, start, end)) {
            hit.row = r;
            // A backward search can leave start to the right of end, so the two are put in order
            // for the hit.
            hit.firstColumn = std::min(start, end);
            hit.lastColumn = std::max(start, end);
            // A wide character at the high end covers its second cell too.
            const char32_t high = line.GetCodePoint(hit.lastColumn);
            // An empty cell or a trailing cell at the high end has no second cell of its own, so
            // only a leading character is checked for one.
            if (high != 0 && high != TERM_WIDE_TRAIL &&
                line.GetCodePoint(hit.lastColumn + 1) == TERM_WIDE_TRAIL) {
                ++hit.lastColumn;
            }
            // The next search moves one cell from where this match began, not past its end, so
            // overlapping matches are found: after a forward hit starting at 10 it begins at 11,
            // after a backward one at 9.
            hit.nextColumn = start + step;
            return true;
        }
        start = step > 0 ? 0 : screen.GetLine(r + step)->GetLastUsedColumn();
    }
    return false;
}
