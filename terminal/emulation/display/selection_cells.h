// The cells of a selection: from its two points in view pixels to rows and columns, and
// the columns of each row that it shows and copies.
//
// Points are view pixels: x includes the first visible column times the cell width, y the
// scroll position times the cell height (negative on the scrollback). A point's row adds
// the rows that the window hides above the screen.
#pragma once

#include <array>

#include "platform/types.h"
#include "terminal/emulation/display/view_point.h"
#include "terminal/emulation/display/word_bounds.h"
#include "terminal/emulation/screen/term_screen.h"

// The display's measures that turn points into cells.
struct SelectionMetrics {
    std::array<int, 4> cellWidths{};  // per line size
    int cellHeight = 0;
    int leftMargin = 0;
    int hiddenRows = 0;
    platform::UINT codePage = 0;
};

// A selection in cells: rows ordered, and in block mode columns ordered.
struct SelectionCells {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool operator==(const SelectionCells&) const = default;
};

// A point as a cell. The column is held inside the line (a point in the left margin is on
// column 0); leftHalf tells whether the point lies on the left half of its cell, the
// whole first cell of a double-byte character counting as its left half.
struct SelectionPointCell {
    int row = 0;
    int column = 0;
    bool leftHalf = true;
};

// False without a font (a zero cell width or height).
bool PointToCell(const TermScreen& screen, const SelectionMetrics& metrics, TermPoint point,
                 SelectionPointCell& cell);

// The cells between the two points in a mode (TERM_SELECT_...): false when the selection
// covers no cell. Streams take the start cell only from its left half and the end cell only
// from its right half; words widen both ends with the word bounds; lines take whole rows;
// blocks take the rectangle of the two cells.
bool ComputeSelectionCells(const TermScreen& screen, const SelectionMetrics& metrics,
                           IWordBounds* words, TermPoint anchor, TermPoint end, int mode,
                           SelectionCells& cells);

// The columns of a row that the selection shows and copies: never past the line's last
// used column, and widened to whole double-byte characters. False when the row has none.
bool SelectionRowSpan(const TermScreen& screen, const SelectionCells& cells, int mode,
                      platform::UINT codePage, int row, int& first, int& last);

// The cell lies in the selection's shown part.
bool SelectionCoversCell(const TermScreen& screen, const SelectionCells& cells, int mode,
                         platform::UINT codePage, int row, int column);
