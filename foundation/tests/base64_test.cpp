// Tests of YBase64: encoding whole and in pieces, decoding with skipped characters and
// padding, and destinations that are too small. Expected texts come from an independent
// Base64 coder.
#include "foundation/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::BYTE;
using platform::DWORD;

std::string EncodeAll(std::string_view bytes) {
    YBase64 coder;
    const BYTE* source = reinterpret_cast<const BYTE*>(bytes.data());
    DWORD length = static_cast<DWORD>(bytes.size());
    YString out;
    EXPECT_TRUE(coder.Encode(out, source, length));
    EXPECT_EQ(length, 0u);
    return std::string(out, static_cast<std::size_t>(out.GetLength()));
}

TEST(YBase64, EncodesWithPadding) {
    const struct {
        std::string_view bytes;
        const char* text;
    } cases[] = {
        {"abc", "YWJj"},        {"ab", "YWI="},
        {"a", "YQ=="},          {"", ""},
        {"abcdef", "YWJjZGVm"}, {std::string_view("\x00\xff\xfe\x80", 4), "AP/+gA=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeAll(c.bytes), c.text);
    }
}

TEST(YBase64, EncodeFinalNeedsRoomForThePaddedGroup) {
    YBase64 coder;
    const BYTE bytes[] = {'a', 'b', 'c', 'd'};
    const BYTE* source = bytes;
    DWORD length = 4;
    char out[7];
    DWORD size = sizeof(out);  // room for "YWJj" but not for the padded "ZA=="
    EXPECT_FALSE(coder.EncodeFinal(out, size, source, length));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string_view(out, size), "YWJj");
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(source, bytes + 3);

    // EncodeBlocks leaves fewer than three bytes for the final call.
    source = bytes;
    length = 4;
    size = 8;
    char blocks[8];
    coder.EncodeBlocks(blocks, size, source, length);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(length, 1u);
}

struct DecodeResult {
    bool complete;
    std::string bytes;
    DWORD sourceLeft;
};

DecodeResult DecodeInto(std::string_view text, DWORD room) {
    YBase64 coder;
    const char* source = text.data();
    DWORD length = static_cast<DWORD>(text.size());
    std::string out(room, '\0');
    DWORD size = room;
    const bool complete = coder.Decode(reinterpret_cast<BYTE*>(out.data()), size, source, length);
    EXPECT_EQ(source, text.data() + (text.size() - length));
    out.resize(size);
    return {complete, out, length};
}

TEST(YBase64, DecodesSkippingCharactersOutsideTheAlphabet) {
    const struct {
        std::string_view text;
        std::string bytes;
        DWORD sourceLeft;
    } cases[] = {
        {"YWJj", "abc", 0},
        {"YW Jj", "abc", 0},
        {"YW\r\n\xc3\xa9Jj", "abc", 0},  // bytes from 0x80 up are skipped too
        {"YWI=", "ab", 0},
        {"YQ==", "a", 0},
        {"YWJjZGVm", "abcdef", 0},
        {"AP/+gA==", std::string("\x00\xff\xfe\x80", 4), 0},
        {"YWJjZA", "abc", 2},  // an incomplete group stays in the source
        {"YWJ", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const DecodeResult result = DecodeInto(c.text, 64);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.bytes, c.bytes);
        EXPECT_EQ(result.sourceLeft, c.sourceLeft);
    }
}

TEST(YBase64, DecodeStopsAtAGroupThatDoesNotFit) {
    // One byte too small: the last group's bytes are not stored and the size says what was.
    DecodeResult result = DecodeInto("YWJjZGVm", 5);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.bytes, "abc");
    EXPECT_EQ(result.sourceLeft, 4u);

    // A later, shorter group must not be stored in place of the one that did not fit.
    result = DecodeInto("YWJjZGVmZw==", 5);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.bytes, "abc");
    EXPECT_EQ(result.sourceLeft, 8u);
}

}  // namespace
