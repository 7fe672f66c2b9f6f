// What showing a selection draws, and the other pure parts of selecting: the cells to draw
// highlighted (or plain again) for a whole selection and for a change of it, the status
// bar's text about a selection, and the search that a find selects.
//
// Rows are screen rows (negative on the scrollback); a draw list names only rows between
// the oldest kept row and the last row, and only cells that the selection shows (never
// past a line's last used column). Whether a row is in view is the caller's business.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/display/selection_cells.h"

// Cells first..last of a row, to be drawn with DrawCells flags.
struct CellDraw {
    int row = 0;
    int first = 0;
    int last = 0;
    int flags = 0;
    bool operator==(const CellDraw&) const = default;
};

// Every shown cell of a selection, drawn with the flags.
std::vector<CellDraw> SelectionDraws(const TermScreen& screen, const SelectionCells& cells,
                                     int mode, platform::UINT codePage, int flags);

// Only the cells whose highlight differs between two selections (either may be null):
// cells that only before covers are drawn plain, cells that only after covers inverse.
std::vector<CellDraw> SelectionChangeDraws(const TermScreen& screen, const SelectionCells* before,
                                           int beforeMode, const SelectionCells* after,
                                           int afterMode, platform::UINT codePage);

// "Current selection: first row, first column to last row, last column": rows counted from
// 1 on the screen (a scrollback row as its own negative number), columns from 1.
YUnicodeString SelectionStatusText(const SelectionCells& cells);

// A hit of FindOnScreen: its row and its lowest and highest column.
struct ScreenFindHit {
    int row = 0;
    int firstColumn = 0;
    int lastColumn = -1;
    // Where the next search in the same direction starts.
    int nextColumn = 0;
};

// Searches the pattern (TermLine::FindPatternOf; reversed for a backward search) from row and
// column, one row at a time in the direction of step (+1 or -1), over the kept scrollback
// and the screen, with TERM_FIND_... flags; the next row is searched from its first
// (forward) or its last used column (backward).
bool FindOnScreen(const TermScreen& screen, std::u32string_view pattern, platform::DWORD flags,
                  int step, int row, int column, ScreenFindHit& hit);
