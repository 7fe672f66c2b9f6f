// The window's system menu, as the program shows it inside its windows (Alt+Space, the icon
// of a caption it draws; see platform/window/window_system_menu.h), since the desktop draws
// its own on the frames it decorates.
//
// GetSystemMenu(window, FALSE) hands out the window's own copy of the standard items,
// made at the first call: "&Restore" (SC_RESTORE), "&Move", "&Size", "Mi&nimize",
// "Ma&ximize", a separator and "&Close" (SC_CLOSE, the default item), which the program
// may change like any menu (add items, check, grey, remove). GetSystemMenu(window, TRUE)
// destroys the copy and returns null; the next call makes a fresh one. A copy lives until
// its window is destroyed. Null with ERROR_INVALID_WINDOW_HANDLE for a window of another
// process or none.
//
// ShowSystemMenu opens it at a point: the standard items still in it are first enabled by
// the window's state and style (Restore when minimised or maximised, Move unless
// maximised, Size with WS_THICKFRAME when neither, Minimize with WS_MINIMIZEBOX unless
// minimised, Maximize with WS_MAXIMIZEBOX unless maximised), then the window gets
// WM_INITMENUPOPUP with the menu and TRUE in the high word of lParam to bring the rest up to
// date; the item picked is posted to the window as WM_SYSCOMMAND (wParam: its id, lParam:
// the point). It is answered by the responder like any pop-up menu (menus.h), its template
// id 0.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

HMENU GetSystemMenu(HWND window, BOOL revert);
void ShowSystemMenu(HWND window, POINT at);
// Makes ShowSystemMenu the window core's shower. The command bars and GetSystemMenu do it,
// so a program with either needs nothing more; one with neither calls it at start.
void InstallSystemMenu();

}  // namespace platform
