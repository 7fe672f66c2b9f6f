// The byte queue: compaction on append and the newest bytes kept on overflow.
#include <gtest/gtest.h>

#include <string>

#include "terminal/session/send/byte_queue.h"

namespace {

// Checks the byte queue through its two positions: readPosition, which the tests move by hand as
// if bytes had been consumed, and lastIndex, the index of the newest byte, -1 after a clear. The
// helpers append strings and read the unread part back as a string, so that the cases compare
// plain text before and after the queue has to make room.
std::string ByteQueueUnread(const ByteQueue& queue) {
    return std::string(reinterpret_cast<const char*>(queue.GetData()) + queue.readPosition,
                       static_cast<std::size_t>(queue.GetCount()));
}

void ByteQueueAppend(ByteQueue& queue, const std::string& bytes) {
    queue.Append(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                 static_cast<std::int32_t>(bytes.size()));
}

TEST(ByteQueueTest, UnreadBytesMoveToTheFront) {
    ByteQueue queue(8);
    ByteQueueAppend(queue, "xxxxxabc");
    // Three bytes stay unread, and with five new ones they fill the 8 places exactly, which works
    // only if "abc" moves down to index 0.
    queue.readPosition = 5;
    ByteQueueAppend(queue, "defgh");
    EXPECT_EQ(queue.readPosition, 0);
    EXPECT_EQ(queue.lastIndex, 7);
    EXPECT_EQ(ByteQueueUnread(queue), "abcdefgh");
}

TEST(ByteQueueTest, AppendAfterEverythingWasReadStartsAtTheFront) {
    ByteQueue queue(4);
    ByteQueueAppend(queue, "abcd");
    queue.readPosition = 4;
    EXPECT_EQ(queue.GetCount(), 0);
    ByteQueueAppend(queue, "ef");
    EXPECT_EQ(queue.lastIndex, 1);
    EXPECT_EQ(ByteQueueUnread(queue), "ef");
}

struct ByteQueueOverflowCase {
    const char* name;
    std::string first;
    std::int32_t consumed;
    std::string second;
    std::string kept;
};

// In the first row "bcdef" is unread and "WXYZ" makes nine bytes for six places, so "bcd" is lost;
// in the second the last six of twelve bytes stay.
const ByteQueueOverflowCase kByteQueueOverflows[] = {
    {"OldestUnreadBytesGiveWay", "abcdef", 1, "WXYZ", "efWXYZ"},
    {"MoreThanTheCapacityKeepsTheNewest", "ab", 0, "0123456789", "456789"},
    {"ExactlyTheCapacityReplacesAll", "abc", 0, "uvwxyz", "uvwxyz"},
};

class ByteQueueOverflow : public ::testing::TestWithParam<ByteQueueOverflowCase> {};

TEST_P(ByteQueueOverflow, KeepsTheNewestBytes) {
    ByteQueue queue(6);
    ByteQueueAppend(queue, GetParam().first);
    queue.readPosition = GetParam().consumed;
    ByteQueueAppend(queue, GetParam().second);
    EXPECT_EQ(ByteQueueUnread(queue), GetParam().kept);
    EXPECT_LE(queue.lastIndex, queue.GetCapacity() - 1);
}

INSTANTIATE_TEST_SUITE_P(Overflow, ByteQueueOverflow, ::testing::ValuesIn(kByteQueueOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteQueueTest, ClearKeepsTheArray) {
    ByteQueue queue(4);
    ByteQueueAppend(queue, "ab");
    // Taken before the clear, to show that the same array is used afterwards.
    const std::uint8_t* data = queue.GetData();
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.lastIndex, -1);
    EXPECT_EQ(queue.GetData(), data);
}

}  // namespace
