// The installed timer queue, and the layer's own.
#include "net/socket_timers.h"

#include <mutex>

#include "foundation/timer_queue_win32.h"

namespace net {
namespace {

std::mutex gTimerQueueLock;
YUnknownPointer<ITimerQueue> gTimerQueue;

}  // namespace

void SetTimerQueue(ITimerQueue* queue) {
    YUnknownPointer<ITimerQueue> taken(queue);
    std::lock_guard guard(gTimerQueueLock);
    gTimerQueue = taken;
}

YUnknownPointer<ITimerQueue> GetTimerQueue() {
    {
        std::lock_guard guard(gTimerQueueLock);
        if (gTimerQueue.IsValid()) {
            return gTimerQueue;
        }
    }
    // Never released: its thread may still run while static objects end.
    static ITimerQueue* const own = new YTimerQueueWin32;
    return YUnknownPointer<ITimerQueue>(own);
}

}  // namespace net
