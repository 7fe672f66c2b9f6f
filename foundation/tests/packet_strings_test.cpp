// Tests of YPacket's strings, blocks, shared buffers and sub-packets, and of reads that
// must fail without moving.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/packet.h"
#include "foundation/tests/packet_test_support.h"

namespace {

using namespace packet_test;
using platform::BYTE;
using platform::DWORD;

// Each test starts from an empty packet; tests that need certain segment sizes or several packets
// build their own.
class PacketStringTest : public testing::Test {
protected:
    YUnknownPointer<YPacket> packet_{new YPacket(0, false), true};
};

// The same text goes through each length form: a prefix of 4, 2 or 1 bytes, an ending zero, or no
// mark at all.
TEST_F(PacketStringTest, StringsCarryTheirLengthForm) {
    const struct {
        int form;
        Bytes wire;
    } cases[] = {
        {kPacketLength32, {0, 0, 0, 3, 'a', 'b', 'c'}}, {kPacketLength16, {0, 3, 'a', 'b', 'c'}},
        {kPacketLength8, {3, 'a', 'b', 'c'}},           {kPacketZeroEnded, {'a', 'b', 'c', 0}},
        {kPacketLengthKnown, {'a', 'b', 'c'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        YUnknownPointer<YPacket> packet(new YPacket(0, false), true);
        packet->WriteString(u"abc", c.form);
        // This byte behind the text shows that the read stops exactly where the string ends,
        // neither leaving part of its form behind nor taking too much.
        packet->WriteByte(0x55);
        Bytes expected = c.wire;
        expected.push_back(0x55);
        EXPECT_EQ(AllBytes(packet.Get()), expected);

        YUnicodeString read(u"old");
        // The count of 3 matters for kPacketLengthKnown, which stores no length on the wire. The
        // old content of `read` must be replaced, not appended to.
        ASSERT_TRUE(packet->ReadString(read, c.form, 3));
        EXPECT_EQ(read, u"abc");
        BYTE next = 0;
        ASSERT_TRUE(packet->ReadByte(next));  // the zero of form 3 is consumed
        EXPECT_EQ(next, 0x55);
    }
}

TEST_F(PacketStringTest, NonAsciiTextSurvivesSegmentBoundaries) {
    // Each UTF-16 unit is encoded by itself, so a surrogate pair takes six bytes.
    const char16_t text[] = u"x\u00e9\u20ac\U0001F600";
    // Varying the first segment's size moves its end through the prefix and into the characters; a
    // size of 6, for example, ends between the two bytes of U+00E9. The prefix counts encoded
    // bytes and not units: 1 + 2 + 3 + 3 + 3 = 12.
    for (DWORD first = 1; first <= 12; ++first) {
        SCOPED_TRACE(first);
        YUnknownPointer<YPacket> packet(new YPacket(first, false), true);
        packet->WriteString(text, kPacketLength32);
        EXPECT_EQ(AllBytes(packet.Get()), (Bytes{0, 0, 0, 12, 'x', 0xC3, 0xA9, 0xE2, 0x82, 0xAC,
                                                 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}));
        YUnicodeString read;
        ASSERT_TRUE(packet->ReadString(read, kPacketLength32));
        EXPECT_EQ(read, text);
    }
}

TEST_F(PacketStringTest, UndecodableBytesAreKeptAsUnits) {
    // The explicit size of 9, a 4-byte prefix and 5 bytes of text, is needed because the prefix
    // contains zeros. The literal is cut into pieces since "a" and "b" are hex digits and would
    // otherwise join the escape before them.
    YUnknownPointer<YPacket> packet =
        PacketOf({std::string_view("\x00\x00\x00\x05"
                                   "a\xff"
                                   "b\xe2\x82",
                                   9)});
    YUnicodeString read;
    ASSERT_TRUE(packet->ReadString(read, kPacketLength32));
    // 0xFF cannot begin a UTF-8 sequence, and E2 82 lacks its third byte. Each such byte becomes
    // one unit of the same value, so no input is dropped and the read does not fail.
    EXPECT_EQ(read, u"a\u00ffb\u00e2\u0082");
}

TEST_F(PacketStringTest, NarrowStringsAndBlocks) {
    // A lone 0xE9 is not valid UTF-8, yet it has to come back unchanged, so narrow strings must
    // pass through as plain bytes.
    packet_->WriteNarrowString("caf\xe9", kPacketLength32);
    packet_->WriteNarrowString("zero", kPacketZeroEnded);
    // The block's data pointer is not const, hence the cast of the literal.
    const YPacketBlock out{3, reinterpret_cast<BYTE*>(const_cast<char*>("xyz"))};
    packet_->WriteBlock(out, kPacketLength8);

    YString narrow;
    ASSERT_TRUE(packet_->ReadNarrowString(narrow, kPacketLength32));
    EXPECT_EQ(narrow, "caf\xe9");
    ASSERT_TRUE(packet_->ReadNarrowString(narrow, kPacketZeroEnded));
    EXPECT_EQ(narrow, "zero");
    BYTE space[2] = {};
    YPacketBlock small{2, space};
    // The refusal must also put the length prefix back, or the larger block below could not read
    // the same bytes again.
    EXPECT_FALSE(packet_->ReadBlock(small, kPacketLength8));  // three bytes do not fit in two
    BYTE room[8] = {};
    // The size works both ways: it goes in as the room available, 8, and comes back as the bytes
    // read, 3.
    YPacketBlock block{8, room};
    ASSERT_TRUE(packet_->ReadBlock(block, kPacketLength8));
    EXPECT_EQ(block.size, 3u);
    EXPECT_EQ(std::memcmp(room, "xyz", 3), 0);
    EXPECT_EQ(packet_->GetAvailable(), 0u);
}

TEST_F(PacketStringTest, VariantReads) {
    packet_->WriteInt32(-5);
    packet_->WriteUInt32(0xFFFFFFFF);
    packet_->WriteString(u"h\u00e9", kPacketLength32);
    packet_->WriteNarrowString("abc", kPacketLength32);

    platform::VARIANT value;
    // The reads release what the variant held before, so it must be initialised before the first
    // of them.
    platform::VariantInit(&value);
    ASSERT_TRUE(packet_->ReadInt32(&value));
    EXPECT_EQ(value.vt, platform::VT_I4);
    EXPECT_EQ(value.lVal, -5);
    ASSERT_TRUE(packet_->ReadUInt32(&value));
    EXPECT_EQ(value.vt, platform::VT_UI4);
    EXPECT_EQ(value.ulVal, 0xFFFFFFFFu);
    // No form is given here, and the default has to match the kPacketLength32 used for writing.
    ASSERT_TRUE(packet_->ReadString(&value));
    ASSERT_EQ(value.vt, platform::VT_BSTR);
    EXPECT_EQ(std::u16string_view(value.bstrVal, platform::SysStringLen(value.bstrVal)),
              u"h\u00e9");
    ASSERT_TRUE(packet_->ReadNarrowString(&value));  // frees the previous string
    ASSERT_EQ(value.vt, platform::VT_BSTR);
    EXPECT_EQ(std::u16string_view(value.bstrVal, platform::SysStringLen(value.bstrVal)), u"abc");
    // The packet is used up. A failed read still clears the old string and leaves the variant
    // empty, so a caller cannot mistake the previous value for a new one.
    EXPECT_FALSE(packet_->ReadInt32(&value));
    EXPECT_EQ(value.vt, platform::VT_EMPTY);
    EXPECT_EQ(platform::VariantClear(&value), platform::S_OK);
}

// Every read below fails, and each must leave the read position and the read limit as they
// were. Counted reads meet a prefix of 16 where 3 bytes follow; zero-ended reads meet a read
// limit that ends before the zero.
TEST_F(PacketStringTest, FailedReadsLeaveThePositionAndLimit) {
    using Read = std::function<bool(YPacket&)>;
    // Each function returns true if the read succeeded or, where it checks the target too, if the
    // target was changed wrongly; the loop expects false from all of them.
    const struct {
        const char* name;
        bool zeroEnded;
        Read read;
    } cases[] = {
        {"ReadString", false,
         [](YPacket& p) {
             YUnicodeString s;
             return p.ReadString(s, kPacketLength32);
         }},
        {"ReadNarrowString", false,
         [](YPacket& p) {
             YString s;
             return p.ReadNarrowString(s, kPacketLength32);
         }},
        {"ReadBlock", false,
         [](YPacket& p) {
             // With room for 32 bytes, the announced 16 would fit, so the failure comes from the
             // missing data and not from a small block.
             BYTE b[32];
             YPacketBlock k{32, b};
             return p.ReadBlock(k, kPacketLength32);
         }},
        {"ReadIntoBuffer", false,
         [](YPacket& p) {
             YUnknownPointer<YBasicBuffer> b(new YBasicBuffer(0, false), true);
             // A target that received part of the bytes before the failure would also be an error,
             // so it must still be empty.
             return p.ReadIntoBuffer(b.Get(), kPacketLength32) || b->GetLength() != 0;
         }},
        {"ReadIntoPacket", false,
         [](YPacket& p) {
             YUnknownPointer<YPacket> q(new YPacket(0, false), true);
             return p.ReadIntoPacket(q.Get(), kPacketLength32) || q->GetLength() != 0;
         }},
        {"ReadPacket", false,
         [](YPacket& p) {
             YPacket dummy;
             // The pointer starts out non-null on purpose: only then does a null afterwards show
             // that the failing call reset it.
             IPacket* q = &dummy;
             return p.ReadPacket(&q, kPacketLength32) || q != nullptr;
         }},
        {"Skip", false,
         [](YPacket& p) {
             DWORD n = 0;
             return p.Skip(&n, kPacketLength32);
         }},
        {"Skip count", false, [](YPacket& p) { return p.Skip(40); }},
        {"ReadUInt64", false,
         [](YPacket& p) {
             platform::ULONGLONG v;
             return p.ReadUInt64(v);
         }},
        {"unknown form", false,
         [](YPacket& p) {
             YUnicodeString s;
             return p.ReadString(s, 7);
         }},
        {"ReadString form 3", true,
         [](YPacket& p) {
             YUnicodeString s;
             return p.ReadString(s, kPacketZeroEnded);
         }},
        {"ReadNarrowString form 3", true,
         [](YPacket& p) {
             YString s;
             return p.ReadNarrowString(s, kPacketZeroEnded);
         }},
        {"ReadBlock form 3", true,
         [](YPacket& p) {
             BYTE b[32];
             YPacketBlock k{32, b};
             return p.ReadBlock(k, kPacketZeroEnded);
         }},
        {"ReadIntoBuffer form 3", true,
         [](YPacket& p) {
             YUnknownPointer<YBasicBuffer> b(new YBasicBuffer(0, false), true);
             return p.ReadIntoBuffer(b.Get(), kPacketZeroEnded);
         }},
        {"Skip form 3", true,
         [](YPacket& p) {
             DWORD n = 0;
             return p.Skip(&n, kPacketZeroEnded);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YUnknownPointer<YPacket> packet(new YPacket(0, false), true);
        // This byte is read first so that the position is not 0; a failing read that simply went
        // back to the packet's start would be noticed.
        packet->WriteByte(0x7A);
        if (!c.zeroEnded) {
            packet->WriteUInt32(16);
        }
        packet->WriteBytes("abc", 3, kPacketZeroEnded);
        BYTE first = 0;
        ASSERT_TRUE(packet->ReadByte(first));
        // Both limits stop just before the ending zero: 4 bytes of prefix + 3 = 7, or 3 without a
        // prefix. The 7 also makes the eight-byte number one byte short.
        const DWORD limit = c.zeroEnded ? 3 : 7;
        packet->SetReadLimit(limit);

        EXPECT_FALSE(c.read(*packet.Get()));
        EXPECT_EQ(packet->GetAvailable(), limit);
        // Lifting the limit brings the ending zero back into view, so the comparison covers all
        // that was unread before the failed read. The limit itself has to be checked before this.
        packet->SetReadLimit(0xFFFFFFFF);
        EXPECT_EQ(Remaining(packet.Get()),
                  c.zeroEnded ? (Bytes{'a', 'b', 'c', 0}) : (Bytes{0, 0, 0, 16, 'a', 'b', 'c', 0}));
    }
}

TEST_F(PacketStringTest, SubPacketSharesBytesUnderItsLimit) {
    const std::string bytes = "0123456789abcdefghij";
    packet_->WriteBytes(bytes.data(), 20, kPacketLengthKnown);
    BYTE skipped = 0;
    ASSERT_TRUE(packet_->ReadByte(skipped));

    IPacket* raw = nullptr;
    // One byte was read, so the part covers offsets 1 to 10, '1' to 'a', and ends there although
    // the data goes on. The source moves past it: 19 - 10 = 9 bytes are left, starting at 'b'.
    ASSERT_TRUE(packet_->ReadPacket(&raw, kPacketLengthKnown, 10));
    YUnknownPointer<IPacket> part(raw, true);
    EXPECT_EQ(part->GetAvailable(), 10u);
    EXPECT_EQ(Remaining(part.Get()), (Bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9', 'a'}));
    EXPECT_EQ(packet_->GetAvailable(), 9u);
    BYTE next = 0;
    ASSERT_TRUE(packet_->ReadByte(next));
    EXPECT_EQ(next, 'b');
}

TEST_F(PacketStringTest, SubPacketOverSeveralSegments) {
    // The prefix 5 is met by "xy", nothing, "z" and "wv". The part takes the rest of the first
    // segment without the prefix and must not reach into "u".
    YUnknownPointer<YPacket> source = PacketOf({"\x05xy", "", "z", "wv", "u"});
    IPacket* raw = nullptr;
    ASSERT_TRUE(source->ReadPacket(&raw, kPacketLength8));
    YUnknownPointer<IPacket> part(raw, true);
    EXPECT_EQ(Remaining(part.Get()), (Bytes{'x', 'y', 'z', 'w', 'v'}));
    EXPECT_EQ(Remaining(source.Get()), (Bytes{'u'}));
}

TEST_F(PacketStringTest, WriteBufferSharesItsSpareCapacity) {
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer(10, false), true);
    buffer->Append("abc", 3, 0);
    packet_->WriteByte(1);
    // The buffer itself becomes a segment. It has 3 of 10 bytes in use, so the next byte goes into
    // its free space and the caller sees its own buffer grow, while the prefix already written
    // stays 3.
    packet_->WriteBuffer(buffer.Get(), kPacketLength8);
    packet_->WriteByte(2);
    EXPECT_EQ(AllBytes(packet_.Get()), (Bytes{1, 3, 'a', 'b', 'c', 2}));
    EXPECT_EQ(buffer->GetLength(), 4u);  // the byte went into the shared buffer
}

TEST_F(PacketStringTest, WritePacketSharesAndWritePacketCopyCopies) {
    YUnknownPointer<YPacket> other = PacketOf({"ab", "cde"});
    BYTE skipped = 0;
    // Both ways of writing take the other packet from its start and not from its read position, so
    // the 'a' read here is still included and the prefix is 5.
    ASSERT_TRUE(other->ReadByte(skipped));

    YUnknownPointer<YPacket> shared(new YPacket(0, false), true);
    shared->WritePacket(other.Get(), kPacketLength16);
    YUnknownPointer<YPacket> copied(new YPacket(0, false), true);
    copied->WritePacketCopy(other.Get(), kPacketLength16);
    const Bytes expected{0, 5, 'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(AllBytes(shared.Get()), expected);
    EXPECT_EQ(AllBytes(copied.Get()), expected);
    EXPECT_EQ(other->GetAvailable(), 4u);  // its read position is kept

    // The prefix of a copy agrees with its bytes when the other packet has a read limit.
    other->SetReadLimit(3);
    copied.Attach(new YPacket(0, false));
    // The limit of 3 cuts the copy to "abc", counted from the start although one byte has been
    // read. A prefix of 5 here would announce bytes that never follow.
    copied->WritePacketCopy(other.Get(), kPacketLength8);
    EXPECT_EQ(AllBytes(copied.Get()), (Bytes{3, 'a', 'b', 'c'}));
}

TEST_F(PacketStringTest, ReadIntoPacketAppendsASegment) {
    packet_->WriteString(u"hello", kPacketLength32);
    YUnknownPointer<YPacket> target = PacketOf({"<"});
    // Only the text moves over: the prefix is consumed and not copied, and what the target already
    // held stays in front.
    ASSERT_TRUE(packet_->ReadIntoPacket(target.Get(), kPacketLength32));
    EXPECT_EQ(AllBytes(target.Get()), (Bytes{'<', 'h', 'e', 'l', 'l', 'o'}));
}

}  // namespace
