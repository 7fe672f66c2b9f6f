// Tests of YMemoryMappedBuffer: page-sized capacity, zero-filling of new
// mappings only, a second opener, missing names, too-small mappings and a
// second process reading the bytes.
#include "foundation/memory_mapped_buffer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "foundation/locks.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"
#include "platform/tests/private_runtime_folder.h"

namespace {

using platform::BYTE;
using platform::DWORD;

using MappedPointer = YUnknownPointer<YMemoryMappedBuffer>;

bool AllZero(const BYTE* bytes, DWORD n) {
    return std::all_of(bytes, bytes + n, [](BYTE b) { return b == 0; });
}

// Gives each test a runtime folder of its own (mode 0700), so named objects of
// other runs and users never meet these.
class YMemoryMappedBufferTest : public testing::Test {
protected:
    static MappedPointer Make(const char16_t* name, DWORD size, bool create) {
        return MappedPointer(new YMemoryMappedBuffer(name, size, create), true);
    }

private:
    PrivateRuntimeFolder runtimeFolder_;
};

TEST_F(YMemoryMappedBufferTest, NewMappingIsWholePagesOfZeros) {
    platform::SetLastError(12345);
    MappedPointer first = Make(u"Ondrel.Test.Pages", 100, true);
    ASSERT_NE(first->GetData(), nullptr);
    EXPECT_EQ(platform::GetLastError(), 0u);
    EXPECT_EQ(first->GetCapacity(), static_cast<DWORD>(platform::PageSize()));
    EXPECT_GE(first->GetCapacity(), 100u);
    EXPECT_EQ(first->GetLength(), 0u);
    EXPECT_TRUE(AllZero(first->GetData(), first->GetCapacity()));
}

TEST_F(YMemoryMappedBufferTest, SecondOpenerSeesTheBytesUnzeroed) {
    MappedPointer first = Make(u"Ondrel.Test.Shared", 100, true);
    ASSERT_NE(first->Append("hello", 5, 0), nullptr);
    for (const bool create : {false, true}) {
        SCOPED_TRACE(create ? "created again" : "opened");
        MappedPointer second = Make(u"Ondrel.Test.Shared", 100, create);
        ASSERT_NE(second->GetData(), nullptr);
        EXPECT_NE(second->GetData(), first->GetData());
        EXPECT_EQ(second->GetLength(), 0u);  // the length is each buffer's own
        EXPECT_EQ(std::memcmp(second->GetData(), "hello", 5), 0);
        second->GetData()[5] = '!';
        EXPECT_EQ(first->GetData()[5], '!');
    }
}

TEST_F(YMemoryMappedBufferTest, MissingNameLeavesNoData) {
    platform::SetLastError(0);
    MappedPointer buffer = Make(u"Ondrel.Test.Missing", 100, false);
    EXPECT_EQ(buffer->GetData(), nullptr);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(buffer->GetCapacity(), 0u);
    platform::SetLastError(777);
    EXPECT_EQ(buffer->Append("x", 1, 0), nullptr);
    EXPECT_EQ(platform::GetLastError(), 777u);  // untouched
}

TEST_F(YMemoryMappedBufferTest, TooSmallMappingIsRefused) {
    MappedPointer small = Make(u"Ondrel.Test.Small", 100, true);
    ASSERT_NE(small->GetData(), nullptr);
    const DWORD page = small->GetCapacity();
    MappedPointer larger = Make(u"Ondrel.Test.Small", page + 1, false);
    EXPECT_EQ(larger->GetData(), nullptr);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
    MappedPointer any = Make(u"Ondrel.Test.Small", YMemoryMappedBuffer::kAnySize, false);
    ASSERT_NE(any->GetData(), nullptr);
    EXPECT_EQ(any->GetCapacity(), page);
}

TEST_F(YMemoryMappedBufferTest, AppendNeverGrowsTheMapping) {
    MappedPointer buffer = Make(u"Ondrel.Test.Append", 100, true);
    const DWORD capacity = buffer->GetCapacity();
    BYTE* start = buffer->Append(nullptr, capacity - 4, 1000);  // the reserve is ignored
    ASSERT_EQ(start, buffer->GetData());
    EXPECT_NE(buffer->Append("abcd", 4, 0), nullptr);
    platform::SetLastError(0);
    EXPECT_EQ(buffer->Append("e", 1, 0), nullptr);
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer->GetLength(), capacity);
    // A length taken from a message is clamped to the capacity.
    EXPECT_FALSE(buffer->SetLength(0xFFFFFFFFu));
    EXPECT_EQ(buffer->GetLength(), capacity);
}

TEST_F(YMemoryMappedBufferTest, LockIsTheBuffersMutex) {
    MappedPointer buffer(
        new YMemoryMappedBuffer(u"Ondrel.Test.Locked", u"Ondrel.Test.Lock", 64, true, nullptr),
        true);
    ASSERT_NE(buffer->GetData(), nullptr);
    YLock guard(buffer.Get());
    EXPECT_TRUE(guard.IsLocked());
    // Recursive for its owner, as the construction relies on.
    YLock again(buffer.Get());
    EXPECT_TRUE(again.IsLocked());
}

// The child opens the parent's mapping by name, writes into it and ends; the
// parent reads the bytes through a buffer of its own. The child does no more
// than that and leaves with _exit, as a child of a threaded process must.
TEST_F(YMemoryMappedBufferTest, AnotherProcessWritesTheSharedBytes) {
    MappedPointer owner = Make(u"Ondrel.Test.Process", 100, true);
    ASSERT_NE(owner->GetData(), nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int status = 1;
        {
            YMemoryMappedBuffer writer(u"Ondrel.Test.Process", 100, false);
            if (writer.GetData() != nullptr) {
                YLock guard(&writer);
                status = writer.Append("from the child", 14, 0) != nullptr ? 0 : 2;
            }
        }
        _exit(status);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child did not end";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    MappedPointer reader = Make(u"Ondrel.Test.Process", 100, false);
    ASSERT_NE(reader->GetData(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader->GetData()), 14), "from the child");
}

}  // namespace
