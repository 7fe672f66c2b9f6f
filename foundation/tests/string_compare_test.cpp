// Comparison, search and conversion between the two string classes.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/strings.h"
#include "foundation/tests/string_test_support.h"
#include "platform/text.h"

namespace {

// Pins how YString and YUnicodeString compare, search and convert into each other. Comparison and
// search go by the stored length, so a NUL inside the text counts as a character, while a plain
// pointer operand ends at its first NUL. Conversions use the ANSI code page unless a call names
// another one.
TEST(StringCompare, NulBytesAreData) {
    const YString a("a\0b", 3);
    const YString b("a\0c", 3);
    const YString prefix("a");
    EXPECT_EQ(a.GetLength(), 3);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == prefix);
    EXPECT_FALSE(a == "a");
    EXPECT_FALSE("a" == a);
    EXPECT_TRUE(a == YString("a\0b", 3));
    EXPECT_LT(a.CompareNoCase(b), 0);
    EXPECT_GT(a.CompareNoCase(prefix), 0);
    EXPECT_EQ(a.Find('b'), 2);
    EXPECT_EQ(a.Find('\0'), 1);
    EXPECT_EQ(a.ReverseFind('\0'), 1);
    EXPECT_EQ(a.Find("b"), 2);
    // The terminator lies outside the length, so searching for NUL does not find it.
    EXPECT_EQ(prefix.Find('\0'), -1);

    const YUnicodeString wide(u"x\0y", 3);
    EXPECT_FALSE(wide == u"x");
    EXPECT_EQ(wide.Find(u'y'), 2);
}

TEST(StringCompare, EqualityAndCaseBlindOrder) {
    const YUnicodeString s(u"Abc");
    EXPECT_TRUE(s == u"Abc");
    EXPECT_TRUE(u"Abc" == s);
    EXPECT_TRUE(s != u"abc");
    EXPECT_FALSE(s == static_cast<const char16_t*>(nullptr));
    // A null pointer equals an empty string but not one with text.
    EXPECT_TRUE(YUnicodeString() == static_cast<const char16_t*>(nullptr));
    struct Case {
        const char16_t* other;
        int sign;
    };
    const Case cases[] = {{u"ABC", 0}, {u"abd", -1}, {u"ab", 1}, {u"abcd", -1}, {u"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const int result = s.CompareNoCase(c.other);
        // The result is reduced to -1, 0 or 1, so the table does not depend on its magnitude.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        EXPECT_EQ(s.CompareNoCase(YUnicodeString(c.other)), result);
    }
}

TEST(StringCompare, FindAndReverseFind) {
    const YUnicodeString s(u"abcabc");
    EXPECT_EQ(s.Find(u"bc"), 1);
    // The result counts from the start of the string, not from the start position.
    EXPECT_EQ(s.Find(u"bc", 2), 4);
    EXPECT_EQ(s.Find(u"bc", 5), -1);
    EXPECT_EQ(s.Find(u'c', 3), 5);
    EXPECT_EQ(s.Find(u"zz"), -1);
    EXPECT_EQ(s.ReverseFind(u'a'), 3);
    EXPECT_EQ(s.ReverseFind(u'z'), -1);
}

TEST(StringConvert, AnsiCodePage1252BothWays) {
    // The expected bytes below hold for page 1252, where 0x80 is the euro sign.
    if (platform::GetACP() != 1252) {
        GTEST_SKIP() << "the ANSI code page is not 1252 here";
    }
    const YString narrow("\x80 5");
    const YUnicodeString wide(narrow);
    EXPECT_EQ(Text(wide), u"\u20ac 5");
    const YString back(wide);
    EXPECT_EQ(Text(back), "\x80 5");

    YUnicodeString assigned;
    assigned = "\x80";
    EXPECT_EQ(Text(assigned), u"\u20ac");
    assigned += '\x80';
    EXPECT_EQ(Text(assigned), u"\u20ac\u20ac");
    YString fromWide(u"\u20ac");
    EXPECT_EQ(Text(fromWide), "\x80");
    fromWide = u"x\u20ac";
    EXPECT_EQ(Text(fromWide), "x\x80");
}

TEST(StringConvert, GivenCodePages) {
    YString narrow("a");
    // A count of -1 takes the text up to its terminator, and the new length is returned: 1 + 2 + 3
    // = 6 bytes.
    EXPECT_EQ(narrow.Append(u"\u00e9\u20ac", -1, platform::CP_UTF8), 6);
    EXPECT_EQ(Text(narrow), "a\xc3\xa9\xe2\x82\xac");
    // The euro sign is one byte here and three above, so one string can hold bytes from different
    // code pages.
    EXPECT_EQ(narrow.Insert(0, u"\u20ac", 1, 1252), 7);
    // The literal is split because the a would otherwise be read as another digit of the hex
    // escape.
    EXPECT_EQ(Text(narrow),
              "\x80"
              "a\xc3\xa9\xe2\x82\xac");

    YUnicodeString wide(u"<");
    EXPECT_EQ(wide.Append("\xc3\xa9", -1, platform::CP_UTF8), 2);
    EXPECT_EQ(wide.Insert(1, "\x80", 1, 1252), 3);
    EXPECT_EQ(Text(wide), u"<\u20ac\u00e9");
    const YUnicodeString withNul(YString("a\0b", 3));
    EXPECT_EQ(withNul.GetLength(), 3);
}

}  // namespace
