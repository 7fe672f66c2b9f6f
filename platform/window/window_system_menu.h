// How a window's system menu is asked for. The desktop draws the frames of top-level
// windows and its own menu on them; the program shows a stand-in of its own, with the items
// the program added, when the user asks for it inside the window:
// - Alt+Space: TranslateMessage makes WM_SYSCHAR ' ', whose DefWindowProc sends the
//   top-level window WM_SYSCOMMAND SC_KEYMENU with lParam ' ';
// - a press on the icon at the left of a caption the program draws (a child window with
//   WS_CAPTION and WS_SYSMENU): WM_NCHITTEST answers HTSYSMENU, and WM_NCLBUTTONDOWN's
//   DefWindowProc sends WM_SYSCOMMAND SC_MOUSEMENU with the point.
// DefWindowProc of WM_SYSCOMMAND SC_KEYMENU (' ') and SC_MOUSEMENU then calls the installed
// shower for a window with WS_SYSMENU, with the top left corner of its client area (screen
// coordinates), where the menu opens. The command bars install the shower
// (platform/commandbars/system_menu.h); without one nothing is shown.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Shows the system menu of `window` at `at` and carries out the user's choice.
using SystemMenuShower = void (*)(HWND window, POINT at);
// Installs the shower for the whole process (null: none).
void SetSystemMenuShower(SystemMenuShower shower);

namespace windowing {

// DefWindowProc's part: Alt+Space's character, and the two SC_ requests above.
LRESULT DefaultSystemChar(HWND window, WPARAM character);
void ShowSystemMenuOf(HWND window);

}  // namespace windowing
}  // namespace platform
