// Tests of the single-byte code pages: known bytes, undefined bytes and unencodable text.
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {
namespace {

using namespace std::literals;

// Covers pages where one byte is one UTF-16 unit. Bytes a page leaves undefined still decode, to
// the code point of the same value, and the tests settle what follows from that: such bytes
// survive a round trip, are not reported as invalid, and yield when a defined byte already owns
// the character.
struct SingleByteCase {
    UINT codePage;
    std::string_view bytes;
    std::u16string_view text;
};

TEST(TextSingleByte, KnownBytesConvertBothWays) {
    const SingleByteCase cases[] = {
        {1252, "\x80"sv, u"\u20AC"sv},
        {1252, "\x9F\xE9\xFF"sv, u"\u0178\u00E9\u00FF"sv},
        // Bytes 1252 leaves undefined stand for the code point of the same value.
        {1252, "\x81\x8D\x8F\x90\x9D"sv, u"\u0081\u008D\u008F\u0090\u009D"sv},
        {1252, "a\0b"sv, u"a\0b"sv},
        {437, "\xC4\xB3\xDA\xDB"sv, u"\u2500\u2502\u250C\u2588"sv},
        {437, "\x80\x01\x7F"sv, u"\u00C7\u0001\u007F"sv},
        {20866, "\xC1\xE1\xA3"sv, u"\u0430\u0410\u0451"sv},
        {20866, "\x80"sv, u"\u2500"sv},
        {1251, "\xC0\xFF"sv, u"\u0410\u044F"sv},
        {28591, "\xA4\xFF"sv, u"\u00A4\u00FF"sv},
        {28605, "\xA4"sv, u"\u20AC"sv},
        {20127, "A~"sv, u"A~"sv},
        {20127, "\x80\xFF"sv, u"\u0080\u00FF"sv},
        // 857 leaves 0xE7 undefined and has U+00E7 at 0x87: the defined byte wins.
        {857, "\x87"sv, u"\u00E7"sv},
    };
    for (const SingleByteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", "
                                        << testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(ToUtf16(c.bytes, c.codePage), c.text);
        // Encoding must give back the very same bytes, so a row may not use a byte that loses its
        // character to another one.
        EXPECT_EQ(FromUtf16(c.text, c.codePage), c.bytes);
    }
}

TEST(TextSingleByte, EveryByteSurvivesARoundTrip) {
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<char>(i);
    }
    // Page 857 could not join this list: its 0x87 and 0xE7 both decode to U+00E7, which encodes
    // only to 0x87.
    for (UINT codePage : {1252u, 437u, 20866u, 1251u, 28591u, 20127u}) {
        SCOPED_TRACE(codePage);
        const std::u16string text = ToUtf16(all, codePage);
        ASSERT_EQ(text.size(), 256u);
        EXPECT_EQ(FromUtf16(text, codePage), all);
    }
}

TEST(TextSingleByte, AnUndefinedByteNeverDisplacesADefinedOne) {
    EXPECT_EQ(ToUtf16("\xE7", 857), u"\u00E7");
    EXPECT_EQ(FromUtf16(u"\u00E7", 857), "\x87");
}

TEST(TextSingleByte, UndefinedBytesAreNotInvalidInput) {
    char16_t buffer[4] = {};
    // Even with the flag that makes malformed UTF-8 fail, both undefined bytes convert, giving a
    // count of 2.
    EXPECT_EQ(MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, "\x81\x8D", 2, buffer, 4), 2);
    EXPECT_EQ(std::u16string_view(buffer, 2), u"\u0081\u008D");
}

}  // namespace
}  // namespace platform
