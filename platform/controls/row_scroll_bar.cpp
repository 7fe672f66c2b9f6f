// A control's vertical scroll bar over its rows.
#include "platform/controls/row_scroll_bar.h"

#include <algorithm>

#include "platform/window/window.h"

namespace platform::controls {
namespace {

// Turns scroll codes and wheel turns into the first row to show, and mirrors that row on the
// window's vertical bar. The row is clamped so that the last page stays full: with 10 rows, 4 to a
// page, it is at most 6. Working out a row leaves the bar alone; the bar changes only in Sync.
int Clamped(int top, int count, int page) {
    return std::clamp(top, 0, std::max(count - std::max(page, 1), 0));
}

}  // namespace

void RowScrollBar::Sync(int count, int page, int top) {
    if (count == count_ && page == page_ && top == top_) {
        return;
    }
    count_ = count;
    page_ = page;
    top_ = top;
    // The range includes both ends, so 10 rows give 0 to 9.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(count - 1, 0),
                    static_cast<UINT>(std::max(page, 1)),
                    top,
                    0};
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

int RowScrollBar::TopAfterScroll(WPARAM wParam, int count, int page, int top) const {
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            return Clamped(top - 1, count, page);
        case SB_LINEDOWN:
            return Clamped(top + 1, count, page);
        case SB_PAGEUP:
            return Clamped(top - std::max(page, 1), count, page);
        case SB_PAGEDOWN:
            return Clamped(top + std::max(page, 1), count, page);
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return Clamped(count, count, page);
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The tracked position is read from the bar because the message itself carries only 16
            // bits of it.
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(window_, SB_VERT, &info);
            return Clamped(info.nTrackPos, count, page);
        }
        default:
            return top;
    }
}

int RowScrollBar::TopAfterWheel(int delta, int count, int page, int top) {
    // A delta of 50 makes 150: one line, with 30 kept. Turning away from the user is positive and
    // lowers the row.
    wheelRest_ += delta * kWheelScrollLines;
    const int lines = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= lines * WHEEL_DELTA;
    return Clamped(top - lines, count, page);
}

}  // namespace platform::controls
