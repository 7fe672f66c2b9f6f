// The mouse cursor: the system's cursor shapes, the cursor each thread shows, and the
// WM_SETCURSOR message through which windows choose it.
//
// When input moves the mouse over a window (a move or a button taken from the thread's
// queue), and no window of the thread has the capture, the window that gets the message is
// sent WM_SETCURSOR first: wParam the window, LOWORD(lParam) where the pointer is on it (the
// hit-test code its WM_NCHITTEST answered, window_non_client.h), HIWORD(lParam) the mouse
// message. A window that sets the cursor itself
// returns TRUE. DefWindowProc asks the parent first (a TRUE from it ends the matter); then
// it sets the class cursor (GCLP_HCURSOR) over the client area, when the class has one,
// and returns TRUE; otherwise (the frame, or a class without a cursor) it leaves the
// cursor as it is and returns FALSE. Top-level windows of a window back end have their
// frames drawn by the desktop, which shows its own cursors there.
//
// SetCursor records the thread's cursor (null hides it) and tells the window back end,
// which shows it over the thread's windows; headless, the choice is only kept. ShowCursor
// counts up and down from 0: while the count is below 0 the back end shows no cursor (to
// hide the pointer while the user types), whatever SetCursor chose.
#pragma once

#include "platform/types.h"
#include "platform/window/window_non_client.h"
#include "platform/window/window_types.h"

namespace platform {

// The system cursors: LoadCursorW(nullptr, IDC_...) gives their handles.
inline const char16_t* const IDC_ARROW = MAKEINTATOM(32512);
inline const char16_t* const IDC_IBEAM = MAKEINTATOM(32513);
inline const char16_t* const IDC_WAIT = MAKEINTATOM(32514);
inline const char16_t* const IDC_CROSS = MAKEINTATOM(32515);
inline const char16_t* const IDC_SIZENWSE = MAKEINTATOM(32642);
inline const char16_t* const IDC_SIZENESW = MAKEINTATOM(32643);
inline const char16_t* const IDC_SIZEWE = MAKEINTATOM(32644);
inline const char16_t* const IDC_SIZENS = MAKEINTATOM(32645);
inline const char16_t* const IDC_SIZEALL = MAKEINTATOM(32646);
inline const char16_t* const IDC_NO = MAKEINTATOM(32648);
inline const char16_t* const IDC_HAND = MAKEINTATOM(32649);
inline const char16_t* const IDC_APPSTARTING = MAKEINTATOM(32650);

// The handle of a system cursor (one of the IDC_ ids above), null for any other id; the
// same handle every time, valid for the life of the process. LoadCursorW uses it for a
// null module.
HCURSOR LoadSystemCursor(const char16_t* id);
// The IDC_ number of a system cursor's handle; 0 for any other handle.
WORD SystemCursorId(HCURSOR cursor);

// Sets the calling thread's cursor (null hides it) and returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Raises (TRUE) or lowers the calling thread's display count; the new count.
int ShowCursor(BOOL show);

}  // namespace platform
