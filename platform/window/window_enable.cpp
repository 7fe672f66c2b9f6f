// Enabling and disabling windows: the WS_DISABLED style and the WM_ENABLE notice.
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

BOOL EnableWindow(HWND window, BOOL enable) {
    bool wasDisabled = false;
    bool changed = false;
    bool hadFocus = false;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindLiveWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        wasDisabled = (found->style & WS_DISABLED) != 0;
        // True when the state really flips: disabled and being enabled, or enabled and being
        // disabled. Repeating the current state sends no WM_ENABLE.
        changed = wasDisabled == (enable != FALSE);
        if (enable) {
            found->style &= ~WS_DISABLED;
        } else {
            found->style |= WS_DISABLED;
            // Focus is given up only when the caller runs on the window's own thread and this very
            // window has it, not one of its children.
            hadFocus = found->thread->focus == window && IsCurrentThreadWindowLocked(*found);
        }
    }
    // A disabled window cannot keep the keyboard focus.
    if (hadFocus) {
        SetFocus(nullptr);
    }
    if (changed) {
        // The style is already stored, so a handler that calls IsWindowEnabled sees the new state.
        SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindLiveWindowLocked(window);
    // Looks at this window's own style alone; a disabled parent does not count.
    return found != nullptr && (found->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

}  // namespace platform
