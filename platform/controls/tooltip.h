// The tooltip control ("tooltips_class32"): tips for tools (a window, TTF_IDISHWND, or a
// rectangle of a window). The owner passes the tool windows' mouse messages on with
// TTM_RELAYEVENT; when the mouse rests on a tool for the initial delay (500 ms on the
// message clock) the tip shows its text (asked from the tool's window with
// TTN_GETDISPINFOW when the text is LPSTR_TEXTCALLBACKW), with TTN_SHOW, and goes after the
// auto-pop delay (5000 ms), when the mouse leaves the tool (seen by a relayed move, or by the
// cursor position looked at while a tool is current) or at any click, with TTN_POP. A text
// of several lines (line feeds) shows a line of the tip per line.
// These notifications go to the tool's window (TTTOOLINFOW::hwnd). TTM_POP hides the tip,
// and the mouse's next move over a tool waits for the initial delay again.
#pragma once

#include "platform/controls/common_controls.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

inline char16_t* const LPSTR_TEXTCALLBACKW =
    reinterpret_cast<char16_t*>(static_cast<std::intptr_t>(-1));

constexpr DWORD TTS_ALWAYSTIP = 0x0001;
constexpr DWORD TTS_NOPREFIX = 0x0002;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;

constexpr UINT TTM_ACTIVATE = 0x0401;
constexpr UINT TTM_SETDELAYTIME = 0x0403;
constexpr UINT TTM_RELAYEVENT = 0x0407;
constexpr UINT TTM_GETTOOLCOUNT = 0x040D;
constexpr UINT TTM_SETMAXTIPWIDTH = 0x0418;
constexpr UINT TTM_POP = 0x041C;
constexpr UINT TTM_ADDTOOLW = 0x0432;
constexpr UINT TTM_DELTOOLW = 0x0433;
constexpr UINT TTM_NEWTOOLRECTW = 0x0434;
constexpr UINT TTM_GETTEXTW = 0x0438;
constexpr UINT TTM_UPDATETIPTEXTW = 0x0439;

constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

constexpr UINT TTN_FIRST = 0U - 520U;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;
constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;

struct TTTOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    char16_t* lpszText;
    LPARAM lParam;
};

struct NMTTDISPINFOW {
    NMHDR hdr;
    char16_t* lpszText;
    char16_t szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};

namespace controls {
LRESULT TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
