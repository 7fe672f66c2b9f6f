// TermScreen: changing the row count, the column count and the scrollback capacity.
//
// Lines are never re-allocated for a column change: every line holds the line capacity.
// A change of rows or scrollback builds a new ring that keeps the lines in row order from
// the bottom: the last visible line stays the last visible line. A screen that shrinks
// first gives up the blank rows below the cursor, so that a few lines of output and the
// cursor after them stay in view; only then do rows from the top go to the scrollback.
#include <algorithm>

#include "terminal/emulation/screen/term_screen.h"

void TermScreen::Resize(int rows, int columns, int scrollbackCapacity) {
    FlushRun();
    SettleRows();
    uniformScrollback_.count = 0;
    rows = std::max(rows, 1);
    columns = std::clamp(columns, 1, lineCapacity_);
    scrollbackCapacity = std::max(scrollbackCapacity, 0);
    const int oldRows = rows_;
    const int oldCapacity = scrollbackCapacity_;
    // Other rows and columns show other cells.
    ++changes_;

    // The region keeps its bottom at the last row when it was there; a region left empty
    // by the change becomes the whole screen.
    scrollBottom_ = scrollBottom_ == oldRows - 1 ? rows - 1 : std::min(scrollBottom_, rows - 1);
    if (scrollTop_ > scrollBottom_) {
        scrollTop_ = 0;
        scrollBottom_ = rows - 1;
    }

    int blankBelow = 0;
    while (blankBelow < oldRows - rows && oldRows - 1 - blankBelow > cursorRow_ &&
           GetLine(oldRows - 1 - blankBelow)->GetLastUsedColumn() < 0) {
        ++blankBelow;
    }
    // The cursor keeps its distance from the last row kept.
    cursorRow_ = std::clamp(cursorRow_ + rows - (oldRows - blankBelow), 0, rows - 1);
    columns_ = columns;
    if (rows != oldRows || scrollbackCapacity != oldCapacity) {
        RebuildRing(rows, scrollbackCapacity, blankBelow);
    }
    rowStamps_.assign(static_cast<std::size_t>(rows_), 0);
    if (cursorColumn_ >= columns) {
        SetCursorColumn(columns - 1, true);
    }
}

void TermScreen::RebuildRing(int rows, int scrollbackCapacity, int droppedBottom) {
    // The bottom rows given up go first; the rows above them are kept from the bottom.
    for (int row = rows_ - droppedBottom; row < rows_; ++row) {
        TermLine*& slot = ring_[static_cast<std::size_t>(RingIndex(row))];
        delete slot;
        slot = nullptr;
    }
    const int oldRows = rows_ - droppedBottom;

    // Fill the new ring from its bottom with the old lines from the bottom up.
    std::vector<TermLine*> ring(
        static_cast<std::size_t>(rows) + static_cast<std::size_t>(scrollbackCapacity), nullptr);
    const int newSize = static_cast<int>(ring.size());
    const int oldSize = RingSize();
    int target = newSize - 1;
    for (int oldRow = oldRows - 1; oldRow >= rows_ - oldSize; --oldRow) {
        TermLine*& slot = ring_[static_cast<std::size_t>(RingIndex(oldRow))];
        if (target >= 0) {
            // Row order is kept: new row = target - scrollbackCapacity, ring base 0 below.
            if (oldRow >= 0 && target < scrollbackCapacity && slot != nullptr) {
                // A visible row that the smaller screen pushes into the scrollback.
                slot->Compact();
            }
            ring[static_cast<std::size_t>(target)] = slot;
            --target;
        } else {
            delete slot;
        }
        slot = nullptr;
    }
    const int shift = lowestUsedRow_ + rows - oldRows;
    ring_.swap(ring);
    scrollbackCapacity_ = scrollbackCapacity;
    rows_ = rows;
    // Row r is at ring index scrollbackCapacity + r.
    ringBase_ = scrollbackCapacity_;
    for (int row = 0; row < rows_; ++row) {
        EnsureSlot(row);
    }
    lowestUsedRow_ = std::clamp(shift, -scrollbackCapacity_, 0);
    // The screen grew by more rows than there were scrollback lines to pull down: the top
    // rows hold no content.
    if (shift > 0) {
        EraseLines(0, std::min(shift, rows_) - 1, false);
    }
}
