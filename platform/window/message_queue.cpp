// The queue calls: retrieval, posting, quitting and dispatching.
#include "platform/window/message_queue.h"

#include <memory>
#include <vector>

#include "platform/errors.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_retrieval.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

// Stamps the message with the time and cursor of posting, not of retrieval. The lock must be held.
// A caller on another thread passes the result to WakeSource once it has left the lock; the shared
// pointer keeps the descriptor object alive until then.
std::shared_ptr<ScopedDescriptor> windowing::PostLocked(ThreadQueue& queue, HWND window,
                                                        UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
    queue.posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), System().cursor});
    return WakeLaterLocked(queue);
}

namespace {

// PostMessageW, and for a broadcast whether lParam is a window of this process that the
// user's other processes receive as its peer handle.
BOOL PostCarrying(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool lParamIsWindow) {
    if (IsPeerWindow(window)) {
        PeerRequest request;
        request.operation = PeerOperation::Post;
        request.message = message;
        request.wParam = static_cast<std::uint64_t>(wParam);
        // Widened as a signed value, so a negative lParam keeps its value in the 64-bit field,
        // while wParam above is widened as unsigned.
        request.lParam = static_cast<std::int64_t>(lParam);
        return AskPeerWindow(window, request, kPeerQueryTimeout) ? TRUE : FALSE;
    }
    // Messages below 0xC000 reach only this process's windows. This runs before the system lock is
    // taken below, so the lock is not held here while the other processes are addressed.
    if (window == HWND_BROADCAST && message >= 0xC000) {
        // A registered message means the same in the user's other processes.
        PostToPeers(message, wParam, lParam, lParamIsWindow);
    }
    WindowSystem& system = System();
    // The threads are woken after the lock is left, so that they can take it at once.
    std::shared_ptr<ScopedDescriptor> wake;
    std::vector<std::shared_ptr<ScopedDescriptor>> broadcastWakes;
    {
        std::lock_guard guard(system.lock);
        if (window == nullptr) {
            auto queue = CurrentQueueLocked();
            if (!queue) {
                SetLastError(ERROR_INVALID_THREAD_ID);
                return FALSE;
            }
            wake = PostLocked(*queue, nullptr, message, wParam, lParam);
        } else if (window == HWND_BROADCAST) {
            for (HWND topLevel : system.topLevel) {
                // Windows that are no longer live are skipped, and the broadcast still returns
                // TRUE, even when no window took the message.
                if (Window* found = FindLiveWindowLocked(topLevel)) {
                    broadcastWakes.push_back(
                        PostLocked(*found->thread, topLevel, message, wParam, lParam));
                }
            }
        } else {
            Window* found = FindLiveWindowLocked(window);
            if (found == nullptr) {
                return FALSE;
            }
            wake = PostLocked(*found->thread, window, message, wParam, lParam);
        }
    }
    WakeSource(wake);
    for (const auto& broadcastWake : broadcastWakes) {
        WakeSource(broadcastWake);
    }
    return TRUE;
}

}  // namespace

BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax) {
    switch (Retrieve(message, Filter{window, filterMin, filterMax}, true, true, true)) {
        case Retrieved::Quit:
            return FALSE;
        case Retrieved::Failed:
            // -1 is non-zero, so a loop that tests only for zero would take this failure for a
            // message.
            return -1;
        default:
            return TRUE;
    }
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    // Every bit of PM_QS_INPUT must be set; a part of it does not limit the look to input.
    const bool inputOnly = (removeFlags & PM_QS_INPUT) == PM_QS_INPUT;
    const Retrieved result = Retrieve(message, Filter{window, filterMin, filterMax, inputOnly},
                                      (removeFlags & PM_REMOVE) != 0, false, true);
    // WM_QUIT counts as a message found. A failed look gives FALSE just as an empty one does.
    return result == Retrieved::Message || result == Retrieved::Quit ? TRUE : FALSE;
}

BOOL WaitMessage() {
    // Nothing is removed, so what ended the wait is still there for the next retrieval.
    return Retrieve(nullptr, Filter{}, false, true, true) == Retrieved::Failed ? FALSE : TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostCarrying(window, message, wParam, lParam, false);
}

BOOL PostBroadcastFromWindow(UINT message, WPARAM wParam, HWND sender) {
    return PostCarrying(HWND_BROADCAST, message, wParam, reinterpret_cast<LPARAM>(sender), true);
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowSystem& system = System();
    std::shared_ptr<ScopedDescriptor> wake;
    {
        std::lock_guard guard(system.lock);
        auto queue = LiveQueueLocked(threadId);
        if (!queue) {
            return FALSE;
        }
        // Having no window, the message is found only by a retrieval without a window filter or
        // with the filter (HWND)-1.
        wake = PostLocked(*queue, nullptr, message, wParam, lParam);
    }
    WakeSource(wake);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    if (auto queue = CurrentQueueLocked()) {
        // A flag, not a queued message, so posted messages and input still come out before
        // WM_QUIT. Two calls before it is taken give one WM_QUIT, with the later code.
        queue->quit = true;
        queue->quitCode = exitCode;
        WakeLocked(*queue);
    }
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowSystem& system = System();
    std::unique_lock guard(system.lock);
    // A WM_TIMER with lParam 0 is left to the window's own procedure below.
    if (message->message == WM_TIMER && message->lParam != 0) {
        // Only a procedure that a live timer of this thread names is called, so a posted
        // WM_TIMER cannot make the thread jump to an address of the poster's choosing.
        auto queue = ExistingCurrentQueueLocked();
        const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        if (queue) {
            for (const Timer& timer : queue->timers) {
                // Window, id and procedure must all match. A tick whose timer was removed after
                // the retrieval finds no match and is dropped with 0.
                if (timer.window == message->hwnd && timer.id == message->wParam &&
                    timer.procedure == procedure) {
                    // The lock is left first, because the procedure may make window calls that
                    // take it. `timer` may be gone from then on, so the call uses only the
                    // message's fields.
                    guard.unlock();
                    procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
                    return 0;
                }
            }
        }
        return 0;
    }
    if (message->hwnd == nullptr) {
        return 0;
    }
    Window* found = FindWindowLocked(message->hwnd);
    if (found == nullptr) {
        return 0;
    }
    if (!IsCurrentThreadWindowLocked(*found)) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    // Copied while the lock is held, since the window may be destroyed as soon as it is left and
    // `found` must not be used after that.
    const WNDPROC procedure = found->procedure;
    guard.unlock();
    return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

}  // namespace platform
