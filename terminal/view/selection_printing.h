// Printing a selection of the screen: each selected cell as its character and attribute,
// each printed row ended by CR LF. A block selection prints the same columns of every row;
// a stream selection prints the first row from its column, the rows between whole, and the
// last row up to its column, never past a row's last used column (except on a selection of
// one row, which ends at its own column).
#pragma once

#include "terminal/emulation/printer_stream_interface.h"

class TermScreen;

struct SelectionRange {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    bool block = false;
};

void PrintSelection(const TermScreen& screen, const SelectionRange& range, IPrinterStream& printer);
