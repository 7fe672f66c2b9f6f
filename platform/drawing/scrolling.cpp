// Scrolling the pixels of a context and of a window's client area.
#include "platform/drawing/scrolling.h"

#include "platform/drawing/bit_blocks.h"
#include "platform/drawing/drawing_context.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/rectangles.h"
#include "platform/drawing/region_set.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// The part of `source` (inside `limit`) that moving it by dx, dy leaves without new pixels.
RegionSet Uncovered(int dx, int dy, const RECT& source, const RECT& limit) {
    // Example: a source 100 wide, used as the limit too, moved by dx = -10 has its target at
    // -10..90, which the limit cuts to 0..90. Taking that from 0..100 leaves the strip 90..100.
    RECT target = source;
    OffsetRect(&target, dx, dy);
    RECT from{};
    RECT to{};
    // A rectangle wholly outside the limit becomes empty here. If the move carries the target out
    // of the limit, nothing is subtracted and all of `from` is uncovered.
    IntersectRect(&from, &source, &limit);
    IntersectRect(&to, &target, &limit);
    return RegionSet::Combine(RegionSet(from), RegionSet(to), RegionSet::Operation::Difference);
}

// Moves the pixels (source and limit in the context's coordinates).
void MovePixels(HDC dc, int dx, int dy, const RECT& source, const RECT& limit) {
    // The saved state brings back the caller's clip region, which the next call narrows for this
    // move only.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, limit.left, limit.top, limit.right, limit.bottom);
    // The source is not cut to the limit: pixels from outside it may move in, and Uncovered counts
    // their places as covered. Only the clip restricts where pixels land.
    BitBlt(dc, source.left + dx, source.top + dy, source.right - source.left,
           source.bottom - source.top, dc, source.left, source.top, SRCCOPY);
    RestoreDC(dc, saved);
}

// Gives the caller the update as a region and a box; the kind of the region.
int Hand(const RegionSet& uncovered, HRGN update, RECT* updateRect) {
    // Without a caller's handle a temporary region stands in, so that the kind is worked out in
    // the same way.
    HRGN region = update != nullptr ? update : CreateRectRgn(0, 0, 0, 0);
    // A region minus itself is empty, which clears what the caller's region held. It also sets the
    // kind for an update without rectangles: NULLREGION, or RGN_ERROR if the handle is no region.
    int kind = CombineRgn(region, region, region, RGN_DIFF);
    for (const RECT& rect : uncovered.Rects()) {
        HRGN part = CreateRectRgnIndirect(&rect);
        kind = CombineRgn(region, region, part, RGN_OR);
        DeleteObject(part);
    }
    // Only the temporary is deleted; the caller keeps its own handle.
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
    MovePixels(dc, dx, dy, source, limit);
    Hand(Uncovered(dx, dy, source, limit), update, updateRect);
    return TRUE;
}

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags) {
    RECT client{};
    if (GetClientRect(window, &client) == FALSE) {
        return RGN_ERROR;
    }
    RECT source = client;
    RECT limit = client;
    if (scroll != nullptr) {
        IntersectRect(&source, scroll, &client);
    }
    if (clip != nullptr) {
        IntersectRect(&limit, clip, &client);
    }
    // The caret must be gone before the pixels move, or its image would be copied along with them.
    // The result is kept so that ShowCaret is called only to undo a hide that took effect.
    const bool caretTaken = HideCaret(window) != FALSE;
    const RegionSet uncovered = Uncovered(dx, dy, source, limit);
    if (HDC dc = GetDC(window)) {
        MovePixels(dc, dx, dy, source, limit);
        ReleaseDC(window, dc);
    }
    // What waited to be painted inside the scroll rectangle moved with the pixels.
    RECT pending{};
    // This has to come before the SW_INVALIDATE step, or the newly uncovered strips would count as
    // pending and be moved too. With dy = 30, a pending band at 0..20 is also invalidated at
    // 30..50, as far as the limit allows; the old place stays pending.
    if (GetUpdateRect(window, &pending, FALSE) != FALSE) {
        RECT moved{};
        IntersectRect(&moved, &pending, &source);
        OffsetRect(&moved, dx, dy);
        if (IntersectRect(&moved, &moved, &limit) != FALSE) {
            InvalidateRect(window, &moved, FALSE);
        }
    }
    if ((flags & SW_INVALIDATE) != 0) {
        // Invalidates rectangle by rectangle: a diagonal scroll uncovers an L shape, whose
        // bounding box could cover the whole area.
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
            // Shifts the screen rectangle into client coordinates, keeping its size: with the
            // client origin at screen (100, 200), a child at (150, 220) has its corner at (50, 20)
            // and is shifted by (-100, -200).
            RECT inParent = place;
            OffsetRect(&inParent, corner.x - place.left, corner.y - place.top);
            RECT inside{};
            // Without a scroll rectangle all children move, even those lying outside the client
            // area; with one, touching the source is enough, and the child then moves as a whole.
            if (scroll == nullptr || IntersectRect(&inside, &inParent, &source) != FALSE) {
                // Its pixels moved with the rest: the place it leaves is the scroll's.
                SetWindowPos(child, nullptr, corner.x + dx, corner.y + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            }
        }
    }
    if (caretTaken) {
        ShowCaret(window);
    }
    return Hand(uncovered, update, updateRect);
}

}  // namespace platform
