// The encoded string form and the older logon-script record: their round trips, the reading
// of damaged or short texts within their bounds, and the refusal of text the ANSI code page
// cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/basic_buffer.h"
#include "foundation/report.h"
#include "foundation/string_array.h"
#include "linkdesk/values/encoded_string.h"
#include "platform/errors.h"

namespace {

// The encoded form of bytes under the pad 11 22 33 44.
std::u16string EncodedForm(const std::vector<unsigned char>& bytes) {
    static const char digits[] = "0123456789abcdef";
    const unsigned char pad[4] = {0x11, 0x22, 0x33, 0x44};
    std::u16string text;
    const auto put = [&](unsigned char byte) {
        text += static_cast<char16_t>(digits[byte >> 4]);
        text += static_cast<char16_t>(digits[byte & 0xF]);
    };
    for (unsigned char byte : pad) {
        put(byte);
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        put(static_cast<unsigned char>(bytes[i] ^ pad[i % 4]));
    }
    return text;
}

std::vector<unsigned char> Decoded(const char16_t* digits, unsigned count) {
    YUnknownPointer<YBasicBuffer> out(new YBasicBuffer(16, true), true);
    if (!DecodeXorBytes(digits, count, out.Get())) {
        return {};
    }
    return std::vector<unsigned char>(out->GetData(), out->GetData() + out->GetLength());
}

TEST(EncodedStrings, RoundTripsWithFreshPads) {
    const YUnicodeString first = EncodeProfileString(u"abc");
    ASSERT_EQ(first.GetLength(), 14);
    EXPECT_TRUE(DecodeProfileString(first) == u"abc");
    EXPECT_TRUE(DecodeProfileString(first).IsSecure());
    // Four random pad bytes: two forms are equal once in 2^32.
    EXPECT_NE(EncodeProfileString(u"abc"), first);
    YUnicodeString upper = first;
    upper.MakeUpper();
    EXPECT_TRUE(DecodeProfileString(upper) == u"abc");
    EXPECT_TRUE(EncodeProfileString(u"").IsEmpty());
    EXPECT_TRUE(DecodeProfileString(u"").IsEmpty());
    EXPECT_TRUE(DecodeProfileString(EncodeProfileString(u"caf\u00e9 \u20ac")) ==
                u"caf\u00e9 \u20ac");
}

TEST(EncodedStrings, TextTheAnsiCodePageCannotHoldIsRefused) {
    YReportMessageParams report;
    EXPECT_TRUE(EncodeProfileString(u"pass\u4e2d", &report).IsEmpty());
    EXPECT_EQ(report.GetCode(), platform::ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_TRUE(EncodeProfileString(u"pass?", &report).GetLength() == 18);
}

TEST(EncodedStrings, DecodesWithinTheCountGiven) {
    const struct {
        std::u16string digits;
        unsigned count;
        std::vector<unsigned char> expected;
    } kCases[] = {
        {u"", 0, {}},
        {u"1122", 4, {0, 0}},  // no data: only the two zero bytes
        {u"11223344", 8, {0, 0}},
        {u"1122334453", 9, {0x50 ^ 0x11, 0, 0}},    // 9 digits: the last low digit is 0
        {u"1122334453FF", 9, {0x50 ^ 0x11, 0, 0}},  // nothing beyond the count is read
        {EncodedForm({'h', 'i'}), 12, {'h', 'i', 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.count);
        std::u16string exact(c.digits.begin(),
                             c.digits.begin() + std::min<std::size_t>(c.count, c.digits.size()));
        if (c.digits.size() > c.count) {
            exact = c.digits;  // the count alone bounds the read
        }
        EXPECT_EQ(Decoded(exact.c_str(), c.count), c.expected);
    }
    // A character that is not a digit makes the form damaged.
    YUnknownPointer<YBasicBuffer> out(new YBasicBuffer(16, true), true);
    EXPECT_FALSE(DecodeXorBytes(u"11223344zz", 10, out.Get()));
    EXPECT_EQ(out->GetLength(), 0u);
    bool decoded = true;
    EXPECT_TRUE(DecodeProfileString(u"1122334455 6", &decoded).IsEmpty());
    EXPECT_FALSE(decoded);
}

TEST(EncodedStrings, OlderLogonScriptRecords) {
    const auto wide = [](std::u16string text) {
        std::vector<unsigned char> bytes;
        for (char16_t unit : text) {
            bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            bytes.push_back(static_cast<unsigned char>(unit >> 8));
        }
        return bytes;
    };
    std::vector<unsigned char> wideRecord = {0x84};
    for (const char16_t* s : {u"login:", u"me", u"Pass\u00e9:", u"pw"}) {
        const std::vector<unsigned char> bytes = wide(std::u16string(s) + u'\0');
        wideRecord.insert(wideRecord.end(), bytes.begin(), bytes.end());
    }
    const std::vector<unsigned char> narrowRecord = {0x04, 'a', 0, 'b', 0, 'c', 0, 'd', 0};
    // Damaged: the last reply's terminator is missing; it ends with the record.
    const std::vector<unsigned char> cutRecord = {0x01, 'u', 's', 'e', 'r', 0, 'x', 'y'};
    const struct {
        std::u16string text;
        int flags;
        std::vector<std::u16string> expects;
        std::vector<std::u16string> sends;
    } kCases[] = {
        {EncodedForm(wideRecord) + u"u", 0x84, {u"login:", u"Pass\u00e9:"}, {u"me", u"pw"}},
        {EncodedForm(narrowRecord), 4, {u"a", u"c"}, {u"b", u"d"}},
        {EncodedForm({0x07}), 7, {}, {}},
        {EncodedForm(cutRecord), 1, {u"user"}, {u"xy"}},
        {EncodedForm({0x02, 'z'}) + u"u", 2, {u""}, {u""}},  // half a unit: nothing read past it
        {u"", 0, {}, {}},
        {u"u", 0, {}, {}},
        {u"11zz", 0, {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.text.size());
        YStringArray expects;
        YStringArray sends;
        expects.Add(YUnicodeString(u"stale"));
        int flags = -1;
        DecodeSimpleScript(ToYUnicodeString(c.text), &flags, &expects, &sends);
        EXPECT_EQ(flags, c.flags);
        ASSERT_EQ(expects.GetSize(), static_cast<int>(c.expects.size()));
        ASSERT_EQ(sends.GetSize(), static_cast<int>(c.sends.size()));
        for (std::size_t i = 0; i < c.expects.size(); ++i) {
            EXPECT_EQ(std::u16string(expects[static_cast<int>(i)]), c.expects[i]);
            EXPECT_EQ(std::u16string(sends[static_cast<int>(i)]), c.sends[i]);
        }
    }
}

}  // namespace
