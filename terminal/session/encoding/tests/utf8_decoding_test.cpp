// UTF-8 from a host: whole characters of every length, bytes that cannot be decoded, and
// characters split between pieces of input. Nothing stalls the decoder and nothing after
// a bad byte is lost.
#include <gtest/gtest.h>

#include <string>

#include "terminal/session/encoding/tests/decode_paths.h"
#include "terminal/session/encoding/utf8_transformer.h"

namespace {

// Runs byte strings through UTF8Transformer by way of DecodingDriver and compares the code points
// that come out; display bytes are not checked. This helper makes a new transformer for each
// string, so pending bytes never leak from one case into the next. The second test keeps one
// transformer across two pieces instead, because carrying pending bytes over is what it checks.
std::u32string Utf8CasesDecode(std::string_view bytes) {
    UTF8Transformer transformer;
    DecodingDriver driver(transformer);
    driver.PushEach(bytes);
    std::u32string text;
    for (const DecodedCharacter& character : driver.Characters()) {
        text += character.ch;
    }
    return text;
}

}  // namespace

TEST(Utf8Decoding, WellFormedAndMalformedSequences) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string characters;
    };
    // The number of U+FFFD follows from how many bytes each bad sequence takes. In the overlong
    // case C0 starts nothing and AF stands alone, while E0 80 AF and F0 80 80 AF have the right
    // shape and are each used up whole: four in all.
    const Case cases[] = {
        {"one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
        {"the largest of each length", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         U"\x7F\u07FF\uFFFF\U0010FFFF"},
        {"emoji after emoji", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", U"\U0001F44D\U0001F3FD"},
        {"stray continuation bytes",
         "a\x80\xBF"
         "b",
         U"a\uFFFD\uFFFDb"},
        {"bytes that start nothing",
         "\xC0\xC1\xF5\xFF"
         "c",
         U"\uFFFD\uFFFD\uFFFD\uFFFDc"},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"an encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", U"\uFFFD\uFFFD"},
        {"beyond U+10FFFF",
         "\xF4\x90\x80\x80"
         "d",
         U"\uFFFDd"},
        // The unfinished part is dropped and the byte that ended it starts again.
        {"a sequence cut by ASCII",
         "\xE2\x82"
         "e\xF0\x9F"
         "f",
         U"ef"},
        {"a sequence cut by a lead byte", "\xE2\xC3\xA9", U"\u00E9"},
        {"a sequence cut by a control", "\xF0\x9F\x98\n", U"\n"},
        {"six-byte forms of old",
         "\xFC\x84\x80\x80\x80\x80"
         "g",
         U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDg"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Utf8CasesDecode(test.bytes), test.characters);
    }
}

TEST(Utf8Decoding, CharactersSplitBetweenPiecesComeOutWhole) {
    // The stray 80 after the emoji gives U+FFFD, while E2 82 cut off by z gives nothing.
    const std::string text = "x\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80y\xE2\x82z";
    const std::u32string expected = U"x\u00E9\u20AC\U0001F600\uFFFDyz";
    // Both ends are included, so an empty first or second piece is tried too.
    for (std::size_t split = 0; split <= text.size(); ++split) {
        SCOPED_TRACE(split);
        UTF8Transformer transformer;
        DecodingDriver driver(transformer);
        driver.PushPiece(std::string_view{text}.substr(0, split), 128);
        driver.PushPiece(std::string_view{text}.substr(split), 128);
        std::u32string decoded;
        for (const DecodedCharacter& character : driver.Characters()) {
            decoded += character.ch;
        }
        EXPECT_EQ(decoded, expected);
    }
}
