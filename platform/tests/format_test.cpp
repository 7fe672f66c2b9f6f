// Tests of the message formatter: escapes, inserts and their conversions, the one-line
// width flag, narrow text, and the message sources of FormatMessageW: strings, module
// message tables and the system's error texts.
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/tests/test_messages.h"
#include "platform/text.h"

namespace platform {
namespace {

// Formats `format` as a string source; a failure shows as "<failed N>" with the last error.
std::u16string Format(std::u16string_view format, std::initializer_list<FormatArg> args = {},
                      DWORD flags = 0) {
    std::u16string out;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | flags, format, out,
                                        std::span<const FormatArg>(args.begin(), args.size()));
    // The returned length has to agree with the text, so each test that goes through Format checks
    // both. The marker equals no expected text and makes the caller's comparison fail.
    if (length != out.size()) {
        return u"<length mismatch>";
    }
    return out;
}

TEST(FormatMessageSyntax, Escapes) {
    struct Case {
        std::u16string_view format;
        std::u16string_view expected;
    };
    // "%0" ends the message at once: "ab%0cd" gives "ab", the line break after "line%0" is lost,
    // and in "%00" the second zero is already past the end. Line breaks that stand in the format
    // are copied unchanged as long as no width flag is given.
    const Case cases[] = {
        {u"plain text", u"plain text"},
        {u"a%%b", u"a%b"},
        {u"a%nb", u"a\r\nb"},
        {u"a%rb", u"a\rb"},
        {u"a%tb", u"a\tb"},
        {u"a%.b", u"a.b"},
        {u"a%!b", u"a!b"},
        {u"a% b", u"a b"},
        {u"a%qb", u"aqb"},   // an unknown escape leaves its character
        {u"a%Nb", u"aNb"},   // escapes are lower case
        {u"end%", u"end%"},  // a final percent stays
        {u"line\r\n", u"line\r\n"},
        {u"ab%0cd", u"ab"},
        {u"line%0\r\n", u"line"},
        {u"%00", u""},
        {u"a\nb\rc", u"a\nb\rc"},
    };
    for (const Case& c : cases) {
        // The trace takes narrow text, so the UTF-16 units are narrowed one by one, which is exact
        // for these ASCII formats.
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        EXPECT_EQ(Format(c.format), c.expected);
    }
}

struct ConversionCase {
    std::u16string_view format;
    FormatArg arg;
    std::u16string_view expected;
};

void ExpectConversions(std::initializer_list<ConversionCase> cases) {
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        // The braces make a one-element list that lives until the end of the full expression, long
        // enough for the span Format lays over it.
        EXPECT_EQ(Format(c.format, {c.arg}), c.expected);
    }
}

// The conversion decides the sign, not the type of the argument, and without a size prefix 32 bits
// count. So -1 under "u" is 2^32 - 1 = 4294967295, and 0x80000000 under "d" is -2147483648.
TEST(FormatMessageConversions, SignedAndUnsignedIntegers) {
    ExpectConversions({
        {u"%1!d!", 42, u"42"},
        {u"%1!i!", -42, u"-42"},
        {u"%1!d!", 0, u"0"},
        {u"%1!u!", -1, u"4294967295"},
        {u"%1!x!", -1, u"ffffffff"},
        {u"%1!X!", 0xABCu, u"ABC"},
        {u"%1!o!", 8, u"10"},
        {u"%1!d!", 0x80000000u, u"-2147483648"},
        {u"%1!u!", 0x80000000u, u"2147483648"},
        {u"%1!x!", 0x80000000u, u"80000000"},
        {u"%1!d!", std::numeric_limits<int>::min(), u"-2147483648"},
        {u"%1!08x!", 0xE104004Au, u"e104004a"},
        {u"%1!08X!", 0x4Au, u"0000004A"},
    });
}

// Precision is the least number of digits and width the least number of characters: for -7, "6.3d"
// first makes "-007" and then puts two spaces before it. Left alignment overrides zero padding,
// and a plus overrides a space. "#" adds no "0x" to a zero, but in octal it keeps the digit that a
// precision of 0 would drop. The bar after some inserts makes padding on the right visible.
TEST(FormatMessageConversions, FlagsWidthAndPrecision) {
    ExpectConversions({
        {u"%1!5d!", 42, u"   42"},    {u"%1!-5d!|", 42, u"42   |"},
        {u"%1!05d!", -42, u"-0042"},  {u"%1!-05d!|", 1, u"1    |"},
        {u"%1!+d!", 42, u"+42"},      {u"%1!+d!", -42, u"-42"},
        {u"%1! d!", 42, u" 42"},      {u"%1!+ d!", 42, u"+42"},
        {u"%1!+u!", 42u, u"42"},  // signs belong to signed conversions
        {u"%1!.3d!", 7, u"007"},      {u"%1!6.3d!", -7, u"  -007"},
        {u"%1!06.3d!", 7, u"   007"},  // a precision turns zero padding off
        {u"%1!.0d!", 0, u""},         {u"%1!#x!", 255, u"0xff"},
        {u"%1!#X!", 255, u"0XFF"},    {u"%1!#010x!", 255, u"0x000000ff"},
        {u"%1!#x!", 0, u"0"},         {u"%1!#o!", 8, u"010"},
        {u"%1!#.0o!", 0, u"0"},       {u"%1!2d!", 12345, u"12345"},  // a width never cuts
    });
}

// The value is cut to its size before the sign is read: under "h", 70000 - 65536 leaves 4464, and
// 0xFFFF becomes -1. "l" means 32 bits, so -1L prints as 4294967295 even where the host's long has
// 64. Only "ll" and "I64" keep the upper half.
TEST(FormatMessageConversions, SizesCutTheValue) {
    ExpectConversions({
        {u"%1!hd!", 70000, u"4464"},
        {u"%1!hu!", -1, u"65535"},
        {u"%1!hd!", 0xFFFFu, u"-1"},
        {u"%1!ld!", 0x80000000u, u"-2147483648"},
        {u"%1!lu!", -1L, u"4294967295"},
        {u"%1!x!", 0x123456789ull, u"23456789"},
        {u"%1!I32x!", 0x123456789ull, u"23456789"},
        {u"%1!llx!", 0x123456789ull, u"123456789"},
        {u"%1!I64x!", -1LL, u"ffffffffffffffff"},
        {u"%1!I64u!", -1LL, u"18446744073709551615"},
        {u"%1!I64d!", std::numeric_limits<long long>::min(), u"-9223372036854775808"},
        {u"%1!I64d!", 0xFFFFFFFFFFFFFFFFull, u"-1"},
    });
}

TEST(FormatMessageConversions, Characters) {
    // The "hc" case expects byte 0xE9 to become U+00E9, which holds in code page 1252 but need not
    // in another.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "needs the ANSI code page 1252";
    }
    ExpectConversions({
        {u"%1!c!", 0x41, u"A"},
        {u"%1!c!", u'\u263A', u"\u263A"},
        {u"%1!lc!", 0x263A, u"\u263A"},
        {u"%1!hc!", 0xE9, u"\u00E9"},  // a narrow character in the ANSI code page
        {u"%1!3c!", 0x78, u"  x"},
        {u"%1!-3c!|", 0x78, u"x  |"},
    });
}

// The kind of the argument wins over the conversion letter, while width and precision still apply.
// A text under "08x" is filled with spaces, not zeros: 8 - 4 = 4 of them. Precision limits the
// characters of a text, so ".0s" leaves nothing. An integer under "s" keeps all 64 bits, as the
// last case shows with 2^40 - 1.
TEST(FormatMessageConversions, TextsAndIntegersUnderEitherKind) {
    ExpectConversions({
        {u"%1", u"abc", u"abc"},
        {u"%1!s!", u"abc", u"abc"},
        {u"%1!ls!", u"abc", u"abc"},
        {u"%1!hs!", u"abc", u"abc"},  // a wide text under a narrow conversion
        {u"%1!S!", "abc", u"abc"},
        {u"%1!5s!", u"abc", u"  abc"},
        {u"%1!-5s!|", u"abc", u"abc  |"},
        {u"%1!.2s!", u"abc", u"ab"},
        {u"%1!d!", u"text", u"text"},  // a text under an integer conversion
        {u"%1!08x!", u"text", u"    text"},
        {u"%1!c!", u"text", u"text"},
        {u"%1!.0s!", u"text", u""},
        {u"%1", 7u, u"7"},  // an integer under a string conversion prints in decimal
        {u"%1!s!", -5, u"-5"},
        {u"%1!5s!", 42, u"   42"},
        {u"%1!s!", 0xFFFFFFFFFFull, u"1099511627775"},
    });
}

TEST(FormatMessageConversions, ClampsHugeWidths) {
    const std::u16string out = Format(u"%1!999999999999d!", {1});
    // The exact limit is left open. The output must show some padding, stay within 4096 characters
    // and still end in the digit, although the requested width does not fit in 32 bits.
    EXPECT_GT(out.size(), 1u);
    EXPECT_LE(out.size(), 4096u);
    EXPECT_EQ(out.back(), u'1');
}

TEST(FormatMessageInserts, NumbersAndMissingInserts) {
    struct Case {
        std::u16string_view format;
        std::u16string_view expected;
    };
    // Ten inserts, "a" to "j".
    const std::initializer_list<FormatArg> args = {u"a", u"b", u"c", u"d", u"e",
                                                   u"f", u"g", u"h", u"i", u"j"};
    // An insert without an argument is no error: it is copied together with its conversion, so
    // "%11!d! end" comes back whole.
    const Case cases[] = {
        {u"%1 %2 %1", u"a b a"},
        {u"%10", u"j"},
        {u"%100", u"j0"},  // two digits at most
        {u"%2:%3!s!", u"b:c"},
        {u"%1%2", u"ab"},
        {u"%11", u"%11"},  // beyond the inserts: unexpanded
        {u"%11!d! end", u"%11!d! end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        EXPECT_EQ(Format(c.format, args), c.expected);
    }
    // The number of arguments passed sets the limit: with two of them "%3" stays as written, and
    // with none even "%1" does.
    EXPECT_EQ(Format(u"%1 %2 %3", {u"x", 2}), u"x 2 %3");
    EXPECT_EQ(Format(u"%1", {}), u"%1");
}

TEST(FormatMessageInserts, IgnoreInsertsCopiesThemAsTheyStand) {
    struct Case {
        std::u16string_view format;
        std::u16string_view expected;
    };
    // Conversions are not parsed under this flag, so "%1!d" passes here although it fails without
    // it, and "%0!d!" is copied instead of ending the text. In the last case "%%" becomes a
    // percent sign, "%n" a CR LF, and "%0" drops "tail".
    const Case cases[] = {
        {u"%1 and %2!08x!", u"%1 and %2!08x!"},
        {u"%1!d", u"%1!d"},  // not checked either
        {u"%0!d!", u"%0!d!"},
        {u"100%% %n%0tail", u"100% \r\n"},  // escapes still apply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        EXPECT_EQ(Format(c.format, {u"x", 5}, FORMAT_MESSAGE_IGNORE_INSERTS), c.expected);
    }
}

TEST(FormatMessageInserts, MalformedInsertsFailWithInvalidParameter) {
    // Syntax is checked even where no argument exists: "%9!d" fails for its missing closing mark,
    // though only one argument is passed. "%100!d!" fails as well, while a bare "%100" is insert
    // 10 followed by a zero. Valid text in front, as in "ok %1!x", does not save the call.
    const std::u16string_view formats[] = {
        u"%1!d",  u"%1!!",    u"%1!*d!",     u"%1!.*d!", u"%1!5.2q!", u"%1!dd!",  u"%1!hhd!",
        u"%0!d!", u"%100!d!", u"%1!\u00E9!", u"%1!d !",  u"%9!d",     u"ok %1!x",
    };
    const FormatArg oneInsert[] = {1};
    for (const std::u16string_view format : formats) {
        SCOPED_TRACE(std::string(format.begin(), format.end()));
        // Clearing the last error proves that this call set it, and that it is not left over from
        // the previous format.
        SetLastError(ERROR_SUCCESS);
        // The old content shows that a failed call empties the output instead of leaving it
        // untouched.
        std::u16string out = u"stale";
        EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, format, out, oneInsert), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_TRUE(out.empty());
    }
}

TEST(FormatMessageWidth, TheTextsLineBreaksBecomeSpaces) {
    struct Case {
        DWORD width;
        std::u16string_view format;
        std::u16string_view expected;
    };
    // A CR LF pair counts as one break and gives one space, as does a lone CR or LF; the two pairs
    // after "c" therefore leave two spaces. The last case passes a plain width of 80 and gets its
    // lines joined in the same way.
    const Case cases[] = {
        {FORMAT_MESSAGE_MAX_WIDTH_MASK, u"first line\r\nsecond line\r\n",
         u"first line second line "},
        {FORMAT_MESSAGE_MAX_WIDTH_MASK, u"a\nb\rc\r\n\r\nd", u"a b c  d"},
        {FORMAT_MESSAGE_MAX_WIDTH_MASK, u"a%nb%rc", u"a\r\nb\rc"},  // written breaks stay
        {FORMAT_MESSAGE_MAX_WIDTH_MASK, u"a\r\n%0", u"a "},
        {80, u"one\r\ntwo", u"one two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format.begin(), c.format.end()));
        // The width occupies the low byte of the flags, so it is passed as part of them.
        EXPECT_EQ(Format(c.format, {}, c.width), c.expected);
    }
}

TEST(FormatMessageNarrow, InsertsTakeTheAnsiCodePage) {
    // The narrow inserts below hold byte 0xE9, and the expected texts rely on its meaning in this
    // code page.
    if (GetACP() != 1252) {
        GTEST_SKIP() << "needs the ANSI code page 1252";
    }
    EXPECT_EQ(Format(u"caf%1", {"\xE9"}), u"caf\u00E9");
    EXPECT_EQ(Format(u"%1!hs!", {"\xE9t\xE9"}), u"\u00E9t\u00E9");

    // One call mixes a narrow text, a wide text, an integer and a wide character. Both wide forms
    // of U+00E9 have to come out as the single byte 0xE9.
    const FormatArg inserts[] = {"\xE9", u"\u00E9", 0xBEEF, u'\u00E9'};
    std::string out;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "%1 %2!s! %3!04x! %4!lc!%n", out, inserts);
    EXPECT_EQ(out, "\xE9 \xE9 beef \xE9\r\n");
    // The length counts bytes of the narrow output: three accented letters, three spaces, "beef"
    // and CR LF make 3 + 3 + 4 + 2 = 12.
    EXPECT_EQ(length, out.size());
}

TEST(FormatMessageNarrow, SharesTheSyntaxAndItsErrors) {
    const FormatArg inserts[] = {7, 8};
    std::string out;
    // "7" padded to four characters, the bar, the unexpanded "%3", one space for the CR LF and "x"
    // add up to 4 + 1 + 2 + 1 + 1 = 9; "%0" drops the "y".
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                             "%1!-4d!|%3\r\nx%0y", out, inserts),
              9u);
    EXPECT_EQ(out, "7   |%3 x");

    SetLastError(ERROR_SUCCESS);
    out = "stale";
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_STRING, "%1!d", out, inserts), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(out.empty());
}

TEST(FormatMessageResult, LeavesTheLastErrorOnSuccessAndMayFormatItsOwnOutput) {
    const FormatArg five[] = {5};
    // This value serves as a mark that must survive the successful call.
    SetLastError(12345);
    std::u16string text = u"%1!03d!-%1";
    // The format is a view of the very string that receives the result, so text must not be
    // overwritten while the format is still being read. "%1!03d!" gives "005" and the bare "%1"
    // gives "5", five characters with the dash.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, text, text, five), 5u);
    EXPECT_EQ(text, u"005-5");
    EXPECT_EQ(GetLastError(), 12345u);
}

TEST(FormatMessageFromSystem, ReturnsTheSystemsText) {
    SetLastError(12345);
    std::u16string out;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, out);
    // The message must equal the table's text exactly, including its final line break, because no
    // width flag is set.
    EXPECT_EQ(out, FindSystemMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(length, out.size());
    EXPECT_EQ(GetLastError(), 12345u);

    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
                   WSAECONNREFUSED, 0, out);
    EXPECT_TRUE(out.ends_with(u". ")) << "the final CR LF becomes one space";
}

TEST(FormatMessageFromSystem, FailsForUnknownIdsAndWithoutASource) {
    struct Case {
        DWORD flags;
        DWORD id;
        DWORD error;
    };
    // An id that no text belongs to and a call that names no source are different errors. The last
    // case uses an id the system knows, so its failure comes from the flags alone.
    const Case cases[] = {
        {FORMAT_MESSAGE_FROM_SYSTEM, 9999, ERROR_MR_MID_NOT_FOUND},
        {FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, 0xFFFFFFFF,
         ERROR_MR_MID_NOT_FOUND},
        {0, ERROR_ACCESS_DENIED, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetLastError(ERROR_SUCCESS);
        std::u16string out = u"stale";
        EXPECT_EQ(FormatMessageW(c.flags, nullptr, c.id, 0, out), 0u);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_TRUE(out.empty());
    }
}

// A table that gives a system error code a text of its own, searched before the test table.
const MessageTableEntry kOwnTextEntries[] = {{ERROR_ACCESS_DENIED, u"The module's own text.\r\n"}};
// The 1 is the number of entries and has to grow with the array above.
const MessageTable kOwnTexts = {kOwnTextEntries, 1};

HMODULE TestModule() {
    // The local static registers the module on the first call only, so the tests share one handle
    // whichever of them runs first.
    static const HMODULE module =
        RegisterModule(u"FormatTestModule", nullptr, false, {&kOwnTexts, &kTestMessages});
    return module;
}

TEST(FormatMessageFromModule, FormatsTheModulesTextWithItsInserts) {
    struct Case {
        DWORD flags;
        DWORD id;
        std::u16string_view expected;
    };
    // The two TEST_E_THIRD cases differ only in the flag that leaves "%1" in place of "file.txt".
    // U+1D11E takes two UTF-16 units, and the length check below counts units, not characters.
    // ERROR_DISK_FULL is absent from the module's tables, so its text has to come from the system.
    const Case cases[] = {
        {0, TEST_E_THIRD, u"Third message: \"quoted\" C:\\path\\file.txt\r\n"},
        {0, 0xA1990002, u"Gr\u00FC\u00DFe, \u20AC5 \u2014 \U0001D11E\r\n"},
        {FORMAT_MESSAGE_MAX_WIDTH_MASK, TEST_I_FIRST,
         u"First line.  # not a comment inside a text "},
        {FORMAT_MESSAGE_IGNORE_INSERTS, TEST_E_THIRD,
         u"Third message: \"quoted\" C:\\path\\%1\r\n"},
        // The module is searched first, then the system's texts.
        {FORMAT_MESSAGE_FROM_SYSTEM, ERROR_ACCESS_DENIED, u"The module's own text.\r\n"},
        {FORMAT_MESSAGE_FROM_SYSTEM, ERROR_DISK_FULL, FindSystemMessage(ERROR_DISK_FULL)},
    };
    const FormatArg inserts[] = {u"file.txt"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetLastError(12345);
        std::u16string out;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | c.flags, TestModule(),
                                            c.id, 0, out, inserts);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(length, out.size());
        EXPECT_EQ(GetLastError(), 12345u);
    }
}

TEST(FormatMessageFromModule, FailsForAnIdTheModuleLacks) {
    SetLastError(ERROR_SUCCESS);
    std::u16string out = u"stale";
    // The same id succeeds in the test above, where FORMAT_MESSAGE_FROM_SYSTEM is added; without
    // that flag the search ends with the module.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE, TestModule(), ERROR_DISK_FULL, 0, out),
              0u);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);
    EXPECT_TRUE(out.empty());
}

TEST(FormatMessageFromModule, NullModuleIsTheProgramsModule) {
    // Other tests of this binary may have registered the first program module already.
    RegisterModule(u"FormatTestProgram", nullptr, true, {&kTestMessages});
    // The handle is asked for here instead of being taken from RegisterModule, since an earlier
    // registration may be the one in force.
    const HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_NE(program, nullptr);
    // Which texts the program module holds can depend on the tests that ran before, so only
    // agreement between the null module and its handle is checked, for success and failure alike.
    for (const DWORD id : {TEST_E_LAST, ERROR_DISK_FULL}) {
        SCOPED_TRACE(id);
        std::u16string viaNull;
        std::u16string viaProgram;
        // Each call writes to a string of its own, because the order in which the two arguments
        // are evaluated is not fixed.
        EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE, nullptr, id, 0, viaNull),
                  FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE, program, id, 0, viaProgram));
        EXPECT_EQ(viaNull, viaProgram);
    }
}

}  // namespace
}  // namespace platform
