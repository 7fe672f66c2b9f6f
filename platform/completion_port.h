// I/O completion ports: a queue of completion packets that worker threads take one at a
// time.
//
// A packet is {key, bytes, overlapped, error}. The key is whatever the poster or the bound
// handle chose (pointer-sized); the error is 0 for a completion that succeeded. Any number
// of threads may post and take at once: the port is one queue under one lock, and each
// packet goes to exactly one taker, in the order posted.
//
// A handle is bound to a port when its kernel object is a CompletionPortTarget: from then
// on it posts the completions of its operations to the port with the key given at binding
// (the overlapped sockets do this). The concurrency value of CreateIoCompletionPort is
// accepted and ignored: every thread waiting on the port may run.
//
// Closing the port's handle wakes every thread waiting on it (FALSE, no overlapped,
// ERROR_ABANDONED_WAIT_0); packets still queued are dropped with it, and later posts by
// bound handles are dropped too.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/files.h"  // OVERLAPPED
#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

// One completion.
struct CompletionPacket {
    ULONG_PTR key;
    DWORD bytes;
    OVERLAPPED* overlapped;
    DWORD error;
};

// The queue behind a port handle, shared by the handle and by the objects bound to it.
class CompletionQueue {
public:
    // Appends a packet and wakes one taker; false once the port is closed.
    bool Post(const CompletionPacket& packet);
    // Takes the oldest packet, waiting up to the time (milliseconds, or INFINITE):
    // ERROR_SUCCESS, WAIT_TIMEOUT, or ERROR_ABANDONED_WAIT_0 once the port is closed.
    DWORD Take(DWORD milliseconds, CompletionPacket* packet);
    // Drops what is queued and wakes every taker.
    void Close();

private:
    std::mutex lock_;
    std::condition_variable posted_;
    std::deque<CompletionPacket> packets_;
    bool closed_ = false;
};

// A kernel object whose operations can complete through a port.
class CompletionPortTarget {
public:
    // Sends the object's completions to `queue` with `key` from now on; ERROR_SUCCESS, or
    // the reason the object cannot be bound (ERROR_INVALID_PARAMETER when it already is).
    virtual DWORD BindCompletionPort(std::shared_ptr<CompletionQueue> queue, ULONG_PTR key) = 0;

protected:
    ~CompletionPortTarget() = default;
};

// With fileHandle INVALID_HANDLE_VALUE (and no existing port): a new port. Otherwise binds
// the handle's object, which must be a CompletionPortTarget, to the existing port or to a
// new one, with the key, and returns that port. Null on failure, with the last error
// (ERROR_INVALID_PARAMETER for a handle that cannot be bound, ERROR_INVALID_HANDLE for a
// handle that names nothing).
HANDLE CreateIoCompletionPort(HANDLE fileHandle, HANDLE existingCompletionPort,
                              ULONG_PTR completionKey, DWORD numberOfConcurrentThreads);

// Queues a packet with the given bytes, key and overlapped pointer and an error of 0.
BOOL PostQueuedCompletionStatus(HANDLE completionPort, DWORD bytesTransferred,
                                ULONG_PTR completionKey, OVERLAPPED* overlapped);

// Takes the next packet, waiting up to the time (milliseconds, or INFINITE).
// - A packet with error 0: TRUE, with its bytes, key and overlapped pointer.
// - A packet with an error: FALSE with the error as the last error, bytes, key and
//   overlapped pointer filled in as for success.
// - No packet: FALSE, *overlapped null, key and bytes untouched, and the last error
//   WAIT_TIMEOUT, or ERROR_ABANDONED_WAIT_0 when the port was closed meanwhile, or
//   ERROR_INVALID_HANDLE for a handle that is not a port.
BOOL GetQueuedCompletionStatus(HANDLE completionPort, DWORD* bytesTransferred,
                               ULONG_PTR* completionKey, OVERLAPPED** overlapped,
                               DWORD milliseconds);

}  // namespace platform
