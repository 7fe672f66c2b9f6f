// ByteQueue: a fixed-size queue of bytes with a read position, for the expect-send lists
// and the Zmodem engine, which feed it the received bytes and read them from the front.
//
// The unread bytes are data[readPosition .. lastIndex]; readers take data[readPosition]
// and advance readPosition themselves. Append moves the unread bytes to the front before
// adding. The queue never writes past its array: when more arrives than it can hold, the
// oldest bytes are dropped and the newest kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ByteQueue {
public:
    // Read position 0, empty, `capacity` bytes (negative counts as 0).
    explicit ByteQueue(std::int32_t capacity);

    void Append(const std::uint8_t* bytes, std::int32_t n);
    // Empty again; the array stays.
    void Clear();

    // Unread bytes; 0 when empty.
    std::int32_t GetCount() const;
    std::int32_t GetCapacity() const { return capacity_; }
    const std::uint8_t* GetData() const { return data_.get(); }

    std::int32_t readPosition = 0;
    std::int32_t lastIndex = -1;

private:
    std::int32_t capacity_;
    std::unique_ptr<std::uint8_t[]> data_;
};
