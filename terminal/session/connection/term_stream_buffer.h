// TermStreamBuffer: the receive buffer of a connection, where received bytes wait until
// the session's receive pump consumes them.
//
// The unread bytes are data[read position .. last index]; an empty buffer has the last
// index -1 (or a read position beyond it). Appends move the unread bytes to the front
// (only when something was consumed) and double the array when it is too small; the
// buffer never shrinks. Consuming bytes (Read, ReadByte, SetReadPosition, DiscardAll)
// counts them, and whenever more than kTermStreamNoticeBytes were consumed since the last
// notice, kTermStreamConsumedNotice is posted to the notice target, so that a connection
// that stopped reading for lack of room reads on.
//
// Threads: only the session's user-interface thread reads, appends to or otherwise changes
// the buffer (a connection that receives on its own thread hands its bytes to that thread
// first). The positions are published so that any thread may take a consistent snapshot
// of them (GetPositions, GetReceiveRoom) while that thread works; no other operation may
// be called from elsewhere.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/types.h"

class YNotificationSink;

// Posted to the notice target (both parameters 0) after enough bytes were consumed.
inline constexpr platform::UINT kTermStreamConsumedNotice = 0x410;
// More consumed bytes than this trigger the notice.
inline constexpr int kTermStreamNoticeBytes = 4096;
// The receive room: none while more than kTermStreamNoticeBytes are unread; else this
// much while a file transfer runs, kTermStreamRoom otherwise, cut to the free space.
inline constexpr int kTermStreamTransferRoom = 4096;
inline constexpr int kTermStreamRoom = 1920;
// The capacity a buffer made with capacity 0 takes when it first grows.
inline constexpr int kTermStreamMinimumCapacity = 4096;
// The capacity of a new connection's buffer: more than twice the notice threshold, so that
// the room is never 0 merely for want of space while kTermStreamNoticeBytes or fewer bytes
// are unread (the pump's consumption then always ends in a notice).
inline constexpr int kTermStreamInitialCapacity = 8192;

class TermStreamBuffer {
public:
    // A consistent view of the positions, taken on any thread.
    struct Positions {
        int capacity;
        int readPosition;
        int lastIndex;
    };

    // An empty buffer of the given capacity (none for 0 or less).
    explicit TermStreamBuffer(int capacity = kTermStreamInitialCapacity);
    TermStreamBuffer(const TermStreamBuffer&) = delete;
    TermStreamBuffer& operator=(const TermStreamBuffer&) = delete;

    // Appends n bytes behind the unread ones (compacting and growing as described above);
    // the read position becomes 0 and NoteAppend runs. n <= 0 appends nothing (NoteAppend
    // still runs after the compaction). While a span is held (below) nothing is moved: the
    // read position stays.
    void Append(const void* bytes, int n);
    // A reader that works on UnreadData() directly holds a span for that time (SpanHold;
    // holds nest). Appends meanwhile keep every byte where it is: they do not move the
    // unread bytes to the front, and an array they outgrow stays allocated until the last
    // hold ends. Bytes that a message loop delivers inside the session's receive pass (a
    // message box shown by the interpreter) then never move under the reader.
    class SpanHold {
    public:
        explicit SpanHold(TermStreamBuffer& buffer) : buffer_(buffer) { ++buffer_.spanHolds_; }
        ~SpanHold() {
            if (--buffer_.spanHolds_ == 0) {
                buffer_.retiredArrays_.clear();
            }
        }
        SpanHold(const SpanHold&) = delete;
        SpanHold& operator=(const SpanHold&) = delete;

    private:
        TermStreamBuffer& buffer_;
    };
    // Copies up to n unread bytes to `destination` (or skips them when it is null),
    // consumes them and posts the notice when due; the number taken.
    int Read(void* destination, int n);
    // Read of one byte: true when one was read.
    bool ReadByte(platform::BYTE& byte);
    // The unread byte `offset` places after the read position, nothing consumed; false
    // when there is none.
    bool Peek(int offset, platform::BYTE& byte) const;
    // Puts a byte back in front of the unread ones, to be read next; the consumed count
    // drops by one (no notice). At read position 0 the unread bytes move up by one (the
    // array grows when full) so the byte always lands inside the array. The new read
    // position.
    int Unread(platform::BYTE byte);
    // Moves the read position (clamped to 0 .. last index + 1), counting the difference
    // as consumed, and posts the notice when due.
    void SetReadPosition(int position);
    // Consumes every unread byte and empties the buffer; posts the notice when due.
    void DiscardAll();
    // The first unread byte (UnreadCount() of them follow, the first included).
    platform::BYTE* UnreadData() {
        return data_.get() + readPosition_.load(std::memory_order_relaxed);
    }
    const platform::BYTE* UnreadData() const {
        return data_.get() + readPosition_.load(std::memory_order_relaxed);
    }
    // The number of unread bytes (0 when none).
    int UnreadCount() const;
    // Starts a bounded read: readers see the unread bytes only up to index read position
    // + k (never beyond the bytes there are). EndLimit restores the whole buffer. Appends,
    // Unread and StripCancelAndBackspace during a bounded read keep the bytes beyond the
    // limit, which EndLimit then shows in order.
    void LimitTo(int k);
    void EndLimit();
    // Removes every CAN (0x18) and BS (0x08) byte of data[0 .. last index], keeping the
    // order of the rest; the read position moves to the first unread byte that stays.
    // Received bytes are lost this way, including backspaces the host meant; the session
    // runs it only on the passes right after a Zmodem transfer.
    void StripCancelAndBackspace();
    // Adds one to the append count when at least one byte is unread.
    void NoteAppend();

    // Where kTermStreamConsumedNotice goes (null: nowhere).
    void SetNoticeTarget(YNotificationSink* target) { noticeTarget_ = target; }
    YNotificationSink* GetNoticeTarget() const { return noticeTarget_; }

    // Any thread.
    Positions GetPositions() const;
    // The receive room rule (see the constants above) on a snapshot of the positions. Any
    // thread.
    int GetReceiveRoom(bool transferRunning) const;

    // The session's user-interface thread.
    int GetCapacity() const { return capacity_.load(std::memory_order_relaxed); }
    int GetReadPosition() const { return readPosition_.load(std::memory_order_relaxed); }
    int GetLastIndex() const { return lastIndex_.load(std::memory_order_relaxed); }
    int GetSavedLastIndex() const { return savedLastIndex_; }
    int GetConsumedCount() const { return consumedCount_; }
    // How many consumption notices the buffer has posted (or would have, without a target).
    int GetNoticeCount() const { return noticeCount_; }
    int GetAppendCount() const { return appendCount_; }
    const platform::BYTE* GetData() const { return data_.get(); }

private:
    // Writes positions so that GetPositions never sees a half-made change.
    class PositionWriter;

    // Makes room for `needed` bytes from index 0, keeping data[0 .. keep - 1].
    void Reserve(int needed, int keep);
    // Adds to the consumed count and posts the notice when it exceeds the threshold.
    void Consume(int count);

    std::unique_ptr<platform::BYTE[]> data_;
    std::atomic<int> capacity_{0};
    std::atomic<int> readPosition_{0};
    std::atomic<int> lastIndex_{-1};
    // Odd while the user-interface thread changes the positions.
    std::atomic<unsigned> positionsVersion_{0};
    int savedLastIndex_ = -1;
    int consumedCount_ = 0;
    int noticeCount_ = 0;
    int appendCount_ = 0;
    int spanHolds_ = 0;
    // Arrays outgrown while a span was held.
    std::vector<std::unique_ptr<platform::BYTE[]>> retiredArrays_;
    YNotificationSink* noticeTarget_ = nullptr;
};
