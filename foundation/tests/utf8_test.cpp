// The UTF-8 codec: decoding of valid and malformed input, encoding, round trips.
#include "foundation/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/string_test_support.h"

namespace {

TEST(Utf8Decode, Table) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
        int used;
    };
    // Two rules run through the rows. A byte that starts no valid sequence becomes the unit of the
    // same value, and decoding goes on with the next byte. A sequence that the input ends inside
    // is left unread, so the used count tells where to resume: x E2 82 gives "x" and 1.
    const Case cases[] = {
        {"ascii", "ab", u"ab", 2},
        {"two bytes", "\xC3\xA9", u"\u00E9", 2},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC", 3},
        {"lone continuation", "\x80", u"\u0080", 1},
        {"overlong 2-byte", "\xC0\xAF", u"\u00C0\u00AF", 2},
        {"overlong 3-byte", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF", 3},
        {"overlong 4-byte", "\xF0\x8F\xBF\xBF", u"\u00F0\u008F\u00BF\u00BF", 4},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080", 4},
        {"invalid lead",
         "\xFF"
         "a",
         u"\u00FFa", 2},
        {"missing continuation", "\xC3\x0A", u"\u00C3\n", 2},
        {"broken 3-byte",
         "\xE2\x82"
         "a",
         u"\u00E2\u0082a", 3},
        {"4-byte pair, then more", "\xF0\x9F\x98\x80z", u"\xD83D\xDE00z", 5},
        {"pair as two 3-byte forms", "\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00", 6},
        {"NUL is data", std::string("a\0b", 3), std::u16string(u"a\0b", 3), 3},
        {"incomplete 3-byte at end", "x\xE2\x82", u"x", 1},
        {"incomplete 4-byte at end", "\xF0\x9F\x98", u"", 0},
        {"incomplete 2-byte at end", "\xC3", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No decoding can yield -1, so a count that was never written would show.
        int used = -1;
        const YUnicodeString text =
            Utf8ToUnicode(c.bytes.data(), static_cast<int>(c.bytes.size()), &used);
        EXPECT_EQ(Text(text), c.expected);
        EXPECT_EQ(used, c.used);
    }
}

TEST(Utf8Decode, OneCharacter) {
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    const Utf8Decoded pair = DecodeUtf8Char("\xF0\x9F\x98\x80");
    EXPECT_EQ(pair.bytesUsed, 4);
    ASSERT_EQ(pair.unitCount, 2);
    EXPECT_EQ(pair.units[0], 0xD83D);
    EXPECT_EQ(pair.units[1], 0xDE00);
    // Zero bytes used stands for both the end of the string and a sequence cut off by it, so a
    // loop over characters has to stop there or it would never advance.
    EXPECT_EQ(DecodeUtf8Char("").bytesUsed, 0);
    EXPECT_EQ(DecodeUtf8Char("\xE2\x82").bytesUsed, 0);

    int used = -1;
    EXPECT_EQ(Text(Utf8ToUnicode("z\xC3\xA9")), u"z\u00E9");
    // Null input gives empty text whatever length is passed, and the count is still written.
    EXPECT_TRUE(Utf8ToUnicode(nullptr, 5, &used).IsEmpty());
    EXPECT_EQ(used, 0);
}

TEST(Utf8Encode, Table) {
    struct Case {
        const char* name;
        std::u16string units;
        std::string expected;
    };
    // A surrogate without its partner is encoded as a three-byte form of its own, D83D as ED A0
    // BD, and is neither dropped nor replaced.
    const Case cases[] = {
        {"ascii", u"A", "A"},
        {"two bytes", u"\u00E9", "\xC3\xA9"},
        {"euro", u"\u20AC", "\xE2\x82\xAC"},
        {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"lone high", u"\xD83Dx", "\xED\xA0\xBDx"},
        {"lone low", u"\xDE00", "\xED\xB8\x80"},
        {"high at the end", u"a\xD83D", "a\xED\xA0\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const YString bytes = UnicodeToUtf8(c.units.data(), static_cast<int>(c.units.size()));
        EXPECT_EQ(Text(bytes), c.expected);
        // Without an output buffer the encoder only measures, and the size must match what the
        // conversion produced.
        EXPECT_EQ(EncodeUtf8(nullptr, 0, c.units.data(), c.units.size(), nullptr),
                  c.expected.size());
    }
}

TEST(Utf8Encode, StopsBeforeACharacterThatDoesNotFit) {
    // The three characters need 1, 3 and 4 bytes, 8 in all, but make up four units.
    const std::u16string units = u"a\u20AC\xD83D\xDE00";
    char out[8] = {};
    size_t consumed = 0;
    // After the "a" two bytes are free and the euro sign needs three, so encoding stops with one
    // unit consumed.
    EXPECT_EQ(EncodeUtf8(out, 3, units.data(), units.size(), &consumed), 1u);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(EncodeUtf8(out, 7, units.data(), units.size(), &consumed), 4u);
    EXPECT_EQ(consumed, 2u);  // the pair is never split
    EXPECT_EQ(EncodeUtf8(out, 8, units.data(), units.size(), &consumed), 8u);
    EXPECT_EQ(consumed, 4u);
    EXPECT_EQ(std::string(out, 8), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(Utf8RoundTrip, MixedTextAndLoneSurrogates) {
    // Lone halves survive the round trip because their three-byte form decodes to the same unit
    // again.
    const std::u16string texts[] = {
        u"plain ASCII, caf\u00E9, \u20AC 5, \u65E5\u672C, \xD83D\xDE00 and \xD800\xDC00.",
        u"lone \xDBFF then \xDC00 and a final \xD800",
        std::u16string(u"nul\0inside", 10),
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(testing::Message() << text.size() << " units");
        const YString bytes = UnicodeToUtf8(text.data(), static_cast<int>(text.size()));
        int used = 0;
        // The length is passed explicitly because one of the texts has a NUL inside.
        const YUnicodeString back = Utf8ToUnicode(bytes, bytes.GetLength(), &used);
        EXPECT_EQ(Text(back), text);
        EXPECT_EQ(used, bytes.GetLength());
    }
}

}  // namespace
