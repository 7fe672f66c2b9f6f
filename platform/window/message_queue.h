// Message queues: one per thread, made when the thread first creates a window or asks for
// messages (GetMessageW, PeekMessageW, WaitMessage, PostQuitMessage, a thread timer, a
// cross-thread send).
//
// Retrieval order. Each retrieval first serves the messages other threads sent to this
// thread's windows (their window procedures are called right there, and the retrieval goes
// on); then it hands out, in this order, the first that matches its filters:
//   1. posted messages, in the order they were posted;
//   2. input (keyboard and mouse), in the order it came; a mouse move or button goes to the
//      window that has the capture when it is taken, or, when none has, to the window it
//      came for if the pointer is on it, else to the thread's window under the pointer;
//   3. WM_QUIT, when PostQuitMessage set the quit flag (only for a retrieval without a
//      window filter);
//   4. WM_PAINT for a visible window of the thread with an invalid region (made afresh each
//      time, until the region is validated);
//   5. WM_TIMER for a due timer (at most one pending tick per timer; removing it restarts
//      the timer's period).
// Filters: `window` null takes every message of the thread, (HWND)-1 only thread messages
// (no window), a window only that window's and its children's; `filterMin`..`filterMax`
// limits the message numbers (both 0: no limit).
//
// Sending. SendMessageW to a window of the calling thread calls its procedure directly. To
// a window of another thread, the message joins that thread's sent queue and the sender
// waits; while it waits it keeps serving the messages sent to itself, so two threads that
// send to each other at once never deadlock. A send fails at once (0, with the last error)
// when the window does not exist or its thread has ended, and a waiting sender is released
// with that failure when the receiving thread ends.
//
// A thread's windows die with the thread: when a thread with a queue ends, its windows
// are removed without messages, what was posted to them is dropped, and pending sends to
// them fail.
#pragma once

#include <cstdint>

#include "platform/threads.h"  // GetCurrentThreadId, the ids of PostThreadMessageW
#include "platform/types.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_types.h"

namespace platform {

// Waits for a message and removes it. Returns 0 for WM_QUIT, -1 with the last error for a
// window filter that is not a window, else a non-zero value.
BOOL GetMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax);
// Takes a message without waiting (PM_REMOVE) or looks at it (PM_NOREMOVE); FALSE when
// nothing matches. With PM_QS_INPUT only the input is looked at. Sent messages are served
// in either case.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits until something can be retrieved (serving sent messages meanwhile).
BOOL WaitMessage();

// Calls the procedure of the message's window (the window must belong to the calling
// thread: else 0 with ERROR_WINDOW_OF_OTHER_THREAD). A WM_TIMER whose lParam is a
// TIMERPROC calls that procedure instead. Thread messages go nowhere and give 0.
LRESULT DispatchMessageW(const MSG* message);
// For WM_KEYDOWN and WM_SYSKEYDOWN of a key that makes a character (under the thread's
// key state), posts the WM_CHAR (or WM_SYSCHAR) to the same window; TRUE for every key
// message, FALSE for the others.
BOOL TranslateMessage(const MSG* message);

// Queues a message for a window's thread (a null window posts a thread message to the
// calling thread; HWND_BROADCAST posts it to every top-level window, message-only windows
// not included). FALSE with ERROR_INVALID_WINDOW_HANDLE when the window does not exist or
// its thread has ended.
inline HWND const HWND_BROADCAST = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0xFFFF));
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// PostMessageW(HWND_BROADCAST, message, wParam, sender) for a message whose lParam is the
// window that sends it: the user's other processes (window_peers.h) receive `sender` as that
// window's handle there, where a plain broadcast carries lParam as the number it is.
BOOL PostBroadcastFromWindow(UINT message, WPARAM wParam, HWND sender);
// Queues a thread message (no window). FALSE with ERROR_INVALID_THREAD_ID when the thread
// has no queue or has ended.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the calling thread's quit flag; a later retrieval hands out WM_QUIT with the code.
void PostQuitMessage(int exitCode);

// The time (message clock) and cursor position (x in the low word, y in the high word) of
// the message the calling thread retrieved last.
LONG GetMessageTime();
DWORD GetMessagePos();

// Calls a window's procedure and returns its result (see the file comment). 0 with the last
// error when the window is gone or its thread ended before answering.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same with a limit of `timeout` milliseconds (real time) on the wait for another
// thread. Non-zero on success, with the result in `*result` when it is not null; 0 with
// ERROR_TIMEOUT when the time ran out (a send not yet begun is withdrawn; one already
// running finishes and its result is dropped), or with the send's error.
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, DWORD_PTR* result);
// True while the calling thread runs a window procedure for a message another thread sent.
BOOL InSendMessage();
// For a procedure about to do what cannot be undone for a message another thread sent
// (another process's, through window_peers.h): TRUE when the sender still waits for the
// answer (its time-out has not run out and, for another process, that process has not
// hung up); the send is then claimed, and its sender waits for the procedure's result
// however long it takes. FALSE when the sender gave up: the procedure should leave the
// message undone, as the sender does the work itself. TRUE outside a cross-thread send.
BOOL ClaimSentMessage();

// The framework's object for the calling thread (its user-interface thread object, say),
// kept per thread by the message core; null until set.
void* GetCurrentThreadObject();
void SetCurrentThreadObject(void* object);

}  // namespace platform
