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
    if (count <= 0) {
        return;
    }
    const int column = cursorColumn_;
    GetLineSlot(cursorRow_)
        ->InsertCells(column, LastOfCount(column, count), columns_ - 1, foreground_, background_);
    display_->RedrawRows(cursorRow_, cursorRow_);
}

void TermScreen::DeleteCells(int count) {
    FlushRun();
    if (count <= 0) {
        return;
    }
    const int column = cursorColumn_;
    GetLineSlot(cursorRow_)
        ->DeleteCells(column, LastOfCount(column, count), columns_, foreground_, background_);
    display_->RedrawRows(cursorRow_, cursorRow_);
}

void TermScreen::EraseCells(int count, bool full) {
    FlushRun();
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
    EraseRowRange(cursorRow_, first, last, full);
    display_->RedrawRange(cursorRow_, first, cursorRow_, last);
}

void TermScreen::EraseInLine(int mode, bool full) {
    FlushRun();
    int first = 0;
    int last = columns_ - 1;
    if (mode == 0) {
        first = std::min(cursorColumn_, columns_ - 1);
    } else if (mode == 1) {
        last = std::min(cursorColumn_, columns_ - 1);
    }
    EraseRowRange(cursorRow_, first, last, full);
    display_->RedrawRange(cursorRow_, first, cursorRow_, last);
}

void TermScreen::EraseInDisplay(int mode, bool full) {
    FlushRun();
    if (mode == 0 && cursorRow_ == 0 && cursorColumn_ == 0) {
        mode = 2;
    }
    const int column = std::min(cursorColumn_, columns_ - 1);
    switch (mode) {
        case 0:
            EraseRowRange(cursorRow_, column, lineCapacity_ - 1, full);
            GetLineSlot(cursorRow_)->SetLineSize(0);
            for (int row = cursorRow_ + 1; row < rows_; ++row) {
                EraseRowRange(row, 0, lineCapacity_ - 1, full);
                GetLineSlot(row)->SetLineSize(0);
            }
            display_->RedrawRange(cursorRow_, column, rows_ - 1, columns_ - 1);
            return;
        case 1:
            for (int row = 0; row < cursorRow_; ++row) {
                EraseRowRange(row, 0, lineCapacity_ - 1, full);
                GetLineSlot(row)->SetLineSize(0);
            }
            EraseRowRange(cursorRow_, 0, column, full);
            GetLineSlot(cursorRow_)->SetLineSize(0);
            display_->RedrawRange(0, 0, cursorRow_, column);
            return;
        case TERM_ERASE_SCROLLBACK:
            ClearScrollback();
            return;
        default:
            break;
    }
    const bool push = eraseToScrollback_ && mode != TERM_ERASE_ALL_NO_SAVE &&
                      scrollbackCapacity_ > 0 && scrollTop_ == 0 && scrollBottom_ == rows_ - 1 &&
                      full;
    if (push) {
        for (int i = 0; i < rows_; ++i) {
            ScrollUpOne(0);
            EnsureSlot(rows_ - 1);
        }
        // The text moved up like a scroll: marks made on it must follow it.
        linesScrolled_ += rows_;
    }
    for (int row = 0; row < rows_; ++row) {
        EraseRowRange(row, 0, lineCapacity_ - 1, full);
        GetLineSlot(row)->SetLineSize(0);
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
    for (int row = firstRow; row <= lastRow; ++row) {
        EraseLine(*EnsureSlot(row));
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
    line.SetLineSize(size);
    if (line.GetLastUsedColumn() >= 0) {
        display_->RedrawAll();
    }
}

void TermScreen::ClearScrollback() {
    lowestUsedRow_ = 0;
    display_->ScrollbackChanged();
}
