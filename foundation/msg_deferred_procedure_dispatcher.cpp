// YMsgDeferredProcedureDispatcher: the queue drained by a notification window's thread.
#include "foundation/msg_deferred_procedure_dispatcher.h"

#include "foundation/locks.h"

// Runs queued procedures on the thread that constructed the dispatcher, woken by a window message.
// Queue appends and posts under one lock; OnNotify clears the flag, then drains through RunQueued.
// Teardown closes the window first and runs the leftovers last.
YMsgDeferredProcedureDispatcher::YMsgDeferredProcedureDispatcher() {
    Create();
}

YMsgDeferredProcedureDispatcher::~YMsgDeferredProcedureDispatcher() {
    Destroy();
    RunQueued();
}

bool YMsgDeferredProcedureDispatcher::Queue(IDeferredProcedure* procedure,
                                            platform::ULONG_PTR argument) {
    YLock lock(GetLock());
    AppendLocked(procedure, argument);
    if (!posted_) {
        posted_ = PostNotification(kRunQueuedMessage, 0, 0);
    }
    return true;
}

platform::LRESULT YMsgDeferredProcedureDispatcher::OnNotify(platform::UINT message,
                                                            platform::WPARAM wParam,
                                                            platform::LPARAM lParam) {
    if (message != kRunQueuedMessage) {
        return YNotificationSink::OnNotify(message, wParam, lParam);
    }
    if (!TryAddRef()) {
        return 0;  // ending on another thread, which runs what is left
    }
    {
        YLock lock(GetLock());
        // Cleared after the drain instead, a procedure queued meanwhile would see true, post
        // nothing and be left waiting.
        posted_ = false;
    }
    RunQueued();
    // May end the dispatcher, so no member is touched afterwards.
    Release();
    return 0;
}

void YMsgDeferredProcedureDispatcher::DeleteThis() {
    Destroy();
    YUnknown<YDeferredProcedureDispatcher>::DeleteThis();
}
