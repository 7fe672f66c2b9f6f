// The installed timer queue, and the layer's own.
#include "net/socket_timers.h"

#include "foundation/timer_queue_win32.h"
#include "net/program_service.h"

namespace net {
namespace {

YProgramService<ITimerQueue>& ProgramTimerQueue() {
    static auto* const service = new YProgramService<ITimerQueue>;
    return *service;
}

}  // namespace

void SetTimerQueue(ITimerQueue* queue) {
    ProgramTimerQueue().Install(queue);
}

YUnknownPointer<ITimerQueue> GetTimerQueue() {
    if (YUnknownPointer<ITimerQueue> installed = ProgramTimerQueue().Get(); installed.IsValid()) {
        return installed;
    }
    // Never released: its thread may still run while static objects end.
    static ITimerQueue* const own = new YTimerQueueWin32;
    return YUnknownPointer<ITimerQueue>(own);
}

}  // namespace net
