// YHandle: ownership, Close, and keeping the last error when closing fails.
#include "foundation/handle.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/synch.h"

namespace {

// Follows a YHandle through its life: taking ownership, closing, moving and detaching. Real events
// serve as live handles, while this constant must name no open handle, so that closing it fails
// with ERROR_INVALID_HANDLE. Whether a raw value is still open is judged from outside the class,
// by waiting on it.
const platform::HANDLE kStale = reinterpret_cast<platform::HANDLE>(std::uintptr_t{0x7ff4});

// The zero timeout returns at once, and only WAIT_FAILED counts as closed. The events here are
// manual-reset and start signalled, so probing one does not change its state.
bool IsOpen(platform::HANDLE handle) {
    return platform::WaitForSingleObject(handle, 0) != platform::WAIT_FAILED;
}

TEST(HandleTest, DestroyingKeepsTheLastErrorWhenCloseFails) {
    platform::SetLastError(1234);
    { YHandle stale(kStale); }
    EXPECT_EQ(platform::GetLastError(), 1234u);

    YHandle replaced(kStale);
    const platform::HANDLE event =
        platform::CreateEventW(nullptr, platform::TRUE, platform::TRUE, nullptr);
    platform::SetLastError(4321);
    // Attach first has to give up the stale value, and that failing close must leave 4321 in
    // place.
    replaced.Attach(event);
    EXPECT_EQ(platform::GetLastError(), 4321u);
}

TEST(HandleTest, CloseReportsAndInvalidates) {
    YHandle handle(platform::CreateEventW(nullptr, platform::TRUE, platform::TRUE, nullptr));
    const platform::HANDLE value = handle.Get();
    ASSERT_TRUE(handle.IsValid());
    EXPECT_TRUE(handle.Close());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Get(), platform::INVALID_HANDLE_VALUE);
    EXPECT_FALSE(IsOpen(value));

    YHandle stale(kStale);
    EXPECT_FALSE(stale.Close());
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(stale.IsValid());
}

TEST(HandleTest, ValidityAndOwnershipTransfer) {
    EXPECT_FALSE(YHandle().IsValid());
    EXPECT_FALSE(YHandle(nullptr).IsValid());
    EXPECT_FALSE(YHandle(platform::INVALID_HANDLE_VALUE).IsValid());

    platform::HANDLE value =
        platform::CreateEventW(nullptr, platform::TRUE, platform::TRUE, nullptr);
    {
        YHandle first(value);
        YHandle second(std::move(first));
        EXPECT_FALSE(first.IsValid());
        YHandle third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), value);
        EXPECT_TRUE(IsOpen(value));
    }
    EXPECT_FALSE(IsOpen(value));

    value = platform::CreateEventW(nullptr, platform::TRUE, platform::TRUE, nullptr);
    {
        YHandle owner(value);
        EXPECT_EQ(owner.Detach(), value);
    }
    // Detach gave up ownership, so the destructor of owner left the event open and the test closes
    // it.
    EXPECT_TRUE(IsOpen(value));
    platform::CloseHandle(value);
}

}  // namespace
