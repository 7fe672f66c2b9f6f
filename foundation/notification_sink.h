// YNotificationSink: a hidden message-only window of one thread that turns messages into
// calls on that thread.
//
// Messages from WM_USER (1024) up become OnNotify calls and timer ticks OnTimer calls, on
// the owner thread, inside its message loop; other messages get the default handling.
// Posting and sending work from any thread. The window belongs to the thread that created
// it: Destroy from another thread closes it through that thread (posting it a close and
// waiting until the window is gone), so a sink must be destroyed from a thread that its
// owner thread never waits for. When the owner thread has ended, its window ended with it
// and nothing is waited for.
//
// A subclass whose OnNotify or OnTimer uses its own members calls Destroy in its own
// destructor, since the owner thread may otherwise call it while the subclass is gone.
//
// Moving a sink to another thread loses nothing. Its owner thread hands it over at once
// (MoveToThread): the window itself goes, with the notices waiting for it and its running
// timers, and nobody waits. A thread may also take it (AttachToCurrentThread): its running
// timers run on in a new window, and notices that still wait at the old window when it
// closes are posted on to the new one, so they reach the new thread, never the old; that
// waits for the old thread to close its window.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "platform/types.h"
#include "platform/window/window_types.h"

class YNotificationSink {
public:
    // The window class of every sink, registered once on first use.
    static constexpr const char16_t* kClassName = u"Notification YNotificationSink";

    YNotificationSink() = default;
    YNotificationSink(const YNotificationSink&) = delete;
    YNotificationSink& operator=(const YNotificationSink&) = delete;
    // Destroys the window when there still is one.
    virtual ~YNotificationSink();

    // Makes the window on the calling thread (AttachToCurrentThread).
    virtual bool Create();
    // True at once when the sink has a window of the calling thread. Otherwise makes a new
    // window on this thread and makes it the sink's, starts the sink's timers on it, then
    // closes the previous window (if any) through its own thread, which posts what still
    // waited there on to the new window. False when the window cannot be made; the sink
    // stays as it was.
    virtual bool AttachToCurrentThread();
    // Hands the window, with what waits for it and its timers, to another thread that has a
    // message queue; true at once when the sink has no window or the thread owns it already.
    // Called by the owner thread (between its messages, so that no notice of the sink is
    // being handled meanwhile), or while the owner serves none of the sink's messages (it
    // never ran). False when the window or the thread is gone; the sink stays as it was.
    bool MoveToThread(platform::DWORD threadId);
    // Destroys the window (see the file comment for another thread); the sink has no
    // window afterwards. On the owner thread the result of the destroy; false with
    // ERROR_INVALID_WINDOW_HANDLE when there was no window; true after a close through
    // another thread.
    virtual bool Destroy();

    // What the owner thread does with messages from WM_USER up and with timer ticks; the
    // result of OnNotify is the window procedure's. The base versions return 0.
    virtual platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
    virtual platform::LRESULT OnTimer(platform::UINT_PTR id);

    // True when the sink has no window or the caller is its owner thread.
    bool IsOwnerThread() const;
    platform::HWND GetWindow() const { return window_; }
    platform::DWORD GetOwnerThreadId() const { return ownerThread_; }

    // Posts to the window and returns at once: false when there is no window or the post
    // failed (the window or its thread is gone).
    bool PostNotification(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
    // Sends to the window and waits for the result (0 when there is no window).
    platform::LRESULT SendNotification(platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
    // A window timer that ticks every `milliseconds`; true when it runs.
    bool SetTimer(platform::UINT_PTR id, platform::UINT milliseconds);
    // True when the timer was stopped.
    bool KillTimer(platform::UINT_PTR id);

private:
    static platform::LRESULT WindowProc(platform::HWND window, platform::UINT message,
                                        platform::WPARAM wParam, platform::LPARAM lParam);
    // Closes a window of another thread and waits until it is gone.
    static void CloseFromOtherThread(platform::HWND window);

    std::atomic<platform::HWND> window_{nullptr};
    std::atomic<platform::DWORD> ownerThread_{0};
    // The running timers and their periods, started again when the sink moves.
    std::mutex timersLock_;
    std::map<platform::UINT_PTR, platform::UINT> timers_;
};
