// Focus and capture per thread, key state and the cursor position.
#include "platform/window/window_input.h"

#include <cstring>

#include "platform/errors.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input_state.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace windowing {

namespace {

// Keeps focus, capture and retrieved key state in the calling thread's queue, and the cursor and
// the asynchronous keys in the shared window system, with access under the system lock. SetFocus,
// SetCapture and ReleaseCapture change the queue in a locked block and send their messages after
// it, so window procedures run with the new state in place. The per-thread readers answer null or
// zero when the thread has no queue yet. ApplyInputToKeyState takes no lock itself and updates
// whichever table its caller passes.
constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// The toggle bit flips only when a key goes from up to down, so auto-repeat leaves it alone. From
// 0x00 a press gives 0x81, a repeat keeps 0x81, release gives 0x01, and the next press and release
// give 0x80 and 0x00.
void SetKey(std::array<BYTE, 256>& keys, int key, bool down) {
    BYTE& state = keys[static_cast<std::size_t>(key) & 0xFF];
    if (down) {
        if ((state & kDown) == 0) {
            state ^= kToggled;
        }
        state |= kDown;
    } else {
        state &= static_cast<BYTE>(~kDown);
    }
}

// The generic key of a left or right one, or 0.
int GenericKey(int key) {
    switch (key) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return 0;
    }
}

}  // namespace

void ApplyInputToKeyState(std::array<BYTE, 256>& keys, const MSG& message) {
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
            const int key = static_cast<int>(message.wParam & 0xFF);
            SetKey(keys, key, down);
            // A press of the left Shift key marks both VK_LSHIFT and VK_SHIFT. A message that
            // already carries the generic key changes that one entry, since GenericKey returns 0
            // for it.
            if (const int generic = GenericKey(key)) {
                SetKey(keys, generic, down);
            }
            return;
        }
        // A double-click message arrives in place of the second button-down, so it has to count as
        // a press; otherwise the button would read as up while held.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetKey(keys, VK_LBUTTON, true);
            return;
        case WM_LBUTTONUP:
            SetKey(keys, VK_LBUTTON, false);
            return;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            SetKey(keys, VK_RBUTTON, true);
            return;
        case WM_RBUTTONUP:
            SetKey(keys, VK_RBUTTON, false);
            return;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            SetKey(keys, VK_MBUTTON, true);
            return;
        case WM_MBUTTONUP:
            SetKey(keys, VK_MBUTTON, false);
            return;
        default:
            return;
    }
}

bool IsKeyDown(const std::array<BYTE, 256>& keys, int key) {
    return (keys[static_cast<std::size_t>(key) & 0xFF] & kDown) != 0;
}

}  // namespace windowing

namespace {

// The calling thread's window, or null with the last error.
Window* OwnWindowLocked(HWND window) {
    Window* found = FindLiveWindowLocked(window);
    if (found != nullptr && !IsCurrentThreadWindowLocked(*found)) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return nullptr;
    }
    return found;
}

}  // namespace

HWND SetFocus(HWND window) {
    HWND previous = nullptr;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        // Null skips the ownership check because it is the request to take the focus away.
        if (window != nullptr && OwnWindowLocked(window) == nullptr) {
            return nullptr;
        }
        auto queue = CurrentQueueLocked();
        if (!queue) {
            return nullptr;
        }
        previous = queue->focus;
        // Setting the focus where it already is sends no messages.
        if (previous == window) {
            return previous;
        }
        // Stored before any message goes out, so a handler that calls GetFocus during WM_KILLFOCUS
        // already gets the new window.
        queue->focus = window;
    }
    if (previous != nullptr) {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window != nullptr) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = ExistingCurrentQueueLocked();
    return queue ? queue->focus : nullptr;
}

HWND SetCapture(HWND window) {
    HWND previous = nullptr;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        if (OwnWindowLocked(window) == nullptr) {
            return nullptr;
        }
        auto queue = CurrentQueueLocked();
        previous = queue->capture;
        queue->capture = window;
    }
    TellBackendCapture(window);
    // Capturing the same window again still informs the backend but sends no WM_CAPTURECHANGED.
    if (previous != nullptr && previous != window) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

// Succeeds even when nothing was captured; the backend and the old window hear of it only if there
// was a capture.
BOOL ReleaseCapture() {
    HWND previous = nullptr;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        auto queue = ExistingCurrentQueueLocked();
        if (!queue) {
            return TRUE;
        }
        previous = queue->capture;
        // Cleared before the message below, so the old window's handler finds no capture when it
        // asks.
        queue->capture = nullptr;
    }
    if (previous != nullptr) {
        TellBackendCapture(nullptr);
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = ExistingCurrentQueueLocked();
    return queue ? queue->capture : nullptr;
}

// Moves the table's down bit 0x80 up to 0x8000 and keeps the toggle bit: an entry of 0x81 returns
// 0x8001. As a short this is negative whenever the key is down, so callers may test the sign.
short GetKeyState(int virtualKey) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = ExistingCurrentQueueLocked();
    if (!queue) {
        return 0;
    }
    const BYTE state = queue->keyState[static_cast<std::size_t>(virtualKey) & 0xFF];
    return static_cast<short>(((state & kDown) != 0 ? 0x8000 : 0) | (state & kToggled));
}

// Reads the shared table instead of the thread's own, and reports only the down bit; the toggle
// bit is left out.
short GetAsyncKeyState(int virtualKey) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    return static_cast<short>(IsKeyDown(system.asyncKeys, virtualKey) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keyState) {
    if (keyState == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = ExistingCurrentQueueLocked();
    if (queue) {
        std::memcpy(keyState, queue->keyState.data(), queue->keyState.size());
    } else {
        // A thread without a queue has taken no input, so every key reads as up and untoggled. The
        // caller's buffer must hold 256 bytes in either case.
        std::memset(keyState, 0, 256);
    }
    return TRUE;
}

// Replaces only the calling thread's table; the shared one behind GetAsyncKeyState keeps its
// values.
BOOL SetKeyboardState(const BYTE* keyState) {
    if (keyState == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = CurrentQueueLocked();
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    std::memcpy(queue->keyState.data(), keyState, queue->keyState.size());
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    *point = system.cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    system.cursor = POINT{x, y};
    return TRUE;
}

UINT GetDoubleClickTime() {
    return 500;
}

}  // namespace platform
