// Help requests: F1 pressed in a window that leaves the key to the default procedure (or in
// a dialog, whose keys the dialog manager handles) sends WM_HELP to that window with a
// HELPINFO record: the window, its id, the help context id of the window or of its nearest
// ancestor that has one (SetWindowContextHelpId), and the cursor position. The default
// procedure hands WM_HELP on to the parent of a child window or the owner of a top-level
// one, so the request climbs until a window answers it; what the help shows is that
// window's business.
#pragma once

#include "platform/handles.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT WM_HELP = 0x0053;

constexpr int HELPINFO_WINDOW = 0x0001;
constexpr int HELPINFO_MENUITEM = 0x0002;

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};

// FALSE with ERROR_INVALID_WINDOW_HANDLE for a window that is none.
BOOL SetWindowContextHelpId(HWND window, DWORD context);
// 0 for a window without one.
DWORD GetWindowContextHelpId(HWND window);

// Sends WM_HELP about the window to the window itself; the answer.
LRESULT SendHelpRequest(HWND window);

}  // namespace platform
