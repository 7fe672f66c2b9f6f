// The trackbar ("msctls_trackbar32"): a thumb at a position within a range (0..100 at
// first), moved by keys (arrows by the line size, Page Up and Down by the page size, Home,
// End), by clicks on the channel (a page toward the click) and by dragging the thumb. Each
// move of the user's reports WM_HSCROLL (WM_VSCROLL with TBS_VERT) to the parent with its
// code and the new position, and the end of the move TB_ENDTRACK.
//
// Tick marks (unless TBS_NOTICKS) stand beside the channel at the range's ends and at the
// positions TBM_SETTIC added, and with TBS_AUTOTICKS at every multiple of the tick frequency
// (TBM_SETTICFREQ, 1 at first) from the start. TBM_GETNUMTICS counts them all; TBM_GETTIC and
// TBM_GETTICPOS give the position and the pixel (client coordinates) of the inner ones, in
// order.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_NOTICKS = 0x0010;

constexpr UINT TBM_GETPOS = 0x0400;
constexpr UINT TBM_GETRANGEMIN = 0x0401;
constexpr UINT TBM_GETRANGEMAX = 0x0402;
constexpr UINT TBM_GETTIC = 0x0403;
constexpr UINT TBM_SETTIC = 0x0404;
constexpr UINT TBM_SETPOS = 0x0405;
constexpr UINT TBM_SETRANGE = 0x0406;
constexpr UINT TBM_SETRANGEMIN = 0x0407;
constexpr UINT TBM_SETRANGEMAX = 0x0408;
constexpr UINT TBM_CLEARTICS = 0x0409;
constexpr UINT TBM_GETTICPOS = 0x040F;
constexpr UINT TBM_GETNUMTICS = 0x0410;
constexpr UINT TBM_SETTICFREQ = 0x0414;
constexpr UINT TBM_SETPAGESIZE = 0x0415;
constexpr UINT TBM_GETPAGESIZE = 0x0416;
constexpr UINT TBM_SETLINESIZE = 0x0417;
constexpr UINT TBM_GETLINESIZE = 0x0418;

constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

namespace controls {
LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
