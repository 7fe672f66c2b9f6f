// SessionViewState: the selection and its following of the screen's scrolls.
#include "terminal/emulation/display/session_view_state.h"

#include <algorithm>

#include "terminal/emulation/screen/term_screen.h"

// Keeps a session's selection as two pixel points and a mode, and shifts it as the text scrolls.
// NoteScreenCounters must run when the display lets go of the screen, because FollowScreen
// measures the scrolling since then from those stored counters.
void SessionViewState::SetSelectionRange(TermPoint anchor, TermPoint end, int mode) {
    selectionAnchor_ = anchor;
    selectionEnd_ = end;
    selectionMode_ = mode;
}

void SessionViewState::GetSelectionRange(TermPoint& anchor, TermPoint& end, int& mode) const {
    anchor = selectionAnchor_;
    end = selectionEnd_;
    mode = selectionMode_;
}

void SessionViewState::ClearSelection() {
    SetSelectionRange({}, {}, TERM_SELECT_NONE);
}

bool SessionViewState::MoveSelectionRows(int rows, int cellHeight) {
    if (selectionMode_ == TERM_SELECT_NONE) {
        return false;
    }
    // Rows -3 at height 16 take y 40 to -8, which is on the scrollback.
    selectionAnchor_.y += rows * cellHeight;
    selectionEnd_.y += rows * cellHeight;
    return true;
}

void SessionViewState::NoteScreenCounters(const TermScreen& screen) {
    linesScrolled_ = screen.GetLinesScrolled();
    lineMoves_ = screen.GetLineMoves();
}

void SessionViewState::FollowScreen(const TermScreen& screen, int cellHeight) {
    // Moved lines cannot be expressed as one shift of both points, so this test comes before any
    // scrolling is counted.
    if (screen.GetLineMoves() != lineMoves_) {
        ClearSelection();
    } else {
        // Past every line the ring holds the text is gone; moving further could overflow.
        const std::int64_t ring =
            static_cast<std::int64_t>(screen.GetRows()) + screen.GetScrollbackCapacity();
        const std::int64_t scrolled = std::min(screen.GetLinesScrolled() - linesScrolled_, ring);
        MoveSelectionRows(-static_cast<int>(scrolled), cellHeight);
    }
    // Noting the counters again keeps a second call from applying the same scroll twice.
    NoteScreenCounters(screen);
}
