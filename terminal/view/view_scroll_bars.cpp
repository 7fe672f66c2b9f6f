// The terminal view's scroll bars: the vertical and horizontal bars of the view's window.
#include "terminal/view/view_scroll_bars.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/window/window.h"
#include "platform/window/window_scroll_bars.h"
#include "terminal/emulation/display/term_viewport.h"
#include "terminal/session/term_session.h"
#include "terminal/view/session_displays.h"

// Turns the display's viewport and the window's size into scroll bar ranges, thumb sizes and
// positions. The update methods set the range and page and leave the thumb's position alone; the
// vertical setter moves only the thumb, while the horizontal one works out range and page again
// along with it. They do nothing without a window, and all but the vertical setter also need a
// viewport. ShowsBar is asked on each call, so a changed option or shown session takes effect at
// the next one.
bool ViewScrollBars::ShowsBar(int bar) const {
    TermSession* session = sessions_.ShownSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config == nullptr) {
        return false;
    }
    const TerminalConfig& terminal = config->GetTerminalConfig();
    // Any value other than SB_VERT is answered with the horizontal option.
    return bar == platform::SB_VERT ? terminal.GetResolved(opt::VerticalScrollbar)
                                    : terminal.GetResolved(opt::HorizontalScrollbar);
}

void ViewScrollBars::UpdateVerticalScrollBar() {
    if (window_ == nullptr || viewport_ == nullptr) {
        return;
    }
    const TermScreen* screen = viewport_->Screen();
    if (screen == nullptr || !ShowsBar(platform::SB_VERT)) {
        // An empty range (minimum equal to maximum) makes the system hide the bar.
        platform::SetScrollRange(window_, platform::SB_VERT, 0, 0, platform::TRUE);
        return;
    }
    const int first = screen->GetLowestUsedRow() - viewport_->GetHiddenRows();
    const int visible = viewport_->GetVisibleRows();
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE;
    if (first < 0) {
        // Scrollback rows have negative numbers and the screen starts at 0. With first = -100 and
        // 24 visible rows the range is -100 to 23 and the page 24, so the thumb travels from -100
        // (oldest row) to 23 - 24 + 1 = 0 (bottom).
        info.nMin = first;
        info.nMax = visible - 1;
        info.nPage = static_cast<platform::UINT>(visible);
    } else {
        // Nothing to scroll to: the thumb fills the bar.
        const int most = GetGlobalConfig()->Get(opt::global::MaxScrollbackBufferSize);
        info.nMax = most;
        info.nPage = static_cast<platform::UINT>(most);
    }
    platform::SetScrollInfo(window_, platform::SB_VERT, &info, platform::TRUE);
}

void ViewScrollBars::SetVerticalScrollPos(int position) {
    if (window_ != nullptr && ShowsBar(platform::SB_VERT)) {
        // The position counts in the rows of the range set by UpdateVerticalScrollBar, which must
        // therefore be current.
        platform::SetScrollPos(window_, platform::SB_VERT, position, platform::TRUE);
    }
}

void ViewScrollBars::UpdateHorizontalScrollBar() {
    if (window_ == nullptr || viewport_ == nullptr) {
        return;
    }
    const TermScreen* screen = viewport_->Screen();
    const int width = surface_.GetFontMetric(TERM_METRIC_WIDTH_NORMAL);
    if (screen == nullptr || width <= 0 || !ShowsBar(platform::SB_HORZ)) {
        platform::SetScrollRange(window_, platform::SB_HORZ, 0, 0, platform::TRUE);
        return;
    }
    platform::RECT client{};
    platform::GetClientRect(window_, &client);
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE;
    info.nMax = screen->GetColumns() - 1;
    info.nPage = static_cast<platform::UINT>(client.right / width);
    // A page covering the whole range would make the system hide the bar, so a range slightly
    // larger than its page replaces it. For 80 columns (nMax 79), 80 whole cells across take this
    // branch; 60 cells keep 79 and 60, and the thumb travels from 0 to 20.
    if (info.nMax < static_cast<int>(info.nPage)) {
        info.nMax = kFullThumbMaximum;
        info.nPage = kFullThumbPage;
    }
    platform::SetScrollInfo(window_, platform::SB_HORZ, &info, platform::TRUE);
}

void ViewScrollBars::SetHorizontalScrollPos(int position) {
    if (window_ == nullptr || viewport_ == nullptr) {
        return;
    }
    const TermScreen* screen = viewport_->Screen();
    const int width = surface_.GetFontMetric(TERM_METRIC_WIDTH_NORMAL);
    if (screen == nullptr || width <= 0 || !ShowsBar(platform::SB_HORZ)) {
        return;
    }
    platform::RECT client{};
    platform::GetClientRect(window_, &client);
    platform::SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = platform::SIF_RANGE | platform::SIF_PAGE | platform::SIF_POS;
    info.nMax = screen->GetColumns() - 1;
    // Only cells right of the left margin count. The clamp keeps a client area narrower than the
    // margin from becoming a huge unsigned page.
    info.nPage = static_cast<platform::UINT>(
        std::max(0, (client.right - surface_.GetFontMetric(TERM_METRIC_LEFT_MARGIN)) / width));
    info.nPos = position;
    if (info.nMax + 1 == static_cast<int>(info.nPage)) {
        info.nMax = kFullThumbMaximum;
        info.nPage = kFullThumbPage;
    }
    platform::SetScrollInfo(window_, platform::SB_HORZ, &info, platform::TRUE);
}
