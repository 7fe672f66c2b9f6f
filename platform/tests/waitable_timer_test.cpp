// Waitable timers: due times relative, absolute and past, reset modes, cancelling and
// setting again, and waits on a timer among other objects.
#include "platform/waitable_timer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/synch.h"
#include "platform/time.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

BOOL SetTimerDue(HANDLE timer, LONGLONG dueTime, LONG period = 0) {
    LARGE_INTEGER due{};
    due.QuadPart = dueTime;
    return SetWaitableTimer(timer, &due, period, nullptr, nullptr, FALSE);
}

BOOL SetTimerIn(HANDLE timer, LONGLONG milliseconds) {
    return SetTimerDue(timer, -milliseconds * 10000);
}

// The present time as a FILETIME number.
LONGLONG FileTimeNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<LONGLONG>(FileTimeValue(now));
}

struct Timer {
    HANDLE value;
    explicit Timer(BOOL manualReset) : value(CreateWaitableTimerW(nullptr, manualReset, nullptr)) {}
    ~Timer() {
        if (value != nullptr) {
            CloseHandle(value);
        }
    }
    operator HANDLE() const { return value; }
};

TEST(WaitableTimerTest, RelativeDueTimeSignalsNoEarlier) {
    Timer timer(FALSE);
    ASSERT_NE(timer.value, nullptr);
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);  // not running yet
    const auto start = Clock::now();
    ASSERT_TRUE(SetTimerIn(timer, 15));
    // A loaded machine may come back from setting it after the due time: whenever it is
    // found signalled, the due time has passed.
    if (WaitForSingleObject(timer, 0) != WAIT_OBJECT_0) {
        EXPECT_EQ(WaitForSingleObject(timer, 5000), WAIT_OBJECT_0);
    }
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(15));
}

TEST(WaitableTimerTest, ResetModes) {
    struct Case {
        BOOL manualReset;
        DWORD secondWait;
    };
    for (const Case& c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
        SCOPED_TRACE(c.manualReset);
        Timer timer(c.manualReset);
        ASSERT_TRUE(SetTimerIn(timer, 1));
        EXPECT_EQ(WaitForSingleObject(timer, 5000), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(timer, 0), c.secondWait);
        // Setting it again makes it non-signalled until the new due time.
        ASSERT_TRUE(SetTimerIn(timer, 60000));
        EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);
    }
}

TEST(WaitableTimerTest, AbsoluteTimesInThePastSignalAtOnce) {
    for (LONGLONG due : {LONGLONG{0}, LONGLONG{1}, FileTimeNow() - 10000000}) {
        SCOPED_TRACE(due);
        Timer timer(TRUE);
        ASSERT_TRUE(SetTimerDue(timer, due));
        EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_OBJECT_0);
    }
    Timer ahead(TRUE);
    ASSERT_TRUE(SetTimerDue(ahead, FileTimeNow() + 20 * 10000));  // 20 ms from now
    EXPECT_EQ(WaitForSingleObject(ahead, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(ahead, 5000), WAIT_OBJECT_0);
}

TEST(WaitableTimerTest, CancelledOrReplacedSettingsNeverFire) {
    Timer cancelled(TRUE);
    Timer replaced(TRUE);
    ASSERT_TRUE(SetTimerIn(cancelled, 5));
    ASSERT_TRUE(CancelWaitableTimer(cancelled));
    ASSERT_TRUE(SetTimerIn(replaced, 5));
    ASSERT_TRUE(SetTimerIn(replaced, 60000));
    // A reference timer set after them with a longer time shows the short time has passed.
    Timer reference(TRUE);
    ASSERT_TRUE(SetTimerIn(reference, 30));
    ASSERT_EQ(WaitForSingleObject(reference, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(cancelled, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(replaced, 0), WAIT_TIMEOUT);
    // A cancelled timer can be set again.
    ASSERT_TRUE(SetTimerIn(cancelled, 5));
    EXPECT_EQ(WaitForSingleObject(cancelled, 5000), WAIT_OBJECT_0);
}

TEST(WaitableTimerTest, WaitForAnyTellsWhichObject) {
    Timer timer(FALSE);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(SetTimerIn(timer, 2));
    const HANDLE handles[] = {event, timer};
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 5000), WAIT_OBJECT_0 + 1);
    CloseHandle(event);
}

TEST(WaitableTimerTest, ClosingARunningTimerIsHarmless) {
    HANDLE timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    ASSERT_TRUE(SetTimerIn(timer, 1));
    ASSERT_TRUE(CloseHandle(timer));
    Timer other(FALSE);  // the service goes on serving other timers
    ASSERT_TRUE(SetTimerIn(other, 1));
    EXPECT_EQ(WaitForSingleObject(other, 5000), WAIT_OBJECT_0);
}

TEST(WaitableTimerTest, RefusedRequests) {
    EXPECT_EQ(CreateWaitableTimerW(nullptr, FALSE, u"named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);

    Timer timer(FALSE);
    EXPECT_FALSE(SetTimerDue(timer, -10000, 100));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    EXPECT_FALSE(SetWaitableTimer(timer, nullptr, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(SetTimerIn(event, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CancelWaitableTimer(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
}

}  // namespace
}  // namespace platform
