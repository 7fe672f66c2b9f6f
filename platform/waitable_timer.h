// Waitable timers: kernel objects that become signalled at a due time.
//
// A timer is waited for like an event (synch.h). Setting it makes it non-signalled and
// starts it: at the due time it becomes signalled, which releases every waiter of a
// manual-reset timer (until the timer is set again) or one waiter of an auto-reset
// (synchronisation) timer. Cancelling stops a timer that has not fired and leaves its
// signalled state as it is.
//
// Due times are 100-nanosecond units: a positive value is an absolute FILETIME (UTC since
// 1601), turned into a time on the steady clock when the timer is set, so a later change of
// the system clock does not move it; a negative value is an interval from now on the
// steady clock. A due time in the past signals at once. One service thread of the process
// signals the timers when they are due.
#pragma once

#include "platform/files.h"  // LARGE_INTEGER
#include "platform/handles.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

// The completion routine a timer may run; not supported here.
using PTIMERAPCROUTINE = void (*)(void* argument, DWORD timerLowValue, DWORD timerHighValue);

// An unnamed timer, not signalled and not running. A name fails with ERROR_NOT_SUPPORTED.
HANDLE CreateWaitableTimerW(const SECURITY_ATTRIBUTES* attributes, BOOL manualReset,
                            const char16_t* name);

// Starts (or restarts) the timer with the due time. Periodic timers and completion
// routines are not offered: a period other than 0 or a routine fails with
// ERROR_NOT_SUPPORTED. `resume` (waking the machine) is ignored.
BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* dueTime, LONG period,
                      PTIMERAPCROUTINE completionRoutine, void* argument, BOOL resume);

// Stops the timer if it is running.
BOOL CancelWaitableTimer(HANDLE timer);

}  // namespace platform
