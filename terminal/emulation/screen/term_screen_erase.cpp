// TermScreen: inserting, deleting and erasing cells, erasing lines and the display, reset and
// the line size of the cursor row.
#include <algorithm>

#include "terminal/emulation/screen/term_screen.h"

namespace {

// first + count - 1, without overflow, for counts that come from the host.
int LastOfCount(int first, int count) {
    return static_cast<int>(
        std::min<long long>(static_cast<long long>(first) + count - 1, 1LL << 30));
}

}  // namespace

void TermScreen::EraseRowRange(int row, int first, int last, bool full) {
    EnsureSlot(row)->Erase(first, last, foreground_, background_, full);
}

void TermScreen::InsertCells(int count) {
    FlushRun();
    SettleRows();
    if (count <= 0) {
        return;
    }
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    const int column = cursorColumn_;
    GetLineSlot(cursorRow_)
        ->InsertCells(column, LastOfCount(column, count), columns_ - 1, foreground_, background_);
    ForgetCursorRow(blankKnown, fillKnown);
    display_->RedrawRows(cursorRow_, cursorRow_);
}

void TermScreen::DeleteCells(int count) {
    FlushRun();
    SettleRows();
    if (count <= 0) {
        return;
    }
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    const int column = cursorColumn_;
    GetLineSlot(cursorRow_)
        ->DeleteCells(column, LastOfCount(column, count), columns_, foreground_, background_);
    ForgetCursorRow(blankKnown, fillKnown);
    display_->RedrawRows(cursorRow_, cursorRow_);
}

void TermScreen::EraseCells(int count, bool full) {
    FlushRun();
    SettleRows();
    if (count <= 0) {
        return;
    }
    // From the pending-wrap position the erase starts at the last column, where the
    // cursor is shown.
    const int first = std::min(cursorColumn_, columns_ - 1);
    const int last = std::min(LastOfCount(first, count), columns_ - 1);
    if (first > last) {
        return;
    }
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    EraseRowRange(cursorRow_, first, last, full);
    ForgetCursorRow(blankKnown, fillKnown);
    display_->RedrawRange(cursorRow_, first, cursorRow_, last);
}

void TermScreen::EraseInLine(int mode, bool full) {
    FlushRun();
    SettleRows();
    int first = 0;
    int last = columns_ - 1;
    if (mode == 0) {
        first = std::min(cursorColumn_, columns_ - 1);
    } else if (mode == 1) {
        last = std::min(cursorColumn_, columns_ - 1);
    }
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    EraseRowRange(cursorRow_, first, last, full);
    ForgetCursorRow(blankKnown, fillKnown);
    display_->RedrawRange(cursorRow_, first, cursorRow_, last);
}

void TermScreen::EraseInDisplay(int mode, bool full) {
    FlushRun();
    if (mode == 0 && cursorRow_ == 0 && cursorColumn_ == 0) {
        mode = 2;
    }
    if (mode == TERM_ERASE_SCROLLBACK) {
        ClearScrollback();
        return;
    }
    if (mode != 0 && mode != 1) {
        EraseScreen(mode, full);
        return;
    }
    SettleRows();
    // A selective erase leaves blank rows as they are, whatever their colours; a full one
    // only when it would give them the same colours.
    const bool known = full ? BlankRowsHold() : BlankRowsCurrent();
    const int column = std::min(cursorColumn_, columns_ - 1);
    const int first = mode == 0 ? cursorRow_ + 1 : 0;
    const int last = mode == 0 ? rows_ - 1 : cursorRow_ - 1;
    if (!known || !blankRows_.Covers(first, last)) {
        for (int row = first; row <= last; ++row) {
            EraseRowRange(row, 0, lineCapacity_ - 1, full);
            GetLineSlot(row)->SetLineSize(0);
        }
    }
    if (mode == 0) {
        EraseRowRange(cursorRow_, column, lineCapacity_ - 1, full);
    } else {
        EraseRowRange(cursorRow_, 0, column, full);
    }
    GetLineSlot(cursorRow_)->SetLineSize(0);
    if (full) {
        // The cursor row is blank only when erased from its first column to its end.
        blankRows_.Remove(cursorRow_);
        blankRows_.Add(first, last);
        if (mode == 0 && column == 0) {
            blankRows_.Add(cursorRow_, cursorRow_);
        }
        KeepBlankRows();
    } else if (known) {
        blankRows_.Remove(cursorRow_);
        KeepBlankRows();
    }
    if (mode == 0) {
        display_->RedrawRange(cursorRow_, column, rows_ - 1, columns_ - 1);
    } else {
        display_->RedrawRange(0, 0, cursorRow_, column);
    }
}

void TermScreen::EraseScreen(int mode, bool full) {
    const bool push = eraseToScrollback_ && mode != TERM_ERASE_ALL_NO_SAVE &&
                      scrollbackCapacity_ > 0 && scrollTop_ == 0 && scrollBottom_ == rows_ - 1 &&
                      full;
    const bool known = full ? BlankRowsHold() : BlankRowsCurrent();
    const bool screenBlank = known && blankRows_.Covers(0, rows_ - 1);
    // Only the visible rows change, unless the screen is pushed into the scrollback.
    bool scrollbackKnown = uniformScrollback_.Holds(changes_, linesScrolled_);
    RowEdit blank;
    blank.erase = true;
    blank.eraseForeground = foreground_;
    blank.eraseBackground = background_;
    if (push) {
        const int newBlankScrollback =
            screenBlank ? std::min(blankRows_.scrollback + rows_, scrollbackCapacity_) : 0;
        if (screenBlank && blankRows_.scrollback == scrollbackCapacity_) {
            // Every line of the ring is blank: pushing the screen moves blank lines only.
            lowestUsedRow_ = std::max(lowestUsedRow_ - rows_, -scrollbackCapacity_);
        } else if (ScrollbackHoldsPendingRows()) {
            // Every scrollback line is already what the rows are: pushing them changes no
            // scrollback line, and only the rows become blank.
            lowestUsedRow_ = std::max(lowestUsedRow_ - rows_, -scrollbackCapacity_);
            AddPendingEdit(blank);
            blankRows_.scrollback = newBlankScrollback;
        } else {
            // The rows the pending edit leaves alike become the newest scrollback lines.
            const bool alike = pendingStamp_ != 0 && pendingEdit_.erase;
            const RowEdit pushed = pendingEdit_;
            SettleRows();
            PushScreen();
            AddPendingEdit(blank);
            blankRows_.scrollback = newBlankScrollback;
            UniformScrollback& record = uniformScrollback_;
            if (!alike) {
                record.count = 0;
            } else if (scrollbackKnown && record.edit == pushed) {
                record.count = std::min(record.count + rows_, scrollbackCapacity_);
            } else {
                record.edit = pushed;
                record.count = std::min(rows_, scrollbackCapacity_);
            }
            scrollbackKnown = true;
        }
        // The text moved up like a scroll: marks made on it must follow it.
        linesScrolled_ += rows_;
    } else if (!screenBlank && full) {
        AddPendingEdit(blank);
    } else if (!screenBlank) {
        SettleRows();
        for (int row = 0; row < rows_; ++row) {
            EraseRowRange(row, 0, lineCapacity_ - 1, full);
            GetLineSlot(row)->SetLineSize(0);
        }
    }
    if (full) {
        blankRows_.Add(0, rows_ - 1);
        KeepBlankRows();
    } else if (known) {
        KeepBlankRows();
    }
    if (scrollbackKnown) {
        uniformScrollback_.changes = changes_;
        uniformScrollback_.scrolled = linesScrolled_;
    }
    if (push) {
        display_->ScrollbackChanged();
        display_->ScrolledUp(rows_);
    }
    display_->RedrawRange(0, 0, rows_ - 1, columns_ - 1);
}

void TermScreen::EraseLines(int firstRow, int lastRow, bool repaint) {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rows_ - 1);
    if (firstRow > lastRow) {
        return;
    }
    SettleRows();
    if (!BlankRowsHold() || !blankRows_.Covers(firstRow, lastRow)) {
        for (int row = firstRow; row <= lastRow; ++row) {
            EraseLine(*EnsureSlot(row));
        }
        blankRows_.Add(firstRow, lastRow);
        KeepBlankRows();
    }
    if (repaint) {
        display_->RedrawRows(firstRow, lastRow);
    }
}

void TermScreen::Reset() {
    EraseLines(0, rows_ - 1, false);
    runLength_ = 0;
    cursorRow_ = 0;
    cursorColumn_ = 0;
}

void TermScreen::SetLineSize(int size) {
    TermLine& line = *GetLineSlot(cursorRow_);
    if (line.GetLineSize() == size) {
        return;
    }
    const bool blankKnown = BlankRowsCurrent();
    const bool fillKnown = filledRows_.changes == changes_;
    line.SetLineSize(size);
    ForgetCursorRow(blankKnown, fillKnown);
    if (line.GetLastUsedColumn() >= 0) {
        display_->RedrawAll();
    }
}

void TermScreen::ClearScrollback() {
    lowestUsedRow_ = 0;
    display_->ScrollbackChanged();
}
