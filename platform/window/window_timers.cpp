// Window and thread timers on the message clock.
#include "platform/window/window_timers.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/window/message_clock.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Keeps timers in the queue of the thread that owns them, identified by window and id together.
// SetTimer finds that queue from the window or the calling thread, then overwrites a matching
// entry or appends one and wakes the queue. KillTimer finds the queue in a similar way and erases
// the entry. Both hold the system lock throughout, which keeps pointers into the timer list valid.
Timer* FindTimerLocked(ThreadQueue& queue, HWND window, UINT_PTR id) {
    auto found = std::find_if(queue.timers.begin(), queue.timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
    return found == queue.timers.end() ? nullptr : &*found;
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    std::shared_ptr<ThreadQueue> queue;
    if (window != nullptr) {
        Window* found = FindLiveWindowLocked(window);
        if (found == nullptr) {
            return 0;
        }
        queue = found->thread;
    } else {
        queue = CurrentQueueLocked();
        if (!queue) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return 0;
        }
        // An unknown id is replaced, not adopted: asking for 7 when the thread has no timer 7
        // returns a generated id. The loop skips 0 and ids still in use, even after the counter
        // wraps.
        if (id == 0 || FindTimerLocked(*queue, nullptr, id) == nullptr) {
            do {
                id = queue->nextThreadTimerId++;
            } while (id == 0 || FindTimerLocked(*queue, nullptr, id) != nullptr);
        }
    }
    const ULONGLONG due = GetTickCount64() + elapse;
    if (Timer* existing = FindTimerLocked(*queue, window, id)) {
        *existing = Timer{window, id, elapse, due, timerProc};
    } else {
        queue->timers.push_back(Timer{window, id, elapse, due, timerProc});
    }
    WakeLocked(*queue);  // its next due time may be earlier now
    // Zero would read as failure, but the timer is stored under 0 and must be killed with 0.
    return window != nullptr && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    std::shared_ptr<ThreadQueue> queue;
    if (window != nullptr) {
        Window* found = FindWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        queue = found->thread;
    } else {
        queue = ExistingCurrentQueueLocked();
    }
    Timer* timer = queue ? FindTimerLocked(*queue, window, id) : nullptr;
    if (timer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The pointer's offset from the start of the array gives the index to erase.
    queue->timers.erase(queue->timers.begin() + (timer - queue->timers.data()));
    return TRUE;
}

}  // namespace platform
