// The timer queue's logic on a clock of the test's own: near timers fire at once, far
// ones once at their time, entries move when scheduled again, cancelling is final, and a
// sink may schedule and cancel from inside its call.
#include "foundation/timer_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using platform::LONGLONG;
using platform::ULONG_PTR;
using Entry = ITimerQueue::TimerEntry;

constexpr LONGLONG kSecond = YTimerQueue::kUnitsPerSecond;
constexpr LONGLONG kStart = 133000000000000000LL;  // a FILETIME in 2022

// A queue whose clock moves only when the test says, and whose "waitable timer" is a list
// of the times it was armed for. Fire runs the pass a worker would run.
class ManualTimerQueue : public YTimerQueue {
public:
    LONGLONG GetNow() override { return now_; }
    void Arm(LONGLONG dueTime) override { arms_.push_back(dueTime); }

    void Advance(LONGLONG units) { now_ += units; }
    void Fire() { ProcessTimers(); }
    const std::vector<LONGLONG>& Arms() const { return arms_; }

private:
    std::atomic<LONGLONG> now_{kStart};
    std::vector<LONGLONG> arms_;
};

// A sink that records its calls and runs a hook of the test's.
class RecordingTimerSink : public YUnknown<ITimer> {
public:
    struct Call {
        Entry* entry;
        ULONG_PTR cookie;
        std::thread::id thread;
    };

    void Expired(Entry* entry, ULONG_PTR cookie) override {
        ++depth_;
        maxDepth_ = std::max(maxDepth_, depth_);
        calls_.push_back({entry, cookie, std::this_thread::get_id()});
        if (onExpired) {
            onExpired(entry);
        }
        --depth_;
    }

    const std::vector<Call>& Calls() const { return calls_; }
    int MaxDepth() const { return maxDepth_; }
    platform::ULONG References() {
        const platform::ULONG count = AddRef() - 1;
        Release();
        return count;
    }

    std::function<void(Entry*)> onExpired;

private:
    std::vector<Call> calls_;
    int depth_ = 0;
    int maxDepth_ = 0;
};

class TimerQueueTest : public testing::Test {
protected:
    ~TimerQueueTest() override {
        for (Entry* entry : entries_) {
            entry->Release();
        }
        queue_->Release();
        sink_->Release();
    }

    // A timer the fixture releases at the end.
    Entry* Create(LONGLONG due, ULONG_PTR cookie = 0) {
        return Keep(queue_->CreateTimer(due, sink_, cookie));
    }
    Entry* CreateSeconds(platform::DWORD seconds, ULONG_PTR cookie = 0) {
        return Keep(queue_->ScheduleRelative(seconds, sink_, cookie));
    }
    Entry* Keep(Entry* entry) {
        entries_.push_back(entry);
        return entry;
    }
    // Cancels through the fixture's reference (which Cancel releases and clears).
    void Cancel(Entry* entry) {
        for (Entry*& kept : entries_) {
            if (kept == entry) {
                queue_->Cancel(&kept);
                EXPECT_EQ(kept, nullptr);
            }
        }
        std::erase(entries_, nullptr);
    }
    size_t CallsOf(Entry* entry) const {
        return std::count_if(sink_->Calls().begin(), sink_->Calls().end(),
                             [&](const RecordingTimerSink::Call& c) { return c.entry == entry; });
    }

    ManualTimerQueue* queue_ = new ManualTimerQueue;
    RecordingTimerSink* sink_ = new RecordingTimerSink;
    std::vector<Entry*> entries_;
};

TEST_F(TimerQueueTest, NearTimersFireAtOnceOnTheCallingThread) {
    struct Case {
        const char* what;
        LONGLONG due;
    };
    const Case cases[] = {
        {"0.3 s from now", -3 * kSecond / 10},
        {"the absolute time 0, long past", 0},
        {"an absolute time in the past", kStart - 10 * kSecond},
        {"an absolute time 0.4 s ahead", kStart + 4 * kSecond / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entry* entry = Create(c.due, 7);
        EXPECT_EQ(CallsOf(entry), 1u);
    }
    Entry* zeroSeconds = CreateSeconds(0);
    EXPECT_EQ(CallsOf(zeroSeconds), 1u);
    for (const auto& call : sink_->Calls()) {
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(queue_->Arms().empty());  // nothing left to wait for
}

TEST_F(TimerQueueTest, FarTimerFiresOnceAtItsTimeWithItsCookie) {
    const ULONG_PTR cookie = ~ULONG_PTR{0} - 1;  // pointer-sized cookies come back whole
    Entry* entry = CreateSeconds(2, cookie);
    EXPECT_EQ(CallsOf(entry), 0u);
    ASSERT_EQ(queue_->Arms(), std::vector<LONGLONG>{kStart + 2 * kSecond});

    queue_->Advance(14 * kSecond / 10);  // 1.4 s: still more than half a second away
    queue_->Fire();
    EXPECT_EQ(CallsOf(entry), 0u);
    queue_->Advance(6 * kSecond / 10);
    queue_->Fire();
    ASSERT_EQ(CallsOf(entry), 1u);
    EXPECT_EQ(sink_->Calls()[0].cookie, cookie);
    queue_->Advance(10 * kSecond);
    queue_->Fire();
    EXPECT_EQ(CallsOf(entry), 1u);
}

TEST_F(TimerQueueTest, TimersWithinHalfASecondShareAPass) {
    Entry* first = Create(-10 * kSecond / 10);
    Entry* second = Create(-14 * kSecond / 10);
    Entry* third = Create(-16 * kSecond / 10);
    EXPECT_EQ(queue_->Arms().back(), kStart + kSecond);
    queue_->Advance(kSecond);
    queue_->Fire();
    EXPECT_EQ(CallsOf(first), 1u);
    EXPECT_EQ(CallsOf(second), 1u);
    EXPECT_EQ(CallsOf(third), 0u);
    EXPECT_EQ(queue_->Arms().back(), kStart + 16 * kSecond / 10);
}

TEST_F(TimerQueueTest, SchedulingAWaitingEntryMovesIt) {
    Entry* later = CreateSeconds(2);
    queue_->Schedule(later, platform::DWORD{3});  // moved later
    Entry* earlier = CreateSeconds(5);
    queue_->Schedule(earlier, platform::DWORD{1});  // moved earlier
    for (int second = 1; second <= 6; ++second) {
        queue_->Advance(kSecond);
        queue_->Fire();
        EXPECT_EQ(CallsOf(earlier), 1u) << second;
        EXPECT_EQ(CallsOf(later), second >= 3 ? 1u : 0u) << second;
    }
}

TEST_F(TimerQueueTest, CancelReleasesTheSinkAtOnceAndNeverFires) {
    Entry* entry = CreateSeconds(2);
    EXPECT_EQ(sink_->References(), 2u);  // the fixture's and the entry's
    Cancel(entry);
    EXPECT_EQ(sink_->References(), 1u);
    queue_->Advance(3 * kSecond);
    queue_->Fire();
    EXPECT_TRUE(sink_->Calls().empty());
    Entry* none = nullptr;
    queue_->Cancel(&none);  // nothing to cancel
    queue_->Cancel(nullptr);
}

TEST_F(TimerQueueTest, SinkSchedulingItselfIsCalledAgainWithoutANestedPass) {
    int rounds = 0;
    sink_->onExpired = [&](Entry* entry) {
        ++rounds;
        if (rounds == 1) {
            queue_->Schedule(entry, platform::DWORD{0});  // due at once: the same pass again
        } else if (rounds == 2) {
            queue_->Schedule(entry, platform::DWORD{1});
        }
    };
    Entry* entry = CreateSeconds(0);
    EXPECT_EQ(CallsOf(entry), 2u);
    EXPECT_EQ(sink_->MaxDepth(), 1);
    EXPECT_EQ(queue_->Arms().back(), kStart + kSecond);
    queue_->Advance(kSecond);
    queue_->Fire();
    EXPECT_EQ(CallsOf(entry), 3u);
}

TEST_F(TimerQueueTest, ASinkCanCancelOrMoveAnEntryOfTheSamePass) {
    Entry* cancelled = nullptr;
    Entry* moved = nullptr;
    sink_->onExpired = [&](Entry* entry) {
        if (entry == entries_[0]) {
            Cancel(cancelled);
            queue_->Schedule(moved, platform::DWORD{5});
        }
    };
    Create(-kSecond);
    cancelled = Create(-kSecond);
    moved = Create(-kSecond);
    queue_->Advance(kSecond);
    queue_->Fire();
    EXPECT_EQ(sink_->Calls().size(), 1u);  // only the first
    queue_->Advance(5 * kSecond);
    queue_->Fire();
    EXPECT_EQ(CallsOf(moved), 1u);
    EXPECT_EQ(sink_->Calls().size(), 2u);
}

TEST_F(TimerQueueTest, DestroyingTheQueueReleasesWaitingEntriesWithoutCalls) {
    Entry* entry = CreateSeconds(5);
    EXPECT_EQ(entry->AddRef(), 3u);  // the fixture, the queue, this line
    entry->Release();
    queue_->Release();
    queue_ = new ManualTimerQueue;
    EXPECT_EQ(entry->AddRef(), 2u);  // the queue's reference is gone
    entry->Release();
    EXPECT_TRUE(sink_->Calls().empty());
}

TEST_F(TimerQueueTest, CancelWhileItsSinkRunsElsewhereIsSafe) {
    // The sink's only reference is the entry's: Cancel drops it while the call runs, and
    // the pass's own reference keeps the sink alive until the call returns.
    auto* sink = new RecordingTimerSink;
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    sink->onExpired = [&](Entry*) {
        entered = true;
        while (!release) {
            std::this_thread::yield();
        }
    };
    Entry* entry = queue_->CreateTimer(platform::DWORD{2}, sink, 0);
    sink->Release();
    Entry* forCancel = entry;
    entry->AddRef();
    queue_->Advance(2 * kSecond);
    std::thread worker([&] { queue_->Fire(); });
    while (!entered) {
        std::this_thread::yield();
    }
    queue_->Cancel(&forCancel);  // returns without waiting for the call
    release = true;
    worker.join();
    entry->Release();
}

}  // namespace
