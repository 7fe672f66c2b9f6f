// Tests of the tokenisers, QuoteString, JoinStrings and DecodeBackslashEscapes.
#include "foundation/string_split.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/tests/string_test_support.h"

namespace {

// Pins how text is cut into tokens and put together again, and how backslash escapes are decoded.
// The tokenisers fill an array supplied by the caller and return false when a quote is left open,
// still delivering the tokens found. Items turns such an array into a standard vector so that a
// whole result is compared at once. Quoting is the counterpart used by JoinStrings, where a mode
// decides what becomes of empty items.
std::vector<std::u16string> Items(const YStringArray& array) {
    std::vector<std::u16string> items;
    for (int i = 0; i < array.GetSize(); ++i) {
        // The length is passed along so that a NUL inside a token would not cut it short.
        items.emplace_back(array[i], static_cast<std::size_t>(array[i].GetLength()));
    }
    return items;
}

struct SplitCase {
    const char* name;
    const char16_t* text;
    // A separator may have several characters and matches only as a whole: with "::" the text
    // a::b:c splits once.
    std::vector<const char16_t*> separators;
    // The first character of a pair opens a quote and the second closes it.
    std::vector<const char16_t*> quotePairs;
    // Drops empty tokens, except those written as a pair of quotes.
    bool skipEmpty;
    bool stripQuotes;
    // False for the row whose quote is never closed; its last token then runs to the end of the
    // text.
    bool result;
    std::vector<std::u16string> tokens;
};

TEST(SplitStringWithQuotes, SplitsByTheTable) {
    // A quote may also open inside a token: in the row with ab"c d"e f the blank between c and d
    // is protected, and stripping the quotes leaves abc de. Empty text gives no token at all,
    // while a trailing separator gives an empty one after it.
    const SplitCase cases[] = {
        {"empty text", u"", {u","}, {}, false, false, true, {}},
        {"empty middle kept", u"a,,b", {u","}, {}, false, false, true, {u"a", u"", u"b"}},
        {"empty middle skipped", u"a,,b", {u","}, {}, true, false, true, {u"a", u"b"}},
        {"trailing separator", u"a,", {u","}, {}, false, false, true, {u"a", u""}},
        {"quotes stripped",
         u"a,\"b,c\",d",
         {u","},
         {u"\"\""},
         false,
         true,
         true,
         {u"a", u"b,c", u"d"}},
        {"quotes kept",
         u"a,\"b,c\",d",
         {u","},
         {u"\"\""},
         false,
         false,
         true,
         {u"a", u"\"b,c\"", u"d"}},
        {"quoted empty token survives skipping",
         u"a,\"\",b",
         {u","},
         {u"\"\""},
         true,
         true,
         true,
         {u"a", u"", u"b"}},
        {"unterminated quote", u"a,\"b,c", {u","}, {u"\"\""}, false, true, false, {u"a", u"b,c"}},
        {"multi-character separator", u"a::b:c", {u"::"}, {}, false, false, true, {u"a", u"b:c"}},
        {"separators in list order",
         u"a;b,c",
         {u",", u";"},
         {},
         false,
         false,
         true,
         {u"a", u"b", u"c"}},
        {"distinct open and close",
         u"x [a b] y",
         {u" "},
         {u"[]"},
         false,
         true,
         true,
         {u"x", u"a b", u"y"}},
        {"quote inside a token",
         u"ab\"c d\"e f",
         {u" "},
         {u"\"\""},
         false,
         true,
         true,
         {u"abc de", u"f"}},
        {"separator cut off at the end", u"a:", {u"::"}, {}, false, false, true, {u"a:"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        YStringArray separators;
        for (const char16_t* s : c.separators) {
            separators.Add(YUnicodeString(s));
        }
        YStringArray pairs;
        for (const char16_t* p : c.quotePairs) {
            pairs.Add(YUnicodeString(p));
        }
        // The old element must be gone afterwards, even in the row that yields no tokens.
        YStringArray tokens = Array({u"stale"});
        EXPECT_EQ(
            SplitStringWithQuotes(c.text, tokens, separators, pairs, c.skipEmpty, c.stripQuotes),
            c.result);
        EXPECT_EQ(Items(tokens), c.tokens);
    }
}

TEST(SplitStringWithQuotes, NarrowFormSplitsTheSameWay) {
    YArray<YString> separators;
    separators.Add(YString(","));
    YArray<YString> pairs;
    pairs.Add(YString("\"\""));
    YArray<YString> tokens;
    // Skipping drops the empty token between the two commas, so three remain of four.
    EXPECT_TRUE(SplitStringWithQuotesA("a,\"b,c\",,d", tokens, separators, pairs, true, true));
    ASSERT_EQ(tokens.GetSize(), 3);
    EXPECT_EQ(tokens[0], "a");
    EXPECT_EQ(tokens[1], "b,c");
    EXPECT_EQ(tokens[2], "d");

    // The short form keeps empty tokens and replaces what the array held from the call before.
    EXPECT_TRUE(SplitStringA("x||y", tokens, '|'));
    ASSERT_EQ(tokens.GetSize(), 3);
    EXPECT_EQ(tokens[1], "");
}

TEST(SplitString, KeepsEmptyTokensAndQuotes) {
    YStringArray tokens;
    // Quotes are ordinary characters here, so the comma between them still splits.
    EXPECT_TRUE(SplitString(u",a\"b,c\"", tokens, u','));
    EXPECT_EQ(Items(tokens), (std::vector<std::u16string>{u"", u"a\"b", u"c\""}));

    // In this form quotes protect the comma but stay in the token.
    EXPECT_TRUE(SplitQuotedString(u"a,\"b,c\",", tokens, u','));
    EXPECT_EQ(Items(tokens), (std::vector<std::u16string>{u"a", u"\"b,c\"", u""}));
    // The open quote swallows the separator, and the rest of the text arrives as one token.
    EXPECT_FALSE(SplitQuotedString(u"\"open,", tokens, u','));
    EXPECT_EQ(Items(tokens), (std::vector<std::u16string>{u"\"open,"}));
}

TEST(QuoteString, QuotesWhenNeeded) {
    const struct {
        const char16_t* item;
        // A single character serves as both opening and closing quote, and an empty pair turns
        // quoting off.
        const char16_t* pair;
        // The item is quoted if it contains one of these characters; an empty list quotes it
        // regardless.
        const char16_t* specials;
        const char16_t* result;
    } cases[] = {
        {u"two words", u"\"\"", u" ", u"\"two words\""},
        {u"word", u"\"\"", u" ", u"word"},
        {u"word", u"\"\"", u"", u"\"word\""},
        {u"word", u"", u"", u"word"},
        {u"a b", u"[]", u" ;", u"[a b]"},
        {u"a;b", u"'", u" ;", u"'a;b'"},
    };
    for (const auto& c : cases) {
        // Four characters are read whatever the item's length. The shortest items have three and a
        // terminator, so a shorter one would be read past its end.
        SCOPED_TRACE(testing::Message() << std::string(c.item, c.item + 4));
        EXPECT_EQ(QuoteString(YUnicodeString(c.item), c.pair, c.specials), c.result);
    }
}

TEST(JoinStrings, TreatsEmptyItemsByMode) {
    const YStringArray items = Array({u"a", u"", u"b"});
    // A skipped item takes its separator with it, so there is no doubled semicolon.
    EXPECT_EQ(JoinStrings(items, u";", u"\"\"", u" ", kJoinSkipEmpty), u"a;b");
    EXPECT_EQ(JoinStrings(items, u";", u"\"\"", u" ", kJoinQuoteEmpty), u"a;\"\";b");
    EXPECT_EQ(JoinStrings(items, u";", u"\"\"", u" ", kJoinKeepEmpty), u"a;;b");
    EXPECT_EQ(JoinStrings(items, u";", u"\"", u" ", kJoinQuoteEmpty), u"a;\"\";b");
    // An empty item at the front leaves no separator: the result is a and not ;a, unlike the empty
    // item in the middle above.
    EXPECT_EQ(JoinStrings(Array({u"", u"a"}), u";", u"", u"", kJoinKeepEmpty), u"a");
    EXPECT_EQ(JoinStrings(Array({u"x y", u"z"}), u", ", u"\"\"", u" ", kJoinSkipEmpty),
              u"\"x y\", z");
    // Quoting empty items applies to items, so an array without any gives an empty string.
    EXPECT_EQ(JoinStrings(YStringArray(), u";", u"\"\"", u"", kJoinQuoteEmpty), u"");
}

TEST(DecodeBackslashEscapes, DecodesEscapes) {
    // Up to three octal digits form one character, and the first other character ends the number:
    // \08 is a NUL followed by 8. \777 is 511, too large for a byte, and comes out as 0xFF. An
    // unknown escape loses its backslash, and so does one at the end of the text.
    const struct {
        std::string text;
        std::string decoded;
    } cases[] = {
        {"\\101", "A"},
        {"\\0A", std::string("\x00"
                             "A",
                             2)},
        {"\\777", "\xff"},
        {"\\1018", "A8"},  // at most three digits
        {"\\08", std::string("\x00"
                             "8",
                             2)},
        {"\\q", "q"},
        {"\\\\", "\\"},
        {"\\b\\e\\n\\r\\t", "\b\x1b\n\r\t"},
        {"end\\", "end"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const YString decoded =
            DecodeBackslashEscapes(YString(c.text.data(), static_cast<int>(c.text.size())));
        // The length is needed because two of the decoded values start with a NUL.
        EXPECT_EQ(std::string(decoded, static_cast<std::size_t>(decoded.GetLength())), c.decoded);
    }
}

TEST(DecodeBackslashEscapes, DecodesUtf16TextWithoutACodePage) {
    // Octal escapes become single UTF-16 units, so \377 is U+00FF, and characters outside the
    // escapes pass through unchanged.
    const struct {
        std::u16string text;
        std::u16string decoded;
    } cases[] = {
        {u"\\033[A\\r", u"\x1b[A\r"},
        {u"\u00fcber \u20ac\\n", u"\u00fcber \u20ac\n"},  // beyond any single-byte page
        {u"\\377\\q\\", u"\u00ffq"},
    };
    for (const auto& c : cases) {
        const YUnicodeString decoded = DecodeBackslashEscapes(ToYUnicodeString(c.text, true));
        EXPECT_EQ(ToU16String(decoded), c.decoded);
        // The input was made secure by the second argument above, and decoding must carry that
        // over to its result.
        EXPECT_TRUE(decoded.IsSecure());
    }
}

}  // namespace
