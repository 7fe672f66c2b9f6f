// A window's own scroll bars (WS_VSCROLL at the right of its client area, WS_HSCROLL
// below it; see window_non_client.h): each has a range, a page (the part of the range the
// window shows) and a position from the minimum to the maximum less the page plus one.
//
// Changing the range or the page shows or hides the bar: a bar whose range holds nothing to
// scroll (minimum at or above the maximum, or a page larger than the maximum less the
// minimum) is hidden, any other bar shown; with SIF_DISABLENOSCROLL the bar stays and is
// disabled instead. Showing or hiding a bar changes the client area (WM_SIZE follows).
//
// The user: a press on an arrow scrolls a line (SB_LINEUP or SB_LINEDOWN, SB_LINELEFT or
// SB_LINERIGHT), a press on the track beside the thumb a page, both repeated while the
// button is held (first after kScrollFirstDelay, then every kScrollRepeatDelay
// milliseconds of the message clock, while the pointer stays on the part); dragging the
// thumb reports SB_THUMBTRACK with each new position (GetScrollInfo's SIF_TRACKPOS has it
// whole), and releasing it SB_THUMBPOSITION; every press ends with SB_ENDSCROLL. These go
// to the window as WM_VSCROLL or WM_HSCROLL with a null lParam; the window moves the
// position itself (SetScrollInfo, SetScrollPos). The wheel is no business of the bars:
// WM_MOUSEWHEEL goes to the window under the pointer, whose DefWindowProc passes it to its
// parent.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Which bar.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// Scroll codes (LOWORD of WM_HSCROLL and WM_VSCROLL's wParam).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// What a SCROLLINFO carries (fMask).
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

// The delays of a held press, in milliseconds of the message clock.
constexpr UINT kScrollFirstDelay = 200;
constexpr UINT kScrollRepeatDelay = 50;
// The shortest thumb, in pixels.
constexpr int kScrollMinThumb = 8;

// Sets what fMask names (a page above the range is cut to it; the position is kept within
// the range) and returns the position. `redraw` repaints the bar. 0 with the last error for
// a window that is not one or a bar other than SB_HORZ and SB_VERT.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// Fills what fMask names; SIF_TRACKPOS is the thumb's position while the user drags it,
// else the position. FALSE for a window that is not one, another bar or a null record.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);
// The previous position (0 on failure).
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// Shows or hides a bar (SB_BOTH: both) whatever its range.
BOOL ShowScrollBar(HWND window, int bar, BOOL show);

// Where a bar's parts are and what state they are in: the bar's rectangle in screen
// coordinates, the length of its arrows, and the thumb's ends measured from the bar's top
// (or left) edge (both 0 without a thumb); rgstate: 0 the bar, 1 the top or left arrow,
// 2 the track before the thumb, 3 the thumb, 4 the track after it, 5 the bottom or right
// arrow.
constexpr LONG OBJID_HSCROLL = -6;
constexpr LONG OBJID_VSCROLL = -5;
constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;
constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;

struct SCROLLBARINFO {
    DWORD cbSize;
    RECT rcScrollBar;
    int dxyLineButton;
    int xyThumbTop;
    int xyThumbBottom;
    int reserved;
    DWORD rgstate[6];
};
BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info);

}  // namespace platform
