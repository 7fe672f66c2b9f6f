// The message clock: milliseconds on a monotonic clock, the time base of message times,
// window timers and GetTickCount.
//
// Tests replace it with a virtual clock: while a VirtualClock object lives, the clock
// stands still at its time and moves only by Advance, which wakes every thread that waits
// for a timer so that due timers tick at once, without waiting in real time. Time-outs of
// waits for other threads (SendMessageTimeoutW, the kernel objects) stay in real time.
#pragma once

#include <functional>

#include "platform/types.h"

namespace platform {

// Milliseconds since the system started (or the virtual clock's time); the 32-bit form
// wraps after 49.7 days.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Replaces the message clock for its lifetime; only one may live at a time (a second one
// is a programming error). Starts at `startMilliseconds`.
class VirtualClock {
public:
    explicit VirtualClock(ULONGLONG startMilliseconds = 1000000);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // Moves the time forward and wakes the waiting threads.
    void Advance(ULONGLONG milliseconds);
    ULONGLONG Now() const;
};

// True while a virtual clock stands in for the real one.
bool IsMessageClockVirtual();

// A call made after every change of the clock (a virtual clock installed, advanced or
// removed), so that waiters on the clock look again; it stays for the life of the process.
// The listener runs on the thread that changed the clock, with no lock of the clock held.
void AddClockListener(std::function<void()> listener);

}  // namespace platform
