// The edit control ("Edit"): one line, or several (ES_MULTILINE, lines separated by CR LF),
// with a selection, a limit on the length (EM_LIMITTEXT; 30000 at first, 0 lifts it), a
// password character, a read-only state and a one-step undo.
//
// What the user types goes in at the caret, replacing the selection; text that would pass
// the limit is cut and EN_MAXTEXT sent. Every change the user makes, and EM_REPLACESEL,
// sends EN_UPDATE then EN_CHANGE (WM_SETTEXT too, on a one-line control). Keys: arrows,
// Home and End (Shift extends the selection, Ctrl moves by words or to the ends), Delete
// and Backspace, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z. A read-only control takes no
// typing; a password control shows its password character and does not copy. The mouse
// places the caret, Shift+click and dragging select, a double click selects a word.
#pragma once

#include "platform/framework/dialog_controls.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr DWORD ES_CENTER = 0x00000001;
constexpr DWORD ES_RIGHT = 0x00000002;
constexpr DWORD ES_MULTILINE = 0x00000004;
constexpr DWORD ES_UPPERCASE = 0x00000008;
constexpr DWORD ES_LOWERCASE = 0x00000010;
constexpr DWORD ES_AUTOVSCROLL = 0x00000040;
constexpr DWORD ES_NOHIDESEL = 0x00000100;
constexpr DWORD ES_READONLY = 0x00000800;
constexpr DWORD ES_WANTRETURN = 0x00001000;
constexpr DWORD ES_NUMBER = 0x00002000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;

constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;

namespace controls {
LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace controls

}  // namespace platform
