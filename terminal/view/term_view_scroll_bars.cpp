// The terminal view's scroll bars: the vertical one over the scrollback, the horizontal one
// over the columns, each shown as the session's options say.
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/window/window_scroll_bars.h"
#include "terminal/session/term_session.h"
#include "terminal/view/term_view.h"

// Keeps the window's two scroll bars in step with the terminal's size and the options. This check
// gates the other methods: without a session or its configuration no bar is shown, and a value
// other than SB_VERT is taken as the horizontal bar. The update methods set range and page, or
// remove the bar, and the position methods then move the thumb within that range. They do nothing
// before the window exists.
bool TermView::ShowsScrollBar(int bar) {
    TermSession* session = GetSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config == nullptr) {
        return false;
    }
    const TerminalConfig& terminal = config->GetTerminalConfig();
    return bar == platform::SB_VERT ? terminal.GetResolved(opt::VerticalScrollbar)
                                    : terminal.GetResolved(opt::HorizontalScrollbar);
}

void TermView::UpdateVerticalScrollBar() {
    const TermScreen* screen = handler_->Viewport().Screen();
    if (hwnd_ == nullptr) {
        return;
    }
    if (screen == nullptr || !ShowsScrollBar(platform::SB_VERT)) {
        // A range whose ends are equal makes Windows hide the bar.
        platform::SetScrollRange(hwnd_, platform::SB_VERT, 0, 0, platform::TRUE);
        return;
    }
    // Rows above the visible screen have negative numbers. With a lowest used row of -100, no
    // hidden rows and 24 visible ones, the range is -100 to 23 and the page 24, so the thumb
    // travels from -100 to 0.
    const int first = screen->GetLowestUsedRow() - handler_->Viewport().GetHiddenRows();
    const int visible = handler_->Viewport().GetVisibleRows();
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE;
    if (first < 0) {
        info.nMin = first;
        info.nMax = visible - 1;
        info.nPage = static_cast<platform::UINT>(visible);
    } else {
        // Nothing to scroll to: the thumb fills the bar.
        const int most = GetGlobalConfig()->Get(opt::global::MaxScrollbackBufferSize);
        // The range 0 to most holds one unit more than the page. A page as large as the range
        // would make SetScrollInfo hide the bar.
        info.nMax = most;
        info.nPage = static_cast<platform::UINT>(most);
    }
    platform::SetScrollInfo(hwnd_, platform::SB_VERT, &info, platform::TRUE);
}

// The position counts in the rows of UpdateVerticalScrollBar, so that range has to be set first.
void TermView::SetVerticalScrollPos(int position) {
    if (hwnd_ != nullptr && ShowsScrollBar(platform::SB_VERT)) {
        platform::SetScrollPos(hwnd_, platform::SB_VERT, position, platform::TRUE);
    }
}

void TermView::UpdateHorizontalScrollBar() {
    const TermScreen* screen = handler_->Viewport().Screen();
    const int width = fonts_->CellWidth();
    if (hwnd_ == nullptr) {
        return;
    }
    // The width is checked before it divides the client width below; it is not positive when there
    // is no usable cell size.
    if (screen == nullptr || width <= 0 || !ShowsScrollBar(platform::SB_HORZ)) {
        platform::SetScrollRange(hwnd_, platform::SB_HORZ, 0, 0, platform::TRUE);
        return;
    }
    platform::RECT client{};
    platform::GetClientRect(hwnd_, &client);
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE;
    info.nMax = screen->GetColumns() - 1;
    info.nPage = static_cast<platform::UINT>(client.right / width);
    // True when all columns fit: 80 columns in 80 whole cells give 79 < 80. With 79 cells the real
    // range stays and one column can be scrolled.
    if (info.nMax < static_cast<int>(info.nPage)) {
        info.nMax = kFullThumbMaximum;
        info.nPage = kFullThumbPage;
    }
    platform::SetScrollInfo(hwnd_, platform::SB_HORZ, &info, platform::TRUE);
}

void TermView::SetHorizontalScrollPos(int position) {
    const TermScreen* screen = handler_->Viewport().Screen();
    const int width = fonts_->CellWidth();
    if (hwnd_ == nullptr || screen == nullptr || width <= 0 || !ShowsScrollBar(platform::SB_HORZ)) {
        return;
    }
    platform::RECT client{};
    platform::GetClientRect(hwnd_, &client);
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    // Range, page and position go in one call, so the position is applied against the current
    // width and not an earlier range.
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE | platform::SIF_POS;
    info.nMax = screen->GetColumns() - 1;
    // A client area narrower than the margin could give a negative count, which would become a
    // huge page once unsigned.
    info.nPage = static_cast<platform::UINT>(
        std::max(0, (client.right - GetFontMetric(TERM_METRIC_LEFT_MARGIN)) / width));
    info.nPos = position;
    if (info.nMax + 1 == static_cast<int>(info.nPage)) {
        info.nMax = kFullThumbMaximum;
        info.nPage = kFullThumbPage;
    }
    platform::SetScrollInfo(hwnd_, platform::SB_HORZ, &info, platform::TRUE);
}
