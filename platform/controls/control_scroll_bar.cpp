// A control's window scroll bar over its content.
#include "platform/controls/control_scroll_bar.h"

#include <algorithm>

#include "platform/framework/system_metrics.h"
#include "platform/window/window.h"

namespace platform::controls {
namespace {

// Works out which part of a control's content comes first after a scroll, and shows that state on
// the window's scroll bar. FirstAfterScroll and FirstAfterWheel only return the new first part;
// the bar moves once the caller passes it to Sync. Their results are held between 0 and the last
// full page: with a count of 10 and a page of 4, from 0 to 6.
int Clamped(int first, int count, int page) {
    return std::clamp(first, 0, std::max(count - std::max(page, 1), 0));
}

}  // namespace

void ControlScrollBar::Sync(int count, int page, int first) {
    if (count == count_ && page == page_ && first == first_) {
        return;
    }
    count_ = count;
    page_ = page;
    first_ = first;
    // The range's upper end is inclusive, so a count of 10 gives 9. An empty content gives the
    // range 0 to 0 with a page of 1, which fits and hides the bar.
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(count - 1, 0),
                    static_cast<UINT>(std::max(page, 1)),
                    first,
                    0};
    SetScrollInfo(window_, bar_, &info, TRUE);
}

int ControlScrollBar::FirstAfterScroll(WPARAM wParam, int count, int page, int first) const {
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            return Clamped(first - line_, count, page);
        case SB_LINEDOWN:
            return Clamped(first + line_, count, page);
        case SB_PAGEUP:
            return Clamped(first - std::max(page, 1), count, page);
        case SB_PAGEDOWN:
            return Clamped(first + std::max(page, 1), count, page);
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return Clamped(count, count, page);
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The thumb's position in wParam has only 16 bits; the track position read here has
            // 32, so long contents scroll correctly.
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
            GetScrollInfo(window_, bar_, &info);
            return Clamped(info.nTrackPos, count, page);
        }
        default:
            return first;
    }
}

int ControlScrollBar::FirstAfterWheel(int delta, int count, int page, int first) {
    UINT setting = 0;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &setting, 0);
    // A page a notch, or the lines asked for (as many as a page holds at most).
    const int perNotch = setting == WHEEL_PAGESCROLL
                             ? std::max(page, 1)
                             : static_cast<int>(std::min<UINT>(setting, std::max(page, 1)));
    // With 3 lines a notch, a turn of 30 adds 90: no line yet. The next 30 makes 180: one line,
    // and 60 stays. A positive delta scrolls towards the start.
    wheelRest_ += delta * perNotch;
    const int lines = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= lines * WHEEL_DELTA;
    return Clamped(first - lines * line_, count, page);
}

}  // namespace platform::controls
