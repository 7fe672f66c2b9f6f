// The timer queue's logic: scheduling, cancelling and the pass that fires due entries.
#include "foundation/timer_queue.h"

#include <limits>

#include "foundation/locks.h"

namespace {

constexpr platform::LONGLONG kLatest = std::numeric_limits<platform::LONGLONG>::max();

// a + b for b >= 0, stopping at the largest value.
platform::LONGLONG SaturatedAdd(platform::LONGLONG a, platform::LONGLONG b) {
    return a > kLatest - b ? kLatest : a + b;
}

platform::LONGLONG SecondsFromNow(platform::DWORD seconds) {
    return -static_cast<platform::LONGLONG>(seconds) * YTimerQueue::kUnitsPerSecond;
}

}  // namespace

YTimerQueue::YTimerQueue() {
    lock_.Attach(new YCriticalSection);
}

YTimerQueue::~YTimerQueue() {
    std::vector<TimerEntry*> waiting;
    {
        YLock lock(lock_.Get());
        while (!entries_.IsEmpty()) {
            TimerEntry* entry = entries_.GetHead();
            UnlinkLocked(entry);
            entry->state_ = TimerEntry::State::kIdle;
            waiting.push_back(entry);
        }
    }
    for (TimerEntry* entry : waiting) {
        entry->Release();
    }
}

ITimerQueue::TimerEntry* YTimerQueue::CreateTimer(platform::LONGLONG dueTime, ITimer* sink,
                                                  platform::ULONG_PTR cookie) {
    auto* entry = new TimerEntry(sink, cookie);
    Schedule(entry, dueTime);
    return entry;
}

ITimerQueue::TimerEntry* YTimerQueue::CreateTimer(platform::DWORD seconds, ITimer* sink,
                                                  platform::ULONG_PTR cookie) {
    return CreateTimer(SecondsFromNow(seconds), sink, cookie);
}

void YTimerQueue::Schedule(TimerEntry* entry, platform::DWORD seconds) {
    Schedule(entry, SecondsFromNow(seconds));
}

void YTimerQueue::Schedule(TimerEntry* entry, platform::LONGLONG dueTime) {
    if (entry == nullptr) {
        return;
    }
    if (dueTime < 0) {
        const platform::LONGLONG interval =
            dueTime == std::numeric_limits<platform::LONGLONG>::min() ? kLatest : -dueTime;
        dueTime = SaturatedAdd(GetNow(), interval);
    }
    {
        YLock lock(lock_.Get());
        if (entry->state_ == TimerEntry::State::kCancelled) {
            return;
        }
        if (entry->item_ != nullptr) {
            UnlinkLocked(entry);  // moves: the queue's reference stays
        } else {
            entry->AddRef();
        }
        entry->due_ = dueTime;
        entry->state_ = TimerEntry::State::kWaiting;
        entry->item_ = entries_.AddTail(entry);
    }
    ProcessTimers();
}

void YTimerQueue::Cancel(TimerEntry** reference) {
    if (reference == nullptr || *reference == nullptr) {
        return;
    }
    TimerEntry* entry = *reference;
    *reference = nullptr;
    YUnknownPointer<ITimer> sink;  // released after the lock
    bool wasQueued = false;
    {
        YLock lock(lock_.Get());
        entry->state_ = TimerEntry::State::kCancelled;
        sink = entry->sink_;
        entry->sink_ = nullptr;
        if (entry->item_ != nullptr) {
            UnlinkLocked(entry);
            wasQueued = true;
        }
    }
    if (wasQueued) {
        entry->Release();  // the queue's reference
    }
    entry->Release();  // the caller's
}

void YTimerQueue::UnlinkLocked(TimerEntry* entry) {
    entries_.Unlink(entry->item_);
    delete entry->item_;
    entry->item_ = nullptr;
}

void YTimerQueue::ProcessTimers() {
    YLock lock(lock_.Get());
    if (processing_) {
        return;
    }
    processing_ = true;
    platform::LONGLONG now = 0;
    platform::LONGLONG next = 0;
    for (;;) {
        now = GetNow();
        const platform::LONGLONG threshold = SaturatedAdd(now, kTolerance);
        next = 0;
        YList<TimerEntry*>::Iterator walk(entries_);
        TimerEntry* entry = nullptr;
        while (walk.Next(entry)) {
            if (entry->due_ <= threshold) {
                walk.StepBack();
                UnlinkLocked(entry);
                entry->state_ = TimerEntry::State::kDue;
                firing_.push_back(entry);
            } else if (next == 0 || entry->due_ < next) {
                next = entry->due_;
            }
        }
        if (firing_.empty()) {
            break;
        }
        // No other pass runs meanwhile (processing_), so firing_ is this pass's alone.
        for (TimerEntry* due : firing_) {
            // Only an entry that is still due is called: it may have been cancelled or
            // moved to another time since it was taken from the list.
            YUnknownPointer<ITimer> sink;
            if (due->state_ == TimerEntry::State::kDue) {
                due->state_ = TimerEntry::State::kIdle;
                sink = due->sink_;
            }
            lock.Unlock();
            if (sink.IsValid()) {
                sink->Expired(due, due->cookie_);
            }
            sink = nullptr;
            due->Release();  // the queue's reference
            lock.Lock();
        }
        firing_.clear();
    }
    processing_ = false;
    // An armed time that has passed has fired (or is about to), so the next one is armed
    // even when it is the same.
    if (!entries_.IsEmpty() && (next != armed_ || armed_ <= now)) {
        armed_ = next;
        Arm(next);
    }
}
