// A window's placement record: its show state and normal rectangle.
#include "platform/window/window_placement.h"

#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

// A window of another process is answered by that process as one finished record; the calling
// process's own windows are read from their Window entry under the system lock. A failed call
// leaves the caller's record as it was, because nothing is written before the checks have passed.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
    if (IsPeerWindow(window) && placement != nullptr) {
        std::vector<BYTE> record;
        // An answer of another size counts as a failure, so the copy below neither reads past the
        // received bytes nor fills only part of the record.
        if (AskPeerQuestion(window, PeerQuestion::Placement, 0, &record) == 0 ||
            record.size() != sizeof(WINDOWPLACEMENT)) {
            return FALSE;
        }
        std::memcpy(placement, record.data(), sizeof(WINDOWPLACEMENT));
        return TRUE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr || placement == nullptr) {
        // The parameter error is set only when the handle did name a window, so a failed lookup is
        // not reported as a bad record.
        if (found != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    const bool minimized = (found->style & WS_MINIMIZE) != 0;
    const bool maximized = (found->style & WS_MAXIMIZE) != 0;
    placement->length = sizeof(WINDOWPLACEMENT);
    // The flag is reported only while the window is minimised; a restoreToMaximized still set in
    // another state does not show.
    placement->flags = minimized && found->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    // Minimised is tested first, so a window with both style bits reports SW_SHOWMINIMIZED and
    // tells of the other state through the flag above.
    placement->showCmd = minimized   ? SW_SHOWMINIMIZED
                         : maximized ? SW_SHOWMAXIMIZED
                                     : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = found->normal;
    return TRUE;
}

// The steps run in a fixed order: check the record, store the normal rectangle, move, show, then
// set the return state. The lock is held for the first and last change only, not across
// SetWindowPos and ShowWindow.
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
    if (placement == nullptr || placement->length != sizeof(WINDOWPLACEMENT) ||
        placement->showCmd > SW_SHOWDEFAULT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RECT& normal = placement->rcNormalPosition;
    bool inNormalState = false;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindLiveWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        // Stored in every state: a minimised or maximised window is not moved now, but finds this
        // rectangle when it returns to the normal state.
        found->normal = normal;
        inNormalState = (found->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0;
    }
    if (inNormalState) {
        // The record holds edges while SetWindowPos takes a size: left 100 and right 500 give a
        // width of 400.
        SetWindowPos(window, nullptr, normal.left, normal.top, normal.right - normal.left,
                     normal.bottom - normal.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, static_cast<int>(placement->showCmd));
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    // The window is looked up again because it may have gone while the lock was free. Only after
    // ShowWindow does the style tell whether it ended minimised; the flag is then cleared as well
    // as set.
    if (Window* found = FindWindowLocked(window);
        found != nullptr && (found->style & WS_MINIMIZE) != 0) {
        found->restoreToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
    }
    return TRUE;
}

}  // namespace platform
