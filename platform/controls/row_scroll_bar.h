// The vertical window scroll bar of a control that shows rows from a first one on (a list
// view in report view, a tree view): its range is the rows, its page the rows that fit and
// its position the first row shown, so that it shows only while the rows do not fit. The
// user's WM_VSCROLL and the mouse wheel give the first row to show next.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::controls {

// Lines the wheel scrolls at a notch (the desktop's setting once it can be read).
constexpr int kWheelScrollLines = 3;

class RowScrollBar {
public:
    explicit RowScrollBar(HWND window) : window_(window) {}

    // Brings the bar in step with `count` rows, `page` of which fit, from `top` on; nothing
    // when that is what it shows.
    void Sync(int count, int page, int top);
    // The first row after a WM_VSCROLL (lines, pages, the ends, the thumb's whole track
    // position), kept where the last page is full; `top` for a code that moves nothing.
    int TopAfterScroll(WPARAM wParam, int count, int page, int top) const;
    // The first row after the wheel turned by `delta` (WHEEL_DELTA a notch; what falls short
    // of a line is kept for the next turn).
    int TopAfterWheel(int delta, int count, int page, int top);

private:
    HWND window_;
    int count_ = -1;
    int page_ = -1;
    int top_ = -1;
    int wheelRest_ = 0;
};

}  // namespace platform::controls
