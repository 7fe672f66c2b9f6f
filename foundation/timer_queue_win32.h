// YTimerQueueWin32: the timer queue on a waitable timer and a thread of its own.
//
// Its clock is monotonic (the interrupt time) on the scale of a FILETIME: it reads the
// system time at construction and moves on from there unaffected by changes of the wall
// clock, so relative timers keep their length whatever the clock does. An absolute due
// time is taken on that scale.
//
// The thread waits for the waitable timer (armed for the earliest waiting entry) or for
// the stop event, and runs a pass each time the timer fires. Destruction ends the thread
// and waits for it, so no sink runs after the queue is gone; the queue must therefore not
// be released for the last time by one of its own sinks.
#pragma once

#include "foundation/handle.h"
#include "foundation/thread_objects.h"
#include "foundation/timer_queue.h"

class YTimerQueueWin32 : public YTimerQueue {
public:
    YTimerQueueWin32();
    ~YTimerQueueWin32() override;

    // False when the timer, the stop event or the thread could not be made; timers then
    // fire only in the passes that CreateTimer and Schedule run.
    bool IsValid() const { return worker_.IsValid(); }

    platform::LONGLONG GetNow() override;
    // Sets the waitable timer to the due time. A failure is reported (0xE1040053, "Failed
    // to set timer: %1", topic 0, with the system error's text).
    void Arm(platform::LONGLONG dueTime) override;

protected:
    // Ends the thread and waits for it; does nothing the second time. A subclass that
    // overrides GetNow or Arm calls it first in its own destructor.
    void StopWorker();

private:
    static platform::DWORD WorkerProc(platform::ULONG_PTR queue);

    YHandle timer_;
    YHandle stopEvent_;
    YUnknownPointer<IThread> worker_;
    platform::LONGLONG origin_ = 0;  // the system time at construction less the interrupt time
};
