// YPacket, the IPacket over a chain of counted IBuffer segments, and YPacketState, its
// saved position.
//
// Invariants: a segment's length counts the bytes written into it. The read side is at
// (read segment, read offset) and moves on when the offset reaches the segment's length;
// the write side is at (write segment, write offset) and moves on when the offset reaches
// the capacity. After a write the write segment's length is raised to the write offset;
// it is lowered only by TruncateAtWrite. Segments that the packet makes itself are
// YBasicBuffers, secure when the packet is. One thread at a time.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/counted_object.h"
#include "foundation/packet_interface.h"

// The five position fields of a packet.
struct YPacketPosition {
    int readSegment = 0;
    platform::DWORD readOffset = 0;
    platform::DWORD readLimit = 0xFFFFFFFF;
    int writeSegment = 0;
    platform::DWORD writeOffset = 0;
};

class YPacketState : public YUnknown<IPacketState> {
public:
    explicit YPacketState(const YPacketPosition& position) : position_(position) {}
    const YPacketPosition& GetPosition() const { return position_; }

private:
    YPacketPosition position_;
};

class YPacket : public YUnknown<IPacket> {
public:
    // Big-endian, no read limit, both positions at the start. A first segment size other
    // than 0 makes one segment of that capacity at once.
    explicit YPacket(platform::DWORD firstSegmentSize = 0, bool secure = false);
    YPacket(const YPacket&) = delete;
    YPacket& operator=(const YPacket&) = delete;

    void SetLittleEndian() override { bigEndian_ = false; }
    void SetBigEndian() override { bigEndian_ = true; }
    IPacketState* SaveState() override;
    bool RestoreState(IPacketState* state) override;
    platform::DWORD GetLength() override;
    platform::DWORD GetAvailable() override;
    platform::DWORD GetWritePosition() override;
    void SetReadLimit(platform::DWORD limit) override { position_.readLimit = limit; }

    bool ReadChar(char& value) override;
    bool ReadByte(platform::BYTE& value) override;
    bool ReadBool(bool& value) override;
    bool ReadInt16(std::int16_t& value) override;
    bool ReadUInt16(platform::WORD& value) override;
    bool ReadInt32(platform::VARIANT* value) override;
    bool ReadInt32(platform::LONG& value) override;
    bool ReadUInt32(platform::VARIANT* value) override;
    bool PeekUInt32At(platform::DWORD& value, platform::DWORD offset) override;
    bool ReadUInt32(platform::DWORD& value) override;
    bool ReadInt64(platform::LONGLONG& value) override;
    bool ReadUInt64(platform::ULONGLONG& value) override;

    bool ReadIntoPacket(IPacket* packet, int form, platform::DWORD count = 0) override;
    bool ReadIntoBuffer(IBuffer* buffer, int form, platform::DWORD count = 0) override;
    bool ReadBlock(YPacketBlock& block, int form) override;
    bool ReadNarrowString(platform::VARIANT* value) override;
    bool ReadNarrowString(YString& value, int form, platform::DWORD count = 0) override;
    bool ReadString(platform::VARIANT* value) override;
    bool ReadString(YUnicodeString& value, int form, platform::DWORD count = 0) override;
    bool ReadSegment(IBuffer** segment, platform::DWORD* offset) override;
    bool ReadPacket(IPacket** packet, int form, platform::DWORD count = 0) override;
    bool Skip(platform::DWORD* count, int form) override;
    bool Skip(platform::DWORD count) override;
    void SkipToEnd() override;
    void Rewind() override;

    void WriteChar(char value) override;
    void WriteByte(platform::BYTE value) override;
    void WriteBool(bool value) override;
    void WriteInt16(std::int16_t value) override;
    void WriteUInt16(platform::WORD value) override;
    void WriteInt32(platform::LONG value) override;
    void PokeUInt32At(platform::DWORD value, platform::DWORD offset) override;
    void WriteUInt32(platform::DWORD value) override;
    void WriteInt64(platform::LONGLONG value) override;
    void WriteUInt64(platform::ULONGLONG value) override;
    void WritePacketCopy(IPacket* packet, int form) override;
    void WriteBlock(const YPacketBlock& block, int form) override;
    void WriteBytes(const void* data, platform::DWORD count, int form) override;
    void WriteBytes(const char* text, platform::DWORD count, int form) override;
    void WriteNarrowString(const char* text, int form) override;
    void WriteString(const char16_t* text, int count, int form) override;
    void WriteString(const char16_t* text, int form) override;
    void WriteString(const YUnicodeString& text, int form) override;
    void WriteBuffer(IBuffer* buffer, int form) override;
    void WritePacket(IPacket* packet, int form) override;

    void SeekWriteToEnd() override;
    bool AdvanceWrite(platform::LONG n) override;
    void SetWriteToRead() override;
    void TruncateAtWrite() override;
    void AppendSegment(IBuffer* buffer) override;
    IBuffer* PopReadSegment() override;
    bool Equals(IPacket* packet) override;

private:
    // A read position with its limit; reads work on a copy and commit it on success, so a
    // failed read changes nothing.
    struct ReadCursor {
        int segment;
        platform::DWORD offset;
        platform::DWORD limit;
    };

    // --- Reading (packet_read.cpp) ---
    ReadCursor Cursor() const;
    void Commit(const ReadCursor& cursor);
    // Moves past segments whose bytes are used up.
    void SettleRead(ReadCursor& cursor) const;
    std::uint64_t AvailableFrom(ReadCursor cursor) const;
    bool ReadOneByte(ReadCursor& cursor, platform::BYTE& value) const;
    bool ReadUnsigned(ReadCursor& cursor, int size, std::uint64_t& value) const;
    template <class T>
    bool ReadNumber(T& value);
    // The count of the form at the cursor (moving past a prefix). Form 3 counts the bytes
    // before the next zero within the available bytes.
    bool ReadPrefix(ReadCursor& cursor, int form, platform::DWORD given,
                    platform::DWORD& count) const;
    // Passes the next n bytes to the visitor segment by segment and moves past them; false
    // (nothing visited) when fewer are available.
    template <class Visit>
    bool ReadChunks(ReadCursor& cursor, platform::DWORD n, Visit visit) const;
    // Prefix, then the bytes copied to where `allocate` (given their count) says, then the
    // zero of form 3. `allocate` returns false to fail the read; its destination may be
    // null for 0 bytes.
    template <class Allocate>
    bool ReadCounted(int form, platform::DWORD given, Allocate allocate);
    // A VT_BSTR of the text, after clearing the variant; false when either fails.
    static bool StoreString(platform::VARIANT* value, const YUnicodeString& text);

    // --- Writing (packet_write.cpp) ---
    IBuffer* Segment(int index) const { return segments_[index].Get(); }
    // Makes the write position writable: past full segments, and a new segment of
    // `newSegmentSize` bytes at the end of the chain.
    IBuffer* WritableSegment(platform::DWORD newSegmentSize);
    void RaiseWriteLength();
    void WriteOneByte(platform::BYTE value);
    void WriteUnsigned(std::uint64_t value, int size);
    void WriteRaw(const void* data, platform::DWORD count, platform::DWORD newSegmentSize);
    void WritePrefix(int form, platform::DWORD count);
    void WriteZeroIfEnded(int form);
    IBuffer* NewSegment(platform::DWORD capacity) const;
    void InsertSegment(IBuffer* buffer);
    // Stores one byte at an absolute offset inside the data; false past the data.
    bool StoreAt(platform::DWORD offset, platform::BYTE value);

    YArray<YUnknownPointer<IBuffer>> segments_;
    bool bigEndian_ = true;
    bool secure_;
    YPacketPosition position_;
};
