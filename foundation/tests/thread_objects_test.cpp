// Threads: YMfcThread's suspended start, waits and uncaught exceptions; YThread's lifetime.
#include "foundation/thread_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "foundation/messages.h"
#include "platform/errors.h"
#include "platform/synch.h"

namespace {

// Shared between the test and the thread it starts. It lives on the test's stack, so a thread that
// runs the callback must end before the test returns. `ran` is atomic because the two threads use
// it without a lock.
struct Probe {
    std::atomic<bool> ran{false};
    platform::HANDLE release = nullptr;  // an event the callback waits for, when set
};

platform::DWORD ProbeCallback(platform::ULONG_PTR argument) {
    auto* probe = reinterpret_cast<Probe*>(argument);  // a pointer travels whole
    probe->ran = true;
    if (probe->release != nullptr) {
        platform::WaitForSingleObject(probe->release, platform::INFINITE);
    }
    // Becomes the thread's exit code, which the first test reads back.
    return 7;
}

// The pointer holds the test's reference, so leaving its scope gives the thread object up. Two
// tests below depend on that.
YUnknownPointer<YMfcThread> NewThread() {
    return YUnknownPointer<YMfcThread>(YMfcThread::Create(), true);
}

TEST(MfcThreadTest, SuspendedStartRunsOnlyAfterResume) {
    Probe probe;
    auto thread = NewThread();
    ASSERT_TRUE(thread->Start(ProbeCallback, reinterpret_cast<platform::ULONG_PTR>(&probe),
                              platform::CREATE_SUSPENDED, 0, nullptr));
    EXPECT_NE(thread->GetThreadId(), 0u);
    EXPECT_EQ(platform::GetThreadId(thread->GetHandle()), thread->GetThreadId());
    // A suspended thread can't end, so the wait has to run out.
    EXPECT_FALSE(thread->Wait(20));
    EXPECT_FALSE(probe.ran);
    // The result is the suspend count before the call: 1 for a thread created suspended and not
    // yet resumed.
    EXPECT_EQ(thread->Resume(), 1u);
    EXPECT_TRUE(thread->Wait(10000));
    EXPECT_TRUE(probe.ran);
    // Wait (0) after the end.
    EXPECT_TRUE(thread->Wait(0));
    platform::DWORD code = 0;
    ASSERT_TRUE(platform::GetExitCodeThread(thread->GetHandle(), &code));
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(thread->Start(ProbeCallback, 0, 0, 0, nullptr));  // started once
}

TEST(MfcThreadTest, WaitIsFalseWhileRunning) {
    Probe probe;
    // A manual-reset event, unset at first, holds the callback. The thread therefore can't end
    // before Wait (0) looks, and the result doesn't depend on timing.
    probe.release = platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr);
    auto thread = NewThread();
    ASSERT_TRUE(
        thread->Start(ProbeCallback, reinterpret_cast<platform::ULONG_PTR>(&probe), 0, 0, nullptr));
    EXPECT_FALSE(thread->Wait(0));
    platform::SetEvent(probe.release);
    // The thread must have ended before the event it waits on is closed.
    EXPECT_TRUE(thread->Wait(10000));
    platform::CloseHandle(probe.release);
}

TEST(MfcThreadTest, ReleasedWhileRunningFinishesOnItsOwn) {
    struct Work {
        platform::HANDLE release;
        platform::HANDLE done;
    } work{platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr),
           platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr)};
    {
        // The inner scope drops the thread object while its thread is still held by the event.
        auto thread = NewThread();
        ASSERT_TRUE(thread->Start(
            [](platform::ULONG_PTR argument) -> platform::DWORD {
                auto* w = reinterpret_cast<Work*>(argument);
                platform::WaitForSingleObject(w->release, platform::INFINITE);
                platform::SetEvent(w->done);
                return 0;
            },
            reinterpret_cast<platform::ULONG_PTR>(&work), 0, 0, nullptr));
    }
    platform::SetEvent(work.release);
    // With the thread object gone, `done` is the only sign that the thread got through. It also
    // guards `work`, which is on this stack and is used by the thread until then.
    EXPECT_EQ(platform::WaitForSingleObject(work.done, 10000), platform::WAIT_OBJECT_0);
    platform::CloseHandle(work.done);
    platform::CloseHandle(work.release);
}

TEST(MfcThreadTest, ReleasedBeforeItRanNeverRuns) {
    Probe probe;
    {
        auto thread = NewThread();
        ASSERT_TRUE(thread->Start(ProbeCallback, reinterpret_cast<platform::ULONG_PTR>(&probe),
                                  platform::CREATE_SUSPENDED, 0, nullptr));
    }
    // Gives a thread that was started by mistake time to show itself. The probe is outside the
    // inner scope, so even then it would be written while it still exists.
    platform::Sleep(10);
    EXPECT_FALSE(probe.ran);
}

TEST(MfcThreadDeathTest, UncaughtExceptionEndsTheProcessWithItsCode) {
    // This style runs the test program anew for the death test instead of only forking, which
    // matters because the statement starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The text is looked for in what the dying process writes to standard error. The endless wait
    // keeps the statement from finishing first, which would count as not dying.
    EXPECT_DEATH(
        {
            auto thread = NewThread();
            thread->Start(
                [](platform::ULONG_PTR) -> platform::DWORD { throw std::runtime_error("escaped"); },
                0, 0, 0, nullptr);
            thread->Wait(platform::INFINITE);
        },
        "0xE104003B");
}

// Runs until told, then records that it finished.
class Worker : public YThread {
public:
    // Both pointers are borrowed: the event and the flag must outlive the worker, and the test
    // closes the event.
    Worker(platform::HANDLE release, std::atomic<bool>* finished)
        : release_(release), finished_(finished) {}
    // Run uses this object's members: wait for it before they go.
    ~Worker() override { WaitForEnd(); }
    platform::DWORD Run() override {
        platform::WaitForSingleObject(release_, platform::INFINITE);
        *finished_ = true;
        return 3;
    }

private:
    platform::HANDLE release_;
    std::atomic<bool>* finished_;
};

TEST(YThreadTest, DestructorWaitsForTheThread) {
    platform::HANDLE release =
        platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr);
    std::atomic<bool> finished{false};
    std::thread releaser;
    {
        Worker worker(release, &finished);
        ASSERT_TRUE(worker.Start());
        EXPECT_NE(worker.GetThreadId(), 0u);
        // A second start is refused while the thread runs.
        EXPECT_FALSE(worker.Start());
        // A running thread cannot be suspended here.
        EXPECT_FALSE(worker.Suspend());
        EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_SUPPORTED);
        // The event has to be set from another thread, because this one is about to block in the
        // worker's destructor. With nobody else to set it, the two would wait for each other
        // forever.
        releaser = std::thread([release] {
            platform::Sleep(10);
            platform::SetEvent(release);
        });
    }
    // Run sets the flag as its last step, so seeing it here proves that the destructor did not
    // return early.
    EXPECT_TRUE(finished);
    // The releaser still uses the event, so it is joined before the handle is closed.
    releaser.join();
    platform::CloseHandle(release);
}

}  // namespace
