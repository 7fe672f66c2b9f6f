// Events, mutexes and waits: signalling, time-outs, wait-any and wait-all, abandonment.
#include "platform/synch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/errors.h"
#include "platform/threads.h"

namespace platform {
namespace {

// Closes a handle at the end of a test.
struct Handle {
    HANDLE value;
    explicit Handle(HANDLE handle) : value(handle) {}
    ~Handle() {
        if (value != nullptr) {
            CloseHandle(value);
        }
    }
    // Lets a Handle be passed to the calls and listed in HANDLE arrays while this object still
    // closes it.
    operator HANDLE() const { return value; }
};

TEST(EventTest, ResetModes) {
    struct Case {
        BOOL manualReset;
        // What a second wait gives when no SetEvent came after the first.
        DWORD secondWait;
    };
    // A manual-reset event stays signalled after a wait, so the second wait succeeds too. An
    // auto-reset event is cleared by the first wait, so the second times out.
    for (const Case& c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
        SCOPED_TRACE(c.manualReset);
        Handle event(CreateEventW(nullptr, c.manualReset, FALSE, nullptr));
        ASSERT_NE(event.value, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        ASSERT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
        // This clears the manual-reset event; the auto-reset one is clear already, and resetting
        // it again still succeeds.
        ASSERT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    }
    Handle initiallySet(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
}

TEST(EventTest, NamedEventsAreNotSupported) {
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"name"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST(WaitTest, TimeOutWaitsAtLeastTheTime) {
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 30), WAIT_TIMEOUT);
    // Only the lower bound is checked, since a busy machine may wake the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(WaitTest, WakesWhenAnotherThreadSignals) {
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // The signal may come before or after the wait begins. Both orders pass, because an auto-reset
    // event stays signalled until a wait takes it.
    std::thread setter([&] { SetEvent(event); });
    EXPECT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
    setter.join();
}

TEST(WaitTest, WaitAnyReturnsTheLowestSignalledIndex) {
    Handle first(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle second(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    Handle third(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    const HANDLE handles[] = {first, second, third};
    // Index 0 is not signalled, so the lowest ready index is 1, and only that event is consumed.
    // The second call therefore finds index 2, and the third finds nothing left and times out.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 10), WAIT_TIMEOUT);
}

TEST(WaitTest, WaitAllTakesNothingUntilAllAreReady) {
    Handle ready(CreateEventW(nullptr, FALSE, TRUE, nullptr));
    Handle notReady(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    const HANDLE handles[] = {ready, notReady};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 10), WAIT_TIMEOUT);
    // The auto-reset event was not consumed by the wait that failed.
    std::thread setter([&] { SetEvent(notReady); });
    // Succeeds only if the first event is still signalled; had the failed wait consumed it, this
    // one would run its ten seconds and time out. A completed wait-all gives WAIT_OBJECT_0 for the
    // whole set.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 10000), WAIT_OBJECT_0);
    setter.join();
    // Both were consumed by the wait that succeeded.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(WaitTest, BadArgumentsFail) {
    Handle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    // A value that no create call here returned.
    const HANDLE bogus = reinterpret_cast<HANDLE>(std::uintptr_t{0x7ff0});
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The same handle twice is refused for wait-all but accepted for wait-any, which reports the
    // first of the two, index 0.
    const HANDLE twice[] = {event, event};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
    // A count of zero is refused even though the array itself is valid.
    EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A closed handle names nothing any more.
    const HANDLE closed = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    CloseHandle(closed);
    EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(MutexTest, RecursiveForItsOwnerAndExclusiveForOthers) {
    // Created as owned, so this thread holds one level; the wait below adds a second, and two
    // releases are needed to free the mutex.
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    ASSERT_NE(mutex.value, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // second level
    DWORD otherResult = 0;
    DWORD otherError = 0;
    std::thread other([&] {
        otherResult = WaitForSingleObject(mutex, 0);
        // The error is read inside the thread because the last error belongs to the thread that
        // made the call.
        otherError = ReleaseMutex(mutex) ? 0 : GetLastError();
    });
    other.join();
    EXPECT_EQ(otherResult, WAIT_TIMEOUT);
    EXPECT_EQ(otherError, ERROR_NOT_OWNER);

    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Both levels are gone, so a third release fails just as it does for a thread that never owned
    // the mutex.
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    std::thread taker([&] {
        otherResult = WaitForSingleObject(mutex, 0);
        // Released before the thread ends, otherwise the mutex would be left abandoned.
        ReleaseMutex(mutex);
    });
    taker.join();
    EXPECT_EQ(otherResult, WAIT_OBJECT_0);
}

TEST(MutexTest, OwnerThatEndsAbandonsIt) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Takes the mutex and ends without releasing it, which abandons it.
    std::thread owner([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); });
    owner.join();
    const HANDLE handles[] = {event, mutex};
    // The event at index 0 is never signalled, so the wait is met by the mutex at index 1, and the
    // result carries both the abandonment and that index.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 1000), WAIT_ABANDONED_0 + 1);
    // Taken over: owned normally from now on.
    EXPECT_TRUE(ReleaseMutex(mutex));
    // Abandonment is reported once: after the release above, a new wait gives the plain result.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(MutexTest, AbandonedByTheTimeTheOwnerThreadIsSignalled) {
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // The thread gets the mutex as its parameter, takes it and returns while still owning it.
    Handle thread(CreateThread(
        nullptr, 0, [](void* parameter) -> DWORD { return WaitForSingleObject(parameter, 0); },
        mutex.value, 0, nullptr));
    // Waits on the thread's handle instead of joining. The mutex must already be abandoned when
    // that handle is signalled, since the next wait has a time-out of zero.
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(MutexTest, WaitAllReportsTheAbandonedIndex) {
    Handle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    Handle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    std::thread owner([&] { WaitForSingleObject(mutex, 0); });
    owner.join();
    const HANDLE handles[] = {event, mutex};
    // Both objects are ready, but the result names the abandoned mutex at index 1 instead of the
    // plain WAIT_OBJECT_0 of a completed wait-all.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 1000), WAIT_ABANDONED_0 + 1);
    EXPECT_TRUE(ReleaseMutex(mutex));
}

TEST(MutexTest, ReleaseWakesAWaiter) {
    Handle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    // Starts with a value the test does not expect, so a result that was never stored would show.
    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter([&] {
        result = WaitForSingleObject(mutex, 10000);
        ReleaseMutex(mutex);
    });
    // Adds a second level, so the waiter can get the mutex only after both releases below.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_TRUE(ReleaseMutex(mutex));
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
}

TEST(SleepTest, SleepsAtLeastTheTime) {
    const auto start = std::chrono::steady_clock::now();
    Sleep(5);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}

}  // namespace
}  // namespace platform
