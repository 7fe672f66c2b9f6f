// The thread pool: worker threads around one I/O completion port.
//
// The pool serves two purposes with one mechanism. It is a deferred-procedure dispatcher
// whose procedures run on its workers, and it lends its completion port to code that binds
// handles to it (the overlapped sockets), whose completions the same workers handle.
//
// The completion key of every packet on the port is the address of a CompletionRoutine; a
// worker calls it with the packet's error (0 for success), byte count and OVERLAPPED
// pointer, and that is the whole dispatch. Routines run concurrently on up to as many
// threads as there are workers and do their own locking.
#pragma once

#include <atomic>

#include "foundation/array.h"
#include "foundation/counted_object.h"
#include "foundation/deferred_procedure.h"
#include "foundation/handle.h"
#include "foundation/thread_objects.h"
#include "platform/completion_port.h"
#include "platform/types.h"

using CompletionRoutine = void (*)(platform::DWORD error, platform::DWORD bytes,
                                   platform::OVERLAPPED* overlapped);

class IThreadPool : public IDeferredProcedureDispatcher {
public:
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual platform::HANDLE GetCompletionPort() = 0;

protected:
    ~IThreadPool() = default;
};

// Lifecycle: constructed -> started -> stopping -> stopped; there is no restart.
//
// Stop lets every worker finish what it is doing and ends them; what is still queued then
// never runs: a queued procedure is released, and a completion of a bound handle is handed
// to its routine with ERROR_OPERATION_ABORTED so that its owner can free what it carries.
// Stop (and the destructor, which stops a pool still running) must not be called from a
// worker of the same pool.
class YThreadPool : public YUnknown<IThreadPool> {
public:
    explicit YThreadPool(int workerCount);
    ~YThreadPool() override;

    // Queues the procedure to run once on some worker. False (the procedure's reference
    // given back) before Start, after Stop, or when the post fails; the last error says
    // why (ERROR_INVALID_HANDLE without a port, ERROR_OPERATION_ABORTED once stopping).
    bool Queue(IDeferredProcedure* procedure, platform::ULONG_PTR argument) override;
    // Creates the port and starts the workers. False when the port cannot be created, when
    // a worker cannot be started (the workers already started keep running until Stop),
    // or when the pool was started before.
    bool Start() override;
    // Ends the workers, waiting for them without a time-out, and releases what is still
    // queued. Does nothing when never started or already stopped.
    void Stop() override;
    // The port, for binding handles; null until started.
    platform::HANDLE GetCompletionPort() override;

private:
    static platform::DWORD WorkerProc(platform::ULONG_PTR pool);
    static void DoNothing(platform::DWORD error, platform::DWORD bytes,
                          platform::OVERLAPPED* overlapped);
    // Takes every packet still on the port and disposes of it without running it.
    void ReleaseQueued();

    YHandle port_;
    YArray<YUnknownPointer<IThread>> workers_;
    std::atomic<bool> stopping_{false};
};
