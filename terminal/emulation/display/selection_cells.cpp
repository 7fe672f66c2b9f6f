// Points to cells with the half-cell rule, the cells of the four selection modes and the
// part of each row that a selection covers.
#include "terminal/emulation/display/selection_cells.h"

#include <algorithm>

#include "terminal/emulation/display/term_view_roles.h"

namespace {

// Cells of a line of that size on this screen.
int LineCells(const TermScreen& screen, const TermLine& line) {
    const int columns = screen.GetColumns();
    // Double-size lines hold half the columns: 80 give 40, 81 give 40. The floor of 1 keeps
    // PointToCell's clamp valid, since its upper bound may not fall below 0.
    return line.GetLineSize() != 0 ? std::max(columns / 2, 1) : columns;
}

}  // namespace

bool PointToCell(const TermScreen& screen, const SelectionMetrics& metrics, TermPoint point,
                 SelectionPointCell& cell) {
    if (metrics.cellHeight <= 0) {
        return false;
    }
    // Scrollback points have a negative y, and plain division would round y -1 into row 0. The
    // hidden rows are added after the division because y counts from the window's first row.
    cell.row = FloorDivide(point.y, metrics.cellHeight) + metrics.hiddenRows;
    const TermLine& line = *screen.GetLine(cell.row);
    // The mask keeps the index inside the four widths whatever the line size says.
    const int width = metrics.cellWidths[static_cast<std::size_t>(line.GetLineSize() & 3)];
    if (width <= 0) {
        return false;
    }
    cell.column = std::clamp(FloorDivide(point.x - metrics.leftMargin, width), 0,
                             LineCells(screen, line) - 1);
    int first = 0;
    int last = 0;
    line.GetDbcsCell(cell.column, metrics.codePage, first, last);
    // A double-byte character counts as one target: its first cell is the left half and its second
    // the right, so a stream takes or leaves it whole.
    if (last > first) {
        cell.leftHalf = cell.column == first;
    } else {
        // With width 8, margin 2 and column 3 the middle is 24 + 4 + 2 = 30, so x 30 is still left
        // and 31 is right. A point clamped from beyond the line's end comes out as right.
        cell.leftHalf = point.x <= cell.column * width + width / 2 + metrics.leftMargin;
    }
    return true;
}

bool ComputeSelectionCells(const TermScreen& screen, const SelectionMetrics& metrics,
                           IWordBounds* words, TermPoint anchor, TermPoint end, int mode,
                           SelectionCells& cells) {
    if (mode < TERM_SELECT_STREAM || mode > TERM_SELECT_BLOCK) {
        return false;
    }
    SelectionPointCell from;
    SelectionPointCell to;
    if (!PointToCell(screen, metrics, anchor, from) || !PointToCell(screen, metrics, end, to)) {
        return false;
    }
    if (mode == TERM_SELECT_BLOCK) {
        cells.firstRow = std::min(from.row, to.row);
        cells.lastRow = std::max(from.row, to.row);
        cells.firstColumn = std::min(from.column, to.column);
        cells.lastColumn = std::max(from.column, to.column);
        return true;
    }
    // Only a stream needs two different points. Word and line modes go on with a single point and
    // select the word or row under it.
    if (mode == TERM_SELECT_STREAM && anchor == end) {
        return false;
    }
    // The half-cell marks travel with the swap, so the rules below see the earlier point as the
    // start even when the drag went backwards.
    if (to.row < from.row || (to.row == from.row && end.x < anchor.x)) {
        std::swap(from, to);
    }
    cells.firstRow = from.row;
    cells.lastRow = to.row;
    if (mode == TERM_SELECT_LINE) {
        cells.firstColumn = 0;
        cells.lastColumn = screen.GetLine(to.row)->GetLastUsedColumn();
    } else if (mode == TERM_SELECT_WORD && words) {
        cells.firstColumn = words->GetWordStart(from.row, from.column);
        cells.lastColumn = words->GetWordEnd(to.row, to.column);
    } else {
        // Pressing on the left half of cell 5 and releasing on its right half gives 5..5. Both
        // points on the left half give 5..4, which is empty.
        cells.firstColumn = from.leftHalf ? from.column : from.column + 1;
        cells.lastColumn = to.leftHalf ? to.column - 1 : to.column;
    }
    // A first column above the last is empty only within one row. Over several rows the two
    // columns belong to different lines and may be in either order.
    return cells.firstRow != cells.lastRow || cells.firstColumn <= cells.lastColumn;
}

bool SelectionRowSpan(const TermScreen& screen, const SelectionCells& cells, int mode,
                      platform::UINT codePage, int row, int& first, int& last) {
    if (row < cells.firstRow || row > cells.lastRow) {
        return false;
    }
    const TermLine& line = *screen.GetLine(row);
    const int lastUsed = line.GetLastUsedColumn();
    if (mode == TERM_SELECT_BLOCK) {
        first = cells.firstColumn;
        last = cells.lastColumn;
    } else {
        // Rows between the first and last of a stream run from column 0 to their own last used
        // cell.
        first = row == cells.firstRow ? cells.firstColumn : 0;
        last = row == cells.lastRow ? cells.lastColumn : lastUsed;
    }
    first = std::max(first, 0);
    last = std::min(last, lastUsed);
    if (first > last) {
        return false;
    }
    // Widening starts from the clipped columns and can reach past the used cells again, so the end
    // is clipped a second time.
    int wideFirst = first;
    int wideLast = last;
    line.GetDbcsRange(first, last, codePage, wideFirst, wideLast);
    first = wideFirst;
    last = std::min(wideLast, lastUsed);
    return true;
}

bool SelectionCoversCell(const TermScreen& screen, const SelectionCells& cells, int mode,
                         platform::UINT codePage, int row, int column) {
    int first = 0;
    int last = 0;
    return SelectionRowSpan(screen, cells, mode, codePage, row, first, last) && column >= first &&
           column <= last;
}
