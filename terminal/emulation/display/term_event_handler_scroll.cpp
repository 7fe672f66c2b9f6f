// TermEventHandler: the scroll bars, the wheel and the sessions' scroll requests.
#include <algorithm>

#include "terminal/emulation/display/term_event_handler.h"

// Position 0 shows the bottom of the screen and negative positions lie in the scrollback, so
// moving up subtracts. Targets are passed on without being limited here: a line down from 0 asks
// ScrollTo for 1.
void TermEventHandler::OnVScroll(int position, int code) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    const int current = viewport_.GetScrollPosition();
    // Paging moves by the rows in view: 24 rows with 4 hidden give a page of 20.
    const int page = screen->GetRows() - viewport_.GetHiddenRows();
    switch (code) {
        case TERM_SB_LINEUP:
            viewport_.ScrollTo(current - 1);
            break;
        case TERM_SB_LINEDOWN:
            viewport_.ScrollTo(current + 1);
            break;
        case TERM_SB_PAGEUP:
            viewport_.ScrollTo(current - page);
            break;
        case TERM_SB_PAGEDOWN:
            viewport_.ScrollTo(current + page);
            break;
        // Both dragging and letting go take the bar's own position, so the view follows the thumb
        // while it moves.
        case TERM_SB_THUMBPOSITION:
        case TERM_SB_THUMBTRACK:
            viewport_.ScrollTo(position);
            break;
        default:
            break;
    }
}

// Moves by the whole normal cells that fit right of the left margin; direction is -1 for left and
// 1 for right. A client 804 wide with a margin of 4 and cells of 8 pages by 100 columns. Without a
// font the cell width may be 0, and the guard avoids dividing by it.
void TermEventHandler::PageColumns(int direction) {
    const int width = viewport_.GetCellWidth(0);
    if (width <= 0) {
        return;
    }
    viewport_.ScrollToColumn(
        viewport_.GetFirstColumn() +
        direction * ((viewport_.GetClientWidth() - viewport_.GetLeftMargin()) / width));
}

// The sideways counterpart of OnVScroll, in normal-width columns. It reads no screen, so it needs
// no check for one.
void TermEventHandler::OnHScroll(int position, int code) {
    const int first = viewport_.GetFirstColumn();
    switch (code) {
        case TERM_SB_LINEUP:
            viewport_.ScrollToColumn(first - 1);
            break;
        case TERM_SB_LINEDOWN:
            viewport_.ScrollToColumn(first + 1);
            break;
        case TERM_SB_PAGEUP:
            PageColumns(-1);
            break;
        case TERM_SB_PAGEDOWN:
            PageColumns(1);
            break;
        case TERM_SB_THUMBPOSITION:
        case TERM_SB_THUMBTRACK:
            viewport_.ScrollToColumn(position);
            break;
        default:
            break;
    }
}

void TermEventHandler::OnMouseWheel(bool down) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return;
    }
    // A setting of zero or less means a whole screen, counted with the hidden rows, unlike a page
    // in OnVScroll.
    const int lines = wheelScrollLines_ > 0 ? wheelScrollLines_ : screen->GetRows();
    viewport_.ScrollTo(viewport_.GetScrollPosition() + (down ? lines : -lines));
}

// Returns whether the request was carried out. One from a session other than the shown one is
// refused, so a session in a hidden tab cannot move the view.
bool TermEventHandler::ScrollView(int request, IDisplaySession* session) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || session != viewport_.Session()) {
        return false;
    }
    // A page is the rows in view: the hidden rows of a window too small for the screen
    // are not part of it.
    const int rows = screen->GetRows() - viewport_.GetHiddenRows();
    const int current = viewport_.GetScrollPosition();
    const int first = viewport_.GetFirstColumn();
    switch (request) {
        case TERM_SCROLL_LINE_UP:
            viewport_.ScrollTo(current - 1);
            break;
        case TERM_SCROLL_LINE_DOWN:
            viewport_.ScrollTo(current + 1);
            break;
        case TERM_SCROLL_PAGE_UP:
            viewport_.ScrollTo(current - rows);
            break;
        case TERM_SCROLL_PAGE_DOWN:
            viewport_.ScrollTo(current + rows);
            break;
        // The half is rounded down: 25 rows in view move by 12.
        case TERM_SCROLL_HALF_PAGE_UP:
            viewport_.ScrollTo(current - rows / 2);
            break;
        case TERM_SCROLL_HALF_PAGE_DOWN:
            viewport_.ScrollTo(current + rows / 2);
            break;
        // The first row in view is the position plus the hidden rows, so they are taken off: a
        // lowest used row of -500 with 4 hidden gives -504.
        case TERM_SCROLL_TOP:
            viewport_.ScrollTo(screen->GetLowestUsedRow() - viewport_.GetHiddenRows());
            break;
        case TERM_SCROLL_BOTTOM:
            viewport_.ScrollTo(0);
            break;
        case TERM_SCROLL_COLUMN_LEFT:
            viewport_.ScrollToColumn(first - 1);
            break;
        case TERM_SCROLL_COLUMN_RIGHT:
            viewport_.ScrollToColumn(first + 1);
            break;
        case TERM_SCROLL_PAGE_LEFT:
            PageColumns(-1);
            break;
        case TERM_SCROLL_PAGE_RIGHT:
            PageColumns(1);
            break;
        default:
            return false;
    }
    return true;
}
