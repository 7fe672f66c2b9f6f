// TermScreen: the edit pending on every visible row (RowEdit), which the rows receive when
// they are read or before anything else changes the screen, and the push of the whole
// screen into the scrollback.
#include <algorithm>

#include "terminal/emulation/screen/term_screen.h"

void TermScreen::ApplyPendingEdit(int row) const {
    auto& ring = const_cast<std::vector<TermLine*>&>(ring_);
    TermLine*& slot = ring[static_cast<std::size_t>(RingIndex(row))];
    if (slot == nullptr) {
        slot = NewLine();
    }
    // The row shows what it showed before: receiving the edit is no change of the screen.
    const std::uint64_t changes = changes_;
    pendingEdit_.ApplyTo(*slot, lineCapacity_, columns_);
    changes_ = changes;
    rowStamps_[static_cast<std::size_t>(row)] = pendingStamp_;
}

void TermScreen::SettleAllRows() const {
    for (int row = 0; row < rows_; ++row) {
        ReadRow(row);
    }
    pendingStamp_ = 0;
}

void TermScreen::AddPendingEdit(const RowEdit& edit) {
    // The edit changes the visible rows alone: what is known of the scrollback holds.
    const bool scrollbackKnown = uniformScrollback_.Holds(changes_, linesScrolled_);
    if (pendingStamp_ == 0) {
        pendingEdit_ = edit;
    } else {
        // The rows that received the edit pending so far have not changed since (every
        // change settles the rows first), so the edits combined give them what both give.
        pendingEdit_.Then(edit);
    }
    pendingStamp_ = ++lastStamp_;
    ++changes_;
    if (scrollbackKnown) {
        uniformScrollback_.changes = changes_;
    }
}

bool TermScreen::ScrollbackHoldsPendingRows() const {
    return pendingStamp_ != 0 && pendingEdit_.erase &&
           uniformScrollback_.Holds(changes_, linesScrolled_) &&
           uniformScrollback_.edit == pendingEdit_ &&
           uniformScrollback_.count >= scrollbackCapacity_;
}

void TermScreen::PushScreen() {
    // What scrolling the whole screen up one line at a time does: the ring's base moves past
    // every row, and the oldest scrollback slots become the rows.
    lowestUsedRow_ = std::max(lowestUsedRow_ - rows_, -scrollbackCapacity_);
    ringBase_ = (ringBase_ + rows_) % RingSize();
    for (int row = -std::min(rows_, scrollbackCapacity_); row < 0; ++row) {
        EnterScrollback(row);
    }
}
