// Kernel objects that can be waited for: events and mutexes, and the waits themselves.
//
// Every waitable object's state lives under one process-wide wait lock; a change of state
// wakes every waiter, which then looks again. Waits on a named mutex (shared with other
// processes, see named_objects.h) also look again every few milliseconds, since another
// process cannot wake them. Threads (threads.h) are waitable too: signalled when they end.
//
// Ownership of a mutex belongs to a thread. A mutex whose owner thread ended without
// releasing it is abandoned: the next wait takes it and returns WAIT_ABANDONED (+ index).
// A named mutex held by a process that died is abandoned in the same way for the other
// processes that still hold the name.
#pragma once

#include "platform/access_rights.h"
#include "platform/handles.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD INFINITE = 0xFFFFFFFF;

constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_ABANDONED = 0x00000080;
constexpr DWORD WAIT_ABANDONED_0 = WAIT_ABANDONED;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Access rights of OpenMutexW (every handle grants full access here); SYNCHRONIZE is in
// platform/access_rights.h.
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

class ThreadRecord;

// The base of every object that can be waited for. The hooks are called with the wait lock
// held; a derived object changes its state only inside ChangeWaitState (thread_record.h).
class WaitableObject : public KernelObject {
public:
    // True when a wait by `caller` could be satisfied now.
    virtual bool IsReady(const ThreadRecord& caller) const = 0;
    // Claims what lies outside the process (a named mutex's lock on its file) before
    // Acquire; false when another process holds it. Undone by CancelReserve when a
    // wait for all objects cannot complete.
    virtual bool TryReserve(const ThreadRecord&) { return true; }
    virtual void CancelReserve() {}
    // Satisfies the wait (an auto-reset event resets, a mutex gains its owner); returns
    // WAIT_OBJECT_0 or WAIT_ABANDONED.
    virtual DWORD Acquire(const ThreadRecord& caller) = 0;
    // True when the state can change without a wake-up from this process.
    virtual bool NeedsPolling() const { return false; }
};

// Events. A manual-reset event stays signalled until ResetEvent; an auto-reset event
// releases one waiter and resets. Only unnamed events exist here: a name fails with
// ERROR_NOT_SUPPORTED.
HANDLE CreateEventW(const SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState,
                    const char16_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Mutexes: recursive, owned by a thread. Unnamed ones serve the process; named ones are
// shared by the calling user's processes (objects of the runtime folder, mode 0600 whatever
// the security attributes say). Creating a name that exists gives a handle to the existing
// mutex with the last error ERROR_ALREADY_EXISTS (the initial-owner flag is then ignored);
// otherwise the last error is 0. A name that is not the user's own object fails with
// ERROR_ACCESS_DENIED. Null on failure, with the last error.
HANDLE CreateMutexW(const SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, const char16_t* name);
// Opens a named mutex that some process of the user holds; ERROR_FILE_NOT_FOUND when none
// does. The access and inherit arguments are ignored.
HANDLE OpenMutexW(DWORD desiredAccess, BOOL inheritHandle, const char16_t* name);
// Gives up one level of ownership; FALSE with ERROR_NOT_OWNER when the calling thread does
// not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);

// Waits until the object is signalled or the time-out (milliseconds, or INFINITE) passes:
// WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE for
// a handle that names nothing waitable.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Waits for any one of the objects (the lowest index wins: WAIT_OBJECT_0 + i or
// WAIT_ABANDONED_0 + i) or, with waitAll, for all of them at once (WAIT_OBJECT_0, or
// WAIT_ABANDONED_0 + i for an abandoned mutex i); nothing is taken until all can be.
// WAIT_FAILED with ERROR_INVALID_PARAMETER for a count of 0 or above MAXIMUM_WAIT_OBJECTS,
// or one object twice in a wait for all.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

// Sleeps for the given milliseconds (0 yields).
void Sleep(DWORD milliseconds);

}  // namespace platform
