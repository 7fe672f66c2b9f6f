// YPacket's reads. Each read works on a copy of the read position and commits it only on
// success, so a read that fails at any step leaves the position and the limit unchanged.
#include <string.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "foundation/basic_buffer.h"
#include "foundation/packet.h"
#include "foundation/utf8.h"

using platform::BYTE;
using platform::DWORD;

namespace {

// Decodes numbers, strings, blocks and sub-packets from a chain of segments. Numeric and counted
// reads take a copy of the position with Cursor, consume bytes through ReadOneByte or ReadChunks,
// and hand the copy to Commit once nothing more can fail. For counted data, ReadPrefix turns the
// length form into a byte count; ReadCounted then checks that the bytes exist, asks its caller for
// a destination and copies into it. ReadSegment changes the position directly, and the variant
// string reads put a snapshot back when storing the result fails. The read limit travels in the
// cursor and shrinks with the bytes consumed.
constexpr DWORD kNoLimit = 0xFFFFFFFF;

// The no-limit value must stay as it is, since taking bytes off it would turn it into a real
// limit. A real limit stops at 0 instead of wrapping, which matters for ReadSegment: it may hand
// out more bytes than the limit has left.
void CountAgainstLimit(DWORD& limit, DWORD n) {
    if (limit != kNoLimit) {
        limit -= std::min(limit, n);
    }
}

}  // namespace

YPacket::ReadCursor YPacket::Cursor() const {
    return {position_.readSegment, position_.readOffset, position_.readLimit};
}

void YPacket::Commit(const ReadCursor& cursor) {
    position_.readSegment = cursor.segment;
    position_.readOffset = cursor.offset;
    position_.readLimit = cursor.limit;
}

// Steps over used-up and empty segments. Afterwards the cursor either stands on an existing byte
// or has run out of segments; the read limit plays no part here.
void YPacket::SettleRead(ReadCursor& cursor) const {
    while (cursor.segment < segments_.GetSize() &&
           cursor.offset >= Segment(cursor.segment)->GetLength()) {
        ++cursor.segment;
        cursor.offset = 0;
    }
}

// Takes the cursor by value, so settling it does not move the caller's. The sum has 64 bits
// because the segment lengths together may exceed 32. With segments of 10 and 20 bytes and the
// cursor at offset 4 of the first, 26 bytes remain, or 16 under a limit of 16.
std::uint64_t YPacket::AvailableFrom(ReadCursor cursor) const {
    SettleRead(cursor);
    std::uint64_t total = 0;
    for (int i = cursor.segment; i < segments_.GetSize(); ++i) {
        total += Segment(i)->GetLength();
    }
    total -= cursor.offset;
    return std::min<std::uint64_t>(total, cursor.limit);
}

// Fails at the end of the chain or when the limit is used up, even if bytes follow. The cursor may
// have been settled by then, but no byte has been consumed.
bool YPacket::ReadOneByte(ReadCursor& cursor, BYTE& value) const {
    SettleRead(cursor);
    if (cursor.segment >= segments_.GetSize() || cursor.limit == 0) {
        return false;
    }
    CountAgainstLimit(cursor.limit, 1);
    value = Segment(cursor.segment)->GetData()[cursor.offset++];
    // Leaves a used-up segment at once, so that PopReadSegment, which needs the read position past
    // the first segment, can release it.
    SettleRead(cursor);
    return true;
}

// Goes byte by byte, so a number may straddle segments. The bytes 12 34 give 0x1234 in big-endian
// order and 0x3412 in little-endian order. A failure can leave the cursor partway through the
// number, so the caller must then discard it.
bool YPacket::ReadUnsigned(ReadCursor& cursor, int size, std::uint64_t& value) const {
    value = 0;
    for (int i = 0; i < size; ++i) {
        BYTE byte = 0;
        if (!ReadOneByte(cursor, byte)) {
            return false;
        }
        if (bigEndian_) {
            value = (value << 8) | byte;
        } else {
            value |= std::uint64_t{byte} << (8 * i);
        }
    }
    return true;
}

// The size of T decides how many bytes are consumed. The cast keeps the bit pattern, so FF FE read
// big-endian as a 16-bit signed number gives -2. On failure neither value nor position changes.
template <class T>
bool YPacket::ReadNumber(T& value) {
    ReadCursor cursor = Cursor();
    std::uint64_t bits = 0;
    if (!ReadUnsigned(cursor, sizeof(T), bits)) {
        return false;
    }
    value = static_cast<T>(bits);
    Commit(cursor);
    return true;
}

bool YPacket::ReadChar(char& value) {
    return ReadNumber(value);
}
bool YPacket::ReadByte(BYTE& value) {
    return ReadNumber(value);
}
bool YPacket::ReadInt16(std::int16_t& value) {
    return ReadNumber(value);
}
bool YPacket::ReadUInt16(platform::WORD& value) {
    return ReadNumber(value);
}
bool YPacket::ReadInt32(platform::LONG& value) {
    return ReadNumber(value);
}
bool YPacket::ReadUInt32(DWORD& value) {
    return ReadNumber(value);
}
bool YPacket::ReadInt64(platform::LONGLONG& value) {
    return ReadNumber(value);
}
bool YPacket::ReadUInt64(platform::ULONGLONG& value) {
    return ReadNumber(value);
}

// Goes through a byte so that values other than 0 and 1 also become a proper bool.
bool YPacket::ReadBool(bool& value) {
    BYTE byte = 0;
    if (!ReadNumber(byte)) {
        return false;
    }
    value = byte != 0;
    return true;
}

// The clear comes before the read, so a failed read leaves the variant cleared while the position
// stays put.
bool YPacket::ReadInt32(platform::VARIANT* value) {
    platform::LONG number = 0;
    if (platform::VariantClear(value) != platform::S_OK || !ReadInt32(number)) {
        return false;
    }
    value->vt = platform::VT_I4;
    value->lVal = number;
    return true;
}

bool YPacket::ReadUInt32(platform::VARIANT* value) {
    DWORD number = 0;
    if (platform::VariantClear(value) != platform::S_OK || !ReadUInt32(number)) {
        return false;
    }
    value->vt = platform::VT_UI4;
    value->ulVal = number;
    return true;
}

// Walks from the first segment, taking each length off the offset: with segments of 10 and 20
// bytes, offset 12 becomes offset 2 of the second. The cursor is local and never committed; the
// current limit must still allow 4 bytes.
bool YPacket::PeekUInt32At(DWORD& value, DWORD offset) {
    ReadCursor cursor{0, offset, position_.readLimit};
    while (cursor.segment < segments_.GetSize() &&
           cursor.offset >= Segment(cursor.segment)->GetLength()) {
        cursor.offset -= Segment(cursor.segment)->GetLength();
        ++cursor.segment;
    }
    std::uint64_t bits = 0;
    if (cursor.segment >= segments_.GetSize() || !ReadUnsigned(cursor, 4, bits)) {
        return false;
    }
    value = static_cast<DWORD>(bits);
    return true;
}

// Turns a length form into a byte count. The numeric forms move the cursor past the prefix, while
// the other two leave it at the first data byte.
bool YPacket::ReadPrefix(ReadCursor& cursor, int form, DWORD given, DWORD& count) const {
    std::uint64_t bits = 0;
    switch (form) {
        case kPacketLength32:
        case kPacketLength16:
        case kPacketLength8:
            if (!ReadUnsigned(cursor,
                              form == kPacketLength32   ? 4
                              : form == kPacketLength16 ? 2
                                                        : 1,
                              bits)) {
                return false;
            }
            count = static_cast<DWORD>(bits);
            return true;
        case kPacketZeroEnded: {
            // Counts up to the next zero among the bytes that may be read, so that the zero
            // itself can always be consumed.
            ReadCursor scan = cursor;
            // For the bytes 'a', 'b', 0 the count is 2. The scan runs on a copy, so the zero is
            // still ahead of the caller's cursor, and without a zero inside the limit the read
            // fails.
            DWORD n = 0;
            for (BYTE byte = 0; ReadOneByte(scan, byte); ++n) {
                if (byte == 0) {
                    count = n;
                    return true;
                }
            }
            return false;
        }
        case kPacketLengthKnown:
            count = given;
            return true;
        default:
            return false;
    }
}

// Calls visit once per contiguous piece. The check up front means visit sees either all n bytes or
// none, and guarantees that the loop finds a segment each time. With n of 0, visit is not called,
// so a null destination is acceptable then.
template <class Visit>
bool YPacket::ReadChunks(ReadCursor& cursor, DWORD n, Visit visit) const {
    if (AvailableFrom(cursor) < n) {
        return false;
    }
    while (n > 0) {
        SettleRead(cursor);
        IBuffer* segment = Segment(cursor.segment);
        const DWORD chunk = std::min(n, segment->GetLength() - cursor.offset);
        visit(segment->GetData() + cursor.offset, chunk);
        cursor.offset += chunk;
        CountAgainstLimit(cursor.limit, chunk);
        n -= chunk;
    }
    SettleRead(cursor);
    return true;
}

// The callback gets the byte count and sets the destination, or returns false to refuse. It runs
// only after the bytes are known to be there, so a false count in the data cannot cause a huge
// allocation.
template <class Allocate>
bool YPacket::ReadCounted(int form, DWORD given, Allocate allocate) {
    ReadCursor cursor = Cursor();
    DWORD n = 0;
    if (!ReadPrefix(cursor, form, given, n)) {
        return false;
    }
    // Widened before adding the terminator, as a 32-bit count of 0xFFFFFFFF would wrap to 0.
    const std::uint64_t needed = std::uint64_t{n} + (form == kPacketZeroEnded ? 1 : 0);
    if (AvailableFrom(cursor) < needed) {
        return false;
    }
    BYTE* out = nullptr;
    if (!allocate(n, out)) {
        return false;
    }
    ReadChunks(cursor, n, [&out](const BYTE* bytes, DWORD count) {
        std::memcpy(out, bytes, count);
        out += count;
    });
    BYTE zero = 0;
    if (form == kPacketZeroEnded) {
        ReadOneByte(cursor, zero);  // known to be there
    }
    Commit(cursor);
    return true;
}

// An empty read succeeds without touching the buffer, so a null result from Append counts as
// failure only when bytes were wanted.
bool YPacket::ReadIntoBuffer(IBuffer* buffer, int form, DWORD count) {
    if (buffer == nullptr) {
        return false;
    }
    return ReadCounted(form, count, [buffer](DWORD n, BYTE*& out) {
        out = n != 0 ? buffer->Append(nullptr, n, 0) : nullptr;
        return n == 0 || out != nullptr;
    });
}

// The bytes go into a separate buffer first, so a failed read adds no segment to the target
// packet.
bool YPacket::ReadIntoPacket(IPacket* packet, int form, DWORD count) {
    if (packet == nullptr) {
        return false;
    }
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(0, secure_), true);
    if (!ReadIntoBuffer(buffer.Get(), form, count)) {
        return false;
    }
    packet->AppendSegment(buffer.Get());
    return true;
}

// The block's size serves as capacity, and as the count for form 4, so it is replaced only after
// success. An empty read is allowed even when the data pointer is null.
bool YPacket::ReadBlock(YPacketBlock& block, int form) {
    DWORD read = 0;
    const bool done = ReadCounted(form, block.size, [&block, &read](DWORD n, BYTE*& out) {
        if (n > block.size || (n != 0 && block.data == nullptr)) {
            return false;
        }
        out = block.data;
        read = n;
        return true;
    });
    if (done) {
        block.size = read;
    }
    return done;
}

// Reads into a temporary so that the caller's string keeps its value on failure. The temporary is
// made secure before it receives any bytes if either side is secure.
bool YPacket::ReadNarrowString(YString& value, int form, DWORD count) {
    YString text;
    if (secure_ || value.IsSecure()) {
        text.MakeSecure();
    }
    int length = 0;
    const bool done = ReadCounted(form, count, [&text, &length](DWORD n, BYTE*& out) {
        if (n > INT_MAX) {
            return false;
        }
        length = static_cast<int>(n);
        out = reinterpret_cast<BYTE*>(text.GetBuffer(length));
        return true;
    });
    if (!done) {
        return false;
    }
    // The explicit length keeps zero bytes inside the data from ending the string early.
    text.ReleaseBuffer(length);
    value = text;
    return true;
}

// The raw bytes pass through a plain vector, which is wiped on both exits when the packet or the
// target string is secure. The vector is sized only once, so no earlier allocation with data in it
// is left behind.
bool YPacket::ReadString(YUnicodeString& value, int form, DWORD count) {
    std::vector<char> bytes;
    const bool secret = secure_ || value.IsSecure();
    const auto wipe = [&bytes, secret] {
        if (secret && !bytes.empty()) {
            explicit_bzero(bytes.data(), bytes.size());
        }
    };
    const bool done = ReadCounted(form, count, [&bytes](DWORD n, BYTE*& out) {
        if (n > INT_MAX) {
            return false;
        }
        bytes.resize(n);
        out = reinterpret_cast<BYTE*>(bytes.data());
        return true;
    });
    if (!done) {
        wipe();
        return false;
    }
    int used = 0;
    YUnicodeString text = Utf8ToUnicode(bytes.data(), static_cast<int>(bytes.size()), &used);
    if (secret) {
        text.MakeSecure();
    }
    // A sequence cut off by the end of the string still has its bytes: each becomes the
    // unit of the same value, as the codec does with any byte it cannot decode.
    for (std::size_t i = static_cast<std::size_t>(used); i < bytes.size(); ++i) {
        text.Append(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
    }
    wipe();
    value = text;
    return true;
}

// Passes the length explicitly, so zero units inside the text survive. The variant must already be
// cleared, because its old content is overwritten without being freed.
bool YPacket::StoreString(platform::VARIANT* value, const YUnicodeString& text) {
    platform::BSTR copy =
        platform::SysAllocStringLen(text, static_cast<platform::UINT>(text.GetLength()));
    if (copy == nullptr) {
        return false;
    }
    value->vt = platform::VT_BSTR;
    value->bstrVal = copy;
    return true;
}

bool YPacket::ReadString(platform::VARIANT* value) {
    if (platform::VariantClear(value) != platform::S_OK) {
        return false;
    }
    // The inner read commits its position itself, so a failed string allocation afterwards has to
    // be undone from this snapshot.
    const YPacketPosition before = position_;
    YUnicodeString text;
    if (!ReadString(text, kPacketLength32)) {
        return false;
    }
    if (!StoreString(value, text)) {
        position_ = before;
        return false;
    }
    return true;
}

bool YPacket::ReadNarrowString(platform::VARIANT* value) {
    if (platform::VariantClear(value) != platform::S_OK) {
        return false;
    }
    const YPacketPosition before = position_;
    YString text;
    if (!ReadNarrowString(text, kPacketLength32)) {
        return false;
    }
    if (!StoreString(value, YUnicodeString(text))) {
        position_ = before;
        return false;
    }
    return true;
}

// Does not settle first, so empty segments are handed out too, and a used-up read limit does not
// stop it. Callers that honour the limit must cut the bytes themselves, as WritePacketCopy does.
bool YPacket::ReadSegment(IBuffer** segment, DWORD* offset) {
    if (segment == nullptr || position_.readSegment >= segments_.GetSize()) {
        return false;
    }
    IBuffer* current = Segment(position_.readSegment);
    current->AddRef();
    *segment = current;
    if (offset != nullptr) {
        *offset = position_.readOffset;
    }
    if (current->GetLength() > position_.readOffset) {
        CountAgainstLimit(position_.readLimit, current->GetLength() - position_.readOffset);
    }
    ++position_.readSegment;
    position_.readOffset = 0;
    return true;
}

// Shares segments instead of copying bytes. With segments of 10 and 20 bytes, the cursor at offset
// 6 and n of 12, the first supplies 4 bytes and the second 8; the new packet holds both, starts at
// offset 6 and has a limit of 12.
bool YPacket::ReadPacket(IPacket** packet, int form, DWORD count) {
    if (packet == nullptr) {
        return false;
    }
    *packet = nullptr;
    ReadCursor cursor = Cursor();
    DWORD n = 0;
    if (!ReadPrefix(cursor, form, count, n) || AvailableFrom(cursor) < n) {
        return false;
    }
    SettleRead(cursor);
    auto* part = new YPacket(0, false);
    part->position_.readOffset = n != 0 ? cursor.offset : 0;
    part->position_.readLimit = n;
    // The part shares every segment that holds some of the n bytes.
    DWORD remaining = n;
    for (int index = cursor.segment; remaining > 0; ++index) {
        const DWORD length = Segment(index)->GetLength();
        const DWORD start = index == cursor.segment ? cursor.offset : 0;
        part->segments_.Add(segments_[index]);
        remaining -= std::min(remaining, length - std::min(length, start));
    }
    ReadChunks(cursor, n, [](const BYTE*, DWORD) {});
    Commit(cursor);
    *packet = part;
    return true;
}

// For form 4 the count is an input, so it is read before being overwritten, and it stays unchanged
// on failure.
bool YPacket::Skip(DWORD* count, int form) {
    if (count == nullptr) {
        return false;
    }
    ReadCursor cursor = Cursor();
    DWORD n = 0;
    if (!ReadPrefix(cursor, form, *count, n) || !ReadChunks(cursor, n, [](const BYTE*, DWORD) {})) {
        return false;
    }
    Commit(cursor);
    *count = n;
    return true;
}

bool YPacket::Skip(DWORD count) {
    return Skip(&count, kPacketLengthKnown);
}
