// The first row and left edge of a control that scrolls rows, and their bars.
#include "platform/controls/row_scroller.h"

#include <algorithm>

#include "platform/window/window_messages.h"

namespace platform::controls {

// Keeps one scroll position for two bars: Scroll changes top or left from a message, and Sync
// shows the result, so a Sync has to follow for the bars to match. The left edge is clamped here
// even when the bars are hidden, while top is passed on as it stands.
void RowScroller::Sync(bool bars, const Extent& extent) {
    left = std::clamp(left, 0, std::max(extent.width - extent.visibleWidth, 0));
    rowsBar_.Sync(bars ? extent.rows : 0, extent.rowsPerPage, bars ? top : 0);
    widthBar_.Sync(bars ? extent.width : 0, extent.visibleWidth, bars ? left : 0);
}

bool RowScroller::Scroll(UINT message, WPARAM wParam, const Extent& extent) {
    int newTop = top;
    int newLeft = left;
    switch (message) {
        case WM_VSCROLL:
            newTop = rowsBar_.FirstAfterScroll(wParam, extent.rows, extent.rowsPerPage, top);
            break;
        case WM_HSCROLL:
            newLeft = widthBar_.FirstAfterScroll(wParam, extent.width, extent.visibleWidth, left);
            break;
        case WM_MOUSEWHEEL:
            // HIWORD is unsigned; the cast to short turns 0xFF88 back into -120, a turn towards
            // the user.
            newTop = rowsBar_.FirstAfterWheel(static_cast<short>(HIWORD(wParam)), extent.rows,
                                              extent.rowsPerPage, top);
            break;
        default:
            return false;
    }
    // Compared before the members are overwritten, since the result tells the caller whether to
    // redraw.
    const bool moved = newTop != top || newLeft != left;
    top = newTop;
    left = newLeft;
    return moved;
}

}  // namespace platform::controls
