// Tests of YBasicBuffer: exact growth, the reserve, the length limit, refused sizes and the
// wiping of a secure buffer's old blocks.
#include "foundation/basic_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "platform/errors.h"

namespace {

using platform::BYTE;
using platform::DWORD;

using BufferPointer = YUnknownPointer<YBasicBuffer>;

// Exercises YBasicBuffer by appending to small buffers and comparing capacity, length and contents
// with exact values. Most tests hold the buffer in a reference-counted pointer from this helper or
// build it from given bytes. Failure tests clear the last error before the call, so the code they
// read afterwards comes from that call. The wiping test uses a derived class that copies each
// block at the moment it is handed over to be freed.
BufferPointer MakeBuffer(DWORD capacity, bool secure = false) {
    return BufferPointer(new YBasicBuffer(capacity, secure), true);
}

TEST(YBasicBufferTest, EmptyBufferGetsExactlyTheReserve) {
    BufferPointer buffer = MakeBuffer(0);
    EXPECT_EQ(buffer->GetData(), nullptr);
    // A null source with a count of 0 only asks for room, yet the call still returns a usable
    // pointer. The capacity becomes 16 itself, with no rounding up.
    BYTE* start = buffer->Append(nullptr, 0, 16);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start, buffer->GetData());
    EXPECT_EQ(buffer->GetCapacity(), 16u);
    EXPECT_EQ(buffer->GetLength(), 0u);
}

struct BufferGrowthCase {
    const char* what;
    DWORD capacity;
    DWORD length;
    DWORD n;
    DWORD reserve;
    DWORD expectedCapacity;
};

// When growth is needed the new capacity is length + n + reserve, such as 8 + 10 + 5 = 23. If n is
// not zero and fits, the reserve plays no part: 10 + 4 fits in 20 even with a reserve of 100. With
// n at 0 the reserve alone decides, so 10 + 11 gives 21.
TEST(YBasicBufferTest, GrowsToExactlyWhatTheAppendNeeds) {
    const BufferGrowthCase cases[] = {
        {"full buffer, no reserve", 8, 8, 10, 0, 18},
        {"full buffer with a reserve", 8, 8, 10, 5, 23},
        {"fits: the reserve is ignored", 20, 10, 4, 100, 20},
        {"fits exactly", 20, 10, 10, 0, 20},
        {"nothing appended, reserve fits", 20, 10, 0, 10, 20},
        {"nothing appended, reserve exceeds the room", 20, 10, 0, 11, 21},
    };
    for (const BufferGrowthCase& c : cases) {
        SCOPED_TRACE(c.what);
        BufferPointer buffer = MakeBuffer(c.capacity);
        // Fills the whole block before the length is cut, so bytes past the length are 'a' too and
        // Append has to overwrite them.
        std::memset(buffer->GetData(), 'a', c.capacity);
        ASSERT_TRUE(buffer->SetLength(c.length));
        const std::vector<BYTE> bytes(c.n, 'b');
        BYTE* destination = buffer->Append(bytes.data(), c.n, c.reserve);
        ASSERT_NE(destination, nullptr);
        // Growth can move the block, so the start is fetched again after the append.
        EXPECT_EQ(destination, buffer->GetData() + c.length);
        EXPECT_EQ(buffer->GetCapacity(), c.expectedCapacity);
        EXPECT_EQ(buffer->GetLength(), c.length + c.n);
        const std::string contents(reinterpret_cast<const char*>(buffer->GetData()),
                                   buffer->GetLength());
        EXPECT_EQ(contents, std::string(c.length, 'a') + std::string(c.n, 'b'));
    }
}

// A null source still raises the length by the count; the caller must then fill the bytes through
// the returned pointer.
TEST(YBasicBufferTest, AppendWithoutDataReservesAndFillsInOneStep) {
    BufferPointer buffer = MakeBuffer(0);
    BYTE* destination = buffer->Append(nullptr, 3, 0);
    ASSERT_NE(destination, nullptr);
    std::memcpy(destination, "xyz", 3);
    EXPECT_EQ(buffer->GetLength(), 3u);
    EXPECT_EQ(std::memcmp(buffer->GetData(), "xyz", 3), 0);
}

// The buffer is full, so the append has to grow while its source lies in the old block. The bytes
// must be copied before that block is freed.
TEST(YBasicBufferTest, AppendsItsOwnBytesAcrossAGrowth) {
    BufferPointer buffer(new YBasicBuffer("abcd", 4, false), true);
    ASSERT_NE(buffer->Append(buffer->GetData(), 4, 0), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength()),
              "abcdabcd");
}

TEST(YBasicBufferTest, AppendStringLeavesOutTheTerminatingZero) {
    BufferPointer buffer = MakeBuffer(0);
    ASSERT_NE(buffer->AppendString("hello"), nullptr);
    // The explicit count takes only "wor" from the text.
    ASSERT_NE(buffer->AppendString("world!", 3, 0), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength()),
              "hellowor");
}

// A failed SetLength still changes the length: asking for 11 in a buffer of 10 leaves 10, not the
// old value.
TEST(YBasicBufferTest, SetLengthBeyondTheCapacityClampsAndFails) {
    BufferPointer buffer = MakeBuffer(10);
    platform::SetLastError(0);
    EXPECT_FALSE(buffer->SetLength(11));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer->GetLength(), 10u);
    EXPECT_TRUE(buffer->SetLength(4));
    EXPECT_EQ(buffer->GetLength(), 4u);
}

// A length, count or reserve beyond 32 bits in total once wrapped around to a small block
// that the append then overran.
TEST(YBasicBufferTest, RefusesAGrowthBeyond32Bits) {
    struct Case {
        const char* what;
        DWORD n;
        DWORD reserve;
    };
    const Case cases[] = {
        {"count", 0xFFFFFFFFu, 0},
        {"count and reserve", 0x80000000u, 0x80000000u},
        {"reserve alone", 0, 0xFFFFFFFFu},
    };
    // In 32 bits, 4 + 0xFFFFFFFF wraps to 3, and 4 + 0x80000000 + 0x80000000 wraps to 4, both of
    // which would seem to fit the present block. The null source means no bytes are read for these
    // huge counts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferPointer buffer(new YBasicBuffer("abcd", 4, false), true);
        platform::SetLastError(0);
        EXPECT_EQ(buffer->Append(nullptr, c.n, c.reserve), nullptr);
        EXPECT_EQ(platform::GetLastError(), platform::ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(buffer->GetCapacity(), 4u);
        EXPECT_EQ(buffer->GetLength(), 4u);
    }
}

// Keeps a copy of each block the buffer gives back, as it was just before the free.
class RecordingBuffer : public YBasicBuffer {
public:
    using YBasicBuffer::YBasicBuffer;
    // In the order of freeing; each entry is as long as the block's capacity.
    std::vector<std::vector<BYTE>> freed;

protected:
    // The copy has to come before the base call, after which the block may no longer be read. A
    // free made from the base class's destructor does not reach this override.
    void FreeBlock(BYTE* block, DWORD capacity) override {
        freed.emplace_back(block, block + capacity);
        YBasicBuffer::FreeBlock(block, capacity);
    }
};

// The six bytes fill the block, so one more forces a growth and a single free. The zeros must
// already be there when FreeBlock is called: a wipe inside YBasicBuffer::FreeBlock would come
// after the recorder's copy. The plain run shows that the recorder does see the old contents.
TEST(YBasicBufferTest, SecureBufferWipesItsOldBlockOnGrowth) {
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "secure" : "plain");
        YUnknownPointer<RecordingBuffer> buffer(new RecordingBuffer("secret", 6, secure), true);
        ASSERT_NE(buffer->Append("!", 1, 0), nullptr);
        ASSERT_EQ(buffer->freed.size(), 1u);
        const std::vector<BYTE>& old = buffer->freed[0];
        ASSERT_EQ(old.size(), 6u);
        if (secure) {
            EXPECT_TRUE(std::all_of(old.begin(), old.end(), [](BYTE b) { return b == 0; }));
        } else {
            EXPECT_EQ(std::memcmp(old.data(), "secret", 6), 0);
        }
        // The contents must reach the new block before the old one is wiped.
        EXPECT_EQ(std::memcmp(buffer->GetData(), "secret!", 7), 0);
    }
}

// The secure flag is kept even though there is no block to protect yet.
TEST(YBasicBufferTest, CopyConstructorOfNoBytesHasNoBlock) {
    BufferPointer buffer(new YBasicBuffer("", 0, true), true);
    EXPECT_EQ(buffer->GetData(), nullptr);
    EXPECT_EQ(buffer->GetCapacity(), 0u);
    EXPECT_TRUE(buffer->IsSecure());
}

}  // namespace
