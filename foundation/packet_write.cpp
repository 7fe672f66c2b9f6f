// YPacket's writes: numbers, strings and blocks, shared buffers and packets, and moves of
// the write position.
#include <string.h>
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/packet.h"
#include "foundation/utf8.h"

using platform::BYTE;
using platform::DWORD;

namespace {

// The size of a segment that the packet adds for single bytes and raw bytes.
constexpr DWORD kSegmentSize = 1024;

}  // namespace

// Finds the segment for the next byte, stepping over full ones and adding one at the end of the
// chain if none has room. A following segment is entered at offset 0, so its existing bytes are
// overwritten. The requested size is at least 1, since callers loop until they have placed their
// bytes and need room to make progress.
IBuffer* YPacket::WritableSegment(DWORD newSegmentSize) {
    while (position_.writeSegment < segments_.GetSize() &&
           position_.writeOffset >= Segment(position_.writeSegment)->GetCapacity()) {
        ++position_.writeSegment;
        position_.writeOffset = 0;
    }
    if (position_.writeSegment >= segments_.GetSize()) {
        position_.writeSegment = segments_.GetSize();
        position_.writeOffset = 0;
        segments_.Add(
            YUnknownPointer<IBuffer>(NewSegment(std::max<DWORD>(newSegmentSize, 1)), true));
    }
    return Segment(position_.writeSegment);
}

// Only ever raises the length, so overwriting bytes in the middle of a segment does not cut off
// the data behind them.
void YPacket::RaiseWriteLength() {
    if (position_.writeSegment < segments_.GetSize()) {
        IBuffer* segment = Segment(position_.writeSegment);
        if (segment->GetLength() < position_.writeOffset) {
            segment->SetLength(position_.writeOffset);
        }
    }
}

// Splits the data over as many segments as it takes. The size applies only to segments added on
// the way. A null pointer is fine when the count is 0.
void YPacket::WriteRaw(const void* data, DWORD count, DWORD newSegmentSize) {
    const auto* bytes = static_cast<const BYTE*>(data);
    while (count > 0) {
        IBuffer* segment = WritableSegment(newSegmentSize);
        const DWORD chunk = std::min(count, segment->GetCapacity() - position_.writeOffset);
        std::memcpy(segment->GetData() + position_.writeOffset, bytes, chunk);
        bytes += chunk;
        count -= chunk;
        position_.writeOffset += chunk;
        // Must come before the step to the next segment, because it works on the segment at the
        // write position.
        RaiseWriteLength();
        if (position_.writeOffset >= segment->GetCapacity()) {
            ++position_.writeSegment;
            position_.writeOffset = 0;
        }
    }
}

void YPacket::WriteOneByte(BYTE value) {
    WriteRaw(&value, 1, kSegmentSize);
}

// Takes at most 8 bytes. For 0x1234 in 2 bytes, the shifts are 8 then 0 in big-endian order,
// giving 12 34, and 0 then 8 in little-endian order, giving 34 12.
void YPacket::WriteUnsigned(std::uint64_t value, int size) {
    BYTE bytes[8];
    for (int i = 0; i < size; ++i) {
        const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
        bytes[i] = static_cast<BYTE>(value >> shift);
    }
    WriteRaw(bytes, static_cast<DWORD>(size), kSegmentSize);
}

void YPacket::WriteChar(char value) {
    WriteUnsigned(static_cast<unsigned char>(value), 1);
}
void YPacket::WriteByte(BYTE value) {
    WriteUnsigned(value, 1);
}
void YPacket::WriteBool(bool value) {
    WriteUnsigned(value ? 1 : 0, 1);
}
void YPacket::WriteInt16(std::int16_t value) {
    WriteUnsigned(static_cast<std::uint16_t>(value), 2);
}
void YPacket::WriteUInt16(platform::WORD value) {
    WriteUnsigned(value, 2);
}
void YPacket::WriteInt32(platform::LONG value) {
    WriteUnsigned(static_cast<DWORD>(value), 4);
}
void YPacket::WriteUInt32(DWORD value) {
    WriteUnsigned(value, 4);
}
void YPacket::WriteInt64(platform::LONGLONG value) {
    WriteUnsigned(static_cast<std::uint64_t>(value), 8);
}
void YPacket::WriteUInt64(platform::ULONGLONG value) {
    WriteUnsigned(value, 8);
}

void YPacket::WritePrefix(int form, DWORD count) {
    switch (form) {
        case kPacketLength32:
            WriteUnsigned(count, 4);
            break;
        case kPacketLength16:
            WriteUnsigned(count, 2);
            break;
        case kPacketLength8:
            WriteUnsigned(count, 1);
            break;
        default:
            break;
    }
}

void YPacket::WriteZeroIfEnded(int form) {
    if (form == kPacketZeroEnded) {
        WriteOneByte(0);
    }
}

// Null data is written as an empty block, so the prefix says 0 and agrees with the bytes that
// follow.
void YPacket::WriteBytes(const void* data, DWORD count, int form) {
    if (data == nullptr) {
        count = 0;
    }
    WritePrefix(form, count);
    WriteRaw(data, count, kSegmentSize);
    WriteZeroIfEnded(form);
}

// The cast selects the untyped overload; without it this method would call itself without end.
void YPacket::WriteBytes(const char* text, DWORD count, int form) {
    WriteBytes(static_cast<const void*>(text), count, form);
}

void YPacket::WriteBlock(const YPacketBlock& block, int form) {
    WriteBytes(block.data, block.size, form);
}

// A null pointer is written like an empty string, still with its prefix or closing zero.
void YPacket::WriteNarrowString(const char* text, int form) {
    WriteBytes(text, text != nullptr ? static_cast<DWORD>(std::strlen(text)) : 0, form);
}

// Works in two passes: the first adds up the encoded size, because the prefix precedes the data,
// and the second encodes and writes. Any negative count means up to the terminating zero, and null
// text is written as empty.
void YPacket::WriteString(const char16_t* text, int count, int form) {
    std::size_t units = 0;
    if (text != nullptr) {
        if (count < 0) {
            while (text[units] != 0) {
                ++units;
            }
        } else {
            units = static_cast<std::size_t>(count);
        }
    }
    // Each UTF-16 unit is encoded by itself, a surrogate as its own 3-byte sequence.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < units; ++i) {
        // These sizes must match what EncodeUtf8Char produces, or the prefix would disagree with
        // the data. The units 0x41, 0xE9 and 0x20AC take 1, 2 and 3 bytes, 6 in total.
        total += text[i] < 0x80 ? 1 : text[i] < 0x800 ? 2 : 3;
    }
    if (total > 0xFFFFFFFFu) {
        return;  // no prefix could describe it
    }
    WritePrefix(form, static_cast<DWORD>(total));

    // Encoding in runs of 256 units keeps the scratch space fixed at 768 bytes, enough for 3 bytes
    // per unit, whatever the length of the text.
    constexpr std::size_t kUnitsPerRun = 256;
    char scratch[kUnitsPerRun * 3];
    std::uint64_t remaining = total;
    for (std::size_t done = 0; done < units;) {
        const std::size_t run = std::min(kUnitsPerRun, units - done);
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < run; ++i) {
            bytes += static_cast<std::size_t>(EncodeUtf8Char(text[done + i], scratch + bytes));
        }
        // A new segment has room for everything still to come, plus the usual spare.
        const DWORD newSegmentSize =
            static_cast<DWORD>(std::min<std::uint64_t>(remaining + kSegmentSize, 0xFFFFFFFFu));
        WriteRaw(scratch, static_cast<DWORD>(bytes), newSegmentSize);
        remaining -= bytes;
        done += run;
    }
    // The scratch array still holds the last text encoded, so it is cleared before the stack space
    // is reused.
    explicit_bzero(scratch, sizeof(scratch));
    WriteZeroIfEnded(form);
}

void YPacket::WriteString(const char16_t* text, int form) {
    WriteString(text, -1, form);
}

// Passing the length means that zero units inside the string are written too.
void YPacket::WriteString(const YUnicodeString& text, int form) {
    WriteString(text, text.GetLength(), form);
}

// Makes the buffer a segment of its own at the write position and leaves the write position right
// behind its data.
void YPacket::InsertSegment(IBuffer* buffer) {
    // End the current write segment when something was written into it.
    if (position_.writeSegment < segments_.GetSize() && position_.writeOffset > 0) {
        RaiseWriteLength();
        ++position_.writeSegment;
        position_.writeOffset = 0;
    }
    const int index = std::min(position_.writeSegment, segments_.GetSize());
    segments_.InsertAt(index, YUnknownPointer<IBuffer>(buffer));
    if (position_.readSegment > index) {
        ++position_.readSegment;  // keeps reading the same bytes
    }
    // A buffer of 100 bytes with capacity 256 takes the next write at its offset 100. With
    // capacity 100 it is full, so writing goes on at the start of the following segment.
    if (buffer->GetLength() >= buffer->GetCapacity()) {
        position_.writeSegment = index + 1;
        position_.writeOffset = 0;
    } else {
        position_.writeSegment = index;
        position_.writeOffset = buffer->GetLength();
    }
}

// The prefix goes first because the insertion moves the write position behind the buffer's data.
// The buffer is shared, so bytes later stored into this segment are visible to its other holders
// as well.
void YPacket::WriteBuffer(IBuffer* buffer, int form) {
    if (buffer == nullptr) {
        return;
    }
    WritePrefix(form, buffer->GetLength());
    InsertSegment(buffer);
    WriteZeroIfEnded(form);
}

void YPacket::WritePacket(IPacket* packet, int form) {
    if (packet == nullptr) {
        return;
    }
    WritePrefix(form, packet->GetLength());
    // The other packet's segments are collected first, so that a packet can be written
    // into itself.
    std::vector<YUnknownPointer<IBuffer>> shared;
    // Walking the segments changes the other packet's read position and can use up its read limit,
    // so the whole state is saved and put back, not just an offset.
    YUnknownPointer<IPacketState> state(packet->SaveState(), true);
    packet->Rewind();
    IBuffer* segment = nullptr;
    while (packet->ReadSegment(&segment, nullptr)) {
        shared.emplace_back(segment, true);
    }
    packet->RestoreState(state.Get());
    if (position_.writeSegment < segments_.GetSize() && position_.writeOffset > 0) {
        RaiseWriteLength();
        ++position_.writeSegment;
        position_.writeOffset = 0;
    }
    for (const YUnknownPointer<IBuffer>& buffer : shared) {
        InsertSegment(buffer.Get());
    }
    WriteZeroIfEnded(form);
}

void YPacket::WritePacketCopy(IPacket* packet, int form) {
    if (packet == nullptr) {
        return;
    }
    // The bytes from the other packet's start up to its read limit, so that the prefix
    // and the bytes agree.
    YUnknownPointer<IPacketState> state(packet->SaveState(), true);
    packet->Rewind();
    // Rewind keeps the read limit, so this is the smaller of the packet's length and that limit.
    DWORD remaining = packet->GetAvailable();
    std::vector<BYTE> bytes;
    // Reserving the full size keeps the vector from reallocating, which would leave copies of the
    // data that the wipe at the end does not reach.
    bytes.reserve(remaining);
    IBuffer* segment = nullptr;
    DWORD offset = 0;
    // ReadSegment hands out whole segments regardless of the limit, so the last piece is cut to
    // the bytes remaining.
    while (remaining > 0 && packet->ReadSegment(&segment, &offset)) {
        YUnknownPointer<IBuffer> held(segment, true);
        const DWORD length = segment->GetLength();
        if (length > offset) {
            const DWORD chunk = std::min(remaining, length - offset);
            bytes.insert(bytes.end(), segment->GetData() + offset,
                         segment->GetData() + offset + chunk);
            remaining -= chunk;
        }
    }
    packet->RestoreState(state.Get());
    WriteBytes(bytes.data(), static_cast<DWORD>(bytes.size()), form);
    if (secure_ && !bytes.empty()) {
        explicit_bzero(bytes.data(), bytes.size());
    }
}

// Overwrites one existing byte and reports false past the data. With segments of 10 and 20 bytes,
// offset 12 lands at offset 2 of the second. Lengths count here, not capacities, because spare
// room is not part of the data.
bool YPacket::StoreAt(DWORD offset, BYTE value) {
    for (int i = 0; i < segments_.GetSize(); ++i) {
        IBuffer* segment = Segment(i);
        if (offset < segment->GetLength()) {
            segment->GetData()[offset] = value;
            return true;
        }
        offset -= segment->GetLength();
    }
    return false;
}

void YPacket::PokeUInt32At(DWORD value, DWORD offset) {
    BYTE bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<BYTE>(value >> (bigEndian_ ? 8 * (3 - i) : 8 * i));
    }
    const DWORD length = GetLength();
    if (offset >= length) {
        // Past the data: a segment of its own, zero up to the remainder.
        const DWORD remainder = offset - length;
        // With 10 bytes of data and an offset of 14, the remainder is 4: the new segment holds 4
        // zero bytes and then the value, so its length is 8 and its size 1024.
        const DWORD size = std::max<DWORD>(remainder + 4, kSegmentSize);
        IBuffer* segment = NewSegment(size);
        std::memset(segment->GetData(), 0, remainder);
        std::memcpy(segment->GetData() + remainder, bytes, 4);
        segment->SetLength(remainder + 4);
        segments_.Add(YUnknownPointer<IBuffer>(segment, true));
        return;
    }
    // Each byte goes to its own place in the data, even where the 4 bytes cross a segment
    // boundary; bytes beyond the data are appended after it.
    int i = 0;
    for (; i < 4 && StoreAt(offset + static_cast<DWORD>(i), bytes[i]); ++i) {
    }
    // With 10 bytes of data and an offset of 8, two bytes are stored in place and the other two
    // are appended, making 12. Appending moves the write position, so it is put back afterwards.
    if (i < 4) {
        const YPacketPosition saved = position_;
        SeekWriteToEnd();
        WriteRaw(bytes + i, static_cast<DWORD>(4 - i), kSegmentSize);
        position_.writeSegment = saved.writeSegment;
        position_.writeOffset = saved.writeOffset;
    }
}

// Moving forward may stop short of n at the end of the segment and still returns true. Moving
// backward works on local copies, so a failure leaves the position alone.
bool YPacket::AdvanceWrite(platform::LONG n) {
    if (n > 0) {
        IBuffer* segment = WritableSegment(static_cast<DWORD>(n) + kSegmentSize);
        const DWORD step =
            std::min(static_cast<DWORD>(n), segment->GetCapacity() - position_.writeOffset);
        // The bytes passed over become data: zero them where nothing was written before,
        // so that no stale memory is sent.
        const DWORD end = position_.writeOffset + step;
        // With 100 bytes of data, the write offset at 40 and n of 100, the move ends at 140. Bytes
        // 40 to 99 keep their content, and 100 to 139 are zeroed.
        const DWORD written = std::max(segment->GetLength(), position_.writeOffset);
        if (end > written) {
            std::memset(segment->GetData() + written, 0, end - written);
        }
        position_.writeOffset = end;
        RaiseWriteLength();
        if (position_.writeOffset >= segment->GetCapacity()) {
            ++position_.writeSegment;
            position_.writeOffset = 0;
        }
        return true;
    }
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    std::uint64_t back = n < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(n)) : 0;
    int segmentIndex = std::min(position_.writeSegment, segments_.GetSize());
    DWORD offset = segmentIndex < segments_.GetSize() ? position_.writeOffset : 0;
    // With segments of 10 and 20 bytes and the write position at offset 5 of the second, going
    // back 8 uses up those 5 and takes 3 more from the end of the first, which gives offset 7
    // there.
    while (back > offset) {
        back -= offset;
        if (--segmentIndex < 0) {
            return false;
        }
        // Earlier segments are entered at the end of their data, so unused capacity does not count
        // as distance.
        offset = Segment(segmentIndex)->GetLength();
    }
    position_.writeSegment = segmentIndex;
    position_.writeOffset = offset - static_cast<DWORD>(back);
    return true;
}
