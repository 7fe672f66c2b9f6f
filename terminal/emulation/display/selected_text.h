// The text of a selection: the selected part of each row as UTF-16 (the cells' bytes in the
// session's code page, and the characters the screen keeps beyond that page as themselves),
// rows joined by CR LF where the screen broke the line.
//
// The text is as long as its content: rows whose used cells reach past the current column
// count (after a narrowing resize) and whole double-byte characters are copied whole.
#pragma once

#include <string>

#include "platform/types.h"
#include "terminal/emulation/display/selection_cells.h"

struct SelectedTextOptions {
    // CR LF between rows: in streams not after a wrapped row, in blocks after every row.
    bool lineEnds = true;
    // Leading and trailing white space of each row's part removed.
    bool trim = false;
    // OEM box-drawing bytes become '+', '-' and '|' ("Copy Translates ANSI Line Drawing
    // Characters"); DEC line-drawing glyphs always become ASCII.
    bool translateBox = false;
    platform::UINT codePage = 0;
};

// Empty when a row of the selection lies outside the kept scrollback and the screen.
std::u16string AssembleSelectedText(const TermScreen& screen, const SelectionCells& cells, int mode,
                                    const SelectedTextOptions& options);
