// Global memory blocks: allocation, locks, copies and freed handles.
#include <gtest/gtest.h>

#include "clipboard_test_support.h"
#include "platform/errors.h"
#include "platform/framework/clipboard_memory.h"

namespace platform {
namespace {

// Exercises handle-based memory blocks through what the calls return and the last error they
// leave. A block counts its locks, and a freed handle must be turned away by each call that takes
// one. The tests share no block, so they can run in any order.
TEST(GlobalMemoryTest, BlocksAreZeroedOnRequestAndCountTheirLocks) {
    HGLOBAL block = GlobalAlloc(GHND | GMEM_DDESHARE, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(test::BytesOf(block), std::string(8, '\0'));

    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);  // the address stays while the block lives
    EXPECT_TRUE(GlobalUnlock(block));     // one lock left
    // An unrelated error is planted first, so ERROR_SUCCESS below can only come from the unlock.
    // FALSE alone does not tell a count that reached zero from a failure.
    SetLastError(ERROR_INVALID_DATA);
    EXPECT_FALSE(GlobalUnlock(block));  // the last lock went
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);

    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemoryTest, AFreedHandleIsRefusedEverywhere) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_EQ(GlobalFree(block), nullptr);
    SetLastError(0);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalCopy(block), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GlobalMemoryTest, BadRequestsFail) {
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(0x8000, 4), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // One byte over the limit gives a different error from the bad flag above, so a leftover value
    // cannot pass for it.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kMaxGlobalBlockSize + 1), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);

    // An empty block is a block all the same.
    HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);
}

TEST(GlobalMemoryTest, ACopyIsIndependentOfItsSource) {
    HGLOBAL source = test::BlockOf(std::string("abc"));
    HGLOBAL copy = GlobalCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    // The source is changed and freed before the copy is read; shared storage would show "xbc" or
    // nothing.
    static_cast<char*>(GlobalLock(source))[0] = 'x';
    GlobalUnlock(source);
    GlobalFree(source);
    EXPECT_EQ(test::BytesOf(copy), "abc");
    GlobalFree(copy);
}

}  // namespace
}  // namespace platform
