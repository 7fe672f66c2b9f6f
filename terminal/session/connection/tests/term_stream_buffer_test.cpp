// The receive buffer: appends with compaction and growth, reads and the consumption
// notice, the room rule, bounded reads, stripping and putting bytes back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/notification_sink.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/session/connection/term_stream_buffer.h"

namespace {

// Counts the consumption notices that reach it.
class BufferNoticeCounter : public YNotificationSink {
public:
    // Create runs before a buffer is given this target. Destroy stands in this class's own
    // destructor because OnNotify still resolves to the override here; in a base destructor it no
    // longer would.
    BufferNoticeCounter() { Create(); }
    ~BufferNoticeCounter() override { Destroy(); }
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override {
        // Number and both parameters must match, so another message that reaches the sink cannot
        // falsify the count.
        if (message == kTermStreamConsumedNotice && wParam == 0 && lParam == 0) {
            ++notices;
        }
        return 0;
    }
    // The notice is posted, not delivered inside the consuming call, so `notices` is up to date
    // only after the queue has been drained. The count is a running total, not the number since
    // the last call.
    int Pumped() {
        platform::PumpUntilIdle();
        return notices;
    }

    int notices = 0;
};

// The length comes from the view, so an empty text becomes an Append with n = 0 and still runs
// NoteAppend.
void BufferAppendText(TermStreamBuffer& buffer, std::string_view text) {
    buffer.Append(text.data(), static_cast<int>(text.size()));
}

// Built from pointer and count, so control bytes survive, and during a bounded read the text ends
// at the limit because UnreadCount does.
std::string BufferUnreadText(const TermStreamBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.UnreadData()),
                       static_cast<std::size_t>(buffer.UnreadCount()));
}

// A buffer with `unread` bytes of 'x' after `consumed` consumed ones, in the given capacity.
void BufferFill(TermStreamBuffer& buffer, int consumed, int unread) {
    // One append brings both parts, so an empty buffer ends with its read position at `consumed`.
    // The skipping Read adds to the consumed count and can itself make a notice due.
    BufferAppendText(buffer, std::string(static_cast<std::size_t>(consumed + unread), 'x'));
    buffer.Read(nullptr, consumed);
}

}  // namespace

TEST(TermStreamBuffer, AppendCompactsAndDoublesTheCapacity) {
    TermStreamBuffer buffer(8);
    BufferAppendText(buffer, "abcdefgh");
    ASSERT_EQ(buffer.Read(nullptr, 3), 3);
    // The first append has been counted already, so the check below is made against this value and
    // not against 0.
    const int appends = buffer.GetAppendCount();

    // Five unread bytes and ten new ones need 15 places. Doubling 8 once gives 16, the five move
    // to index 0 and the last index becomes 14.
    BufferAppendText(buffer, "0123456789");

    EXPECT_EQ(buffer.GetCapacity(), 16);
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    EXPECT_EQ(buffer.GetLastIndex(), 14);
    EXPECT_EQ(buffer.GetAppendCount(), appends + 1);
    EXPECT_EQ(BufferUnreadText(buffer), "defgh0123456789");
}

TEST(TermStreamBuffer, AppendsWhileASpanIsHeldMoveNoByte) {
    TermStreamBuffer buffer(8);
    BufferAppendText(buffer, "abcdefgh");
    ASSERT_EQ(buffer.Read(nullptr, 3), 3);
    {
        const TermStreamBuffer::SpanHold hold(buffer);
        // Holds are counted: leaving the block destroys `nested` first, which lowers the count to
        // 1 and frees nothing. Only the end of `hold` brings it to 0 and releases the outgrown
        // array.
        const TermStreamBuffer::SpanHold nested(buffer);
        const char* span = reinterpret_cast<const char*>(buffer.UnreadData());

        // Outgrows the array: the span still reads the old one (freed, ASan would stop here).
        BufferAppendText(buffer, "0123456789");
        EXPECT_EQ(std::string_view(span, 5), "defgh");
        // Nothing was compacted, so the read position is still 3, while the buffer already shows
        // the five old and ten new bytes in its larger array.
        EXPECT_EQ(buffer.GetReadPosition(), 3);
        EXPECT_EQ(BufferUnreadText(buffer), "defgh0123456789");

        ASSERT_EQ(buffer.Read(nullptr, 15), 15);
        // Everything is consumed now, yet the hold still bars a return to the front. The read
        // position is 3 + 15 = 18, and the two bytes go to indexes 18 and 19.
        BufferAppendText(buffer, "xy");
        EXPECT_EQ(buffer.GetReadPosition(), 18);
        EXPECT_EQ(BufferUnreadText(buffer), "xy");
    }
    // Once the span is let go, appends compact again.
    BufferAppendText(buffer, "z");
    // The two unread bytes moved from index 18 to 0 before z was put behind them.
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    EXPECT_EQ(BufferUnreadText(buffer), "xyz");
}

TEST(TermStreamBuffer, AppendAfterEverythingWasConsumedStartsAtTheFront) {
    TermStreamBuffer buffer(8);
    BufferAppendText(buffer, "abcde");
    ASSERT_EQ(buffer.Read(nullptr, 5), 5);

    // With nothing unread the new bytes start at index 0; without the compaction they would land
    // at 5 and 6.
    BufferAppendText(buffer, "xy");

    EXPECT_EQ(buffer.GetCapacity(), 8);
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    EXPECT_EQ(buffer.GetLastIndex(), 1);
    EXPECT_EQ(BufferUnreadText(buffer), "xy");
}

TEST(TermStreamBuffer, ABufferWithoutCapacityGrowsFromTheMinimum) {
    struct Case {
        int bytes;
        int capacity;
    };
    // One byte takes the minimum of 4096. For 5000 bytes that is too small, so it is doubled once
    // to 8192.
    for (const Case& c : {Case{1, kTermStreamMinimumCapacity}, Case{5000, 8192}}) {
        TermStreamBuffer buffer(0);
        const std::string bytes(static_cast<std::size_t>(c.bytes), 'q');
        BufferAppendText(buffer, bytes);
        EXPECT_EQ(buffer.GetCapacity(), c.capacity) << c.bytes;
        EXPECT_EQ(BufferUnreadText(buffer), bytes);
    }
}

TEST(TermStreamBuffer, AnEmptyAppendCountsNothing) {
    TermStreamBuffer buffer;
    // NoteAppend runs even here, but it counts only when a byte is unread. On a buffer with unread
    // bytes the same empty append would raise the count.
    BufferAppendText(buffer, "");
    EXPECT_EQ(buffer.GetAppendCount(), 0);
    EXPECT_EQ(buffer.UnreadCount(), 0);
}

TEST(TermStreamBuffer, ConsumingMoreThanTheThresholdPostsOneNotice) {
    enum class How { Read, ReadNull, SetReadPosition, DiscardAll };
    struct Case {
        How how;
        int bytes;
        int notices;
        int consumedAfter;
    };
    // The threshold must be exceeded: 4096 bytes post nothing and stay in the count, while 4097
    // post one notice. The count then returns to 0 and does not keep the excess, as the cases with
    // 5000 show.
    const Case cases[] = {
        {How::Read, 5000, 1, 0},
        {How::Read, 4096, 0, 4096},
        {How::Read, 4097, 1, 0},
        {How::ReadNull, 5000, 1, 0},
        {How::SetReadPosition, 5000, 1, 0},
        {How::SetReadPosition, 4096, 0, 4096},
        {How::DiscardAll, 5000, 1, 0},
    };
    for (const Case& c : cases) {
        // Declared before the buffer so that it is destroyed after it; the buffer holds its target
        // as a bare pointer.
        BufferNoticeCounter counter;
        TermStreamBuffer buffer;
        buffer.SetNoticeTarget(&counter);
        // With consumed = 0 the helper only appends, so the count is still 0 and the switch alone
        // decides whether a notice is due.
        BufferFill(buffer, 0, c.bytes);
        std::string out(static_cast<std::size_t>(c.bytes), '\0');
        switch (c.how) {
            case How::Read:
                EXPECT_EQ(buffer.Read(out.data(), c.bytes), c.bytes);
                EXPECT_EQ(out, std::string(static_cast<std::size_t>(c.bytes), 'x'));
                break;
            case How::ReadNull:
                EXPECT_EQ(buffer.Read(nullptr, c.bytes), c.bytes);
                break;
            case How::SetReadPosition:
                // The position is absolute. From read position 0, moving to c.bytes consumes
                // exactly that many bytes.
                buffer.SetReadPosition(c.bytes);
                break;
            case How::DiscardAll:
                buffer.DiscardAll();
                break;
        }
        EXPECT_EQ(counter.Pumped(), c.notices) << static_cast<int>(c.how) << " " << c.bytes;
        EXPECT_EQ(buffer.GetConsumedCount(), c.consumedAfter);
        EXPECT_EQ(buffer.UnreadCount(), 0);
    }
}

TEST(TermStreamBuffer, SmallReadsAddUpToOneNotice) {
    BufferNoticeCounter counter;
    TermStreamBuffer buffer;
    buffer.SetNoticeTarget(&counter);
    BufferFill(buffer, 0, 6000);
    platform::BYTE byte = 0;
    // 4096 single reads reach the threshold without exceeding it; the one after the loop is the
    // 4097th and makes the notice due.
    for (int i = 0; i < 4096; ++i) {
        ASSERT_TRUE(buffer.ReadByte(byte));
    }
    EXPECT_EQ(counter.Pumped(), 0);
    ASSERT_TRUE(buffer.ReadByte(byte));
    EXPECT_EQ(counter.Pumped(), 1);
}

TEST(TermStreamBuffer, ReadingNothingChangesNothing) {
    TermStreamBuffer buffer;
    char out = 'z';
    // `out` has room for a single byte, so asking for four relies on an empty buffer copying
    // nothing.
    EXPECT_EQ(buffer.Read(&out, 4), 0);
    platform::BYTE byte = 0;
    EXPECT_FALSE(buffer.ReadByte(byte));
    BufferAppendText(buffer, "ab");
    // Two bytes are unread now, so it is the count alone, zero or negative, that keeps Read from
    // taking any.
    EXPECT_EQ(buffer.Read(&out, 0), 0);
    EXPECT_EQ(buffer.Read(&out, -3), 0);
    EXPECT_EQ(buffer.GetReadPosition(), 0);
    EXPECT_EQ(buffer.GetConsumedCount(), 0);
    EXPECT_EQ(out, 'z');
}

TEST(TermStreamBuffer, ReceiveRoomFollowsUnreadBytesAndFreeSpace) {
    struct Case {
        int capacity;
        int consumed;
        int unread;
        bool transfer;
        int room;
    };
    // Consumed places count as free: with capacity 4096 and 2096 unread, 2000 are free, so a
    // transfer gets 2000 and other reception is held to 1920. With 4097 unread the room is 0
    // although 4095 of 8192 places are free.
    const Case cases[] = {
        {8192, 0, 5000, false, 0},      {8192, 0, 5000, true, 0},
        {8192, 0, 4097, true, 0},       {8192, 0, 100, true, 4096},
        {8192, 0, 100, false, 1920},    {8192, 0, 0, false, 1920},
        {4096, 0, 3000, true, 1096},    {4096, 2000, 2096, false, 1920},
        {4096, 2000, 2096, true, 2000}, {0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        TermStreamBuffer buffer(c.capacity);
        // The cases without bytes skip the fill, so the buffer of capacity 0 is asked for its room
        // before anything could make it grow.
        if (c.consumed + c.unread > 0) {
            BufferFill(buffer, c.consumed, c.unread);
        }
        // Guards the setup: had the fill enlarged the array, the expected room would belong to
        // another capacity.
        ASSERT_EQ(buffer.GetCapacity(), c.capacity);
        EXPECT_EQ(buffer.GetReceiveRoom(c.transfer), c.room)
            << c.capacity << " " << c.consumed << " " << c.unread << " " << c.transfer;
    }
}

TEST(TermStreamBuffer, ANewBufferAlwaysHasRoomWhileFewBytesAreUnread) {
    // Whatever was consumed, a buffer of the initial capacity with at most the notice
    // threshold unread still offers room, so a reader never waits without a notice coming.
    TermStreamBuffer buffer;
    // The largest pair, 4000 consumed and 4096 unread, makes 8096 bytes and fits into 8192 places,
    // so the fills themselves do not call for a larger array.
    for (int unread : {0, 1, 2048, kTermStreamNoticeBytes}) {
        for (int consumed : {0, 1000, 4000}) {
            // Drops what the previous round left, so that `unread` is exact in each round although
            // one buffer serves them all.
            buffer.DiscardAll();
            BufferFill(buffer, consumed, unread);
            EXPECT_GT(buffer.GetReceiveRoom(false), 0) << unread << " " << consumed;
        }
    }
}

TEST(TermStreamBuffer, StripRemovesCancelAndBackspaceBytes) {
    struct Case {
        std::string bytes;
        int readPosition;
        std::string kept;
        int newReadPosition;
    };
    // The literals are split because B and D are hex digits and would be taken into the escape
    // before them. Read position 4 is on D, which two removed bytes bring down to 2. Read position
    // 1 is on the CAN, so it passes to B, which now has index 1.
    const Case cases[] = {
        {"A\x18"
         "B\x08"
         "D",
         0, "ABD", 0},
        {"A\x18"
         "B\x08"
         "D",
         1, "ABD", 1},
        {"A\x18"
         "B\x08"
         "D",
         4, "ABD", 2},
        {"AB\x18\x08", 2, "AB", 2},
        {"\x18\x08\x18", 0, "", 0},
        {"plain", 3, "plain", 3},
    };
    for (const Case& c : cases) {
        TermStreamBuffer buffer(16);
        BufferAppendText(buffer, c.bytes);
        buffer.Read(nullptr, c.readPosition);

        buffer.StripCancelAndBackspace();

        const std::string all(reinterpret_cast<const char*>(buffer.GetData()),
                              static_cast<std::size_t>(buffer.GetLastIndex() + 1));
        EXPECT_EQ(all, c.kept) << c.bytes << " at " << c.readPosition;
        EXPECT_EQ(buffer.GetReadPosition(), c.newReadPosition) << c.bytes;
        // The places given up at the end must be zeroed: when three of five bytes stay, indexes 3
        // and 4 read 0. They lie behind the last index but inside the array.
        for (std::size_t i = c.kept.size(); i < c.bytes.size(); ++i) {
            EXPECT_EQ(buffer.GetData()[i], 0) << "tail " << i;
        }
    }
}

TEST(TermStreamBuffer, PeekLooksWithoutConsuming) {
    TermStreamBuffer buffer;
    platform::BYTE byte = 0;
    EXPECT_FALSE(buffer.Peek(0, byte));
    BufferAppendText(buffer, "xyz");
    buffer.Read(nullptr, 1);
    ASSERT_TRUE(buffer.Peek(0, byte));
    EXPECT_EQ(byte, 'y');
    ASSERT_TRUE(buffer.Peek(1, byte));
    EXPECT_EQ(byte, 'z');
    // Offsets count from read position 1. Offset 2 would be index 3, behind the last byte; offset
    // -1 would be the consumed x, which Peek must not show.
    EXPECT_FALSE(buffer.Peek(2, byte));
    EXPECT_FALSE(buffer.Peek(-1, byte));
    EXPECT_EQ(buffer.UnreadCount(), 2);
}

TEST(TermStreamBuffer, UnreadPutsTheByteBackInsideTheArray) {
    struct Case {
        int capacity;
        std::string bytes;
        int consumed;
        std::string unreadAfter;
        int readPosition;
    };
    // After one consumed byte, X takes the place of a. With none consumed the bytes move up, and
    // at capacity 3 the full array has to grow first. The last case starts with no array at all.
    const Case cases[] = {
        {8, "abc", 1, "Xbc", 0}, {8, "abc", 0, "Xabc", 0}, {3, "abc", 0, "Xabc", 0},
        {8, "abc", 3, "X", 2},   {0, "", 0, "X", 0},
    };
    for (const Case& c : cases) {
        TermStreamBuffer buffer(c.capacity);
        BufferAppendText(buffer, c.bytes);
        buffer.Read(nullptr, c.consumed);

        EXPECT_EQ(buffer.Unread('X'), c.readPosition) << c.bytes << " " << c.consumed;

        EXPECT_EQ(BufferUnreadText(buffer), c.unreadAfter);
        // The count drops even when nothing was consumed, so the cases with consumed = 0 end at
        // -1.
        EXPECT_EQ(buffer.GetConsumedCount(), c.consumed - 1);
        EXPECT_LE(buffer.GetLastIndex(), buffer.GetCapacity() - 1);
    }
}

TEST(TermStreamBuffer, BoundedReadShowsOnlyTheBytesBeforeTheLimit) {
    TermStreamBuffer buffer;
    BufferAppendText(buffer, "0123456789");
    buffer.Read(nullptr, 2);
    buffer.LimitTo(2);  // indexes 2 to 4
    EXPECT_EQ(BufferUnreadText(buffer), "234");
    // The real last index waits here while the visible one is 4; EndLimit puts it back.
    EXPECT_EQ(buffer.GetSavedLastIndex(), 9);
    char out[8] = {};
    // Eight are asked for, but the limit ends the read after three, and bytes 5 to 9 stay unread.
    EXPECT_EQ(buffer.Read(out, 8), 3);
    EXPECT_EQ(buffer.UnreadCount(), 0);
    buffer.EndLimit();
    EXPECT_EQ(BufferUnreadText(buffer), "56789");
    EXPECT_EQ(buffer.GetSavedLastIndex(), -1);

    // A limit beyond the bytes shows no more than there are; EndLimit without a limit
    // keeps them.
    buffer.LimitTo(100);
    EXPECT_EQ(BufferUnreadText(buffer), "56789");
    buffer.EndLimit();
    buffer.EndLimit();
    EXPECT_EQ(BufferUnreadText(buffer), "56789");
}

TEST(TermStreamBuffer, ChangesDuringABoundedReadKeepTheBytesBeyondTheLimit) {
    enum class Change { Append, Unread, Strip };
    struct Case {
        Change change;
        std::string limited;
        std::string whole;
    };
    // The bytes are a, b, c (or BS), CAN, P, A, T. With a consumed, LimitTo(1) shows indexes 1 and
    // 2 only. The appended text must stay hidden until EndLimit, and Strip must remove the BS
    // inside the limit but leave the CAN behind it.
    const Case cases[] = {
        {Change::Append, "bc", "bc\x18PATnew"},
        {Change::Unread, "YXbc", "YXbc\x18PAT"},
        {Change::Strip, "b", "b\x18PAT"},
    };
    for (const Case& c : cases) {
        TermStreamBuffer buffer(8);
        BufferAppendText(
            buffer, std::string("ab") + (c.change == Change::Strip ? "\x08" : "c") + "\x18PAT");
        buffer.Read(nullptr, 1);
        buffer.LimitTo(1);
        switch (c.change) {
            case Change::Append:
                // Six unread bytes, four of them hidden, and three new ones exceed capacity 8, so
                // the array has to grow while the limit is set.
                BufferAppendText(buffer, "new");
                break;
            case Change::Unread:
                buffer.Read(nullptr, 2);
                // c and b return to indexes 2 and 1, and X replaces the consumed a at 0. Y then
                // moves all seven bytes up, the hidden ones included, which fills the 8 places
                // exactly.
                buffer.Unread('c');
                buffer.Unread('b');
                buffer.Unread('X');
                buffer.Unread('Y');  // at read position 0: everything moves up
                break;
            case Change::Strip:
                buffer.StripCancelAndBackspace();
                break;
        }
        EXPECT_EQ(BufferUnreadText(buffer), c.limited) << static_cast<int>(c.change);
        buffer.EndLimit();
        EXPECT_EQ(BufferUnreadText(buffer), c.whole) << static_cast<int>(c.change);
    }
}

TEST(TermStreamBuffer, SetReadPositionStaysWithinTheBytes) {
    TermStreamBuffer buffer;
    BufferAppendText(buffer, "abcdef");
    buffer.SetReadPosition(4);
    EXPECT_EQ(BufferUnreadText(buffer), "ef");
    EXPECT_EQ(buffer.GetConsumedCount(), 4);
    // Moving back counts as negative consumption: three places back bring the count from 4 to 1.
    buffer.SetReadPosition(1);
    EXPECT_EQ(BufferUnreadText(buffer), "bcdef");
    EXPECT_EQ(buffer.GetConsumedCount(), 1);
    // Clamped to last index + 1 = 6, the position at which nothing is unread; the negative one
    // below is clamped to 0.
    buffer.SetReadPosition(99);
    EXPECT_EQ(buffer.GetReadPosition(), 6);
    buffer.SetReadPosition(-5);
    EXPECT_EQ(buffer.GetReadPosition(), 0);
}
