// RowScroller: where a control that shows rows from a first one on (a list view in report
// view, a tree view) is scrolled to: the first row shown and the pixels of its content
// scrolled out at the left, with the two window scroll bars that show them (SB_VERT over the
// rows, SB_HORZ over the content's width). The control moves them itself too (a row made
// visible, a list emptied) and brings the bars in step after each message; the user's
// WM_VSCROLL, WM_HSCROLL and the wheel move them here.
#pragma once

#include "platform/controls/control_scroll_bar.h"
#include "platform/types.h"
#include "platform/window/window_scroll_bars.h"
#include "platform/window/window_types.h"

namespace platform::controls {

class RowScroller {
public:
    // What the control shows: `rows`, `rowsPerPage` of which fit, and content `width`
    // pixels wide, `visibleWidth` of which fit.
    struct Extent {
        int rows = 0;
        int rowsPerPage = 0;
        int width = 0;
        int visibleWidth = 0;
    };

    // `widthLine`: the pixels an arrow of the horizontal bar scrolls.
    RowScroller(HWND window, int widthLine)
        : rowsBar_(window, SB_VERT, 1), widthBar_(window, SB_HORZ, widthLine) {}

    // Keeps the left edge inside the content and brings both bars in step with it; without
    // `bars` (the control shows none) both are hidden.
    void Sync(bool bars, const Extent& extent);
    // A WM_VSCROLL, WM_HSCROLL or WM_MOUSEWHEEL moves the first row or the left edge: true
    // when one moved (the control redraws). False for other messages.
    bool Scroll(UINT message, WPARAM wParam, const Extent& extent);

    int top = 0;   // the first row shown
    int left = 0;  // pixels of the content scrolled out at the left

private:
    ControlScrollBar rowsBar_;
    ControlScrollBar widthBar_;
};

}  // namespace platform::controls
