// Tests of the size rules and argument checks of MultiByteToWideChar and
// WideCharToMultiByte, and of the whole-text conversions.
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {
namespace {

using namespace std::literals;

// Pins the contract of the two conversion calls: what size they report, when they write a
// terminator, how they fail and what replaces a character the code page lacks. The calls return a
// count, with 0 for failure and the reason in GetLastError, so failure tests clear the last error
// first. The whole-text forms ToUtf16 and FromUtf16 are then held to simpler rules, where an
// unknown page gives empty text.
TEST(TextConversion, SizesAndTheTerminator) {
    // A size of 0 asks for the size; -1 counts and writes the terminating zero.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", 3, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, nullptr, 0), 4);
    // The four bytes become a surrogate pair, so the size is 2 units plus the terminator, 3 in
    // all.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", -1, nullptr, 0), 3);
    // U+00E9 takes two bytes and U+20AC three, which makes 5; the -1 form below adds one for the
    // terminator.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\u20AC", 2, nullptr, 0, nullptr, nullptr), 5);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\u20AC", -1, nullptr, 0, nullptr, nullptr),
              6);

    char16_t wide[5];
    // The filler shows which units the call wrote: four are converted and the fifth must still be
    // '#'.
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab\x80", -1, wide, 5), 4);
    EXPECT_EQ(std::u16string_view(wide, 5), u"ab\u20AC\0#"sv);

    char narrow[5];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"ab\u20AC", -1, narrow, 5, nullptr, nullptr), 4);
    EXPECT_EQ(std::string_view(narrow, 5), "ab\x80\0#"sv);
}

TEST(TextConversion, TooSmallADestinationFailsWithoutOverrun) {
    // The buffer has one element more than the size passed to the call, so a write past the stated
    // end lands on wide[3] and shows up as a lost '#'.
    char16_t wide[4];
    std::fill(std::begin(wide), std::end(wide), u'#');
    SetLastError(ERROR_SUCCESS);
    // With -1 the terminator counts too, so "abc" needs 4 units and 3 are too few.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(wide[3], u'#');

    char narrow[4];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    SetLastError(ERROR_SUCCESS);
    // Three characters of UTF-8 need six bytes; three fit.
    EXPECT_EQ(
        WideCharToMultiByte(CP_UTF8, 0, u"\u00E9\u00E9\u00E9", 3, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(narrow[3], '#');

    // The same size is enough when the length is given explicitly, because no terminator is then
    // written.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 3), 3);
}

TEST(TextConversion, BadArgumentsFail) {
    char16_t wide[4] = {};
    char narrow[4] = {};
    struct Case {
        const char* what;
        UINT codePage;
        bool nullSource;
        int sourceLength;
        bool nullDestination;
        int destinationSize;
    };
    // Each row spoils one aspect of an otherwise valid call that converts one character into a
    // destination of 4. The last row would become the valid page 1252 if the number were cut to 16
    // bits.
    const Case cases[] = {
        {"null source", 1252, true, 1, false, 4},
        {"empty source", 1252, false, 0, false, 4},
        {"source length below -1", 1252, false, -2, false, 4},
        {"null destination with a size", 1252, false, 1, true, 4},
        {"negative destination size", 1252, false, 1, false, -1},
        {"unknown code page", 12345, false, 1, false, 4},
        {"code page beyond 16 bits", 65536 + 1252, false, 1, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the error before each call keeps the code left by the previous call or row from
        // satisfying the check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.nullSource ? nullptr : "a", c.sourceLength,
                                      c.nullDestination ? nullptr : wide, c.destinationSize),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        SetLastError(ERROR_SUCCESS);
        // The same row goes through the opposite direction, so both functions must reject the same
        // arguments with the same error.
        EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.nullSource ? nullptr : u"a", c.sourceLength,
                                      c.nullDestination ? nullptr : narrow, c.destinationSize,
                                      nullptr, nullptr),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(TextConversion, CharactersThePageLacksBecomeTheDefaultCharacter) {
    struct Case {
        UINT codePage;
        std::u16string_view text;
        const char* defaultChar;
        std::string_view expected;
    };
    // Every row holds at least one character its page lacks, which is why the loop can expect
    // usedDefault to be TRUE throughout. A null defaultChar yields '?'.
    const Case cases[] = {
        {1252, u"a\u0101b"sv, nullptr, "a?b"sv},
        {1252, u"a\u0101b"sv, "#", "a#b"sv},
        {1252, u"\u4E2D\u20AC"sv, nullptr, "?\x80"sv},
        // A surrogate pair is one character; a lone surrogate is one unencodable unit.
        {1252, u"\U0001F600"sv, nullptr, "?"sv},
        {1252, u"x\xD800y\xDC00"sv, nullptr, "x?y?"sv},
        {932, u"\u00E9\u3042"sv, nullptr, "?\x82\xA0"sv},
        {932, u"\uD55Cz"sv, "*", "*z"sv},
        {932, u"\U0001F600\u3042"sv, nullptr, "?\x82\xA0"sv},
        {932, u"\xD800\u3042\xDC00"sv, nullptr, "?\x82\xA0?"sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)) + " in " +
                     std::to_string(c.codePage));
        char buffer[16] = {};
        BOOL usedDefault = FALSE;
        const int written =
            WideCharToMultiByte(c.codePage, 0, c.text.data(), static_cast<int>(c.text.size()),
                                buffer, sizeof buffer, c.defaultChar, &usedDefault);
        // The length comes from the returned count, since an explicit source length leaves the
        // output without a terminator.
        EXPECT_EQ(std::string_view(buffer, written), c.expected);
        EXPECT_EQ(usedDefault, TRUE);
    }
    // Starting from TRUE proves that the call itself writes FALSE when nothing was replaced.
    BOOL usedDefault = TRUE;
    char buffer[4] = {};
    EXPECT_EQ(
        WideCharToMultiByte(1252, 0, u"\u20AC", 1, buffer, sizeof buffer, nullptr, &usedDefault),
        1);
    EXPECT_EQ(usedDefault, FALSE);
}

TEST(TextConversion, OemCodePageStandsIn) {
    // CP_ACP is tested in text_code_pages_test.cpp, where ONDREL_ACP is under control.
    const std::string all = "A\x80\xC4\xE9";
    // In page 437 these bytes are U+00C7, U+2500 and U+0398, whereas 1252 would read 0xC4 as
    // U+00C4, so the result shows which page CP_OEMCP selected.
    EXPECT_EQ(ToUtf16(all, CP_OEMCP), u"A\u00C7\u2500\u0398");
    EXPECT_EQ(FromUtf16(u"\u2500", CP_OEMCP), "\xC4");
    char16_t wide[2] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\xB3", 1, wide, 2), 1);
    EXPECT_EQ(wide[0], u'\u2502');
}

TEST(TextConversion, WholeTextForms) {
    EXPECT_EQ(ToUtf16("", CP_UTF8), u"");
    EXPECT_EQ(FromUtf16(u"", 932), "");
    // The whole-text forms have no count to return, so an unknown page looks the same as an empty
    // source here.
    EXPECT_EQ(ToUtf16("abc", 12345), u"");
    EXPECT_EQ(FromUtf16(u"abc", 12345), "");
    // The longest results per unit: one unit per byte, three UTF-8 bytes per unit.
    EXPECT_EQ(ToUtf16("\xFF\xFF\xFF", CP_UTF8), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(FromUtf16(u"\uFFFF\uFFFF", CP_UTF8), "\xEF\xBF\xBF\xEF\xBF\xBF");
}

}  // namespace
}  // namespace platform
