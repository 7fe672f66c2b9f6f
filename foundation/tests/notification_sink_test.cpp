// YNotificationSink: its window, the routing of messages and timer ticks to its calls,
// moving it between threads and closing it from another thread.
#include "foundation/notification_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/threads.h"
#include "platform/window/tests/window_test_support.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

namespace {

using platform::LPARAM;
using platform::UINT;
using platform::WPARAM;
using platform::test::LoopThread;

// A sink that records its calls (on whichever thread makes them).
class RecordingSink : public YNotificationSink {
public:
    struct Notice {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        platform::DWORD thread;
    };

    ~RecordingSink() override { Destroy(); }

    platform::LRESULT OnNotify(UINT message, WPARAM wParam, LPARAM lParam) override {
        std::lock_guard guard(lock_);
        notices_.push_back({message, wParam, lParam, platform::GetCurrentThreadId()});
        return static_cast<platform::LRESULT>(message) * 2;
    }
    platform::LRESULT OnTimer(platform::UINT_PTR id) override {
        std::lock_guard guard(lock_);
        timers_.push_back(id);
        return 0;
    }

    std::vector<Notice> Notices() {
        std::lock_guard guard(lock_);
        return notices_;
    }
    std::vector<platform::UINT_PTR> Timers() {
        std::lock_guard guard(lock_);
        return timers_;
    }

private:
    std::mutex lock_;
    std::vector<Notice> notices_;
    std::vector<platform::UINT_PTR> timers_;
};

// Waits a while for the sink's one notice (wParam 1) and for its timer 7, due after 100 ms
// of the virtual clock, and expects both on `thread`.
void ExpectNoticeAndTimerOn(RecordingSink& sink, platform::VirtualClock& clock,
                            platform::DWORD thread) {
    for (int round = 0; round < 1000 && sink.Notices().empty(); ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(sink.Notices().size(), 1u);
    EXPECT_EQ(sink.Notices()[0].thread, thread);
    EXPECT_EQ(sink.Notices()[0].wParam, 1u);

    clock.Advance(100);
    for (int round = 0; round < 1000 && sink.Timers().empty(); ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(sink.Timers(), std::vector<platform::UINT_PTR>{7});
}

TEST(NotificationSinkTest, MakesOneMessageOnlyWindowOfItsClass) {
    RecordingSink sink;
    EXPECT_EQ(sink.GetWindow(), nullptr);
    EXPECT_TRUE(sink.IsOwnerThread());  // no window yet
    ASSERT_TRUE(sink.Create());
    const platform::HWND window = sink.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(sink.AttachToCurrentThread());
    EXPECT_EQ(sink.GetWindow(), window);  // the same window on the owner thread
    EXPECT_TRUE(sink.IsOwnerThread());
    EXPECT_EQ(platform::GetWindowLongPtrW(window, platform::GWLP_USERDATA),
              reinterpret_cast<platform::LONG_PTR>(&sink));  // the whole address

    platform::WNDCLASSW windowClass{};
    ASSERT_TRUE(platform::GetClassInfoW(nullptr, u"Notification YNotificationSink", &windowClass));
    EXPECT_EQ(windowClass.style, platform::CS_VREDRAW);
    EXPECT_FALSE(platform::IsWindowVisible(window));

    EXPECT_TRUE(sink.Destroy());
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(sink.GetWindow(), nullptr);
    EXPECT_FALSE(sink.Destroy());  // nothing left to destroy
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_WINDOW_HANDLE);
}

TEST(NotificationSinkTest, OnlyMessagesFromWmUserUpReachOnNotify) {
    RecordingSink sink;
    ASSERT_TRUE(sink.Create());
    struct Case {
        UINT message;
        bool notified;
    };
    const Case cases[] = {
        {platform::WM_NULL, false},
        {0x0111 /* WM_COMMAND */, false},
        {0x03FF, false},
        {0x0400, true},
        {0x0401, true},
        {0xC123, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const size_t before = sink.Notices().size();
        const platform::LRESULT result = sink.SendNotification(c.message, 1, 2);
        ASSERT_EQ(sink.Notices().size(), before + (c.notified ? 1 : 0));
        if (c.notified) {
            EXPECT_EQ(result, static_cast<platform::LRESULT>(c.message) * 2);
        }
    }
    // Posted notifications arrive through the loop, with pointer-sized parameters whole.
    const WPARAM wide = ~WPARAM{0} - 3;
    ASSERT_TRUE(sink.PostNotification(0x0402, wide, -5));
    EXPECT_EQ(platform::PumpUntilIdle(), 1);
    const auto last = sink.Notices().back();
    EXPECT_EQ(last.message, 0x0402u);
    EXPECT_EQ(last.wParam, wide);
    EXPECT_EQ(last.lParam, -5);
}

TEST(NotificationSinkTest, TimerTicksReachOnTimer) {
    platform::VirtualClock clock;
    RecordingSink sink;
    ASSERT_TRUE(sink.Create());
    ASSERT_TRUE(sink.SetTimer(5, 100));
    clock.Advance(100);
    platform::PumpUntilIdle();
    EXPECT_EQ(sink.Timers(), std::vector<platform::UINT_PTR>{5});
    EXPECT_TRUE(sink.Notices().empty());  // WM_TIMER is below WM_USER: not a notice
    EXPECT_TRUE(sink.KillTimer(5));
    EXPECT_FALSE(sink.KillTimer(5));
    clock.Advance(1000);
    platform::PumpUntilIdle();
    EXPECT_EQ(sink.Timers().size(), 1u);
}

TEST(NotificationSinkTest, DestroyFromAnotherThreadWaitsForTheClose) {
    RecordingSink sink;
    LoopThread owner;
    owner.Run([&] { ASSERT_TRUE(sink.Create()); });
    const platform::HWND window = sink.GetWindow();
    EXPECT_FALSE(sink.IsOwnerThread());
    ASSERT_TRUE(sink.PostNotification(0x0500, 0, 0));
    EXPECT_TRUE(sink.Destroy());
    // Returned only after the owner thread closed the window; the notice posted before it
    // was handled on the owner thread first.
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(sink.GetWindow(), nullptr);
    ASSERT_EQ(sink.Notices().size(), 1u);
    EXPECT_EQ(sink.Notices()[0].thread, owner.Id());
    EXPECT_FALSE(sink.Destroy());  // a second Destroy does nothing
}

TEST(NotificationSinkTest, DestroyAfterTheOwnerThreadEndedDoesNotWait) {
    RecordingSink sink;
    std::thread([&] { ASSERT_TRUE(sink.Create()); }).join();  // the window died with it
    EXPECT_FALSE(platform::IsWindow(sink.GetWindow()));
    EXPECT_FALSE(sink.PostNotification(0x0500, 0, 0));
    EXPECT_TRUE(sink.Destroy());
    EXPECT_EQ(sink.GetWindow(), nullptr);
}

TEST(NotificationSinkTest, AttachingFromAnotherThreadMovesTheSink) {
    RecordingSink sink;
    LoopThread first;
    first.Run([&] { ASSERT_TRUE(sink.Create()); });
    const platform::HWND old = sink.GetWindow();
    ASSERT_TRUE(sink.AttachToCurrentThread());
    EXPECT_NE(sink.GetWindow(), old);
    EXPECT_FALSE(platform::IsWindow(old));  // closed through its own thread
    EXPECT_TRUE(sink.IsOwnerThread());
    EXPECT_EQ(sink.GetOwnerThreadId(), platform::GetCurrentThreadId());

    // Notifications posted from the old thread now arrive here.
    first.Run([&] { ASSERT_TRUE(sink.PostNotification(0x0600, 0, 0)); });
    platform::PumpUntilIdle();
    ASSERT_EQ(sink.Notices().size(), 1u);
    EXPECT_EQ(sink.Notices()[0].thread, platform::GetCurrentThreadId());
}

// A sink moves while its old thread is busy: the notice that waited at the old window and
// the timer both reach the new thread, none of them the old one.
TEST(NotificationSinkTest, AMoveLosesNeitherTimersNorNoticesWaitingAtTheOldWindow) {
    platform::VirtualClock clock;
    RecordingSink sink;
    LoopThread first;
    first.Run([&] {
        ASSERT_TRUE(sink.Create());
        ASSERT_TRUE(sink.SetTimer(7, 100));
    });
    const platform::HWND old = sink.GetWindow();
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    const std::function<void()> busy = [released] { released.wait(); };
    ASSERT_TRUE(platform::PostMessageW(first.CallWindow(), LoopThread::kRunMessage, 0,
                                       reinterpret_cast<LPARAM>(&busy)));
    ASSERT_TRUE(sink.PostNotification(0x0600, 1, 2));

    LoopThread second;
    std::thread mover([&] { second.Run([&] { ASSERT_TRUE(sink.AttachToCurrentThread()); }); });
    while (sink.GetWindow() == old) {
        std::this_thread::yield();
    }
    release.set_value();
    mover.join();
    EXPECT_FALSE(platform::IsWindow(old));
    ExpectNoticeAndTimerOn(sink, clock, second.Id());
    second.Run([&] { sink.Destroy(); });
}

// The owner hands its sink over between two of its messages: the notice waiting at the
// window and the running timer go with it, the window stays the same, and the old thread
// may be blocked from then on without holding anything up.
TEST(NotificationSinkTest, AHandOverByTheOwnerTakesWaitingNoticesAndTimersAlong) {
    platform::VirtualClock clock;
    RecordingSink sink;
    LoopThread first;
    LoopThread second;
    first.Run([&] {
        ASSERT_TRUE(sink.Create());
        ASSERT_TRUE(sink.SetTimer(7, 100));
        ASSERT_TRUE(sink.PostNotification(0x0600, 1, 2));  // waits: this thread is busy
        ASSERT_TRUE(sink.MoveToThread(second.Id()));
        EXPECT_FALSE(sink.IsOwnerThread());
    });
    const platform::HWND window = sink.GetWindow();
    EXPECT_EQ(sink.GetOwnerThreadId(), second.Id());
    EXPECT_EQ(platform::GetWindowThreadProcessId(window, nullptr), second.Id());
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    const std::function<void()> busy = [released] { released.wait(); };
    ASSERT_TRUE(platform::PostMessageW(first.CallWindow(), LoopThread::kRunMessage, 0,
                                       reinterpret_cast<LPARAM>(&busy)));

    ExpectNoticeAndTimerOn(sink, clock, second.Id());
    release.set_value();
    // The first thread is done with `busy` before it goes.
    first.Run([] {});

    // Nothing to move: a sink without a window, or one the thread owns already.
    RecordingSink empty;
    EXPECT_TRUE(empty.MoveToThread(second.Id()));
    EXPECT_EQ(empty.GetWindow(), nullptr);
    second.Run([&] {
        EXPECT_TRUE(sink.MoveToThread(second.Id()));
        EXPECT_EQ(sink.GetWindow(), window);
        sink.Destroy();
    });
}

}  // namespace
