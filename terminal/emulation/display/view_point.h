// TermPoint, a point in the view's pixels, and the selection modes.
//
// Selection points are view pixels: x includes the first visible column times the cell
// width, y the scroll position times the cell height, so that points on scrollback rows
// have a negative y and stay on their text while the view scrolls.
#pragma once

// Selection modes.
constexpr int TERM_SELECT_NONE = 0;
constexpr int TERM_SELECT_STREAM = 1;  // from the anchor cell to the end cell, row by row
constexpr int TERM_SELECT_WORD = 2;    // a stream widened to whole words
constexpr int TERM_SELECT_LINE = 3;    // whole rows
constexpr int TERM_SELECT_BLOCK = 4;   // the rectangle between the two cells

// A point: x then y.
struct TermPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TermPoint&) const = default;
};
