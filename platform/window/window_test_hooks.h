// Test hooks of the window system: input injected into a thread's queue as if a user had
// typed or clicked, and ways to run or await a thread's message processing.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// A key goes down or up: queues WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP while
// Alt is down, or for Alt itself) for the window that has the thread's focus when the
// message is taken (a thread message when none has it), and updates the asynchronous key
// state. `extended` sets the extended-key bit
// of lParam and `scanCode` (0-255) its scan-code byte. FALSE with ERROR_INVALID_THREAD_ID
// when the thread has no queue; the key's state changes all the same, as a keyboard's would.
BOOL InjectKeyInput(DWORD threadId, int virtualKey, bool down, bool extended = false,
                    int scanCode = 0);

// A mouse message (WM_MOUSEMOVE, a button's down or up, or WM_MOUSEWHEEL with `wheelDelta`)
// at a point in the window's client coordinates: moves the cursor there and queues the
// message for the thread's capture window when there is one (with the point converted),
// else for the window. A second button press within the double-click time and rectangle
// of the first, on the same window of a CS_DBLCLKS class, becomes the double-click message.
// FALSE with ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_PARAMETER.
BOOL InjectMouseInput(HWND window, UINT message, int x, int y, int wheelDelta = 0);

// Dispatches (translating key messages) everything the calling thread can retrieve now,
// until nothing is left; a pending WM_QUIT stays. Returns how many messages it dispatched.
int PumpUntilIdle();

// Waits up to `timeout` milliseconds (real time) until the thread waits in its message
// retrieval with nothing to retrieve. FALSE with ERROR_TIMEOUT, or ERROR_INVALID_THREAD_ID.
BOOL WaitForThreadIdle(DWORD threadId, DWORD timeout);

}  // namespace platform
