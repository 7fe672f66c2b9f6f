/*
 * Keeps received bytes in one growing array, between a read position and an inclusive last index.
 * Append closes the gap left by bytes already read and grows the array when needed; reading only
 * moves the read position and counts what was consumed, which now and then posts a notice to the
 * target. One thread changes the buffer, while others may take a consistent snapshot of capacity
 * and positions to work out how much more may be received. A bounded read lowers the last index
 * for a time and keeps the real one in savedLastIndex_, where -1 means that no limit is set.
 */
#include "terminal/session/connection/term_stream_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>

#include "foundation/notification_sink.h"

namespace {

constexpr platform::BYTE kStreamCancelByte = 0x18;
constexpr platform::BYTE kStreamBackspaceByte = 0x08;

}  // namespace

// Brackets a change of the positions: the version is odd while it lasts, so a snapshot
// taken meanwhile is taken again (a sequence lock with a single writer). Every access of
// the version and of the positions on either side is sequentially consistent, which is
// what makes the snapshot whole (and needs no fences).
class TermStreamBuffer::PositionWriter {
public:
    // Two writers must not overlap: a second one would make the version even again in the middle
    // of the change, and a snapshot could then pass as whole.
    explicit PositionWriter(TermStreamBuffer& buffer) : buffer_(buffer) {
        buffer_.positionsVersion_.fetch_add(1);
    }
    PositionWriter(const PositionWriter&) = delete;
    PositionWriter& operator=(const PositionWriter&) = delete;
    ~PositionWriter() { buffer_.positionsVersion_.fetch_add(1); }

    void SetReadPosition(int position) { buffer_.readPosition_.store(position); }
    void SetLastIndex(int index) { buffer_.lastIndex_.store(index); }
    void SetCapacity(int capacity) { buffer_.capacity_.store(capacity); }

private:
    TermStreamBuffer& buffer_;
};

// Without a positive capacity no array is made; the first Reserve then starts from
// kTermStreamMinimumCapacity. The relaxed store is enough because no other thread can know the
// object yet.
TermStreamBuffer::TermStreamBuffer(int capacity) {
    if (capacity > 0) {
        data_ = std::make_unique<platform::BYTE[]>(static_cast<std::size_t>(capacity));
        capacity_.store(capacity, std::memory_order_relaxed);
    }
}

// The last index is inclusive, so an empty buffer has it one below the read position: 0 and -1
// give 0 bytes, 3 and 9 give 7.
int TermStreamBuffer::UnreadCount() const {
    return std::max(0, GetLastIndex() - GetReadPosition() + 1);
}

// Doubles the capacity until it suffices, so 100 grows to 400 for a need of 350, and copies the
// first `keep` bytes. The 64-bit arithmetic lets the doubling pass the int range before it is
// capped.
void TermStreamBuffer::Reserve(int needed, int keep) {
    const int capacity = GetCapacity();
    if (needed <= capacity) {
        return;
    }
    std::int64_t grown = capacity > 0 ? capacity : kTermStreamMinimumCapacity;
    while (grown < needed) {
        grown *= 2;
    }
    grown = std::min<std::int64_t>(grown, std::numeric_limits<int>::max());
    auto data = std::make_unique<platform::BYTE[]>(static_cast<std::size_t>(grown));
    if (keep > 0) {
        std::memcpy(data.get(), data_.get(), static_cast<std::size_t>(keep));
    }
    // A held span still points into the old array, so that array is set aside instead of being
    // freed.
    if (spanHolds_ > 0) {
        retiredArrays_.push_back(std::move(data_));
    }
    data_ = std::move(data);
    PositionWriter(*this).SetCapacity(static_cast<int>(grown));
}

// With read position 3, last index 9 and 5 new bytes, the 7 unread bytes move to the front, the
// need is 12 and the last index becomes 11. During a bounded read only savedLastIndex_ grows, so
// the new bytes stay out of the reader's sight until EndLimit.
void TermStreamBuffer::Append(const void* bytes, int n) {
    n = std::max(n, 0);
    int readPosition = GetReadPosition();
    int lastIndex = GetLastIndex();
    // During a bounded read the bytes beyond the limit are kept behind it.
    const bool limited = savedLastIndex_ >= 0;
    int end = limited ? savedLastIndex_ : lastIndex;
    if (spanHolds_ > 0) {
        // Nothing moves: the new bytes go behind the last one.
    } else if (readPosition > end) {
        lastIndex = -1;
        end = -1;
        readPosition = 0;
    } else if (readPosition > 0) {
        std::memmove(data_.get(), data_.get() + readPosition,
                     static_cast<std::size_t>(end - readPosition + 1));
        lastIndex -= readPosition;
        end -= readPosition;
        readPosition = 0;
    }
    // Summed in 64 bits, since the end plus the new count may not fit an int.
    const std::int64_t needed = std::int64_t{end} + 1 + n;
    if (needed > std::numeric_limits<int>::max()) {
        throw std::length_error("TermStreamBuffer::Append: too many bytes");
    }
    Reserve(static_cast<int>(needed), end + 1);
    if (n > 0) {
        std::memcpy(data_.get() + end + 1, bytes, static_cast<std::size_t>(n));
    }
    if (limited) {
        savedLastIndex_ = end + n;
    } else {
        lastIndex = end + n;
    }
    {
        // Both positions change under one writer, so a snapshot cannot pair the moved read
        // position with the old last index.
        PositionWriter writer(*this);
        writer.SetReadPosition(readPosition);
        writer.SetLastIndex(lastIndex);
    }
    NoteAppend();
}

// Asks for more than is unread are cut down, and a null destination skips the bytes without
// copying, which is how HeldReceiveSource consumes. The new position is published before Consume,
// so a connection that answers the notice already sees the room gained.
int TermStreamBuffer::Read(void* destination, int n) {
    const int count = std::clamp(n, 0, UnreadCount());
    if (count == 0) {
        return 0;
    }
    const int readPosition = GetReadPosition();
    if (destination != nullptr) {
        std::memcpy(destination, data_.get() + readPosition, static_cast<std::size_t>(count));
    }
    PositionWriter(*this).SetReadPosition(readPosition + count);
    Consume(count);
    return count;
}

bool TermStreamBuffer::ReadByte(platform::BYTE& byte) {
    return Read(&byte, 1) == 1;
}

bool TermStreamBuffer::Peek(int offset, platform::BYTE& byte) const {
    if (offset < 0 || offset >= UnreadCount()) {
        return false;
    }
    byte = data_[static_cast<std::size_t>(GetReadPosition() + offset)];
    return true;
}

// Puts a byte back in front of the unread ones. After a read there is a used place before them to
// overwrite; at position 0 everything shifts up by one, and the saved end of a bounded read shifts
// along.
int TermStreamBuffer::Unread(platform::BYTE byte) {
    int readPosition = GetReadPosition();
    int lastIndex = GetLastIndex();
    if (readPosition > 0) {
        --readPosition;
        if (readPosition > lastIndex) {
            // Nothing was unread: the byte is the only one.
            lastIndex = readPosition;
        }
    } else {
        // Move everything kept (up to the limit's end during a bounded read) up by one.
        const int end = savedLastIndex_ >= 0 ? savedLastIndex_ : lastIndex;
        Reserve(end + 2, end + 1);
        std::memmove(data_.get() + 1, data_.get(), static_cast<std::size_t>(end + 1));
        ++lastIndex;
        if (savedLastIndex_ >= 0) {
            ++savedLastIndex_;
        }
    }
    data_[static_cast<std::size_t>(readPosition)] = byte;
    {
        PositionWriter writer(*this);
        writer.SetReadPosition(readPosition);
        writer.SetLastIndex(lastIndex);
    }
    // Takes back the count that reading the byte had added, so a byte read twice is not counted
    // twice towards the notice.
    --consumedCount_;
    return readPosition;
}

// Moves both ways: with read position 10 and last index 19, a request for 50 stops at 20 and
// counts 10 bytes, while a request for 4 counts -6.
void TermStreamBuffer::SetReadPosition(int position) {
    const int readPosition = GetReadPosition();
    position = std::clamp(position, 0, std::max(readPosition, GetLastIndex() + 1));
    PositionWriter(*this).SetReadPosition(position);
    Consume(position - readPosition);
}

void TermStreamBuffer::DiscardAll() {
    // Taken before the positions are reset, as it would be 0 afterwards.
    const int unread = UnreadCount();
    {
        PositionWriter writer(*this);
        writer.SetReadPosition(0);
        writer.SetLastIndex(-1);
    }
    savedLastIndex_ = -1;
    Consume(unread);
}

// `k` is the distance from the read position to the last readable byte: at position 10 with last
// index 99, a `k` of 4 leaves bytes 10 to 14 readable and saves 99. EndLimit must come before
// another LimitTo, which would otherwise save the lowered index as the real end.
void TermStreamBuffer::LimitTo(int k) {
    const int lastIndex = GetLastIndex();
    savedLastIndex_ = lastIndex;
    PositionWriter(*this).SetLastIndex(std::min(lastIndex, GetReadPosition() + k));
}

void TermStreamBuffer::EndLimit() {
    if (savedLastIndex_ >= 0) {
        PositionWriter(*this).SetLastIndex(savedLastIndex_);
    }
    savedLastIndex_ = -1;
}

// Compacts in place from index 0, bytes already read included, so the read position has to be
// found again. For a, 0x08, b, 0x18, c with read position 2, the result is a, b, c with read
// position 1 and last index 2.
void TermStreamBuffer::StripCancelAndBackspace() {
    const int readPosition = GetReadPosition();
    const int lastIndex = GetLastIndex();
    platform::BYTE* data = data_.get();
    int kept = 0;
    int newReadPosition = -1;
    for (int i = 0; i <= lastIndex; ++i) {
        const platform::BYTE byte = data[i];
        if (byte == kStreamCancelByte || byte == kStreamBackspaceByte) {
            continue;
        }
        if (i >= readPosition && newReadPosition < 0) {
            newReadPosition = kept;
        }
        data[kept++] = byte;
    }
    // No unread byte survived, so the read position goes just behind the last kept one and the
    // buffer reads as empty.
    if (newReadPosition < 0) {
        newReadPosition = kept;
    }
    const int removed = lastIndex + 1 - kept;
    // During a bounded read the bytes beyond the limit follow the stripped ones.
    const int end = savedLastIndex_ >= 0 ? savedLastIndex_ : lastIndex;
    if (savedLastIndex_ >= 0 && removed > 0) {
        std::memmove(data + kept, data + lastIndex + 1,
                     static_cast<std::size_t>(savedLastIndex_ - lastIndex));
        savedLastIndex_ -= removed;
    }
    // `end` is still the end before stripping, so this clears exactly the places freed at the
    // tail.
    if (removed > 0) {
        std::memset(data + end + 1 - removed, 0, static_cast<std::size_t>(removed));
    }
    PositionWriter writer(*this);
    writer.SetReadPosition(newReadPosition);
    writer.SetLastIndex(kept - 1);
}

// Relies on the positions being published already. An append that leaves nothing readable, as
// behind a used-up limit, is not counted.
void TermStreamBuffer::NoteAppend() {
    if (UnreadCount() > 0) {
        ++appendCount_;
    }
}

// The count may be negative when the reader moves back. A notice needs more than
// kTermStreamNoticeBytes, and the count then restarts at 0 without carrying the excess over.
void TermStreamBuffer::Consume(int count) {
    consumedCount_ += count;
    if (consumedCount_ > kTermStreamNoticeBytes) {
        consumedCount_ = 0;
        ++noticeCount_;
        if (noticeTarget_ != nullptr) {
            noticeTarget_->PostNotification(kTermStreamConsumedNotice, 0, 0);
        }
    }
}

// Retries until the version is even and the same on both sides of the loads; 4 and 4 is accepted,
// 5 and 5 or 4 and 6 is not.
TermStreamBuffer::Positions TermStreamBuffer::GetPositions() const {
    for (;;) {
        const unsigned before = positionsVersion_.load();
        const Positions positions{capacity_.load(), readPosition_.load(), lastIndex_.load()};
        const unsigned after = positionsVersion_.load();
        if (before == after && (before & 1U) == 0) {
            return positions;
        }
        std::this_thread::yield();
    }
}

int TermStreamBuffer::GetReceiveRoom(bool transferRunning) const {
    const Positions positions = GetPositions();
    const int unread = positions.lastIndex - positions.readPosition + 1;
    // The threshold is the one Consume uses, so reading off such a backlog from a count of 0 or
    // more posts the notice a waiting connection needs.
    if (unread > kTermStreamNoticeBytes) {
        return 0;
    }
    const int room = transferRunning ? kTermStreamTransferRoom : kTermStreamRoom;
    // Bytes already read count as free, since Append can reclaim them: capacity 100, read position
    // 30 and last index 69 give 60.
    const int free = positions.readPosition + positions.capacity - positions.lastIndex - 1;
    return std::max(0, std::min(room, free));
}
