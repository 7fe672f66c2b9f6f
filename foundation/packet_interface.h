// IPacket, the library's serialiser interface: typed reads and writes over a chain of
// IBuffer segments, and IPacketState, an opaque saved position.
//
// Multi-byte numbers go most significant byte first unless the packet is set to little-
// endian. Strings and blocks are delimited by a length form (below). Every read returns
// false when the bytes are not there (or the read limit is reached) and then leaves the
// read position and the read limit exactly as they were; reads never throw. Writes grow
// the chain on demand and have no failure result.
#pragma once

#include <cstdint>

#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/automation/variant.h"
#include "platform/types.h"
#include "platform/unknown.h"

// How a string or block is delimited on the wire.
enum PacketLengthForm : int {
    kPacketLength32 = 0,     // 32-bit byte count in the packet's byte order before the data
    kPacketLength16 = 1,     // 16-bit byte count before the data
    kPacketLength8 = 2,      // one-byte count before the data
    kPacketZeroEnded = 3,    // no prefix; one zero byte after the data
    kPacketLengthKnown = 4,  // no prefix; the reader passes the count in
};
// Any other form writes no prefix, and a read with it fails. A count written with forms 1
// and 2 must fit 16 or 8 bits, and data written with form 3 must hold no zero byte.

// A block of raw bytes: its size, then the bytes.
struct YPacketBlock {
    platform::DWORD size;
    platform::BYTE* data;
};

// A saved packet position. It has no operations of its own.
class IPacketState : public platform::IUnknown {
protected:
    ~IPacketState() = default;
};

class IPacket : public platform::IUnknown {
public:
    // --- Byte order, saved positions, lengths ------------------------------------------

    virtual void SetLittleEndian() = 0;
    virtual void SetBigEndian() = 0;
    // A new state (one reference, the caller's) holding the read and write positions and
    // the read limit.
    virtual IPacketState* SaveState() = 0;
    // Puts the saved positions back. False, with nothing changed, for a null state, a
    // state of another kind, or one whose positions do not fit this packet's segments.
    virtual bool RestoreState(IPacketState* state) = 0;
    // Sum of all segment lengths.
    virtual platform::DWORD GetLength() = 0;
    // Bytes from the read position to the end, no more than the read limit.
    virtual platform::DWORD GetAvailable() = 0;
    // Bytes before the write position.
    virtual platform::DWORD GetWritePosition() = 0;
    // Bytes that may still be read; 0xFFFFFFFF (-1) for no limit.
    virtual void SetReadLimit(platform::DWORD limit) = 0;

    // --- Numeric reads -----------------------------------------------------------------

    virtual bool ReadChar(char& value) = 0;
    virtual bool ReadByte(platform::BYTE& value) = 0;
    // One byte, true when not 0.
    virtual bool ReadBool(bool& value) = 0;
    virtual bool ReadInt16(std::int16_t& value) = 0;
    virtual bool ReadUInt16(platform::WORD& value) = 0;
    // The variant forms clear the variant first (a failing clear fails the read) and store
    // VT_I4 or VT_UI4.
    virtual bool ReadInt32(platform::VARIANT* value) = 0;
    virtual bool ReadInt32(platform::LONG& value) = 0;
    virtual bool ReadUInt32(platform::VARIANT* value) = 0;
    // Reads 32 bits at an absolute byte offset from the start of the first segment without
    // moving; the read limit applies. False past the data.
    virtual bool PeekUInt32At(platform::DWORD& value, platform::DWORD offset) = 0;
    virtual bool ReadUInt32(platform::DWORD& value) = 0;
    virtual bool ReadInt64(platform::LONGLONG& value) = 0;
    virtual bool ReadUInt64(platform::ULONGLONG& value) = 0;

    // --- Counted reads (form as above; `count` serves form 4) ---------------------------

    // The bytes into a new buffer appended to `packet` with AppendSegment.
    virtual bool ReadIntoPacket(IPacket* packet, int form, platform::DWORD count = 0) = 0;
    // The bytes appended to `buffer`.
    virtual bool ReadIntoBuffer(IBuffer* buffer, int form, platform::DWORD count = 0) = 0;
    // The bytes copied into the block; fails when they exceed its size. With form 4 the
    // count is the block's size. On success the block's size becomes the bytes read.
    virtual bool ReadBlock(YPacketBlock& block, int form) = 0;
    // Form 0; the bytes are taken in the ANSI code page and stored as a VT_BSTR.
    virtual bool ReadNarrowString(platform::VARIANT* value) = 0;
    // The bytes as they are.
    virtual bool ReadNarrowString(YString& value, int form, platform::DWORD count = 0) = 0;
    // Form 0; stored as a VT_BSTR.
    virtual bool ReadString(platform::VARIANT* value) = 0;
    // UTF-8 bytes decoded to UTF-16 (each UTF-16 unit may have its own 3-byte sequence);
    // a byte that is not valid UTF-8 becomes the unit of the same value.
    virtual bool ReadString(YUnicodeString& value, int form, platform::DWORD count = 0) = 0;
    // Hands out the read segment (a new reference) and the read offset inside it, and
    // moves the read position to the start of the next segment. False at the end.
    virtual bool ReadSegment(IBuffer** segment, platform::DWORD* offset) = 0;
    // A new packet (one reference, the caller's) sharing the segments of the next n bytes,
    // with its read limit set to n; the bytes are skipped here. Null on failure.
    virtual bool ReadPacket(IPacket** packet, int form, platform::DWORD count = 0) = 0;
    // Reads a prefix (form 4: *count) and skips that many bytes; *count receives it.
    virtual bool Skip(platform::DWORD* count, int form) = 0;
    virtual bool Skip(platform::DWORD count) = 0;
    // Read position to the end of the chain.
    virtual void SkipToEnd() = 0;
    // Read position to the start (the read limit stays).
    virtual void Rewind() = 0;

    // Form 3: ReadString, ReadIntoBuffer, ReadBlock and ReadNarrowString consume the zero
    // after the data; ReadPacket and Skip stop before it.

    // --- Writes ------------------------------------------------------------------------

    virtual void WriteChar(char value) = 0;
    virtual void WriteByte(platform::BYTE value) = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteInt16(std::int16_t value) = 0;
    virtual void WriteUInt16(platform::WORD value) = 0;
    virtual void WriteInt32(platform::LONG value) = 0;
    // Overwrites the 4 bytes at an absolute offset (filling in a count reserved earlier)
    // and keeps the write position. An offset at or past the end of the data adds a
    // segment of max(remainder + 4, 1024) bytes, zero-filled up to the remainder.
    virtual void PokeUInt32At(platform::DWORD value, platform::DWORD offset) = 0;
    virtual void WriteUInt32(platform::DWORD value) = 0;
    virtual void WriteInt64(platform::LONGLONG value) = 0;
    virtual void WriteUInt64(platform::ULONGLONG value) = 0;
    // A copy of the other packet's bytes from its start (up to its read limit); its
    // positions are kept.
    virtual void WritePacketCopy(IPacket* packet, int form) = 0;
    virtual void WriteBlock(const YPacketBlock& block, int form) = 0;
    virtual void WriteBytes(const void* data, platform::DWORD count, int form) = 0;
    virtual void WriteBytes(const char* text, platform::DWORD count, int form) = 0;
    // Zero-terminated narrow text, its bytes without conversion.
    virtual void WriteNarrowString(const char* text, int form) = 0;
    // UTF-8 with each UTF-16 unit encoded by itself (one, two or three bytes); the prefix
    // is the UTF-8 byte count. A count of -1 means up to the terminating zero.
    virtual void WriteString(const char16_t* text, int count, int form) = 0;
    virtual void WriteString(const char16_t* text, int form) = 0;
    virtual void WriteString(const YUnicodeString& text, int form) = 0;
    // Shares the buffer: writes its length as the prefix, ends the current write segment
    // if anything was written into it and inserts the buffer into the chain there. Later
    // writes go into the buffer's spare capacity.
    virtual void WriteBuffer(IBuffer* buffer, int form) = 0;
    // Shares every segment of the other packet, as WriteBuffer does; the prefix is its
    // GetLength.
    virtual void WritePacket(IPacket* packet, int form) = 0;

    // --- Write position and segments ---------------------------------------------------

    // Write position to the end of the last segment holding data.
    virtual void SeekWriteToEnd() = 0;
    // Moves the write position by n bytes. Forward, at most to the end of the current
    // segment (a new segment of n + 1024 bytes at the end of the chain), the bytes passed
    // over becoming part of the data (zero where they were not written before). Backward
    // across segments; false, with nothing changed, past the start.
    virtual bool AdvanceWrite(platform::LONG n) = 0;
    virtual void SetWriteToRead() = 0;
    // The write segment's length becomes the write offset and every later segment's 0.
    virtual void TruncateAtWrite() = 0;
    // Adds the buffer at the end of the chain (taking a reference); positions stay.
    virtual void AppendSegment(IBuffer* buffer) = 0;
    // When the read position is past the first segment, removes it and returns it (with
    // the chain's reference) and moves both positions one segment back; else null.
    virtual IBuffer* PopReadSegment() = 0;
    // True when the bytes from this packet's read position to its end equal those of the
    // other's, however the two are divided into segments. Neither position moves.
    virtual bool Equals(IPacket* packet) = 0;

protected:
    ~IPacket() = default;
};
