// A window's own scroll bars: their values, showing and hiding them, and where their parts
// are.
#include "platform/window/window_scroll_bars.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// The rgstate indexes of SCROLLBARINFO.
constexpr int kWholeBar = 0;
// The parts are numbered in their order along the bar, from top or left to bottom or right.
// GetScrollBarInfo relies on this when it treats the track and thumb as one run, and
// ScrollBarPartAtLocked returns these numbers, with 0 for no part.
constexpr int kFirstArrow = 1;
constexpr int kTrackBefore = 2;
constexpr int kThumb = 3;
constexpr int kTrackAfter = 4;
constexpr int kLastArrow = 5;

// Anything but SB_VERT gives the horizontal style, so callers settle beforehand that the bar is
// one of the two.
DWORD StyleOfBar(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// Callers use the bar as an index into scrollBars, so this check must come first; SB_BOTH does not
// pass it.
bool IsWindowBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// The highest position: the maximum less the page plus one.
int HighestPosition(const ScrollBarState& state) {
    // A range of 0 to 99 with a page of 10 gives 90, where the last page ends at 99. A page of 0
    // counts as 1 and gives 99. The wider type keeps extreme ranges from overflowing.
    const long long highest =
        static_cast<long long>(state.maximum) - std::max<long long>(state.page, 1) + 1;
    // The result does not fall below the minimum, even for a page larger than the range, so the
    // clamp in SetScrollInfo gets its bounds in order.
    return static_cast<int>(std::max<long long>(highest, state.minimum));
}

// True when one page shows the whole range: for 0 to 99 a page of 100 leaves nothing to scroll,
// while a page of 99 still leaves one step. An empty range counts too.
bool NothingToScroll(const ScrollBarState& state) {
    return state.minimum >= state.maximum ||
           static_cast<long long>(state.page) >
               static_cast<long long>(state.maximum) - state.minimum;
}

// Where a bar and its parts are, measured along it.
struct BarGeometry {
    RECT bar;  // screen coordinates
    int length;
    // Length of each arrow button along the bar; thumbTop and thumbBottom count from the bar's
    // start, so they include the first arrow.
    int arrow;
    int thumbTop = 0;  // both 0: no thumb
    int thumbBottom = 0;
    int travel = 0;  // how far the thumb can move
};

// The geometry of a bar of the window with the values `state`.
BarGeometry GeometryOf(const Window& window, int bar, const ScrollBarState& state) {
    const POINT origin = ClientOriginLocked(window);
    const RECT client = ClientAreaOf(window);
    BarGeometry geometry{};
    if (bar == SB_VERT) {
        // The bar lies just outside the client area, to its right or, for the other one, below it.
        // The window's style is not looked at, so a hidden bar gets a rectangle too.
        geometry.bar = RECT{origin.x + client.right, origin.y,
                            origin.x + client.right + kScrollBarSize, origin.y + client.bottom};
        geometry.length = client.bottom;
    } else {
        geometry.bar = RECT{origin.x, origin.y + client.bottom, origin.x + client.right,
                            origin.y + client.bottom + kScrollBarSize};
        geometry.length = client.right;
    }
    // On a bar too short for two full arrows each takes half: a length of 20 gives two of 10 and
    // no track, if kScrollBarSize is at least 10.
    geometry.arrow = std::min(kScrollBarSize, geometry.length / 2);
    const int track = geometry.length - 2 * geometry.arrow;
    // Returning here leaves the thumb fields at 0, which the callers read as a bar without a
    // thumb; the rectangle and arrows are already filled in.
    if (state.disabled || NothingToScroll(state) || track <= 0) {
        return geometry;
    }
    const long long span = static_cast<long long>(state.maximum) - state.minimum + 1;
    // The thumb takes the page's share of the track: a track of 200, a page of 10 and a span of
    // 100 give 20. Without a page it has a fixed length, and in both cases at least
    // kScrollMinThumb.
    int thumb = state.page != 0
                    ? static_cast<int>(state.page * static_cast<long long>(track) / span)
                    : kScrollBarSize;
    thumb = std::max(thumb, kScrollMinThumb);
    const int travel = track - thumb;
    // A track shorter than the smallest thumb shows none.
    if (travel < 0) {
        return geometry;
    }
    const int highest = HighestPosition(state);
    // During a drag the thumb is drawn at the tracked position, while the stored position stays as
    // it is.
    const int position = state.dragging ? state.trackPosition : state.position;
    // The position is scaled from the scrollable range to the travel: with a range of 0 to 99, a
    // page of 10 and a travel of 180, position 45 gives 45 * 180 / 90 = 90, and the highest
    // position, 90, gives the full 180.
    const int offset =
        highest <= state.minimum
            ? 0
            : static_cast<int>(static_cast<long long>(position - state.minimum) * travel /
                               (static_cast<long long>(highest) - state.minimum));
    geometry.thumbTop = geometry.arrow + std::clamp(offset, 0, travel);
    geometry.thumbBottom = geometry.thumbTop + thumb;
    geometry.travel = travel;
    return geometry;
}

// The lock must be held, and `bar` must be SB_HORZ or SB_VERT because it indexes the array.
BarGeometry GeometryLocked(const Window& window, int bar) {
    return GeometryOf(window, bar, window.scrollBars[static_cast<std::size_t>(bar)]);
}

// What a bar's values decide of its picture: where its thumb lies and whether it is greyed.
// A change of values that leaves these alone (the same values again, or a position or range
// that moves the thumb by less than a pixel, as a growing scrollback does line by line)
// needs no repaint.
struct BarLook {
    int thumbTop = 0;
    int thumbBottom = 0;
    bool unavailable = false;
    bool operator==(const BarLook&) const = default;
};

// Greying is worked out apart from the thumb, because a thumb of 0 to 0 can also mean that the bar
// is merely too short for one.
BarLook LookLocked(const Window& window, int bar) {
    const BarGeometry geometry = GeometryLocked(window, bar);
    const ScrollBarState& state = window.scrollBars[static_cast<std::size_t>(bar)];
    return BarLook{geometry.thumbTop, geometry.thumbBottom,
                   state.disabled || NothingToScroll(state)};
}

// The window of the calling thread or any other, for reading and changing bar values.
Window* BarWindowLocked(HWND window, int bar) {
    Window* found = FindWindowLocked(window);
    // The parameter error is set only for a window that exists; with an unknown handle the null
    // comes straight from the lookup.
    if (found != nullptr && !IsWindowBar(bar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return found;
}

// Shows or hides a bar through the window's style; the client area follows.
void ShowBar(HWND window, int bar, bool show) {
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindWindowLocked(window);
        // A bar already in the wanted state ends the call, so repeated requests cause no frame
        // change.
        if (found == nullptr || ((found->style & StyleOfBar(bar)) != 0) == show) {
            return;
        }
        found->style = show ? found->style | StyleOfBar(bar) : found->style & ~StyleOfBar(bar);
    }
    // Nothing moves or changes size; SWP_FRAMECHANGED alone makes the window work out its client
    // area again for the new style. This runs after the block above has released the lock.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Range, page and position are applied in that order, because each is limited by the ones before
// it. The result is the position actually kept, not the one asked for; a failure returns 0, which
// can also be a real position.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int position = 0;
    bool decideShown = false;
    bool shown = false;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = BarWindowLocked(window, bar);
        if (found == nullptr) {
            return 0;
        }
        ScrollBarState& state = found->scrollBars[static_cast<std::size_t>(bar)];
        // The look is taken before any value changes, to be compared with the one at the end.
        const BarLook before = LookLocked(*found, bar);
        if ((info->fMask & SIF_RANGE) != 0) {
            // A reversed range is stored as 0 to 0, which leaves nothing to scroll.
            const bool valid = info->nMin <= info->nMax;
            state.minimum = valid ? info->nMin : 0;
            state.maximum = valid ? info->nMax : 0;
        }
        if ((info->fMask & SIF_PAGE) != 0) {
            state.page = info->nPage;
        }
        const long long span = static_cast<long long>(state.maximum) - state.minimum + 1;
        // The page is cut to the number of positions: 50 on a range of 0 to 9 becomes 10. This
        // also runs when only the range has shrunk.
        if (static_cast<long long>(state.page) > span) {
            state.page = static_cast<UINT>(span);
        }
        if ((info->fMask & SIF_POS) != 0) {
            state.position = info->nPos;
        }
        // The clamp applies even without SIF_POS, so a smaller range or larger page pulls the
        // position back: with 0 to 99, raising the page from 10 to 30 turns position 90 into 70.
        state.position = std::clamp(state.position, state.minimum, HighestPosition(state));
        position = state.position;
        // Whether the bar is shown is decided again only when range or page was given; a call with
        // SIF_POS alone leaves its visibility as it is.
        if ((info->fMask & (SIF_RANGE | SIF_PAGE)) != 0) {
            const bool idle = NothingToScroll(state);
            // With this flag a bar that has nothing to scroll is greyed rather than hidden. Once
            // it can scroll again it is enabled, but its visibility is not touched, as decideShown
            // stays false.
            if ((info->fMask & SIF_DISABLENOSCROLL) != 0) {
                state.disabled = idle;
                decideShown = idle;  // a disabled bar stays in sight
                shown = true;
            } else {
                state.disabled = false;
                decideShown = true;
                shown = !idle;
            }
        }
        if (redraw != FALSE && LookLocked(*found, bar) != before) {
            MarkFrameLocked(*found);
        }
    }
    // ShowBar takes the lock itself and calls SetWindowPos, so it waits until the block above has
    // ended.
    if (decideShown) {
        ShowBar(window, bar, shown);
    }
    return position;
}

// Only the fields named in fMask are written; the others keep what the caller put there.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = BarWindowLocked(window, bar);
    if (found == nullptr || info == nullptr) {
        if (found != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    const ScrollBarState& state = found->scrollBars[static_cast<std::size_t>(bar)];
    if ((info->fMask & SIF_RANGE) != 0) {
        info->nMin = state.minimum;
        info->nMax = state.maximum;
    }
    if ((info->fMask & SIF_PAGE) != 0) {
        info->nPage = state.page;
    }
    if ((info->fMask & SIF_POS) != 0) {
        info->nPos = state.position;
    }
    if ((info->fMask & SIF_TRACKPOS) != 0) {
        // During a drag this runs ahead of nPos, which still gives the stored position; otherwise
        // the two are equal.
        info->nTrackPos = state.dragging ? state.trackPosition : state.position;
    }
    return TRUE;
}

// Returns the position before the change, unlike SetScrollInfo. Reading and setting take the lock
// separately, so another thread may change the position in between.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    const int previous = GetScrollPos(window, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return previous;
}

// A failure gives 0, which can also be a real position.
int GetScrollPos(HWND window, int bar) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) != FALSE ? info.nPos : 0;
}

// The handle and bar are checked here because the result of SetScrollInfo cannot tell a failure
// from position 0. The page is kept unless it exceeds the new range, the position may be pulled
// in, and the bar is shown or hidden to suit.
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    if (!IsWindow(window) || !IsWindowBar(bar)) {
        SetLastError(IsWindow(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return TRUE;
}

// On failure neither output is written.
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (minimum == nullptr || maximum == nullptr || GetScrollInfo(window, bar, &info) == FALSE) {
        return FALSE;
    }
    *minimum = info.nMin;
    *maximum = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
    if (!IsWindow(window) || (bar != SB_BOTH && !IsWindowBar(bar))) {
        SetLastError(IsWindow(window) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // With SB_BOTH each bar is handled on its own, so up to two frame changes follow.
    for (int each : {SB_HORZ, SB_VERT}) {
        if (bar == SB_BOTH || bar == each) {
            ShowBar(window, each, show != FALSE);
        }
    }
    return TRUE;
}

BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info) {
    // Any other object id becomes -1, which is refused below before it can serve as an index.
    const int bar = object == OBJID_VSCROLL ? SB_VERT : object == OBJID_HSCROLL ? SB_HORZ : -1;
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = FindWindowLocked(window);
    if (found == nullptr || info == nullptr || bar < 0) {
        if (found != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    const BarGeometry geometry = GeometryLocked(*found, bar);
    const ScrollBarState& state = found->scrollBars[static_cast<std::size_t>(bar)];
    info->rcScrollBar = geometry.bar;
    info->dxyLineButton = geometry.arrow;
    info->xyThumbTop = geometry.thumbTop;
    info->xyThumbBottom = geometry.thumbBottom;
    info->reserved = 0;
    const bool visible = (found->style & StyleOfBar(bar)) != 0;
    const bool unavailable = state.disabled || NothingToScroll(state);
    for (int part = kWholeBar; part <= kLastArrow; ++part) {
        DWORD flags = visible ? 0 : STATE_SYSTEM_INVISIBLE;
        flags |= unavailable ? STATE_SYSTEM_UNAVAILABLE : 0;
        // The whole bar is left out of this test, so a pressed value of 0 marks nothing as
        // pressed.
        flags |= part != kWholeBar && part == state.pressed ? STATE_SYSTEM_PRESSED : 0;
        // Without a thumb, the thumb and both track pieces are reported invisible, while the
        // arrows and the bar itself keep their state.
        if (geometry.thumbBottom == 0 && part >= kTrackBefore && part <= kTrackAfter) {
            flags |= STATE_SYSTEM_INVISIBLE;
        }
        info->rgstate[part] = flags;
    }
    return TRUE;
}

namespace windowing {

// Uses the same geometry as GetScrollBarInfo. With a length of 232, arrows of 16 and a thumb from
// 106 to 126, a point at 10 is the first arrow, 50 the track before, 110 the thumb, 130 the track
// after and 220 the last arrow. The caller must hold the lock.
int ScrollBarPartAtLocked(const Window& window, int bar, POINT screen) {
    const BarGeometry geometry = GeometryLocked(window, bar);
    const bool inside = screen.x >= geometry.bar.left && screen.x < geometry.bar.right &&
                        screen.y >= geometry.bar.top && screen.y < geometry.bar.bottom;
    if (!inside) {
        return 0;
    }
    const int along = bar == SB_VERT ? screen.y - geometry.bar.top : screen.x - geometry.bar.left;
    if (along < geometry.arrow) {
        return kFirstArrow;
    }
    if (along >= geometry.length - geometry.arrow) {
        return kLastArrow;
    }
    // The arrows have been tested by now, so on a bar without a thumb the space between them
    // belongs to no part.
    if (geometry.thumbBottom == 0) {
        return 0;
    }
    if (along < geometry.thumbTop) {
        return kTrackBefore;
    }
    return along < geometry.thumbBottom ? kThumb : kTrackAfter;
}

// Turns a pointer movement in pixels back into a position, the reverse of GeometryOf. The offset
// counts from the start of the drag, not from the last movement, so rounding does not add up over
// a long drag.
int ScrollBarDragPositionLocked(const Window& window, int bar, int startPosition, int offset) {
    const ScrollBarState& state = window.scrollBars[static_cast<std::size_t>(bar)];
    ScrollBarState start = state;
    // The copy has dragging off so that GeometryOf places the thumb by startPosition, not by the
    // tracked position of the drag under way.
    start.dragging = false;
    start.position = startPosition;
    const BarGeometry geometry = GeometryOf(window, bar, start);
    // A thumb that is absent or fills the track cannot move; this also keeps the division below
    // from dividing by zero.
    if (geometry.thumbBottom == 0 || geometry.travel == 0) {
        return startPosition;
    }
    // Pulling past either end holds the thumb there, which yields the minimum or the highest
    // position.
    const int top =
        std::clamp(geometry.thumbTop + offset, geometry.arrow, geometry.arrow + geometry.travel);
    const long long span = static_cast<long long>(HighestPosition(state)) - state.minimum;
    const long long moved = static_cast<long long>(top - geometry.arrow) * span;
    // Half the travel is added to round to the nearest position: with a travel of 180 and a span
    // of 90, a thumb 91 pixels along gives (8190 + 90) / 180 = 46, where plain division would give
    // 45.
    return state.minimum + static_cast<int>((moved + geometry.travel / 2) / geometry.travel);
}

}  // namespace windowing
}  // namespace platform
