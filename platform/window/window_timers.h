// Window timers: periodic WM_TIMER ticks on the message clock (message_clock.h).
//
// A timer belongs to a window (and so to the window's thread, moving with it) or, with a
// null window, to the calling thread. It ticks through the owning thread's message
// retrieval: a due timer gives one WM_TIMER (wParam = id, lParam = the TIMERPROC or 0),
// and removing that message starts the next period from that moment. Periods are clamped
// to USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. Any thread may set or kill a window's timer.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Starts (or restarts, when the owner has a timer of that id) a timer. With a window the
// result is `id` (1 for an id of 0, whose ticks still carry 0); with a null window it is
// a new id of the calling thread, unless `id` names a timer of that thread already, which
// is restarted. 0 with ERROR_INVALID_WINDOW_HANDLE for a window that does not exist.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
// Stops a timer and drops its pending tick. FALSE with ERROR_INVALID_PARAMETER when there
// is no such timer (ERROR_INVALID_WINDOW_HANDLE when the window does not exist).
BOOL KillTimer(HWND window, UINT_PTR id);

}  // namespace platform
