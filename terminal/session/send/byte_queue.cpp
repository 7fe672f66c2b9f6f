// The byte queue: compaction on append, and the newest bytes kept when they overflow.
#include "terminal/session/send/byte_queue.h"

#include <algorithm>
#include <cstring>

ByteQueue::ByteQueue(std::int32_t capacity)
    : capacity_(std::max<std::int32_t>(capacity, 0)),
      data_(std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(capacity_))) {}

std::int32_t ByteQueue::GetCount() const {
    return std::max<std::int32_t>(lastIndex - readPosition + 1, 0);
}

void ByteQueue::Append(const std::uint8_t* bytes, std::int32_t n) {
    if (n <= 0) {
        return;
    }
    std::int32_t unread = GetCount();
    if (unread == 0) {
        lastIndex = -1;
    } else if (readPosition > 0) {
        std::memmove(data_.get(), data_.get() + readPosition, static_cast<std::size_t>(unread));
        lastIndex -= readPosition;
    }
    readPosition = 0;
    // More than the room: the oldest bytes (unread ones first, then the front of the new
    // ones) give way.
    if (n >= capacity_) {
        bytes += n - capacity_;
        n = capacity_;
        lastIndex = -1;
        unread = 0;
    } else if (unread + n > capacity_) {
        std::int32_t drop = unread + n - capacity_;
        std::memmove(data_.get(), data_.get() + drop, static_cast<std::size_t>(unread - drop));
        lastIndex -= drop;
    }
    if (n > 0) {
        std::memcpy(data_.get() + lastIndex + 1, bytes, static_cast<std::size_t>(n));
        lastIndex += n;
    }
}

void ByteQueue::Clear() {
    readPosition = 0;
    lastIndex = -1;
}
