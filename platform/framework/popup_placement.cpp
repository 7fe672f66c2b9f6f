// Pop-ups kept on the work area of their monitor.
#include "platform/framework/popup_placement.h"

#include <algorithm>

#include "platform/framework/monitors.h"

namespace platform {
namespace {

// One axis of a rectangle: from `start` to `end`.
struct Span {
    LONG start;
    LONG end;
};

LONG Overrun(const Span& span, const Span& area) {
    return std::max<LONG>(0, area.start - span.start) + std::max<LONG>(0, span.end - area.end);
}

// The span on one axis: mirrored across the anchor when that runs over less, then shifted
// into the area.
Span Place(Span wanted, const Span& anchor, const Span& area) {
    if (Overrun(wanted, area) > 0) {
        const Span mirrored{anchor.start + anchor.end - wanted.end,
                            anchor.start + anchor.end - wanted.start};
        if (Overrun(mirrored, area) < Overrun(wanted, area)) {
            wanted = mirrored;
        }
    }
    const LONG length = wanted.end - wanted.start;
    if (wanted.end > area.end) {
        wanted = Span{area.end - length, area.end};
    }
    if (wanted.start < area.start) {
        wanted = Span{area.start, area.start + length};
    }
    return wanted;
}

}  // namespace

RECT KeepPopupOnScreen(const RECT& wanted, const RECT& anchor) {
    const POINT center{anchor.left + (anchor.right - anchor.left) / 2,
                       anchor.top + (anchor.bottom - anchor.top) / 2};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromPoint(center, MONITOR_DEFAULTTONEAREST), &info) == FALSE) {
        return wanted;
    }
    const RECT& work = info.rcWork;
    const Span x = Place(Span{wanted.left, wanted.right}, Span{anchor.left, anchor.right},
                         Span{work.left, work.right});
    const Span y = Place(Span{wanted.top, wanted.bottom}, Span{anchor.top, anchor.bottom},
                         Span{work.top, work.bottom});
    return RECT{x.start, y.start, x.end, y.end};
}

}  // namespace platform
