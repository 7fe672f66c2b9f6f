// RowEdit: an edit of a whole line that a screen holds once for all its visible rows instead
// of writing it into each: an erase of the line (blank cells of one pair of colours, line
// size 0, not wrapped) and then, or alone, a fill of its columns with one pattern (the
// alignment test). An erase of the screen or its fill then costs the same at any size, so
// that a host that repeats them cannot make the screen write every cell each time; a row
// receives the edit when it is first read, and every row before anything else changes.
#pragma once

#include "terminal/emulation/screen/term_line.h"

struct RowEdit {
    bool erase = false;
    int eraseForeground = TERM_DEFAULT_FOREGROUND;
    int eraseBackground = TERM_DEFAULT_BACKGROUND;
    bool fill = false;
    CellPattern pattern;

    bool operator==(const RowEdit&) const = default;

    // The edit that is this one followed by `next`: an erase replaces everything before it;
    // a fill replaces an earlier fill of the same columns and keeps the erase before it.
    void Then(const RowEdit& next) {
        if (next.erase) {
            *this = next;
        } else if (next.fill) {
            fill = true;
            pattern = next.pattern;
        }
    }

    // Carries the edit out on a line: what the screen's erase of a whole line and its fill of
    // columns 0..columns-1 do.
    void ApplyTo(TermLine& line, int lineCapacity, int columns) const {
        if (erase) {
            line.Erase(0, lineCapacity - 1, eraseForeground, eraseBackground, true);
            line.SetLineSize(0);
        }
        if (fill) {
            line.FillCells(0, columns, pattern);
        }
    }
};
