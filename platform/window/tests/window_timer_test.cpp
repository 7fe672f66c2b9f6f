// Window timers on the virtual clock: due times, periods, thread timers, a waiting thread
// woken by the clock, and a window moved to another thread with its messages and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/synch.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::LoopThread;
using test::MakeRecordingWindow;
using test::MessageLog;

// The timer ids of the WM_TIMER messages the calling thread can take now.
std::vector<UINT_PTR> TakeTicks() {
    std::vector<UINT_PTR> ticks;
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        ticks.push_back(message.wParam);
    }
    return ticks;
}

TEST(WindowTimerTest, TicksWhenDueAndRestartsItsPeriodWhenTaken) {
    VirtualClock clock;
    HWND window = MakeRecordingWindow("w");
    EXPECT_EQ(SetTimer(window, 5, 100, nullptr), 5u);
    EXPECT_EQ(SetTimer(window, 6, 250, nullptr), 6u);
    clock.Advance(99);
    EXPECT_TRUE(TakeTicks().empty());
    clock.Advance(1);
    EXPECT_EQ(TakeTicks(), std::vector<UINT_PTR>{5});
    // A late retrieval gives one tick, not one per missed period.
    clock.Advance(240);
    EXPECT_EQ(TakeTicks(), (std::vector<UINT_PTR>{5, 6}));
    clock.Advance(99);
    EXPECT_TRUE(TakeTicks().empty());
    clock.Advance(1);
    EXPECT_EQ(TakeTicks(), std::vector<UINT_PTR>{5});
    // Looking does not restart the period.
    clock.Advance(100);
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(TakeTicks(), std::vector<UINT_PTR>{5});

    EXPECT_TRUE(KillTimer(window, 5));
    EXPECT_FALSE(KillTimer(window, 5));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    clock.Advance(1000);
    EXPECT_EQ(TakeTicks(), std::vector<UINT_PTR>{6});
    DestroyWindow(window);
    clock.Advance(1000);
    EXPECT_TRUE(TakeTicks().empty());  // the window's timers died with it
    EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

std::atomic<int> threadTimerCalls{0};
void CountingTimerProc(HWND window, UINT message, UINT_PTR, DWORD time) {
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    EXPECT_NE(time, 0u);
    ++threadTimerCalls;
}

TEST(WindowTimerTest, ThreadTimerCallsItsProcedureThroughDispatch) {
    VirtualClock clock;
    threadTimerCalls = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 0, CountingTimerProc);  // clamped to 10 ms
    ASSERT_NE(id, 0u);
    clock.Advance(9);
    EXPECT_EQ(PumpUntilIdle(), 0);
    clock.Advance(1);
    EXPECT_EQ(PumpUntilIdle(), 1);
    EXPECT_EQ(threadTimerCalls.load(), 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST(WindowTimerTest, AdvancingTheClockWakesAThreadWaitingForItsTimer) {
    VirtualClock clock;
    HWND window = nullptr;
    LoopThread loop([&] {
        window = MakeRecordingWindow("waiting");
        SetTimer(window, 3, 1000, nullptr);
    });
    ASSERT_TRUE(WaitForThreadIdle(loop.Id(), 5000));
    MessageLog::Get().Take();
    clock.Advance(1000);
    // Idle again only after the tick was handled.
    ASSERT_TRUE(WaitForThreadIdle(loop.Id(), 5000));
    EXPECT_EQ(MessageLog::Get().Take(), std::vector<std::string>{"waiting WM_TIMER"});
    loop.Run([&] { DestroyWindow(window); });
}

TEST(WindowTimerTest, MovedWindowTakesItsPostedMessagesTimersAndSendsAlong) {
    VirtualClock clock;
    MessageLog::Get().Clear();
    LoopThread target;
    HWND moving = MakeRecordingWindow("moving");
    HWND staying = MakeRecordingWindow("staying");
    PostMessageW(moving, WM_USER + 1, 0, 0);
    PostMessageW(staying, WM_USER + 2, 0, 0);
    PostMessageW(moving, WM_USER + 3, 0, 0);
    SetTimer(moving, 8, 500, nullptr);
    MessageLog::Get().Take();
    // A send waiting for this thread, which does not read its queue meanwhile.
    std::thread sender([&] { EXPECT_EQ(SendMessageW(moving, WM_USER + 4, 0, 0), 0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

    ASSERT_TRUE(MoveWindowToThread(moving, target.Id()));
    EXPECT_EQ(GetWindowThreadProcessId(moving, nullptr), target.Id());
    sender.join();  // served by the new thread
    ASSERT_TRUE(WaitForThreadIdle(target.Id(), 5000));
    auto lines = MessageLog::Get().Take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "moving WM_USER+4"), lines.end());
    lines.erase(std::find(lines.begin(), lines.end(), "moving WM_USER+4"));
    EXPECT_EQ(lines, (std::vector<std::string>{"moving WM_USER+1", "moving WM_USER+3"}));

    // The timer ticks on the new thread; the old thread keeps only its own messages.
    clock.Advance(500);
    ASSERT_TRUE(WaitForThreadIdle(target.Id(), 5000));
    EXPECT_EQ(MessageLog::Get().Take(), std::vector<std::string>{"moving WM_TIMER"});
    EXPECT_EQ(PumpUntilIdle(), 1);
    EXPECT_EQ(MessageLog::Get().Take(), std::vector<std::string>{"staying WM_USER+2"});

    // Only the new thread may destroy it now.
    EXPECT_FALSE(DestroyWindow(moving));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    target.Run([&] { EXPECT_TRUE(DestroyWindow(moving)); });
    DestroyWindow(staying);
    EXPECT_FALSE(MoveWindowToThread(staying, target.Id()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowTimerTest, MovingToAThreadWithoutAQueueFails) {
    HWND window = MakeRecordingWindow("w");
    DWORD ended = 0;
    {
        LoopThread loop;
        ended = loop.Id();
    }
    EXPECT_FALSE(MoveWindowToThread(window, ended));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    DestroyWindow(window);
}

}  // namespace
}  // namespace platform
