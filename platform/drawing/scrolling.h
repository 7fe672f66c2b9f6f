// Scrolling pixels: ScrollDC moves a rectangle of a context's pixels and says what it
// uncovered; ScrollWindowEx does it to a window's client area, with the window's pending
// repaint, its children and its caret, and can ask for the uncovered part to be painted.
//
// Both move the pixels of the scroll rectangle (null: all of the surface, or the client
// area) by dx, dy, changing only pixels inside the clip rectangle (null: all of it). The
// update is the part of the scroll rectangle, inside the clip rectangle, that the move left
// without its new pixels: given as a region (when `update` is a region handle, which is
// replaced) and as its bounding box (when `updateRect` is not null).
#pragma once

#include "platform/drawing/regions.h"
#include "platform/framework/device_context.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// ScrollWindowEx flags: move the child windows inside the scroll rectangle too; invalidate
// the update (SW_ERASE: to be erased).
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* updateRect);
// The kind of the update region (NULLREGION, SIMPLEREGION or COMPLEXREGION); RGN_ERROR for
// a window that is not one. A pending repaint inside the scroll rectangle moves with the
// pixels; a caret in the window is taken away meanwhile.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags);

}  // namespace platform
