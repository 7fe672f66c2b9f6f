// The program-wide deferred-procedure dispatcher through which sockets deliver the
// notifications they must not give inside the call that caused them (a proxy socket
// refusing a read before its handshake, say). The program installs its dispatcher at
// start-up; the sockets look it up at each delivery.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/deferred_procedure.h"

namespace net {

// Installs the dispatcher (holding a reference); null removes it.
void SetDeferredProcedureDispatcher(IDeferredProcedureDispatcher* dispatcher);
// The installed dispatcher with a reference, or null.
YUnknownPointer<IDeferredProcedureDispatcher> GetDeferredProcedureDispatcher();
// Queues the procedure on the installed dispatcher, taking over the caller's reference.
// Without a dispatcher (or when it refuses) the procedure runs on a short-lived thread of
// its own, so that it still runs once and never inside the caller's call.
void QueueDeferred(IDeferredProcedure* procedure);

}  // namespace net
