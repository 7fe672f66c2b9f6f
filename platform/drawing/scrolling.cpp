// Scrolling the pixels of a context and of a window's client area.
#include "platform/drawing/scrolling.h"

#include <algorithm>

#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/drawing_context.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/region_set.h"
#include "platform/window/window.h"

namespace platform {
namespace {

RECT Meet(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Shifted(const RECT& rect, int dx, int dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

bool IsVoid(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Moves the pixels and gives the uncovered part (source and limit in the context's
// coordinates).
RegionSet MovePixels(HDC dc, int dx, int dy, const RECT& source, const RECT& limit) {
    const RECT target = Shifted(source, dx, dy);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, limit.left, limit.top, limit.right, limit.bottom);
    BitBlt(dc, target.left, target.top, source.right - source.left, source.bottom - source.top, dc,
           source.left, source.top, SRCCOPY);
    RestoreDC(dc, saved);
    return RegionSet::Combine(RegionSet(Meet(source, limit)), RegionSet(Meet(target, limit)),
                              RegionSet::Operation::Difference);
}

// Gives the caller the update as a region and a box; the kind of the region.
int Hand(const RegionSet& uncovered, HRGN update, RECT* updateRect) {
    HRGN region = update != nullptr ? update : CreateRectRgn(0, 0, 0, 0);
    int kind = CombineRgn(region, region, region, RGN_DIFF);
    for (const RECT& rect : uncovered.Rects()) {
        HRGN part = CreateRectRgnIndirect(&rect);
        kind = CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    if (region != update) {
        DeleteObject(region);
    }
    if (updateRect != nullptr) {
        *updateRect = uncovered.Box();
    }
    return kind;
}

}  // namespace

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* updateRect) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return FALSE;
    }
    const RECT surface = context->SurfaceRect();
    const RECT source = scroll != nullptr ? *scroll : surface;
    const RECT limit = clip != nullptr ? *clip : surface;
    Hand(MovePixels(dc, dx, dy, source, limit), update, updateRect);
    return TRUE;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags) {
    RECT client{};
    if (GetClientRect(window, &client) == FALSE) {
        return RGN_ERROR;
    }
    const RECT source = scroll != nullptr ? Meet(*scroll, client) : client;
    const RECT limit = clip != nullptr ? Meet(*clip, client) : client;
    const bool caretTaken = HideCaret(window) != FALSE;
    RegionSet uncovered = RegionSet::Combine(RegionSet(Meet(source, limit)),
                                             RegionSet(Meet(Shifted(source, dx, dy), limit)),
                                             RegionSet::Operation::Difference);
    if (HDC dc = GetDC(window)) {
        uncovered = MovePixels(dc, dx, dy, source, limit);
        ReleaseDC(window, dc);
    }
    // What waited to be painted inside the scroll rectangle moved with the pixels.
    RECT pending{};
    if (GetUpdateRect(window, &pending, FALSE) != FALSE) {
        const RECT moved = Meet(Shifted(Meet(pending, source), dx, dy), limit);
        if (!IsVoid(moved)) {
            InvalidateRect(window, &moved, FALSE);
        }
    }
    if ((flags & SW_INVALIDATE) != 0) {
        for (const RECT& rect : uncovered.Rects()) {
            InvalidateRect(window, &rect, (flags & SW_ERASE) != 0 ? TRUE : FALSE);
        }
    }
    if ((flags & SW_SCROLLCHILDREN) != 0) {
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            RECT place{};
            GetWindowRect(child, &place);
            POINT corner{place.left, place.top};
            ScreenToClient(window, &corner);
            const RECT inParent = Shifted(place, corner.x - place.left, corner.y - place.top);
            if (scroll == nullptr || !IsVoid(Meet(inParent, source))) {
                SetWindowPos(child, nullptr, corner.x + dx, corner.y + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    if (caretTaken) {
        ShowCaret(window);
    }
    return Hand(uncovered, update, updateRect);
}

}  // namespace platform
