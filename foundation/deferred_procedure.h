// Deferred procedures: units of work handed to another thread, and the queue that holds
// them until that thread runs them.
//
// Work done on worker threads (socket completions, name lookups, timers) often has to
// finish on one particular thread. The worker wraps it in an IDeferredProcedure and queues
// it to that thread's IDeferredProcedureDispatcher, which runs it later, once, and then
// drops its reference.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/list.h"
#include "foundation/locks.h"
#include "platform/types.h"

// A counted unit of work; `argument` is whatever the queuing code chose (a pointer, say).
class IDeferredProcedure : public platform::IUnknown {
public:
    virtual void Run(platform::ULONG_PTR argument) = 0;

protected:
    ~IDeferredProcedure() = default;
};

// Anything that runs deferred procedures later. Queue takes a reference to the procedure
// and gives it back after the run; false when the procedure will not run (the reference is
// then already given back).
class IDeferredProcedureDispatcher : public platform::IUnknown {
public:
    virtual bool Queue(IDeferredProcedure* procedure, platform::ULONG_PTR argument) = 0;

protected:
    ~IDeferredProcedureDispatcher() = default;
};

// A locked queue of procedures that runs them when asked (RunQueued). Queue may be called
// from any thread; the lock is never held while a procedure runs. Not counted itself:
// YUnknown<YDeferredProcedureDispatcher> is its counted form. Procedures still queued when
// it ends are released without running.
class YDeferredProcedureDispatcher : public IDeferredProcedureDispatcher {
public:
    YDeferredProcedureDispatcher();
    YDeferredProcedureDispatcher(const YDeferredProcedureDispatcher&) = delete;
    YDeferredProcedureDispatcher& operator=(const YDeferredProcedureDispatcher&) = delete;
    virtual ~YDeferredProcedureDispatcher();

    // Appends the procedure (with a reference) and its argument at the tail. Always true.
    bool Queue(IDeferredProcedure* procedure, platform::ULONG_PTR argument) override;

    // Runs the queued procedures one at a time, in the order they were queued, on the
    // calling thread, each without the lock; a procedure queued meanwhile runs in the same
    // call. True when the queue was not empty at the start.
    bool RunQueued();

protected:
    struct DPC {
        IDeferredProcedure* procedure;  // holds one reference
        platform::ULONG_PTR argument;
    };

    // The lock that guards the queue (and what a subclass keeps beside it).
    ISynchObject* GetLock() const { return lock_.Get(); }
    // Appends a record; the caller holds the lock.
    void AppendLocked(IDeferredProcedure* procedure, platform::ULONG_PTR argument);

private:
    YUnknownPointer<ISynchObject> lock_;
    YList<DPC> queue_;
};
