// YTimerQueueWin32: its clock, its waitable timer and its thread.
#include "foundation/timer_queue_win32.h"

#include "foundation/messages.h"
#include "foundation/report.h"
#include "foundation/time_values.h"
#include "platform/errors.h"
#include "platform/interrupt_time.h"
#include "platform/synch.h"
#include "platform/time.h"
#include "platform/waitable_timer.h"

namespace {

// Gives the timer queue a monotonic clock and a thread that wakes for due timers. The constructor
// fixes the offset between system time and interrupt time, and GetNow adds it to later readings.
// Arm sets the waitable timer; when that fires, the worker runs ProcessTimers, which arms the next
// time in turn. The stop event ends the worker.
platform::LONGLONG InterruptTime() {
    platform::ULONGLONG units = 0;
    platform::QueryUnbiasedInterruptTime(&units);
    return static_cast<platform::LONGLONG>(units);
}

}  // namespace

// The timer resets itself when a wait returns, so one firing wakes the worker once. The stop event
// is manual-reset and stays set.
YTimerQueueWin32::YTimerQueueWin32()
    : timer_(platform::CreateWaitableTimerW(nullptr, platform::FALSE, nullptr)),
      stopEvent_(platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr)) {
    platform::FILETIME now{};
    platform::GetSystemTimeAsFileTime(&now);
    // Set before the thread starts, because the worker reads it through GetNow.
    origin_ = MakeInt64(now.dwLowDateTime, now.dwHighDateTime) - InterruptTime();
    if (!timer_.IsValid() || !stopEvent_.IsValid()) {
        return;
    }
    YUnknownPointer<IThread> worker(YMfcThread::Create(), true);
    if (worker.IsValid() &&
        worker->Start(&WorkerProc, reinterpret_cast<platform::ULONG_PTR>(this), 0, 0, nullptr)) {
        // Kept only after a successful start, so StopWorker does not wait for a thread that never
        // ran.
        worker_ = worker;
    }
}

YTimerQueueWin32::~YTimerQueueWin32() {
    // The worker calls this class's GetNow and Arm, so it must end before the base destructor
    // runs.
    StopWorker();
}

void YTimerQueueWin32::StopWorker() {
    if (!worker_.IsValid()) {
        return;
    }
    platform::CancelWaitableTimer(timer_.Get());
    platform::SetEvent(stopEvent_.Get());
    worker_->Wait(platform::INFINITE);
    worker_ = nullptr;
}

platform::LONGLONG YTimerQueueWin32::GetNow() {
    return origin_ + InterruptTime();
}

void YTimerQueueWin32::Arm(platform::LONGLONG dueTime) {
    // Relative to now, so the timer runs on the same monotonic clock as the queue.
    const platform::LONGLONG interval = dueTime - GetNow();
    platform::LARGE_INTEGER due{};
    // A negative value means an interval. A due time already reached becomes -1, the shortest
    // interval, since a value of 0 or above would be read as absolute.
    due.QuadPart = -(interval > 0 ? interval : 1);
    if (platform::SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, platform::FALSE)) {
        return;
    }
    const YReportMessageParams error(platform::GetLastError());
    ReportMessage(0, YRK_E_SET_TIMER_FAILED, error.GetSingleLineText());
}

platform::DWORD YTimerQueueWin32::WorkerProc(platform::ULONG_PTR argument) {
    auto* queue = reinterpret_cast<YTimerQueueWin32*>(argument);
    // The stop event comes first, so that a stop wins over a timer that fired meanwhile.
    const platform::HANDLE handles[] = {queue->stopEvent_.Get(), queue->timer_.Get()};
    for (;;) {
        switch (platform::WaitForMultipleObjects(2, handles, platform::FALSE, platform::INFINITE)) {
            case platform::WAIT_OBJECT_0:
                return 0;
            case platform::WAIT_OBJECT_0 + 1:
                queue->ProcessTimers();
                break;
            default:
                return platform::GetLastError();
        }
    }
}
