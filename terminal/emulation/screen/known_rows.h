// KnownRows: what a screen knows, without reading its lines, about rows that hold lines of
// one kind: blank lines (erased whole with one pair of colours, not wrapped, line size 0, no
// used column) or wrapped lines filled with one pattern (TermLine::IsFilledWith).
//
// A flood of erases, scrolls and line moves over blank rows changes no cell, and a flood of
// REP that scrolls a region full of copies needs to know that the region is so filled: the
// screen answers them from this record instead of touching every row. The record is a range
// of visible rows (and, for blank lines, a count of the newest scrollback lines); it is kept
// only while it is cheap to keep (where two ranges would not join, one of them is dropped)
// and it holds only as long as no line changed in a way the screen did not account for (the
// change count).
#pragma once

#include <algorithm>
#include <cstdint>

struct KnownRows {
    // Visible rows first..last are of the kind (none while first > last).
    int first = 0;
    int last = -1;
    // Blank lines only: the newest scrollback lines (rows -scrollback..-1) are blank lines in
    // the ring.
    int scrollback = 0;
    // The colours the blank lines were erased with (TermScreen::BlankKey), or the pattern of
    // the filled lines (CellPattern::Key).
    std::uint64_t key = 0;
    // The screen's change count when the record was last brought up to date.
    std::uint64_t changes = ~std::uint64_t{0};

    bool Covers(int top, int bottom) const { return first <= top && bottom <= last; }
    bool Contains(int row) const { return Covers(row, row); }

    // Rows top..bottom became of the kind: joined to the range when they touch it, else they
    // replace it (the rows an operation just erased are those its repeats ask about).
    void Add(int top, int bottom) {
        if (top > bottom) {
            return;
        }
        if (first > last) {
            first = top;
            last = bottom;
        } else if (top <= last + 1 && bottom >= first - 1) {
            first = std::min(first, top);
            last = std::max(last, bottom);
        } else {
            first = top;
            last = bottom;
        }
    }

    // The row is no longer known to be of the kind: the larger side of the range stays.
    void Remove(int row) {
        if (!Contains(row)) {
            return;
        }
        if (row - first >= last - row) {
            last = row - 1;
        } else {
            first = row + 1;
        }
    }

    // The rows top..bottom moved by shift inside that band; the rows that left it are gone.
    // A range that reaches across the band's edge keeps its larger part outside the band.
    void Move(int top, int bottom, int shift) {
        if (first > last || last < top || first > bottom) {
            return;
        }
        if (top <= first && last <= bottom) {
            first = std::max(first + shift, top);
            last = std::min(last + shift, bottom);
            return;
        }
        const int above = first < top ? top - first : 0;
        const int below = last > bottom ? last - bottom : 0;
        if (above >= below) {
            last = top - 1;
        } else {
            first = bottom + 1;
        }
    }

    // Nothing is known any more.
    void Forget() {
        first = 0;
        last = -1;
        scrollback = 0;
    }
};
