// The timer queue: one-shot timers for any number of clients on one clock.
//
// A client asks for a timer with a due time, a sink (ITimer) and a cookie, and gets back a
// counted timer entry; when the time comes the queue calls the sink with the entry and the
// cookie. Entries due within half a second of now fire together in one pass, so that many
// near timers cost one wake-up. YTimerQueue holds the logic; a subclass supplies the clock
// (GetNow) and the wake-up (Arm) - YTimerQueueWin32 with a waitable timer and a thread,
// tests with a clock of their own.
//
// Time values are signed 64-bit counts of 100-nanosecond units. A due time below 0 is an
// interval from now; 0 or above is a point on the queue's clock, which is on the scale of
// a FILETIME (UTC since 1601), so a due time of 0, or any in the past, fires at once.
//
// An entry is idle (new, or fired), waiting (in the queue, in one place only: scheduling
// it again moves it to its new time, and it fires once), or cancelled (for good). A
// cancelled entry never fires, also when Cancel races with a pass that has already picked
// it: the pass looks again before each call and holds its own reference to the sink for
// the call.
//
// CreateTimer, ScheduleRelative, Schedule and Cancel may be called from any thread. Sinks
// run on the thread that runs the pass: inside CreateTimer or Schedule on the caller's
// thread for a timer due within half a second, else on the queue's thread. They are called
// without the queue's lock and may schedule, create and cancel timers; a Schedule made
// from a sink starts no second pass (the running pass looks again after its calls).
#pragma once

#include <vector>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/list.h"
#include "platform/time.h"
#include "platform/types.h"

class ITimer;

class ITimerQueue : public platform::IUnknown {
public:
    class TimerEntry;

    // A new entry (its one reference is the caller's) for the sink and cookie, scheduled
    // at the due time or the given seconds from now.
    virtual TimerEntry* CreateTimer(platform::LONGLONG dueTime, ITimer* sink,
                                    platform::ULONG_PTR cookie) = 0;
    virtual TimerEntry* CreateTimer(platform::DWORD seconds, ITimer* sink,
                                    platform::ULONG_PTR cookie) = 0;
    // Schedules an idle entry again, or moves a waiting one to the new time. A cancelled
    // entry stays cancelled.
    virtual void Schedule(TimerEntry* entry, platform::LONGLONG dueTime) = 0;
    virtual void Schedule(TimerEntry* entry, platform::DWORD seconds) = 0;
    // Cancels the entry the reference names and releases that reference (setting it to
    // null); the sink is released at once. Nothing happens for a null reference.
    virtual void Cancel(TimerEntry** entry) = 0;

    // The same as CreateTimer with seconds.
    TimerEntry* ScheduleRelative(platform::DWORD seconds, ITimer* sink,
                                 platform::ULONG_PTR argument) {
        return CreateTimer(seconds, sink, argument);
    }

    // The present time on the queue's clock, and the request to run a pass at (or soon
    // after) a due time on it.
    virtual platform::LONGLONG GetNow() = 0;
    virtual void Arm(platform::LONGLONG dueTime) = 0;

protected:
    ~ITimerQueue() = default;
};

// What a timer calls when it fires.
class ITimer : public platform::IUnknown {
public:
    virtual void Expired(ITimerQueue::TimerEntry* entry, platform::ULONG_PTR cookie) = 0;

protected:
    ~ITimer() = default;
};

class ITimerQueue::TimerEntry : public YUnknown<platform::IUnknown> {
public:
    TimerEntry(ITimer* sink, platform::ULONG_PTR cookie) : cookie_(cookie), sink_(sink) {}

    platform::ULONG_PTR GetCookie() const { return cookie_; }

private:
    friend class YTimerQueue;

    enum class State {
        kIdle,       // new, or fired
        kWaiting,    // in the queue's list
        kDue,        // taken from the list by a pass, about to be called
        kCancelled,  // for good
    };

    const platform::ULONG_PTR cookie_;
    YUnknownPointer<ITimer> sink_;
    platform::LONGLONG due_ = 0;
    State state_ = State::kIdle;
    // The entry's place in the queue's list while waiting.
    YList<TimerEntry*>::Item* item_ = nullptr;
};

class YTimerQueue : public YUnknown<ITimerQueue> {
public:
    // The clock's units, those of a FILETIME.
    static constexpr platform::LONGLONG kUnitsPerSecond = platform::kFileTimeUnitsPerSecond;
    // Entries due within this many units of now fire in the same pass (half a second).
    static constexpr platform::LONGLONG kTolerance = kUnitsPerSecond / 2;

    YTimerQueue();
    // Releases the waiting entries without calling their sinks. A subclass whose thread
    // runs passes ends that thread in its own destructor, before this one runs.
    ~YTimerQueue() override;

    TimerEntry* CreateTimer(platform::LONGLONG dueTime, ITimer* sink,
                            platform::ULONG_PTR cookie) override;
    TimerEntry* CreateTimer(platform::DWORD seconds, ITimer* sink,
                            platform::ULONG_PTR cookie) override;
    void Schedule(TimerEntry* entry, platform::LONGLONG dueTime) override;
    void Schedule(TimerEntry* entry, platform::DWORD seconds) override;
    void Cancel(TimerEntry** entry) override;

protected:
    // One pass: calls every entry due within the tolerance, looks again after the calls
    // (they may schedule more), then arms the clock for the earliest entry left when that
    // differs from what is armed. Returns at once while another pass runs.
    void ProcessTimers();

private:
    // Takes an entry out of the list; the queue's reference stays with the caller.
    void UnlinkLocked(TimerEntry* entry);

    YUnknownPointer<ISynchObject> lock_;
    YList<TimerEntry*> entries_;    // each holds one reference
    platform::LONGLONG armed_ = 0;  // 0: nothing armed
    bool processing_ = false;
    std::vector<TimerEntry*> firing_;  // the current pass's entries; reused
};
