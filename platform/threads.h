// Threads: created running or suspended, waited for through their handles.
//
// A thread is a kernel object: its handle is signalled when the thread ends, and the
// object (with its exit code) lives while a handle or the running thread uses it, so
// closing every handle of a running thread is safe. Threads are detached operating-system
// threads: the process may end while they run.
//
// Suspension: a thread created with CREATE_SUSPENDED waits at a gate before its start
// routine runs, until ResumeThread brings its suspend count to 0; SuspendThread may raise
// the count again while it has not run. A thread that has begun running cannot be
// suspended here: SuspendThread then fails with (DWORD)-1 and ERROR_NOT_SUPPORTED. A
// suspended thread whose handles are all closed never runs; it ends quietly.
//
// Thread ids are numbers of our own, never 0 and never reused within the process; every
// thread (also one not made by CreateThread) gets one the first time it asks.
#pragma once

#include <cstddef>

#include "platform/handles.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

// A thread's start routine: one pointer-sized argument, a 32-bit exit code.
using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

// Creates a thread that runs `start` (parameter). The stack size is a minimum (0 for the
// default); the only creation flag is CREATE_SUSPENDED. The new thread's id goes to
// `threadId` when it is not null. Null on failure, with the last error.
HANDLE CreateThread(const SECURITY_ATTRIBUTES* attributes, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, void* parameter, DWORD creationFlags,
                    DWORD* threadId);

// The previous suspend count; a count that reaches 0 lets the thread run. (DWORD)-1 with
// ERROR_INVALID_HANDLE for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
// The previous suspend count, for a thread that has not begun running; otherwise (DWORD)-1
// with ERROR_NOT_SUPPORTED (see the file comment).
DWORD SuspendThread(HANDLE thread);

// The thread's exit code, or STILL_ACTIVE while it runs (or waits to).
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

DWORD GetCurrentThreadId();
// The id of the thread a handle names; 0 with ERROR_INVALID_HANDLE.
DWORD GetThreadId(HANDLE thread);

}  // namespace platform
