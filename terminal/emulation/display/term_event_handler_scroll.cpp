// TermEventHandler: scrolling the view: to a row or a column, the screen's scroll-up, the
// scroll bars, the wheel and the session's scroll requests.
#include <algorithm>

#include "terminal/emulation/display/term_event_handler.h"

void TermEventHandler::ScrollTo(int position) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    position = std::max(std::min(position, 0), screen->GetLowestUsedRow() - GetHiddenRows());
    if (position == scrollPosition_) {
        return;
    }
    const int old = scrollPosition_;
    scrollPosition_ = position;
    surface_.SetVerticalScrollPos(position);
    const int height = GetCellHeight();
    if (height <= 0) {
        return;
    }
    // The pixels move; ScrollWindow invalidates the strip they uncover.
    surface_.ScrollWindow(0, (old - position) * height, nullptr, nullptr);
    surface_.UpdateWindow();
}

void TermEventHandler::ScrollToColumn(int column) {
    TermScreen* screen = Screen();
    const int width = GetCellWidth(0);
    if (screen == nullptr || width <= 0) {
        return;
    }
    column = std::max(0, std::min(column, screen->GetColumns() - clientWidth_ / width));
    if (column == firstColumn_) {
        return;
    }
    const int old = firstColumn_;
    firstColumn_ = column;
    surface_.SetHorizontalScrollPos(column);
    const int height = GetCellHeight();
    const TermRect cells{leftMargin_, 0, PaintedWidth(),
                         std::max(clientHeight_, screen->GetRows() * height)};
    surface_.ScrollWindow((old - column) * width, 0, &cells, &cells);
    surface_.UpdateWindow();
}

void TermEventHandler::ScrolledUp(int count) {
    TermScreen* screen = Screen();
    if (screen == nullptr || count <= 0) {
        return;
    }
    const bool kept = ScrollSelectionUp(count);
    const int rows = screen->GetRows();
    if (scrollPosition_ == 0) {
        if (kept && HasFontMetrics()) {
            const int top = screen->GetScrollTop();
            const int bottom = screen->GetScrollBottom();
            const TermRect region = RegionRect(top, bottom);
            surface_.ScrollWindow(0, -count * cellHeight_, &region, &region);
            InvalidateRows(std::max(top, bottom - count + 1), bottom);
        } else {
            InvalidateAll();
        }
    } else if (-scrollPosition_ < rows) {
        ReturnToBottom();
    } else {
        // Scrolled back a whole screen or more: the lines in view stay still.
        if (!kept) {
            InvalidateAll();
        }
        const int oldest = screen->GetLowestUsedRow() - GetHiddenRows();
        const int position = scrollPosition_ - count;
        scrollPosition_ = std::max(position, oldest);
        if (position < oldest && HasFontMetrics()) {
            surface_.ScrollWindow(0, -(oldest - position) * cellHeight_, nullptr, nullptr);
        }
    }
    surface_.UpdateWindow();
    surface_.UpdateVerticalScrollBar();
    surface_.SetVerticalScrollPos(scrollPosition_);
}

void TermEventHandler::OnVScroll(int position, int code) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    const int page = screen->GetRows() - GetHiddenRows();
    switch (code) {
        case TERM_SB_LINEUP:
            ScrollTo(scrollPosition_ - 1);
            break;
        case TERM_SB_LINEDOWN:
            ScrollTo(scrollPosition_ + 1);
            break;
        case TERM_SB_PAGEUP:
            ScrollTo(scrollPosition_ - page);
            break;
        case TERM_SB_PAGEDOWN:
            ScrollTo(scrollPosition_ + page);
            break;
        case TERM_SB_THUMBPOSITION:
        case TERM_SB_THUMBTRACK:
            ScrollTo(position);
            break;
        default:
            break;
    }
}

void TermEventHandler::PageColumns(int direction) {
    const int width = GetCellWidth(0);
    if (width <= 0) {
        return;
    }
    ScrollToColumn(firstColumn_ + direction * ((clientWidth_ - leftMargin_) / width));
}

void TermEventHandler::OnHScroll(int position, int code) {
    switch (code) {
        case TERM_SB_LINEUP:
            ScrollToColumn(firstColumn_ - 1);
            break;
        case TERM_SB_LINEDOWN:
            ScrollToColumn(firstColumn_ + 1);
            break;
        case TERM_SB_PAGEUP:
            PageColumns(-1);
            break;
        case TERM_SB_PAGEDOWN:
            PageColumns(1);
            break;
        case TERM_SB_THUMBPOSITION:
        case TERM_SB_THUMBTRACK:
            ScrollToColumn(position);
            break;
        default:
            break;
    }
}

void TermEventHandler::OnMouseWheel(bool down) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    const int lines = wheelScrollLines_ > 0 ? wheelScrollLines_ : screen->GetRows();
    ScrollTo(scrollPosition_ + (down ? lines : -lines));
}

bool TermEventHandler::ScrollView(int request, IDisplaySession* session) {
    TermScreen* screen = Screen();
    if (screen == nullptr || session != session_.Get()) {
        return false;
    }
    // A page is the rows in view: the hidden rows of a window too small for the screen
    // are not part of it.
    const int rows = screen->GetRows() - GetHiddenRows();
    switch (request) {
        case TERM_SCROLL_LINE_UP:
            ScrollTo(scrollPosition_ - 1);
            break;
        case TERM_SCROLL_LINE_DOWN:
            ScrollTo(scrollPosition_ + 1);
            break;
        case TERM_SCROLL_PAGE_UP:
            ScrollTo(scrollPosition_ - rows);
            break;
        case TERM_SCROLL_PAGE_DOWN:
            ScrollTo(scrollPosition_ + rows);
            break;
        case TERM_SCROLL_HALF_PAGE_UP:
            ScrollTo(scrollPosition_ - rows / 2);
            break;
        case TERM_SCROLL_HALF_PAGE_DOWN:
            ScrollTo(scrollPosition_ + rows / 2);
            break;
        case TERM_SCROLL_TOP:
            ScrollTo(screen->GetLowestUsedRow() - GetHiddenRows());
            break;
        case TERM_SCROLL_BOTTOM:
            ScrollTo(0);
            break;
        case TERM_SCROLL_COLUMN_LEFT:
            ScrollToColumn(firstColumn_ - 1);
            break;
        case TERM_SCROLL_COLUMN_RIGHT:
            ScrollToColumn(firstColumn_ + 1);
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
