// The window manager's services for top-level windows, kept in the window core and told to
// the back end.
#include "platform/window/top_level_windows.h"

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Runs `change` on the window (under the lock) and tells the back end of the attributes
// when it reports a change. FALSE when the handle is not a window or `change` refused.
template <class Change>
BOOL ChangeAttributes(HWND window, Change change) {
    // `change` sets this through its pointer when the new state differs from the old. It stays
    // false otherwise, and the call then succeeds without telling the back end.
    bool changed = false;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindLiveWindowLocked(window);
        // The lookup comes first, so `change` never gets a null window. A `change` that refuses
        // sets the last error itself, as SetLayeredWindowAttributes does.
        if (found == nullptr || !change(*found, &changed)) {
            return FALSE;
        }
    }
    // Told only after the block above has released the lock, so the back end's code does not run
    // under it.
    if (changed) {
        TellBackendChanged(window, WindowChange::Attributes);
    }
    return TRUE;
}

}  // namespace

namespace windowing {

// Answers both icon messages with the icon held before the call. WM_GETICON leaves `changed`
// false, so reading never reaches the back end. A wParam other than ICON_BIG selects slot 0, the
// small icon, and GetTopLevelAttributes relies on the same slot order.
LRESULT DefaultIconMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::size_t slot = wParam == ICON_BIG ? 1 : 0;
    HICON previous = nullptr;
    BOOL ok = ChangeAttributes(window, [&](Window& found, bool* changed) {
        previous = found.icons[slot];
        if (message == WM_SETICON) {
            found.icons[slot] = reinterpret_cast<HICON>(lParam);
            *changed = previous != found.icons[slot];
        }
        return true;
    });
    return ok != FALSE ? reinterpret_cast<LRESULT>(previous) : 0;
}

}  // namespace windowing

// A window of another process is passed on to that process as a question. For one of our own, a
// child handle is accepted and stands for its root window.
BOOL SetForegroundWindow(HWND window) {
    if (IsPeerWindow(window)) {
        return AskPeerQuestion(window, PeerQuestion::Foreground) != 0 ? TRUE : FALSE;
    }
    const HWND root = GetAncestor(window, GA_ROOT);
    if (root == nullptr) {
        return FALSE;
    }
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        // Recorded before the window is raised and the back end told, so code run by either
        // already gets the new window from GetForegroundWindow.
        system.foreground = root;
    }
    // Changes only the z-order: the flags make the zeros for position and size ignored, and
    // SWP_NOACTIVATE leaves activation to the notice below.
    SetWindowPos(root, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TellBackendChanged(root, WindowChange::Foreground);
    return TRUE;
}

// The stored handle may outlive its window, so it is looked up on each call and a destroyed
// foreground window reads as null.
HWND GetForegroundWindow() {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    return FindLiveWindowLocked(system.foreground) != nullptr ? system.foreground : nullptr;
}

// Only records the handle. Unlike SetForegroundWindow it neither raises the window nor tells the
// back end, so a change reported from outside is not sent back.
void NoteForegroundWindow(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    system.foreground = window;
}

// A first call with TRUE returns FALSE and tells the back end; a second one returns TRUE and tells
// it nothing. For a handle that is not a window `before` stays false.
BOOL FlashWindow(HWND window, BOOL invert) {
    bool before = false;
    ChangeAttributes(window, [&](Window& found, bool* changed) {
        before = found.attention;
        found.attention = invert != FALSE;
        *changed = before != found.attention;
        return true;
    });
    return before ? TRUE : FALSE;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
    return ChangeAttributes(window, [&](Window& found, bool* changed) {
        if ((found.exStyle & WS_EX_LAYERED) == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        *changed = found.alpha != alpha || found.layeredFlags != flags;
        // The key is stored but left out of the comparison above, because TopLevelAttributes does
        // not carry it and the back end would have nothing new to show.
        found.layeredKey = key;
        found.alpha = alpha;
        found.layeredFlags = flags;
        return true;
    });
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return FALSE;
    }
    if ((found->exStyle & WS_EX_LAYERED) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Each output may be null when the caller does not want it. They are written only after both
    // checks, so a failed call leaves them untouched.
    if (key != nullptr) {
        *key = found->layeredKey;
    }
    if (alpha != nullptr) {
        *alpha = found->alpha;
    }
    if (flags != nullptr) {
        *flags = found->layeredFlags;
    }
    return TRUE;
}

BOOL SetResizeIncrements(HWND window, SIZE base, SIZE step) {
    // The comparison must come before the two assignments, or it would find the new values equal
    // to themselves and the back end would not be told.
    return ChangeAttributes(window, [&](Window& found, bool* changed) {
        *changed = found.resizeBase.cx != base.cx || found.resizeBase.cy != base.cy ||
                   found.resizeStep.cx != step.cx || found.resizeStep.cy != step.cy;
        found.resizeBase = base;
        found.resizeStep = step;
        return true;
    });
}

BOOL SetWindowFullScreen(HWND window, BOOL fullScreen) {
    return ChangeAttributes(window, [&](Window& found, bool* changed) {
        *changed = found.fullScreen != (fullScreen != FALSE);
        found.fullScreen = fullScreen != FALSE;
        return true;
    });
}

HWND GetLastActivePopup(HWND owner) {
    if (IsPeerWindow(owner)) {
        // The other process answers with a number, which is joined with the owner's process to
        // form a handle usable here.
        return PeerWindowOf(ProcessOfPeerWindow(owner), static_cast<std::uint64_t>(AskPeerQuestion(
                                                            owner, PeerQuestion::LastActivePopup)));
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    if (FindWindowLocked(owner) == nullptr) {
        return nullptr;
    }
    // The first match is returned, so this depends on `topLevel` being kept from the top down.
    // Only direct ownership counts: a popup owned by another popup is not found through the first
    // owner.
    for (HWND candidate : system.topLevel) {
        const Window* window = FindWindowLocked(candidate);
        if (window != nullptr && window->owner == owner && (window->style & WS_VISIBLE) != 0) {
            return candidate;
        }
    }
    return owner;
}

BOOL GetTopLevelAttributes(HWND window, TopLevelAttributes* attributes) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr || attributes == nullptr) {
        if (found != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    // Opacity is worked out at each read: a stored alpha of 128 gives 128 with WS_EX_LAYERED and
    // LWA_ALPHA, and 255 if either is missing. The values below are matched to the fields by
    // position, so the big icon, slot 1, comes first; swapping neighbours of the same type would
    // still compile.
    const bool layered = (found->exStyle & WS_EX_LAYERED) != 0;
    *attributes = TopLevelAttributes{
        found->style,
        found->exStyle,
        (found->exStyle & WS_EX_TOPMOST) != 0,
        layered && (found->layeredFlags & LWA_ALPHA) != 0 ? found->alpha : BYTE{255},
        found->attention,
        found->icons[1],
        found->icons[0],
        found->resizeBase,
        found->resizeStep,
        found->fullScreen};
    return TRUE;
}

}  // namespace platform
