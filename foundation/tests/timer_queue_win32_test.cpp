// YTimerQueueWin32: timers fire on the queue's thread, and destruction waits for a sink
// that is still running.
#include "foundation/timer_queue_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/tests/procedure_doubles.h"
#include "platform/time.h"

namespace {

using platform::LONGLONG;
using platform::ULONG_PTR;
using Entry = ITimerQueue::TimerEntry;

// Arms the waitable timer for the moment an entry comes within the half-second tolerance
// rather than for its due time, so a 0.55-second timer fires after some 50 ms.
class EagerTimerQueue : public YTimerQueueWin32 {
public:
    ~EagerTimerQueue() override { StopWorker(); }
    void Arm(LONGLONG dueTime) override { YTimerQueueWin32::Arm(dueTime - kTolerance); }
};

class SignallingSink : public YUnknown<ITimer> {
public:
    void Expired(Entry*, ULONG_PTR cookie) override {
        cookie_ = cookie;
        thread_ = std::this_thread::get_id();
        entered.Add();
        while (!release) {
            std::this_thread::yield();
        }
        returned = true;
    }

    Counter entered;
    std::atomic<bool> release{true};
    std::atomic<bool> returned{false};
    ULONG_PTR cookie_ = 0;
    std::thread::id thread_;
};

constexpr LONGLONG kFarEnough = 55 * YTimerQueue::kUnitsPerSecond / 100;  // 0.55 s

TEST(TimerQueueWin32Test, FiresOnItsOwnThreadWithTheCookie) {
    auto* queue = new EagerTimerQueue;
    ASSERT_TRUE(queue->IsValid());
    auto* sink = new SignallingSink;
    Entry* entry = queue->CreateTimer(-kFarEnough, sink, 0x5EED);
    EXPECT_EQ(sink->entered.Get(), 0);  // not within the tolerance yet
    ASSERT_TRUE(sink->entered.WaitFor(1));
    EXPECT_EQ(sink->cookie_, 0x5EEDu);
    EXPECT_NE(sink->thread_, std::this_thread::get_id());
    queue->Release();
    EXPECT_EQ(sink->entered.Get(), 1);
    entry->Release();
    sink->Release();
}

TEST(TimerQueueWin32Test, DestructionWaitsForARunningSink) {
    auto* queue = new EagerTimerQueue;
    auto* sink = new SignallingSink;
    sink->release = false;
    Entry* entry = queue->CreateTimer(-kFarEnough, sink, 0);
    ASSERT_TRUE(sink->entered.WaitFor(1));
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sink->release = true;
    });
    queue->Release();  // must not return while the sink still runs on the queue's thread
    EXPECT_TRUE(sink->returned);
    opener.join();
    entry->Release();
    sink->Release();
}

TEST(TimerQueueWin32Test, ClockIsNearTheSystemTimeAndNeverGoesBack) {
    auto* queue = new YTimerQueueWin32;
    platform::FILETIME now{};
    platform::GetSystemTimeAsFileTime(&now);
    const LONGLONG system = static_cast<LONGLONG>(
        (static_cast<platform::ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    const LONGLONG first = queue->GetNow();
    EXPECT_LT(std::llabs(first - system), YTimerQueue::kUnitsPerSecond);
    EXPECT_GE(queue->GetNow(), first);
    queue->Release();
}

}  // namespace
