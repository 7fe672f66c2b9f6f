// SessionViewState: what the display keeps of one session while its tab is hidden: the
// selection (two points in view pixels and a mode), where the view was scrolled, and the
// status bar's text.
//
// The session owns one (IDisplaySession::GetViewState) so that it survives tab switches.
// While the session is not shown its screen keeps scrolling; the state notes the screen's
// scroll counters when the display lets go of the screen, and when it is shown again the
// selection follows the lines that scrolled meanwhile, or is cleared when lines moved in a
// way it cannot follow.
//
// Used only on the user-interface thread of the window that shows the session.
#pragma once

#include <cstdint>

#include "foundation/strings.h"
#include "terminal/emulation/display/view_point.h"

class TermScreen;

class SessionViewState {
public:
    // --- The selection ------------------------------------------------------------------

    void SetSelectionRange(TermPoint anchor, TermPoint end, int mode);
    void GetSelectionRange(TermPoint& anchor, TermPoint& end, int& mode) const;
    TermPoint GetSelectionEnd() const { return selectionEnd_; }
    int GetSelectionMode() const { return selectionMode_; }
    // Both points 0, mode none.
    void ClearSelection();
    // Moves both points by rows of cellHeight pixels (up when rows is negative) with the
    // text; false without a selection.
    bool MoveSelectionRows(int rows, int cellHeight);

    // --- Following the screen -----------------------------------------------------------

    // The display lets go of the screen (the tab is hidden): its counters from now on are
    // what the selection has not followed.
    void NoteScreenCounters(const TermScreen& screen);
    // The screen is shown again: after ScrollDown, InsertLines or DeleteLines the selection
    // is cleared; otherwise it moves up by the lines scrolled meanwhile, at most the screen's
    // rows and scrollback (its text is gone past that). The counters are noted afresh.
    void FollowScreen(const TermScreen& screen, int cellHeight);

    // --- The view around it ---------------------------------------------------------------

    // Where the view was scrolled (0: at the bottom), kept for the window document.
    void SetSavedScrollPosition(int position) { savedScrollPosition_ = position; }
    int GetSavedScrollPosition() const { return savedScrollPosition_; }
    // The status bar's text when the tab was hidden; empty for the idle text.
    void SetStatusText(const YUnicodeString& text) { statusText_ = text; }
    const YUnicodeString& GetStatusText() const { return statusText_; }

private:
    TermPoint selectionAnchor_;
    TermPoint selectionEnd_;
    int selectionMode_ = TERM_SELECT_NONE;
    std::int64_t linesScrolled_ = 0;
    std::int64_t lineMoves_ = 0;
    int savedScrollPosition_ = 0;
    YUnicodeString statusText_;
};
