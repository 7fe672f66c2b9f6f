// The installed deferred-procedure dispatcher and the deferred delivery through it.
#include "net/deferred_delivery.h"

#include <thread>

#include "net/program_service.h"

namespace net {
namespace {

// Keeps one program-wide dispatcher and hands deferred procedures to it, or to a detached thread
// when it is absent or refuses. The service object is never deleted, so it outlasts static
// destruction.
YProgramService<IDeferredProcedureDispatcher>& ProgramDispatcher() {
    static auto* const service = new YProgramService<IDeferredProcedureDispatcher>;
    return *service;
}

}  // namespace

void SetDeferredProcedureDispatcher(IDeferredProcedureDispatcher* dispatcher) {
    ProgramDispatcher().Install(dispatcher);
}

YUnknownPointer<IDeferredProcedureDispatcher> GetDeferredProcedureDispatcher() {
    return ProgramDispatcher().Get();
}

void QueueDeferred(IDeferredProcedure* procedure) {
    YUnknownPointer<IDeferredProcedure> held(procedure, true);
    YUnknownPointer<IDeferredProcedureDispatcher> dispatcher = GetDeferredProcedureDispatcher();
    if (dispatcher.IsValid() && dispatcher->Queue(procedure, 0)) {
        return;
    }
    // The thread can outlive this call, so the lambda keeps its own copy of the pointer.
    std::thread([held] { held->Run(0); }).detach();
}

}  // namespace net
