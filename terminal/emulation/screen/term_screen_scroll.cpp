// TermScreen: scrolling, line insertion and deletion, and the cursor moves that scroll.
//
// Lines move by their pointers only: scrolling the whole screen into the scrollback
// advances the ring base, scrolling a region exchanges ring entries. Where every line that
// would move is known to be blank (KnownRows), none moves: only the counts and the
// display follow.
#include <algorithm>
#include <vector>

#include "terminal/emulation/screen/term_screen.h"

void TermScreen::EraseLine(TermLine& line) {
    line.Erase(0, lineCapacity_ - 1, foreground_, background_, true);
    line.SetLineSize(0);
}

void TermScreen::ScrollUpOne(int top) {
    const int bottom = scrollBottom_;
    lowestUsedRow_ = std::max(lowestUsedRow_ - 1, -scrollbackCapacity_);
    if (top > 0) {
        // The line leaving the region's top goes to row 0, which becomes row -1 below;
        // the rows above the region move down one to stay where they are.
        TermLine* leaving = ring_[static_cast<std::size_t>(RingIndex(top))];
        for (int row = top; row > 0; --row) {
            ring_[static_cast<std::size_t>(RingIndex(row))] =
                ring_[static_cast<std::size_t>(RingIndex(row - 1))];
        }
        ring_[static_cast<std::size_t>(RingIndex(0))] = leaving;
    }
    if (bottom < rows_ - 1) {
        // The oldest scrollback line (just past the last visible row) becomes the region's
        // new bottom line; the rows below the region move down one to stay where they are.
        TermLine* oldest = ring_[static_cast<std::size_t>(RingIndex(rows_))];
        for (int row = rows_; row > bottom + 1; --row) {
            ring_[static_cast<std::size_t>(RingIndex(row))] =
                ring_[static_cast<std::size_t>(RingIndex(row - 1))];
        }
        ring_[static_cast<std::size_t>(RingIndex(bottom + 1))] = oldest;
    }
    ringBase_ = ringBase_ + 1 == RingSize() ? 0 : ringBase_ + 1;
    EnterScrollback(-1);
}

void TermScreen::RenewCursorRow() {
    FlushRun();
    SettleRows();
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    EraseLine(*EnsureSlot(cursorRow_));
    ForgetCursorRow(blankKnown, fillKnown);
    display_->RedrawRows(cursorRow_, cursorRow_);
}

void TermScreen::FollowScrollUpOne(int top, int bottom, bool pushed, bool fillKnown) {
    if (blankRows_.first > blankRows_.last) {
        // Nothing was known (text scrolling on): the new bottom line alone is.
        blankRows_.scrollback = 0;
        blankRows_.first = blankRows_.last = bottom;
    } else {
        if (pushed) {
            blankRows_.scrollback = blankRows_.Contains(top)
                                        ? std::min(blankRows_.scrollback + 1, scrollbackCapacity_)
                                        : 0;
        }
        blankRows_.Move(top, bottom, -1);
        blankRows_.Add(bottom, bottom);
    }
    if (fillKnown) {
        // The line that left the bottom joins the filled rows when it is one of them.
        filledRows_.Move(top, bottom, -1);
        const TermLine* line = ring_[static_cast<std::size_t>(RingIndex(bottom - 1))];
        if (bottom > top && line != nullptr && line->IsWrapped() &&
            line->IsKnownFill(filledRows_.key, columns_ - 1)) {
            filledRows_.Add(bottom - 1, bottom - 1);
        }
    }
}

void TermScreen::ScrollUp(int count) {
    FlushRun();
    SettleRows();
    if (count <= 0) {
        return;
    }
    const int top = scrollTop_;
    const int bottom = scrollBottom_;
    // Once every region and scrollback line has been replaced by a blank one, further
    // scrolling changes nothing.
    const long long limit = static_cast<long long>(bottom - top + 1) + scrollbackCapacity_;
    count = static_cast<int>(std::min<long long>(count, limit));
    const bool pushes = scrollbackCapacity_ > 0;
    const bool fillKnown = filledRows_.changes == changes_;
    if (BlankRowsHold() && blankRows_.Covers(top, bottom) &&
        blankRows_.scrollback == scrollbackCapacity_) {
        // Every line that would move is blank: they stay where they are, and only the count
        // of scrollback lines in use grows.
        lowestUsedRow_ = std::max(lowestUsedRow_ - count, -scrollbackCapacity_);
    } else {
        for (int i = 0; i < count; ++i) {
            if (pushes) {
                ScrollUpOne(top);
            } else if (top == 0 && bottom == rows_ - 1) {
                // The ring holds the screen alone: moving its base rotates all of it.
                ringBase_ = ringBase_ + 1 == RingSize() ? 0 : ringBase_ + 1;
            } else {
                TermLine* first = ring_[static_cast<std::size_t>(RingIndex(top))];
                for (int row = top; row < bottom; ++row) {
                    ring_[static_cast<std::size_t>(RingIndex(row))] =
                        ring_[static_cast<std::size_t>(RingIndex(row + 1))];
                }
                ring_[static_cast<std::size_t>(RingIndex(bottom))] = first;
            }
            EraseLine(*EnsureSlot(bottom));
            if (blankRows_.first > blankRows_.last && !fillKnown) {
                // Nothing was known (text scrolling on): the new bottom line alone is.
                blankRows_.scrollback = 0;
                blankRows_.first = blankRows_.last = bottom;
            } else {
                FollowScrollUpOne(top, bottom, pushes, fillKnown);
            }
        }
        KeepBlankRows();
    }
    // Filled rows are never blank ones: the fast way moved none of them.
    if (fillKnown) {
        filledRows_.changes = changes_;
    }
    linesScrolled_ += count;
    display_->ScrolledUp(count);
}

namespace {

// Rotates the ring entries of rows first..last so that the entry at `middle` comes first.
template <typename IndexOf>
void RotateRows(std::vector<TermLine*>& ring, IndexOf indexOf, int first, int middle, int last) {
    std::vector<TermLine*> lines;
    lines.reserve(static_cast<std::size_t>(last - first + 1));
    for (int row = first; row <= last; ++row) {
        lines.push_back(ring[static_cast<std::size_t>(indexOf(row))]);
    }
    std::rotate(lines.begin(), lines.begin() + (middle - first), lines.end());
    for (int row = first; row <= last; ++row) {
        ring[static_cast<std::size_t>(indexOf(row))] = lines[static_cast<std::size_t>(row - first)];
    }
}

}  // namespace

void TermScreen::ScrollDown(int count) {
    FlushRun();
    SettleRows();
    const int top = scrollTop_;
    const int bottom = scrollBottom_;
    count = std::min(count, bottom - top + 1);
    if (count <= 0) {
        return;
    }
    // Moving blank lines over each other changes nothing.
    if (!BlankRowsHold() || !blankRows_.Covers(top, bottom)) {
        // The count lines pushed past the bottom come back blank at the top.
        RotateRows(
            ring_, [this](int r) { return RingIndex(r); }, top, bottom - count + 1, bottom);
        blankRows_.Move(top, bottom, count);
        for (int row = top; row < top + count; ++row) {
            EraseLine(*EnsureSlot(row));
        }
        blankRows_.Add(top, top + count - 1);
        KeepBlankRows();
    }
    lineMoves_ += count;
    for (int i = 0; i < count; ++i) {
        display_->ScrolledDown();
    }
}

void TermScreen::InsertLines(int count) {
    FlushRun();
    SettleRows();
    const int row = cursorRow_;
    if (row < scrollTop_ || row > scrollBottom_ || count <= 0) {
        return;
    }
    count = std::min(count, scrollBottom_ - row + 1);
    if (!BlankRowsHold() || !blankRows_.Covers(row, scrollBottom_)) {
        // The count lines pushed past the bottom come back blank at the cursor row.
        RotateRows(
            ring_, [this](int r) { return RingIndex(r); }, row, scrollBottom_ - count + 1,
            scrollBottom_);
        blankRows_.Move(row, scrollBottom_, count);
        KeepBlankRows();
        EraseLines(row, row + count - 1, false);
    }
    ++lineMoves_;
    display_->LinesInserted(row, count);
}

void TermScreen::DeleteLines(int count) {
    FlushRun();
    SettleRows();
    const int row = cursorRow_;
    if (row < scrollTop_ || row > scrollBottom_ || count <= 0) {
        return;
    }
    count = std::min(count, scrollBottom_ - row + 1);
    if (!BlankRowsHold() || !blankRows_.Covers(row, scrollBottom_)) {
        EraseLines(row, row + count - 1, false);
        // The erased lines go to the bottom of the region.
        RotateRows(
            ring_, [this](int r) { return RingIndex(r); }, row, row + count, scrollBottom_);
        blankRows_.Move(row, scrollBottom_, -count);
        blankRows_.Add(scrollBottom_ - count + 1, scrollBottom_);
        KeepBlankRows();
    }
    ++lineMoves_;
    display_->LinesDeleted(row, count);
}

void TermScreen::CursorUp() {
    FlushRun();
    if (cursorRow_ == scrollTop_) {
        ScrollDown();
    } else if (cursorRow_ > 0) {
        --cursorRow_;
    }
}

void TermScreen::CursorDown() {
    FlushRun();
    if (cursorRow_ == scrollBottom_) {
        ScrollUp(1);
    } else if (cursorRow_ < rows_ - 1) {
        ++cursorRow_;
    }
}

void TermScreen::MoveCursorUp(int count) {
    const int limit = cursorRow_ >= scrollTop_ ? scrollTop_ : 0;
    SetCursorRow(std::max(cursorRow_ - count, limit));
}

void TermScreen::MoveCursorDown(int count) {
    const int limit = cursorRow_ <= scrollBottom_ ? scrollBottom_ : rows_ - 1;
    SetCursorRow(std::min(cursorRow_ + count, limit));
}
