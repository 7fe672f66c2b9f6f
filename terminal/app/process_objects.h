// The objects of the whole program that exist before its application starts and live until
// the process ends, made in a fixed order and released in the reverse one:
//   ProcessRegistrations: the registered window messages "commdlg_FindReplace" (the frame's
//     find dialog) and "MSWHEEL_ROLLMSG" (only where the system delivers no wheel message of
//     its own, so 0 here);
//   (the application object, made between the two by main)
//   ProcessServices: the thread pool (8 workers, started by the application), the
//     deferred-procedure dispatcher (empty until the application makes it on the main
//     thread), the program-wide report router, and the wheel's scroll lines (3 when the
//     system does not say).
// main makes one of each; while they live, the accessors below find them. Once the
// services are gone the program-wide router is null, so reports raised at the very end are
// dropped.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/msg_deferred_procedure_dispatcher.h"
#include "foundation/thread_pool.h"
#include "platform/types.h"

class ReportMessageRouter;

class ProcessRegistrations {
public:
    ProcessRegistrations();
    ~ProcessRegistrations();
    ProcessRegistrations(const ProcessRegistrations&) = delete;
    ProcessRegistrations& operator=(const ProcessRegistrations&) = delete;

    platform::UINT findReplaceMessage = 0;
    platform::UINT mouseWheelMessage = 0;
};

class ProcessServices {
public:
    // The worker count of the program's thread pool.
    static constexpr int kThreadPoolWorkers = 8;
    // The wheel's scroll lines when the system does not answer.
    static constexpr int kDefaultWheelScrollLines = 3;

    ProcessServices();
    ~ProcessServices();
    ProcessServices(const ProcessServices&) = delete;
    ProcessServices& operator=(const ProcessServices&) = delete;

    YUnknownPointer<YThreadPool> threadPool;
    YUnknownPointer<YMsgDeferredProcedureDispatcher> dispatcher;
    YUnknownPointer<ReportMessageRouter> router;
    int wheelScrollLines = kDefaultWheelScrollLines;
};

// The living objects, or null outside their lifetime.
ProcessRegistrations* GetProcessRegistrations();
ProcessServices* GetProcessServices();
