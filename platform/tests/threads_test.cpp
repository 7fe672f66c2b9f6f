// Threads: suspended start, exit codes, ids, waits on a thread, handles closed early.
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/errors.h"
#include "platform/synch.h"

namespace platform {
namespace {

// Runs real threads through creation, suspension, exit and handle closing. The tests share a
// routine that records its id and the fact that it ran in a Probe, then optionally blocks on an
// event so that a test can hold the thread at a known point. The Probe lives on the test's stack,
// so a test whose thread runs must wait for it to finish with the Probe before returning.
struct Probe {
    std::atomic<bool> ran{false};
    std::atomic<DWORD> id{0};
    HANDLE release = nullptr;  // an event the thread waits for, when set
};

DWORD ProbeRoutine(void* parameter) {
    auto* probe = static_cast<Probe*>(parameter);
    // The id is stored before the flag, so whoever sees ran as true can also read the id.
    probe->id = GetCurrentThreadId();
    probe->ran = true;
    if (probe->release != nullptr) {
        WaitForSingleObject(probe->release, INFINITE);
    }
    return 42;
}

TEST(ThreadTest, SuspendedThreadRunsOnlyWhenResumed) {
    Probe probe;
    DWORD id = 0;
    // The thread starts with a suspend count of 1. Suspend and resume return the count before the
    // call: suspending gives 1 and leaves 2, resuming gives 2 and leaves 1, so the thread is still
    // held.
    HANDLE thread = CreateThread(nullptr, 0, ProbeRoutine, &probe, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadId(thread), id);

    // Held: suspending again counts up, resuming counts down.
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_FALSE(probe.ran);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // This takes the count from 1 to 0 and lets the thread run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(probe.id, id);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // A thread that has ended has no suspend count left to lower, so the result is 0.
    EXPECT_EQ(ResumeThread(thread), 0u);
    // Wait (0) after the end.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST(ThreadTest, RunningThreadCannotBeSuspended) {
    Probe probe;
    probe.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, ProbeRoutine, &probe, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Waiting for the flag makes sure the thread has really started; it then stays blocked on the
    // event, so it cannot end before the suspend attempt.
    while (!probe.ran) {
        Sleep(1);
    }
    EXPECT_EQ(SuspendThread(thread), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    SetEvent(probe.release);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(probe.release);
}

TEST(ThreadTest, ThreadOutlivesItsClosedHandles) {
    Probe probe;
    probe.release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread's own handle is closed early, so this event is the only way to learn that it has
    // finished with the probe.
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Work {
        Probe* probe;
        HANDLE done;
    } work{&probe, done};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* parameter) -> DWORD {
            auto* w = static_cast<Work*>(parameter);
            ProbeRoutine(w->probe);
            SetEvent(w->done);
            return 0;
        },
        &work, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The thread cannot have finished yet, because the event it waits for is set only on the next
    // line.
    ASSERT_TRUE(CloseHandle(thread));
    SetEvent(probe.release);
    EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
    CloseHandle(done);
    CloseHandle(probe.release);
}

TEST(ThreadTest, SuspendedThreadWhoseHandlesCloseNeverRuns) {
    Probe probe;
    HANDLE thread = CreateThread(nullptr, 0, ProbeRoutine, &probe, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(CloseHandle(thread));
    // Gives a thread that was wrongly released time to set the flag.
    Sleep(10);
    EXPECT_FALSE(probe.ran);
}

TEST(ThreadTest, BadHandles) {
    // An event is a valid handle of the wrong kind. Each function reports that in its own way:
    // FALSE, -1 or 0.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(event, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ResumeThread(event), static_cast<DWORD>(-1));
    EXPECT_EQ(GetThreadId(event), 0u);
    CloseHandle(event);
}

TEST(ThreadTest, IdsDifferBetweenThreads) {
    Probe probe;
    HANDLE thread = CreateThread(nullptr, 0, ProbeRoutine, &probe, 0, nullptr);
    // No release event is set, so the routine returns at once; the wait ensures that the id has
    // been stored before it is compared.
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_NE(probe.id, GetCurrentThreadId());
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
    CloseHandle(thread);
}

}  // namespace
}  // namespace platform
