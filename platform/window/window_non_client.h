// A window's frame (its non-client area): the border, the caption and the window scroll
// bars around the client area, how the mouse finds its parts, and how it is painted.
//
// Geometry: the frame takes fixed widths (WS_BORDER kBorderWidth, WS_DLGFRAME
// kDialogFrameWidth, WS_THICKFRAME kSizingFrameWidth, all sides), then a sunken edge
// (WS_EX_CLIENTEDGE) kClientEdge more on all sides, a caption (WS_CAPTION) kCaptionHeight
// more at the top, a vertical scroll bar (WS_VSCROLL) kScrollBarSize at the right of the
// client area and a horizontal one (WS_HSCROLL) kScrollBarSize below it: the sunken edge
// lies around the scroll bars.
//
// Hit testing: every mouse message taken from a thread's input (no window of the thread
// having the capture) first asks its window where the pointer is: WM_NCHITTEST, lParam the
// point in screen coordinates. HTTRANSPARENT passes the message on to the window beneath the
// point (a lower sibling, else the parent) of the same thread, which is asked in turn. Over
// the client area (HTCLIENT) the message is delivered as it is; over any other part it
// becomes its WM_NC... counterpart, with the hit-test code in wParam and the point in
// screen coordinates in lParam; WM_SETCURSOR carries the same code. DefWindowProc answers
// WM_NCHITTEST from the geometry above (HTNOWHERE outside the window).
//
// Painting: a frame is marked for painting when its window is shown or resized, when its
// style changes through SetWindowPos with SWP_FRAMECHANGED, and when a scroll bar changes.
// The window's thread sends WM_NCPAINT for it before the next message it hands out;
// DefWindowProc paints it with the painter the drawing layer installs (without one,
// nothing). Windows without a frame are never sent WM_NCPAINT.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr int kBorderWidth = 1;
constexpr int kDialogFrameWidth = 3;
constexpr int kSizingFrameWidth = 4;
constexpr int kCaptionHeight = 20;
constexpr int kClientEdge = 2;
constexpr int kScrollBarSize = 17;

// Hit-test codes.
constexpr WORD HTTRANSPARENT = static_cast<WORD>(-1);
constexpr WORD HTNOWHERE = 0;
constexpr WORD HTCLIENT = 1;
constexpr WORD HTCAPTION = 2;
constexpr WORD HTSYSMENU = 3;  // the icon at the left of the caption (WS_SYSMENU)
constexpr WORD HTHSCROLL = 6;
constexpr WORD HTVSCROLL = 7;
constexpr WORD HTBORDER = 18;

// Paints a window's frame (called by DefWindowProc for WM_NCPAINT on the window's thread).
using WindowFramePainter = void (*)(HWND window);
// Installs the painter for the whole process (null: none).
void SetWindowFramePainter(WindowFramePainter painter);

}  // namespace platform
