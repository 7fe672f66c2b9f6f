// Test hooks: injected keyboard and mouse input, pumping and awaiting a thread's idleness.
#include "platform/window/window_test_hooks.h"

#include <chrono>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/message_retrieval.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_input_state.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Puts synthetic keyboard and mouse messages into a thread's input queue, and runs or awaits their
// processing. Both injectors work under the system lock: they bring the shared key state up to
// date, append the message and wake the queue. Mouse input also moves the shared cursor, whose
// position later key messages carry, and the last click is kept between calls to recognise
// double-clicks. PumpUntilIdle then dispatches on the calling thread, while WaitForThreadIdle
// blocks until the given thread has run out of work.
bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool IsMouseMessage(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MOUSEWHEEL:
            return true;
        default:
            return false;
    }
}

// Turns a button press into a double-click when it repeats the last press closely enough
// on a window whose class asks for double-clicks (under the lock).
UINT DoubleClickLocked(const Window& target, UINT message, POINT screen, ULONGLONG now) {
    WindowSystem& system = System();
    LastClick& last = system.lastClick;
    // The distance is measured from the first press, half the rectangle to each side: a width of 4
    // would accept x from 98 to 102 after a press at 100.
    const bool repeats = last.window == target.handle && last.message == message &&
                         now - last.time <= GetDoubleClickTime() &&
                         std::abs(screen.x - last.point.x) <= kDoubleClickWidth / 2 &&
                         std::abs(screen.y - last.point.y) <= kDoubleClickHeight / 2;
    if (repeats && (target.windowClass->info.style & CS_DBLCLKS) != 0) {
        last = LastClick{};  // a third press starts afresh
        // Each button's double-click message lies the same distance above its press, so the left
        // button's offset serves all three: WM_RBUTTONDOWN 0x0204 + 2 gives WM_RBUTTONDBLCLK
        // 0x0206.
        return message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
    }
    last = LastClick{target.handle, message, now, screen};
    return message;
}

// Reads the state as it stands, so the caller must apply the current message first for a press to
// include its own button and a release to leave it out.
WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys) {
    WPARAM flags = 0;
    auto down = [&](int key) { return IsKeyDown(keys, key); };
    flags |= down(VK_LBUTTON) ? MK_LBUTTON : 0;
    flags |= down(VK_RBUTTON) ? MK_RBUTTON : 0;
    flags |= down(VK_MBUTTON) ? MK_MBUTTON : 0;
    flags |= down(VK_SHIFT) ? MK_SHIFT : 0;
    flags |= down(VK_CONTROL) ? MK_CONTROL : 0;
    return flags;
}

}  // namespace

BOOL InjectKeyInput(DWORD threadId, int virtualKey, bool down, bool extended, int scanCode) {
    if (virtualKey <= 0 || virtualKey > 0xFE || scanCode < 0 || scanCode > 0xFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto queue = LiveQueueLocked(threadId);
    // Must be read before the input is applied below, or every press would look like a repeat.
    const bool wasDown = IsKeyDown(system.asyncKeys, virtualKey);
    // The key itself is tested too, because the state does not yet show Alt as down when Alt is
    // being pressed.
    const bool alt = IsKeyDown(system.asyncKeys, VK_MENU) || virtualKey == VK_MENU ||
                     virtualKey == VK_LMENU || virtualKey == VK_RMENU;
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    // With Control held as well, Alt combinations stay plain WM_KEYDOWN and WM_KEYUP.
    if (alt && !IsKeyDown(system.asyncKeys, VK_CONTROL)) {
        message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    // Repeat count 1, the extended bit, the previous state and the transition.
    LPARAM lParam = 1;
    lParam |= static_cast<LPARAM>(scanCode) << 16;
    lParam |= extended ? (1 << 24) : 0;
    // A release always reports the key as previously down. Releasing a key with scan code 0x1E and
    // no extended bit gives 0xC01E0001 in the low 32 bits.
    lParam |= wasDown || !down ? (1 << 30) : 0;
    lParam |= down ? 0 : static_cast<LPARAM>(1u << 31);
    const MSG input{queue ? queue->focus : nullptr,
                    message,
                    static_cast<WPARAM>(virtualKey),
                    lParam,
                    GetTickCount(),
                    system.cursor};
    // The keyboard's state changes whether or not a thread is there to hear of it: a key
    // released towards a thread that has ended is up for everyone after.
    ApplyInputToKeyState(system.asyncKeys, input);
    if (!queue) {
        return FALSE;
    }
    queue->input.push_back(input);
    WakeLocked(*queue);
    return TRUE;
}

BOOL InjectMouseInput(HWND window, UINT message, int x, int y, int wheelDelta) {
    if (!IsMouseMessage(message)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindLiveWindowLocked(window);
    if (found == nullptr) {
        return FALSE;
    }
    const POINT origin = ClientOriginLocked(*found);
    const POINT screen{origin.x + x, origin.y + y};
    system.cursor = screen;
    ThreadQueue& queue = *found->thread;
    Window* target = found;
    // Capture is looked up in the queue of the window named by the caller, so only that thread's
    // capture can redirect the input. If the handle no longer resolves, the named window stays the
    // target.
    if (queue.capture != nullptr) {
        if (Window* capture = FindWindowLocked(queue.capture)) {
            target = capture;
        }
    }
    const ULONGLONG now = GetTickCount64();
    // Runs after the capture redirect, so clicks are compared by the window that receives them.
    if (IsButtonDown(message)) {
        message = DoubleClickLocked(*target, message, screen, now);
    }
    MSG input{target->handle, message, 0, 0, static_cast<DWORD>(now), screen};
    ApplyInputToKeyState(system.asyncKeys, input);
    const WPARAM flags = MouseKeyFlags(system.asyncKeys);
    if (message == WM_MOUSEWHEEL) {
        // The wheel reports screen coordinates.
        input.wParam = MAKEWPARAM(static_cast<WORD>(flags), static_cast<WORD>(wheelDelta));
        input.lParam = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    } else {
        const POINT targetOrigin = ClientOriginLocked(*target);
        input.wParam = flags;
        // With capture the point may lie outside the target: screen x 100 against an origin of 150
        // gives -50, stored as 0xFFCE, so readers must sign-extend each half.
        input.lParam = MAKELPARAM(static_cast<WORD>(screen.x - targetOrigin.x),
                                  static_cast<WORD>(screen.y - targetOrigin.y));
    }
    queue.input.push_back(input);
    WakeLocked(queue);
    return TRUE;
}

int PumpUntilIdle() {
    int dispatched = 0;
    MSG message{};
    // Messages that handlers post while being dispatched are taken by the same loop, so it ends
    // only once they stop producing more.
    while (Retrieve(&message, Filter{}, true, false, false) == Retrieved::Message) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++dispatched;
    }
    return dispatched;
}

BOOL WaitForThreadIdle(DWORD threadId, DWORD timeout) {
    WindowSystem& system = System();
    std::unique_lock guard(system.lock);
    // Fixed once, so wake-ups that find the thread still busy do not extend the timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        // Looked up again on each pass, since waiting releases the lock and the thread may end
        // meanwhile.
        auto queue = LiveQueueLocked(threadId);
        if (!queue) {
            return FALSE;
        }
        // Waiting alone is not enough: input may have been queued that the thread has not woken up
        // to take yet.
        if (queue->idleWaiting && !HasWorkLocked(*queue, queue->idleFilter)) {
            return TRUE;
        }
        if (system.idleChanged.wait_until(guard, deadline) == std::cv_status::timeout) {
            SetLastError(ERROR_TIMEOUT);
            return FALSE;
        }
    }
}

}  // namespace platform
