// Message-style formatting, decimal parsing and the version text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/string_numbers.h"
#include "foundation/strings.h"
#include "foundation/tests/string_test_support.h"
#include "platform/format.h"

namespace {

// Pins the conversions between values and text: numbered inserts expanded into a string, decimal
// text parsed into 32-bit integers, and the text of a version. The parsers report success, value
// and characters used separately, so a caller still gets a value when parsing fails. The last test
// writes through IString and reads the result from the object behind it.
TEST(StringFormat, TypedInserts) {
    YUnicodeString s;
    // The fourth insert has no type and takes a narrow string into wide text. The length is 2 + 4
    // + 8 + 6 plus three dashes, 23.
    EXPECT_EQ(s.Format(u"%1!d!-%2!s!-%3!08x!-%4", -7, u"text", 255u, YString("narrow")), 23);
    EXPECT_EQ(Text(s), u"-7-text-000000ff-narrow");

    YString n;
    // Inserts go by number, not by position, and the wide argument is converted to narrow text.
    EXPECT_EQ(n.Format("%2 %1!u!", 5u, YUnicodeString(u"w")), 3);
    EXPECT_EQ(Text(n), "w 5");
}

TEST(StringFormat, MissingAndInvalidInserts) {
    YUnicodeString s(u"before", -1, true);
    // An insert beyond the given ones stays as it is.
    EXPECT_EQ(s.Format(u"%1 and %2", u"one"), 10);
    EXPECT_EQ(Text(s), u"one and %2");
    // A malformed insert makes the formatter refuse: the format is taken unexpanded.
    EXPECT_EQ(s.Format(u"%1!d", 5), 4);
    EXPECT_EQ(Text(s), u"%1!d");
    // The flag set when s was created survives both the expanded and the unexpanded result.
    EXPECT_TRUE(s.IsSecure());

    const std::vector<platform::FormatArg> none;
    YString n("x");
    EXPECT_EQ(n.FormatV("%1!d", none), 4);
    EXPECT_EQ(Text(n), "%1!d");
    EXPECT_EQ(n.Format(""), 0);
    EXPECT_TRUE(n.IsEmpty());
}

TEST(StringNumbers, ParseLong) {
    struct Case {
        const char16_t* text;
        bool ok;
        platform::LONG value;
        int used;
    };
    // The used count includes leading blanks and the sign, so "  12x" gives 4. On overflow the
    // digits are still consumed and the value stops at the nearest limit. Without a digit, both
    // outputs are 0, even after a sign.
    const Case cases[] = {
        {u"7-", true, 7, 1},
        {u"  12x", true, 12, 4},
        {u"-2147483648", true, INT32_MIN, 11},
        {u"2147483647", true, INT32_MAX, 10},
        {u"+0", true, 0, 2},
        {u"2147483648", false, INT32_MAX, 10},
        {u"-2147483649", false, INT32_MIN, 11},
        {u"99999999999999999999999", false, INT32_MAX, 23},
        {u"x1", false, 0, 0},
        {u"-", false, 0, 0},
        {u"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // These starting values appear in no row, so an output left unwritten shows up as a
        // mismatch.
        platform::LONG value = 123;
        int used = -1;
        EXPECT_EQ(ParseLong(c.text, &value, &used), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(used, c.used);
    }
    platform::LONG value = 0;
    EXPECT_FALSE(ParseLong(nullptr, &value, nullptr));
}

TEST(StringNumbers, ParseULong) {
    struct Case {
        const char16_t* text;
        bool ok;
        platform::ULONG value;
        int used;
    };
    // A minus sign makes the result false even for -0, yet the value is still delivered modulo
    // 2^32: -5 becomes 0xFFFFFFFB.
    const Case cases[] = {
        {u"-5", false, 0xFFFFFFFBu, 2},
        {u"7-", true, 7, 1},
        {u" \t4294967295", true, 0xFFFFFFFFu, 12},
        {u"4294967296", false, 0xFFFFFFFFu, 10},
        {u"-0", false, 0, 2},
        {u"+42", true, 42, 3},
        {u"q", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        platform::ULONG value = 123;
        int used = -1;
        EXPECT_EQ(ParseULong(c.text, &value, &used), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(used, c.used);
    }
}

TEST(StringNumbers, VersionText) {
    EXPECT_EQ(Text(YVersion(1, 2, 3, 45).Format()), u"1.2.3 (build 45)");
}

TEST(StringInterface, AssignAndAppendThroughIString) {
    YUnicodeStringI wide;
    IString& wideOut = wide;
    EXPECT_TRUE(wideOut.IsEmpty());
    wideOut.Assign(u"pass", -1, true);
    // The two bytes are one UTF-8 character, so the wide value grows by one.
    wideOut.Append("\xc3\xa9", 2, platform::CP_UTF8);
    wideOut.Append(u"!x", 1, platform::CP_UTF8);
    EXPECT_EQ(Text(wide.GetString()), u"pass\u00e9!");
    EXPECT_TRUE(wide.GetString().IsSecure());
    wideOut.Assign("ab", 1, false);
    EXPECT_EQ(Text(wide.GetString()), u"a");

    YStringI narrow;
    IString& narrowOut = narrow;
    // Narrow text goes into a narrow value byte for byte: 0xFF is kept although it is not valid
    // UTF-8. UTF-16 text is converted to the given code page instead.
    narrowOut.Assign("raw\xff", -1, false);
    narrowOut.Append("\x01", 1, platform::CP_UTF8);
    narrowOut.Append(u"\u00e9", -1, platform::CP_UTF8);
    EXPECT_EQ(Text(narrow.GetString()), "raw\xff\x01\xc3\xa9");
    EXPECT_FALSE(narrowOut.IsEmpty());
    EXPECT_FALSE(narrow.GetString().IsSecure());
    // The value may be assigned from its own characters.
    const YString before = narrow.GetString();
    // The source points into the value being replaced, so its characters must be taken before the
    // old buffer is given up or overwritten.
    narrowOut.Assign(static_cast<const char*>(narrow.GetString()) + 1, 2, false);
    EXPECT_EQ(Text(narrow.GetString()), "aw");
    EXPECT_EQ(Text(before), "raw\xff\x01\xc3\xa9");
}

}  // namespace
