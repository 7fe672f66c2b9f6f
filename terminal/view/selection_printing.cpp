// Printing a selection of the screen.
#include "terminal/view/selection_printing.h"

#include <algorithm>

#include "terminal/emulation/screen/term_screen.h"

namespace {

// Walks the selected rows in order, picks an inclusive column range for each and writes its cells
// to the printer. PrintSelection chooses the range, with LastUsed giving the row's end, and
// PrintCells does the writing. A row the screen does not have still gets its line end, so the row
// count on paper matches the selection.
void PrintCells(const TermScreen& screen, int row, int first, int last, IPrinterStream& printer) {
    if (const TermLine* line = screen.GetLine(row)) {
        for (int column = first; column <= last; ++column) {
            printer.PutChar(static_cast<char16_t>(line->GetChar(column)),
                            line->GetAttributes(column));
        }
    }
    printer.PutChar(u'\r', 0);
    printer.PutChar(u'\n', 0);
}

int LastUsed(const TermScreen& screen, int row) {
    const TermLine* line = screen.GetLine(row);
    // With -1 as the last column, a range from column 0 is empty.
    return line != nullptr ? line->GetLastUsedColumn() : -1;
}

}  // namespace

void PrintSelection(const TermScreen& screen, const SelectionRange& range,
                    IPrinterStream& printer) {
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        int first = 0;
        int last = LastUsed(screen, row);
        if (range.block) {
            first = range.firstColumn;
            last = range.lastColumn;
        } else if (row == range.firstRow) {
            first = range.firstColumn;
            last = row == range.lastRow ? range.lastColumn : last;
        } else if (row == range.lastRow) {
            // With a last column of 40 on a row used up to 12, columns 0 to 12 are printed.
            last = std::min(range.lastColumn, last);
        }
        PrintCells(screen, row, first, last, printer);
    }
}
