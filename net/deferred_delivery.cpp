// The installed deferred-procedure dispatcher and the deferred delivery through it.
#include "net/deferred_delivery.h"

#include <mutex>
#include <thread>

namespace net {
namespace {

std::mutex gDispatcherLock;
YUnknownPointer<IDeferredProcedureDispatcher> gDispatcher;

}  // namespace

void SetDeferredProcedureDispatcher(IDeferredProcedureDispatcher* dispatcher) {
    YUnknownPointer<IDeferredProcedureDispatcher> taken(dispatcher);
    std::lock_guard guard(gDispatcherLock);
    gDispatcher = taken;
}

YUnknownPointer<IDeferredProcedureDispatcher> GetDeferredProcedureDispatcher() {
    std::lock_guard guard(gDispatcherLock);
    return gDispatcher;
}

void QueueDeferred(IDeferredProcedure* procedure) {
    YUnknownPointer<IDeferredProcedure> held(procedure, true);
    YUnknownPointer<IDeferredProcedureDispatcher> dispatcher = GetDeferredProcedureDispatcher();
    if (dispatcher.IsValid() && dispatcher->Queue(procedure, 0)) {
        return;
    }
    std::thread([held] { held->Run(0); }).detach();
}

}  // namespace net
