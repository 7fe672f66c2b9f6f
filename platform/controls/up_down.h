// The up-down control ("msctls_updown32"): two arrows that step a position within a range
// (100 down to 0 at first, so that the up arrow lowers it, as on the platform; UDM_SETRANGE
// turns it round). A click on the upper (or, with UDS_HORZ, right) half steps toward the
// maximum, the other half toward the minimum; UDN_DELTAPOS asks first (TRUE refuses), then
// the parent gets WM_VSCROLL (WM_HSCROLL) with SB_THUMBPOSITION and the new position. The
// buddy window (UDM_SETBUDDY, or with UDS_AUTOBUDDY the control made just before it) shows
// the position as text with UDS_SETBUDDYINT, and UDM_GETPOS reads it back from there
// (the high word is not 0 when its text is no number within the range).
//
// An arrow held down steps again after kUpDownFirstDelay and then every kUpDownRepeatDelay
// milliseconds of the message clock while the pointer stays on it, each step as large as the
// acceleration says for the time held (UDM_SETACCEL: the increment of the last entry whose
// second has come; at first 1 from the start, 5 after 2 seconds, 20 after 5); releasing it
// sends SB_ENDSCROLL.
#pragma once

#include "platform/controls/common_controls.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT UDM_SETRANGE = 0x0465;
constexpr UINT UDM_GETRANGE = 0x0466;
constexpr UINT UDM_SETPOS = 0x0467;
constexpr UINT UDM_GETPOS = 0x0468;
constexpr UINT UDM_SETBUDDY = 0x0469;
constexpr UINT UDM_GETBUDDY = 0x046A;
constexpr UINT UDM_SETACCEL = 0x046B;
constexpr UINT UDM_GETACCEL = 0x046C;
constexpr UINT UDM_SETRANGE32 = 0x046F;
constexpr UINT UDM_GETRANGE32 = 0x0470;
constexpr UINT UDM_SETPOS32 = 0x0471;
constexpr UINT UDM_GETPOS32 = 0x0472;

constexpr UINT UDN_FIRST = 0U - 721U;
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct UDACCEL {
    UINT nSec;
    UINT nInc;
};

constexpr UINT kUpDownFirstDelay = 500;
constexpr UINT kUpDownRepeatDelay = 50;

struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};

namespace controls {
LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
