// Finding the window under a point of the screen, for code that follows the mouse across
// windows (drag and drop).
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// The deepest visible window whose rectangle holds the point (screen coordinates): the
// topmost visible top-level window there, then, inside its client area, its topmost
// visible and enabled child there, and so on down. A point on a window's frame gives that
// window; hidden and disabled child windows and windows with WS_EX_TRANSPARENT are passed
// over; message-only windows are never found. No WM_NCHITTEST is sent: a window takes every
// point of its rectangle. Null when no window is there. Any thread.
HWND WindowFromPoint(POINT point);

}  // namespace platform
