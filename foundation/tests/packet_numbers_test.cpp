// Tests of YPacket's numbers, raw bytes, segments and positions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/packet.h"
#include "foundation/tests/packet_test_support.h"

namespace {

using namespace packet_test;
using platform::BYTE;
using platform::DWORD;

// Each test starts from an empty packet. Building it with 0 leads to segments of 1024 bytes, which
// the expected shapes below depend on, while a nonzero number sets the size of the first segment
// alone.
class PacketTest : public testing::Test {
protected:
    YUnknownPointer<YPacket> packet_{new YPacket(0, false), true};
};

TEST_F(PacketTest, EmptyPacketHasNothingToRead) {
    EXPECT_EQ(packet_->GetAvailable(), 0u);
    EXPECT_EQ(packet_->GetLength(), 0u);
    DWORD value = 0;
    EXPECT_FALSE(packet_->ReadUInt32(value));
    BYTE byte = 0;
    EXPECT_FALSE(packet_->ReadByte(byte));
}

// The byte order is a switch on the packet that acts on reads and writes from the moment it is
// set, and it starts as big-endian. The reads must therefore repeat the switching of the writes;
// the first needs none, because the writes ended in big-endian.
TEST_F(PacketTest, NumbersFollowTheByteOrder) {
    packet_->WriteUInt32(0x01020304);
    packet_->SetLittleEndian();
    packet_->WriteUInt32(0x01020304);
    packet_->SetBigEndian();
    packet_->WriteInt64(1);
    // As 16 bits -2 is 0xFFFE, so the big-endian bytes are FF FE.
    packet_->WriteInt16(-2);
    packet_->WriteChar('\xff');
    packet_->WriteBool(true);
    // Collecting the bytes leaves the read position alone, so the reads below still begin at the
    // first number.
    EXPECT_EQ(AllBytes(packet_.Get()),
              (Bytes{1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0xFF, 0xFE, 0xFF, 1}));

    DWORD big = 0;
    DWORD little = 0;
    platform::LONGLONG one = 0;
    std::int16_t minusTwo = 0;
    char c = 0;
    bool flag = false;
    EXPECT_TRUE(packet_->ReadUInt32(big));
    packet_->SetLittleEndian();
    EXPECT_TRUE(packet_->ReadUInt32(little));
    packet_->SetBigEndian();
    EXPECT_TRUE(packet_->ReadInt64(one));
    EXPECT_TRUE(packet_->ReadInt16(minusTwo));
    EXPECT_TRUE(packet_->ReadChar(c));
    EXPECT_TRUE(packet_->ReadBool(flag));
    EXPECT_EQ(big, 0x01020304u);
    EXPECT_EQ(little, 0x01020304u);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(minusTwo, -2);
    EXPECT_EQ(c, '\xff');
    EXPECT_TRUE(flag);
    EXPECT_EQ(packet_->GetAvailable(), 0u);
}

TEST_F(PacketTest, ShortReadKeepsThePosition) {
    packet_->WriteBytes("\x0a\x0b\x0c", 3, kPacketLengthKnown);
    DWORD value = 0;
    // Four bytes are wanted and three are there. The byte read next must still be 0x0A, which
    // shows that the failed read consumed nothing.
    EXPECT_FALSE(packet_->ReadUInt32(value));
    BYTE byte = 0;
    EXPECT_TRUE(packet_->ReadByte(byte));
    EXPECT_EQ(byte, 0x0A);
}

TEST_F(PacketTest, NumbersReadAcrossSegments) {
    // The number is put together from 01, then 02 03, then 04, passing over the empty segment, and
    // 05 stays unread.
    YUnknownPointer<YPacket> split = PacketOf({"\x01", "", "\x02\x03", "\x04\x05"});
    DWORD value = 0;
    EXPECT_TRUE(split->ReadUInt32(value));
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(split->GetAvailable(), 1u);
    // The offset counts from the start of the packet and not from the read position, which is 4 by
    // now. Offset 1 covers the bytes 02 to 05; offset 2 would need a sixth byte and fails.
    EXPECT_TRUE(split->PeekUInt32At(value, 1));
    EXPECT_EQ(value, 0x02030405u);
    EXPECT_FALSE(split->PeekUInt32At(value, 2));
    EXPECT_EQ(split->GetAvailable(), 1u);
}

TEST_F(PacketTest, RawBytesFillSegmentsOfTheSegmentSize) {
    const std::string bytes(3000, 'x');
    packet_->WriteBytes(bytes.data(), 3000, kPacketLengthKnown);
    // A shape is a segment's capacity and then its length: 3000 = 1024 + 1024 + 952, so only the
    // last segment has room left.
    EXPECT_EQ(Shapes(packet_.Get()),
              (std::vector<SegmentShape>{{1024, 1024}, {1024, 1024}, {1024, 952}}));
    EXPECT_EQ(packet_->GetLength(), 3000u);
    EXPECT_EQ(packet_->GetWritePosition(), 3000u);
}

TEST_F(PacketTest, PokeFillsInAPlaceholder) {
    packet_->WriteUInt32(0);
    packet_->WriteBytes("data", 4, kPacketLengthKnown);
    // The value comes first and the offset second. Poking does not move the write position, so the
    // 0xEE still lands behind the data.
    packet_->PokeUInt32At(7, 0);
    packet_->WriteByte(0xEE);
    EXPECT_EQ(AllBytes(packet_.Get()), (Bytes{0, 0, 0, 7, 'd', 'a', 't', 'a', 0xEE}));
}

TEST_F(PacketTest, PokeAcrossASegmentBoundaryStaysInTheData) {
    // A first segment of 3 bytes cannot hold the four-byte zero whole. The poked 04 has to land
    // just before the 9, not in spare room or over the 9.
    YUnknownPointer<YPacket> small(new YPacket(3, false), true);
    small->WriteUInt32(0);
    small->WriteByte(9);
    small->PokeUInt32At(0x01020304, 0);
    EXPECT_EQ(AllBytes(small.Get()), (Bytes{1, 2, 3, 4, 9}));
}

TEST_F(PacketTest, PokePastTheDataAddsAZeroFilledSegment) {
    packet_->WriteByte(1);
    // The data ends at 1 and the poke begins at 3, so offsets 1 and 2 become zeros and the packet
    // grows to 7 bytes.
    packet_->PokeUInt32At(0x0A0B0C0D, 3);
    EXPECT_EQ(AllBytes(packet_.Get()), (Bytes{1, 0, 0, 0x0A, 0x0B, 0x0C, 0x0D}));
}

TEST_F(PacketTest, ReadLimitBoundsReads) {
    packet_->WriteUInt32(0x01020304);
    // The limit is a count of bytes still readable, and successful reads use it up: 3 - 2 = 1.
    // Setting 0xFFFFFFFF lifts it and shows the bytes really left, 4 - 2 = 2.
    packet_->SetReadLimit(3);
    EXPECT_EQ(packet_->GetAvailable(), 3u);
    DWORD value = 0;
    EXPECT_FALSE(packet_->ReadUInt32(value));
    EXPECT_EQ(packet_->GetAvailable(), 3u);
    platform::WORD word = 0;
    EXPECT_TRUE(packet_->ReadUInt16(word));
    EXPECT_EQ(packet_->GetAvailable(), 1u);
    packet_->SetReadLimit(0xFFFFFFFF);
    EXPECT_EQ(packet_->GetAvailable(), 2u);
}

TEST_F(PacketTest, EqualsComparesBytesWhateverTheSegments) {
    YUnknownPointer<YPacket> split = PacketOf({"abc", "defgh"});
    YUnknownPointer<YPacket> whole = PacketOf({"abcdefgh"});
    YUnknownPointer<YPacket> longer = PacketOf({"abcdefgh", "i"});
    YUnknownPointer<YPacket> different = PacketOf({"abcdefgX"});
    EXPECT_TRUE(split->Equals(whole.Get()));
    EXPECT_TRUE(whole->Equals(split.Get()));
    // Both directions are checked because a shared beginning is not enough: neither the shorter
    // nor the longer packet may count as equal.
    EXPECT_FALSE(split->Equals(longer.Get()));
    EXPECT_FALSE(longer->Equals(split.Get()));
    EXPECT_FALSE(split->Equals(different.Get()));
    EXPECT_FALSE(split->Equals(nullptr));
    EXPECT_EQ(split->GetAvailable(), 8u);
    EXPECT_EQ(whole->GetAvailable(), 8u);

    // Only unread bytes are compared. After one read, "abcdefgh" + "i" has "bcdefghi" left, which
    // equals the tail although the segments are cut elsewhere.
    BYTE byte = 0;
    ASSERT_TRUE(longer->ReadByte(byte));
    YUnknownPointer<YPacket> tail = PacketOf({"bcdefg", "hi"});
    EXPECT_TRUE(longer->Equals(tail.Get()));
}

TEST_F(PacketTest, AdvanceWriteStopsAtTheSegmentEnd) {
    YUnknownPointer<YPacket> packet(new YPacket(8, false), true);
    packet->WriteUInt16(0x0102);
    // Only 6 bytes remain in the 8-byte segment, so the request for 100 is cut to 6 and still
    // succeeds. A caller has to look at the write position to learn how far it moved.
    EXPECT_TRUE(packet->AdvanceWrite(100));
    EXPECT_EQ(packet->GetWritePosition(), 8u);
    packet->WriteByte(0xEE);
    // The bytes passed over are zero, never stale memory.
    EXPECT_EQ(AllBytes(packet.Get()), (Bytes{1, 2, 0, 0, 0, 0, 0, 0, 0xEE}));
    EXPECT_EQ(Shapes(packet.Get()), (std::vector<SegmentShape>{{8, 8}, {1024, 1}}));

    // Moving back may cross segments: 9 - 3 = 6 lies in the first one. From 7, a step of -8 would
    // pass the start, so it is refused and the position stays at 7.
    EXPECT_TRUE(packet->AdvanceWrite(-3));
    EXPECT_EQ(packet->GetWritePosition(), 6u);
    packet->WriteByte(0x77);
    EXPECT_FALSE(packet->AdvanceWrite(-8));
    EXPECT_EQ(packet->GetWritePosition(), 7u);
    EXPECT_TRUE(packet->AdvanceWrite(-7));
    EXPECT_EQ(packet->GetWritePosition(), 0u);
    EXPECT_TRUE(packet->AdvanceWrite(0));
    EXPECT_EQ(AllBytes(packet.Get()), (Bytes{1, 2, 0, 0, 0, 0, 0x77, 0, 0xEE}));
}

TEST_F(PacketTest, AdvanceWriteAtTheEndAddsASegment) {
    // With no segment to move in, the call makes one whose 4 bytes count as data at once, ready to
    // be poked. Its capacity is 1024 + 4 = 1028.
    EXPECT_TRUE(packet_->AdvanceWrite(4));
    packet_->PokeUInt32At(0x11223344, 0);
    EXPECT_EQ(AllBytes(packet_.Get()), (Bytes{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(Shapes(packet_.Get()), (std::vector<SegmentShape>{{1028, 4}}));
}

TEST_F(PacketTest, StatesRestorePositionsAndRefuseForeignOnes) {
    packet_->WriteUInt32(5);
    YUnknownPointer<IPacketState> start(packet_->SaveState(), true);
    DWORD value = 0;
    ASSERT_TRUE(packet_->ReadUInt32(value));
    packet_->WriteByte(6);
    // A state holds both positions, here read 0 and write 4, but not the data. The byte written
    // after saving stays, hence 5 bytes available.
    EXPECT_TRUE(packet_->RestoreState(start.Get()));
    EXPECT_EQ(packet_->GetAvailable(), 5u);
    EXPECT_EQ(packet_->GetWritePosition(), 4u);

    // A state whose segment this packet does not have is refused.
    YUnknownPointer<YPacket> larger = PacketOf({"a", "b", "c"});
    // Reading to the end puts the saved position in a later segment, which a packet of one segment
    // cannot match.
    larger->SkipToEnd();
    YUnknownPointer<IPacketState> foreign(larger->SaveState(), true);
    YUnknownPointer<YPacket> single = PacketOf({"a"});
    EXPECT_FALSE(single->RestoreState(foreign.Get()));
    EXPECT_EQ(single->GetAvailable(), 1u);
    EXPECT_FALSE(single->RestoreState(nullptr));

    // So is an offset beyond the segment's data.
    YUnknownPointer<YPacket> wide = PacketOf({"abcdef"});
    ASSERT_TRUE(wide->Skip(5));
    YUnknownPointer<IPacketState> deep(wide->SaveState(), true);
    EXPECT_FALSE(single->RestoreState(deep.Get()));
}

TEST_F(PacketTest, SetWriteToReadOverwritesAndRewindKeepsTheLimit) {
    for (const DWORD number : {1u, 2u, 3u}) {
        packet_->WriteUInt32(number);
    }
    DWORD value = 0;
    ASSERT_TRUE(packet_->ReadUInt32(value));
    // Writing now continues at offset 4, where the 2 is stored, so the next number overwrites it
    // instead of being appended.
    packet_->SetWriteToRead();
    EXPECT_EQ(packet_->GetWritePosition(), 4u);
    packet_->WriteUInt32(9);  // replaces the 2, the length stays
    EXPECT_EQ(packet_->GetLength(), 12u);

    packet_->SetReadLimit(8);
    // Rewinding makes all 12 bytes unread again, but the limit still allows 8, so 1 and 9 can be
    // read and the 3 cannot.
    packet_->Rewind();
    EXPECT_EQ(packet_->GetAvailable(), 8u);
    for (const DWORD expected : {1u, 9u}) {
        ASSERT_TRUE(packet_->ReadUInt32(value));
        EXPECT_EQ(value, expected);
    }
    EXPECT_FALSE(packet_->ReadUInt32(value));
}

TEST_F(PacketTest, SegmentsArePoppedAndTruncated) {
    YUnknownPointer<YPacket> packet = PacketOf({"ab", "cd", "ef"});
    // Nothing is handed out while the read position is still in the first segment. After skipping
    // 3 bytes it stands at 'd', so "ab" is finished and passes to the caller.
    EXPECT_EQ(packet->PopReadSegment(), nullptr);
    ASSERT_TRUE(packet->Skip(3));
    YUnknownPointer<IBuffer> first(packet->PopReadSegment(), true);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first->GetData()[0], 'a');
    EXPECT_EQ(Remaining(packet.Get()), (Bytes{'d', 'e', 'f'}));

    packet->SeekWriteToEnd();
    // Positions no longer count the popped segment: "cd" and "ef" make 4. Going back 3 and
    // truncating there leaves the single byte 'c'.
    EXPECT_EQ(packet->GetWritePosition(), 4u);
    ASSERT_TRUE(packet->AdvanceWrite(-3));
    packet->TruncateAtWrite();
    EXPECT_EQ(packet->GetLength(), 1u);
    EXPECT_EQ(AllBytes(packet.Get()), (Bytes{'c'}));
}

}  // namespace
