// The locked queue of deferred procedures.
#include "foundation/deferred_procedure.h"

// Holds procedures until RunQueued is called, with one reference owned by each queued record:
// AppendLocked takes it, and RunQueued or the destructor gives it back. The lock guards the queue
// alone, so RunQueued takes a record under it, then lets it go for the run.
YDeferredProcedureDispatcher::YDeferredProcedureDispatcher() {
    lock_.Attach(new YCriticalSection);
}

YDeferredProcedureDispatcher::~YDeferredProcedureDispatcher() {
    YLock lock(lock_.Get());
    while (!queue_.IsEmpty()) {
        queue_.RemoveHead().procedure->Release();
    }
}

bool YDeferredProcedureDispatcher::Queue(IDeferredProcedure* procedure,
                                         platform::ULONG_PTR argument) {
    YLock lock(lock_.Get());
    AppendLocked(procedure, argument);
    return true;
}

void YDeferredProcedureDispatcher::AppendLocked(IDeferredProcedure* procedure,
                                                platform::ULONG_PTR argument) {
    procedure->AddRef();
    queue_.AddTail(DPC{procedure, argument});
}

bool YDeferredProcedureDispatcher::RunQueued() {
    YLock lock(lock_.Get());
    const bool hadWork = !queue_.IsEmpty();
    while (!queue_.IsEmpty()) {
        const DPC record = queue_.RemoveHead();
        // Both Run and Release go unlocked, since either may execute foreign code that queues
        // again.
        lock.Unlock();
        record.procedure->Run(record.argument);
        record.procedure->Release();
        // The loop condition reads the queue, so the lock must be held again.
        lock.Lock();
    }
    return hadWork;
}
