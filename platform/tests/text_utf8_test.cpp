// Tests of UTF-8 (code page 65001): well-formed text, every kind of bad input, lone
// surrogates, and the refusal of a default character.
#include <string>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {
namespace {

using namespace std::literals;

// Checks UTF-8 against surrogate pairs, malformed sequences and lone surrogates in both
// directions. Decoding and encoding share one row type, read from bytes to text in the first test
// and from text to bytes in the second. Replacement with U+FFFD is the normal outcome for bad
// input; failure happens only on request, or when the caller passes either of the
// default-character arguments.
struct Decoding {
    const char* what;
    std::string_view bytes;
    std::u16string_view text;
};

TEST(TextUtf8, Decodes) {
    const Decoding cases[] = {
        {"ASCII with NUL", "a\0b"sv, u"a\0b"sv},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC"sv, u"\u00E9\u20AC"sv},
        {"smallest and largest of each length", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"sv,
         u"\u0080\u07FF\u0800\uFFFF"sv},
        {"four bytes to a surrogate pair", "\xF0\x9F\x98\x80"sv, u"\xD83D\xDE00"sv},
        {"largest code point", "\xF4\x8F\xBF\xBF"sv, u"\xDBFF\xDFFF"sv},
        {"first code point beyond the BMP", "\xF0\x90\x80\x80"sv, u"\xD800\xDC00"sv},
        // Each byte that does not start a well-formed sequence is one U+FFFD, and the
        // bytes after it are read afresh.
        {"overlong two bytes", "\xC0\xAF"sv, u"\uFFFD\uFFFD"sv},
        {"overlong three bytes", "\xE0\x80\xAF"sv, u"\uFFFD\uFFFD\uFFFD"sv},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv},
        {"encoded surrogate", "\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"sv},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv},
        {"bytes never used", "\xF5\xFE\xFF"sv, u"\uFFFD\uFFFD\uFFFD"sv},
        {"stray continuation", "a\x80z"sv, u"a\uFFFDz"sv},
        {"truncated at the end", "a\xE2\x82"sv, u"a\uFFFD\uFFFD"sv},
        {"truncated before ASCII", "\xE2\x82z"sv, u"\uFFFD\uFFFDz"sv},
        {"truncated before a valid sequence", "\xF0\x9F\xC3\xA9"sv, u"\uFFFD\uFFFD\u00E9"sv},
    };
    for (const Decoding& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToUtf16(c.bytes, CP_UTF8), c.text);
    }
}

TEST(TextUtf8, Encodes) {
    // The surrogate rows hold in this direction only: a lone surrogate is written as EF BF BD, the
    // encoding of U+FFFD, and decoding that does not bring the surrogate back.
    const Decoding cases[] = {
        {"ASCII with NUL", "a\0b"sv, u"a\0b"sv},
        {"two and three bytes", "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"sv, u"\u00E9\u20AC\uFFFF"sv},
        {"surrogate pair to four bytes", "\xF0\x9F\x98\x80"sv, u"\xD83D\xDE00"sv},
        {"lone high surrogate", "a\xEF\xBF\xBD"sv, u"a\xD83D"sv},
        {"lone low surrogate", "\xEF\xBF\xBDz"sv, u"\xDE00z"sv},
        {"pair in the wrong order", "\xEF\xBF\xBD\xEF\xBF\xBD"sv, u"\xDE00\xD83D"sv},
    };
    for (const Decoding& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FromUtf16(c.text, CP_UTF8), c.bytes);
    }
}

TEST(TextUtf8, EveryCharacterSurvivesARoundTrip) {
    std::u16string all;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // Surrogates are left out because a lone one turns into U+FFFD and would not survive the
        // trip.
        if (c < 0xD800 || c > 0xDFFF) {
            all.push_back(static_cast<char16_t>(c));
        }
    }
    // These lie beyond the loop's range and add surrogate pairs, including the first and last code
    // points above the BMP.
    all += u"\U00010000\U0001F600\U0010FFFF";
    EXPECT_EQ(ToUtf16(FromUtf16(all, CP_UTF8), CP_UTF8), all);
}

TEST(TextUtf8, InvalidInputFailsOnlyWhenAskedTo) {
    char16_t buffer[8] = {};
    // Without the flag the two bad bytes become one U+FFFD each, so the count is 1 + 2 = 3.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a\xC0\xAF", 3, buffer, 8), 3);

    // Size 0 only asks for the length, and it must detect the bad input just as the writing call
    // does.
    for (int size : {0, 8}) {
        SCOPED_TRACE(size);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC0\xAF", 3,
                                      size ? buffer : nullptr, size),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
    // The flag does not disturb well-formed input: two bytes give one unit.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\xA9", 2, buffer, 8), 1);
}

TEST(TextUtf8, RefusesADefaultCharacter) {
    char buffer[8] = {};
    BOOL usedDefault = FALSE;
    struct Case {
        const char* defaultChar;
        BOOL* usedDefaultChar;
    };
    // Either argument alone is enough to be refused, even though the text "a" would never need a
    // replacement.
    for (const Case& c :
         {Case{"?", nullptr}, Case{nullptr, &usedDefault}, Case{"?", &usedDefault}}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(
            WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buffer, 8, c.defaultChar, c.usedDefaultChar),
            0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The same call succeeds once both arguments are null, so they were the cause of the failures
    // above.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buffer, 8, nullptr, nullptr), 1);
}

}  // namespace
}  // namespace platform
