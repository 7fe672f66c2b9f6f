// YNotificationSink: its window class, its window procedure and the cross-thread close.
#include "foundation/notification_sink.h"

#include "platform/errors.h"
#include "platform/synch.h"
#include "platform/threads.h"
#include "platform/window/window.h"

namespace {

// How often a cross-thread close looks whether the window has gone some other way (its
// thread ended before it handled the close).
constexpr platform::DWORD kClosePollMilliseconds = 20;

// Turns the messages of a hidden window into virtual calls on one sink object. The window's user
// data holds the sink pointer, which WindowProc fetches through SinkOf; a zero there detaches the
// window. Attaching makes a window on the calling thread, publishes it in window_ and then closes
// the previous one, while WindowProc compares the two to pass late notices on. The window handle
// and owner id are atomics because other threads read them; the timer map has its own mutex.
YNotificationSink* SinkOf(platform::HWND window) {
    return reinterpret_cast<YNotificationSink*>(
        platform::GetWindowLongPtrW(window, platform::GWLP_USERDATA));
}

}  // namespace

YNotificationSink::~YNotificationSink() {
    if (window_.load() != nullptr) {
        Destroy();
    }
}

bool YNotificationSink::Create() {
    return AttachToCurrentThread();
}

bool YNotificationSink::AttachToCurrentThread() {
    // Runs once, even with several threads arriving together, and its result is kept: after a
    // failed registration, later attempts to make a window fail too.
    static const bool registered = [] {
        platform::WNDCLASSW windowClass{};
        windowClass.style = platform::CS_VREDRAW;
        windowClass.lpfnWndProc = &WindowProc;
        windowClass.cbWndExtra = sizeof(platform::LONG_PTR);
        windowClass.lpszClassName = kClassName;
        return platform::RegisterClassW(&windowClass) != 0 ||
               platform::GetLastError() == platform::ERROR_CLASS_ALREADY_EXISTS;
    }();
    const platform::DWORD caller = platform::GetCurrentThreadId();
    const platform::HWND previous = window_.load();
    if (previous != nullptr && ownerThread_.load() == caller) {
        return true;
    }
    if (!registered) {
        return false;
    }
    const platform::HWND window = platform::CreateWindowExW(
        0, kClassName, kClassName, platform::WS_OVERLAPPEDWINDOW, platform::CW_USEDEFAULT,
        platform::CW_USEDEFAULT, 0, 0, platform::HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        return false;
    }
    // Set only after creation, so messages sent while the window is being created find no sink and
    // get the default handling.
    platform::SetWindowLongPtrW(window, platform::GWLP_USERDATA,
                                reinterpret_cast<platform::LONG_PTR>(this));
    ownerThread_ = caller;
    // Published before the old window is closed: from here on, WindowProc at the old window sees a
    // different current one and forwards its notices.
    window_ = window;
    {
        // SetTimer reads window_ under this same lock. A timer added before this point is in the
        // map and restarted here; one added later already goes to the new window.
        std::lock_guard guard(timersLock_);
        for (const auto& [id, milliseconds] : timers_) {
            platform::SetTimer(window, id, milliseconds, nullptr);
        }
    }
    if (previous != nullptr) {
        CloseFromOtherThread(previous);
    }
    return true;
}

bool YNotificationSink::MoveToThread(platform::DWORD threadId) {
    const platform::HWND window = window_.load();
    if (window == nullptr || ownerThread_.load() == threadId) {
        return true;
    }
    if (!platform::MoveWindowToThread(window, threadId)) {
        return false;
    }
    // The handle and its user data stay the same in a move, so only the owner id changes.
    ownerThread_ = threadId;
    return true;
}

bool YNotificationSink::Destroy() {
    {
        // Forgotten even when there is no window, so a window made later starts without the old
        // timers.
        std::lock_guard guard(timersLock_);
        timers_.clear();
    }
    // The exchange gives the handle to one caller only; a second Destroy, at the same time or
    // later, gets null.
    const platform::HWND window = window_.exchange(nullptr);
    if (window == nullptr) {
        platform::SetLastError(platform::ERROR_INVALID_WINDOW_HANDLE);
        return false;  // what destroying no window gives
    }
    if (platform::GetWindowThreadProcessId(window, nullptr) != platform::GetCurrentThreadId()) {
        CloseFromOtherThread(window);
        return true;
    }
    platform::SetLastError(platform::ERROR_SUCCESS);
    // Detached first, so the messages that DestroyWindow sends no longer reach the sink.
    platform::SetWindowLongPtrW(window, platform::GWLP_USERDATA, 0);
    return platform::DestroyWindow(window) != platform::FALSE;
}

void YNotificationSink::CloseFromOtherThread(platform::HWND window) {
    const platform::HANDLE closed =
        platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr);
    if (closed == nullptr) {
        return;
    }
    // Posted messages are handled in order, so notices posted to this window earlier are dealt
    // with before the close.
    if (platform::PostMessageW(window, platform::WM_CLOSE,
                               reinterpret_cast<platform::WPARAM>(window),
                               reinterpret_cast<platform::LPARAM>(closed))) {
        // A signalled event ends the loop at once; after each timeout, it goes on only while the
        // window still exists.
        while (platform::WaitForSingleObject(closed, kClosePollMilliseconds) ==
                   platform::WAIT_TIMEOUT &&
               platform::IsWindow(window)) {
        }
    }
    platform::CloseHandle(closed);
}

bool YNotificationSink::IsOwnerThread() const {
    return window_.load() == nullptr || ownerThread_.load() == platform::GetCurrentThreadId();
}

platform::LRESULT YNotificationSink::OnNotify(platform::UINT, platform::WPARAM, platform::LPARAM) {
    return 0;
}

platform::LRESULT YNotificationSink::OnTimer(platform::UINT_PTR) {
    return 0;
}

bool YNotificationSink::PostNotification(platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam) {
    const platform::HWND window = window_.load();
    if (window == nullptr) {
        platform::SetLastError(platform::ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return platform::PostMessageW(window, message, wParam, lParam) != platform::FALSE;
}

platform::LRESULT YNotificationSink::SendNotification(platform::UINT message,
                                                      platform::WPARAM wParam,
                                                      platform::LPARAM lParam) {
    const platform::HWND window = window_.load();
    return window != nullptr ? platform::SendMessageW(window, message, wParam, lParam) : 0;
}

bool YNotificationSink::SetTimer(platform::UINT_PTR id, platform::UINT milliseconds) {
    std::lock_guard guard(timersLock_);
    const platform::HWND window = window_.load();
    if (window == nullptr || platform::SetTimer(window, id, milliseconds, nullptr) != id) {
        return false;
    }
    // Recorded only once the system has accepted the timer. Setting the same id again replaces its
    // period, both here and in the window.
    timers_[id] = milliseconds;
    return true;
}

bool YNotificationSink::KillTimer(platform::UINT_PTR id) {
    std::lock_guard guard(timersLock_);
    // Erased whether or not a window exists, or the next attach would start the timer again.
    timers_.erase(id);
    const platform::HWND window = window_.load();
    return window != nullptr && platform::KillTimer(window, id) != platform::FALSE;
}

platform::LRESULT YNotificationSink::WindowProc(platform::HWND window, platform::UINT message,
                                                platform::WPARAM wParam, platform::LPARAM lParam) {
    YNotificationSink* sink = SinkOf(window);
    // During a close from another thread after Destroy, window_ is already null, so notices queued
    // ahead of the close still reach the sink. The sink must therefore outlive that wait.
    const platform::HWND current = sink != nullptr ? sink->window_.load() : nullptr;
    if (current != nullptr && current != window && message != platform::WM_CLOSE) {
        // The sink has moved to a window of another thread: notices go on there, and the
        // timers tick there already.
        if (message >= platform::WM_USER) {
            // A sent notice is also posted on, so its sender gets 0 instead of the result of
            // OnNotify.
            platform::PostMessageW(current, message, wParam, lParam);
            return 0;
        }
        if (message == platform::WM_TIMER) {
            return 0;
        }
    }
    if (message == platform::WM_CLOSE) {
        // The receiving half of a cross-thread close: wParam names the window, lParam is
        // the event its closer waits for. A sink window closes only this way.
        if (wParam == reinterpret_cast<platform::WPARAM>(window)) {
            platform::SetWindowLongPtrW(window, platform::GWLP_USERDATA, 0);
            platform::DestroyWindow(window);
            // Signalled after the user data is cleared and the window destroyed, so a closer woken
            // by it knows that this window calls the sink no more.
            platform::SetEvent(reinterpret_cast<platform::HANDLE>(lParam));
        }
        return 0;
    }
    if (message == platform::WM_TIMER) {
        return sink != nullptr ? sink->OnTimer(wParam)
                               : platform::DefWindowProcW(window, message, wParam, lParam);
    }
    if (message >= platform::WM_USER) {
        return sink != nullptr ? sink->OnNotify(message, wParam, lParam) : 0;
    }
    return platform::DefWindowProcW(window, message, wParam, lParam);
}
