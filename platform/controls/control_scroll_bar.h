// A window scroll bar of a control that shows part of its content from a first place on
// (the rows of a list view in report view or of a tree view, and how far their widths reach
// to the right): its range is the content, its page the part that fits and its position the
// first part shown, so that it shows only while the content does not fit. The user's
// WM_VSCROLL or WM_HSCROLL, and the mouse wheel for the vertical bar, give the first part to
// show next.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::controls {

class ControlScrollBar {
public:
    // `bar`: SB_VERT or SB_HORZ; `line`: what an arrow scrolls (a row, some pixels).
    ControlScrollBar(HWND window, int bar, int line) : window_(window), bar_(bar), line_(line) {}

    // Brings the bar in step with content of `count`, `page` of which fits, shown from
    // `first` on; nothing when that is what it shows.
    void Sync(int count, int page, int first);
    // The first part after a WM_VSCROLL or WM_HSCROLL (lines, pages, the ends, the thumb's
    // whole track position), kept where the last page is full; `first` for a code that moves
    // nothing.
    int FirstAfterScroll(WPARAM wParam, int count, int page, int first) const;
    // The first part after the wheel turned by `delta` (WHEEL_DELTA a notch; what falls
    // short of a line is kept for the next turn): a notch scrolls the lines the user's
    // setting asks for (SPI_GETWHEELSCROLLLINES, read at each turn, so that a change counts
    // at once), a page for WHEEL_PAGESCROLL, nothing for 0.
    int FirstAfterWheel(int delta, int count, int page, int first);

private:
    HWND window_;
    int bar_;
    int line_;
    int count_ = -1;
    int page_ = -1;
    int first_ = -1;
    int wheelRest_ = 0;
};

}  // namespace platform::controls
