// Help requests and the windows' help context ids.
#include "platform/window/window_help.h"

#include <mutex>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

// Keeps a help context id on each window and builds the help request that carries one.
// SendHelpRequest climbs from the window through its parents to the first non-zero id, then sends
// WM_HELP and returns the answer. It takes no lock of its own, because GetWindowContextHelpId
// locks for each lookup.
BOOL SetWindowContextHelpId(HWND window, DWORD context) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    found->helpContext = context;
    return TRUE;
}

DWORD GetWindowContextHelpId(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    return found != nullptr ? found->helpContext : 0;
}

LRESULT SendHelpRequest(HWND window) {
    HELPINFO info{sizeof(HELPINFO),
                  HELPINFO_WINDOW,
                  static_cast<int>(GetWindowLongPtrW(window, GWLP_ID)),
                  window,
                  0,
                  POINT{}};
    // The climb goes on only from a window with WS_CHILD, so owners are not consulted. A control
    // with id 0 in a parent with id 7 reports 7; a top-level window with 0 ends the search.
    for (HWND at = window; at != nullptr && info.dwContextId == 0;
         at = (GetWindowLongPtrW(at, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(at) : nullptr) {
        info.dwContextId = GetWindowContextHelpId(at);
    }
    GetCursorPos(&info.MousePos);
    return SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace platform
