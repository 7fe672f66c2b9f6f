// Small helpers of the screen tests: write a text at a position, read a row back.
#pragma once

#include <string>
#include <string_view>

#include "terminal/emulation/screen/term_screen.h"

// Writes the text at row, column as plain characters (attribute 0) and flushes the run.
inline void WriteAt(TermScreen& screen, int row, int column, std::string_view text, int flags = 0) {
    screen.SetCursorRow(row);
    screen.SetCursorColumn(column, false);
    for (char c : text) {
        screen.PutChar(static_cast<unsigned char>(c), flags, false, nullptr, nullptr);
    }
    screen.FlushRun();
}

// The text of a row up to its last used column.
inline std::string RowText(const TermScreen& screen, int row) {
    const TermLine* line = screen.GetLine(row);
    return line->GetText(0, line->GetLastUsedColumn());
}

// Fills every visible row with its own label "row N".
inline void LabelRows(TermScreen& screen) {
    for (int row = 0; row < screen.GetRows(); ++row) {
        WriteAt(screen, row, 0, "row " + std::to_string(row));
    }
}
