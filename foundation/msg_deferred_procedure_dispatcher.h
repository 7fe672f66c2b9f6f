// YMsgDeferredProcedureDispatcher: deferred procedures run on the thread that owns the
// dispatcher's notification window, woken by message 1025.
//
// Queue may be called from any thread. The first Queue after a drain posts one message
// 1025 to the window; further Queue calls before that message is handled post nothing,
// so a burst of any size costs one message. The owner thread clears that state before it
// drains, so a procedure queued during a drain (by a procedure, or by another thread)
// causes one more message. When the post fails (the window is gone) the state is cleared
// again, so that a later Queue posts anew; what is still queued when the dispatcher ends
// runs on the destroying thread.
//
// The last reference may go on any thread, also while a message 1025 is being handled:
// the owner thread then leaves the queue to the destroying thread, which closes the window
// through the owner thread before it ends the dispatcher.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/deferred_procedure.h"
#include "foundation/notification_sink.h"

class YMsgDeferredProcedureDispatcher : public YUnknown<YDeferredProcedureDispatcher>,
                                        public YNotificationSink {
public:
    // The message that wakes the owner thread (WM_USER + 1).
    static constexpr platform::UINT kRunQueuedMessage = 0x0401;

    // Makes the window on the constructing thread, which drains the queue from then on.
    YMsgDeferredProcedureDispatcher();
    // Destroys the window, then runs what is still queued on this thread.
    ~YMsgDeferredProcedureDispatcher() override;

    // Queues the procedure and wakes the owner thread unless a wake-up is on its way.
    // Always true: a procedure that cannot be announced runs at the latest when the
    // dispatcher ends.
    bool Queue(IDeferredProcedure* procedure, platform::ULONG_PTR argument) override;
    // Message 1025: drains the queue (holding a reference to the dispatcher meanwhile, so a
    // procedure may drop the last other one). Other messages go to the base.
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override;

protected:
    // Closes the window before any part of the dispatcher is destroyed, so that the owner
    // thread no longer calls it, however the last reference went.
    void DeleteThis() override;

private:
    // True while a message 1025 is on its way and not yet handled; under the queue's lock.
    bool posted_ = false;
};
