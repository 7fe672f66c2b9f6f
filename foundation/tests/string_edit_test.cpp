// Index checks, substrings and the editing operations of the strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings.h"
#include "foundation/tests/string_test_support.h"

namespace {

using Pointer = const char16_t*;

// Pins the edges of the string editing calls: which indexes raise the string error, which are
// clamped, and what each edit returns. Index arguments of Find, Insert, Delete and the accessors
// are checked strictly, while Left, Right and Mid cut their arguments to the text. Later tests
// cover replacing, trimming, direct writes between GetBuffer and ReleaseBuffer, and the exchange
// with UNICODE_STRING.
TEST(StringIndex, BadIndexesRaiseTheStringError) {
    YUnicodeString s(u"abc");
    const int length = s.GetLength();
    // GetAt refuses the terminator's position, whereas operator[] accepts it and fails from length
    // + 1 on.
    ExpectStringError([&] { s.GetAt(length); });
    ExpectStringError([&] { s.GetAt(-1); });
    ExpectStringError([&] { s[length + 1]; });
    ExpectStringError([&] { s[-1]; });
    ExpectStringError([&] { s.Find(u"a", length + 1); });
    ExpectStringError([&] { s.Find(u'a', length + 1); });
    ExpectStringError([&] { s.Find(u'a', -1); });
    ExpectStringError([&] { s.Insert(length + 1, u"x"); });
    // The value -1 means the end for Insert, so -2 is the first negative index that fails.
    ExpectStringError([&] { s.Insert(-2, u'x'); });
    ExpectStringError([&] { s.Delete(-1, 1); });
    ExpectStringError([&] { s.Delete(0, -1); });
    // Two characters from index 2 would reach past the end of abc. Delete raises the error and
    // does not shorten the count.
    ExpectStringError([&] { s.Delete(2, 2); });
    // A count of zero does not excuse a start beyond the end.
    ExpectStringError([&] { s.Delete(length + 1, 0); });
    YString n("ab");
    ExpectStringError([&] { n.SetAt(2, 'x'); });
    // Nothing was changed by the failed calls.
    EXPECT_EQ(Text(s), u"abc");
    EXPECT_EQ(Text(n), "ab");
}

TEST(StringIndex, TheEndIsAValidPosition) {
    YUnicodeString s(u"abc");
    EXPECT_EQ(s[3], u'\0');
    EXPECT_EQ(s.GetAt(2), u'c');
    EXPECT_EQ(s.Find(u"a", 3), -1);
    EXPECT_EQ(s.Find(u'c', 3), -1);
    // An empty search text matches at the start position itself, even at the end of the string.
    EXPECT_EQ(s.Find(u"", 3), 3);
    EXPECT_EQ(s.Insert(-1, u"d"), 4);
    EXPECT_EQ(s.Insert(4, u'e'), 5);
    EXPECT_EQ(Text(s), u"abcde");
    EXPECT_EQ(s.Delete(5, 0), 5);
    EXPECT_EQ(s.Delete(0, 5), 0);
    EXPECT_TRUE(s.IsEmpty());
    YString n("ab");
    n.SetAt(1, 'c');
    EXPECT_EQ(Text(n), "ac");
}

TEST(StringSubstrings, CutClampAndShare) {
    const YUnicodeString s(u"abcdef");
    struct Case {
        const char* name;
        YUnicodeString part;
        std::u16string expected;
        // True where the whole string is asked for, so that the result must use the source's
        // buffer and not a copy.
        bool shares;
    };
    // Negative counts give an empty string. A negative start is moved to 0 without shortening the
    // count, so Mid(-2, 3) gives three characters, abc, and not just one.
    const std::vector<Case> cases = {
        {"Left(2)", s.Left(2), u"ab", false},         {"Left(0)", s.Left(0), u"", false},
        {"Left(-3)", s.Left(-3), u"", false},         {"Left(len)", s.Left(6), u"abcdef", true},
        {"Left(len+9)", s.Left(15), u"abcdef", true}, {"Right(2)", s.Right(2), u"ef", false},
        {"Right(-1)", s.Right(-1), u"", false},       {"Right(len)", s.Right(6), u"abcdef", true},
        {"Mid(2,3)", s.Mid(2, 3), u"cde", false},     {"Mid(4,10)", s.Mid(4, 10), u"ef", false},
        {"Mid(len)", s.Mid(6), u"", false},           {"Mid(2)", s.Mid(2), u"cdef", false},
        {"Mid(0,len)", s.Mid(0, 6), u"abcdef", true}, {"Mid(-2,3)", s.Mid(-2, 3), u"abc", false},
        {"Mid(1,-1)", s.Mid(1, -1), u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.part), c.expected);
        // The casts compare buffer addresses; equal text in two buffers would not count as shared.
        EXPECT_EQ(static_cast<Pointer>(c.part) == static_cast<Pointer>(s), c.shares);
        EXPECT_FALSE(c.part.IsSecure());
    }
}

TEST(StringEdit, ReplaceText) {
    struct Case {
        const char16_t* value;
        const char16_t* text;
        const char16_t* replacement;
        int count;
        const char16_t* expected;
    };
    // Matches are taken from left to right without overlap, and inserted text is not searched
    // again: aaaa with a replaced by aa gives 4 matches and 8 characters. An empty or null search
    // text matches nothing, and a null replacement deletes the match.
    const Case cases[] = {
        {u"abab", u"ab", u"x", 2, u"xx"},       {u"aaa", u"aa", nullptr, 1, u"a"},
        {u"abc", u"", u"x", 0, u"abc"},         {u"abc", nullptr, u"x", 0, u"abc"},
        {u"abc", u"z", u"x", 0, u"abc"},        {u"a.b.c", u".", u"--", 2, u"a--b--c"},
        {u"aaaa", u"a", u"aa", 4, u"aaaaaaaa"}, {u"xy", u"xy", u"", 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        YUnicodeString s(c.value);
        EXPECT_EQ(s.Replace(c.text, c.replacement), c.count);
        EXPECT_EQ(Text(s), c.expected);
    }
}

TEST(StringEdit, CharacterEditsAndCounts) {
    YUnicodeString s(u"banana");
    EXPECT_EQ(s.Replace(u'a', u'o'), 3);
    EXPECT_EQ(Text(s), u"bonono");
    EXPECT_EQ(s.Remove(u'o'), 3);
    EXPECT_EQ(Text(s), u"bnn");
    EXPECT_EQ(s.Remove(u'z'), 0);
    EXPECT_EQ(s.Append(u'!'), 4);
    // A narrow character can be appended to a wide string.
    s += 'x';
    s += u"yz";
    EXPECT_EQ(Text(s), u"bnn!xyz");
    // Insert and Append return the new length: 7 + 1 = 8 here, then 8 + 2 = 10, as the count takes
    // just two of the five digits.
    EXPECT_EQ(s.Insert(0, u"[", 1), 8);
    EXPECT_EQ(s.Append(u"12345", 2), 10);
    EXPECT_EQ(Text(s), u"[bnn!xyz12");
}

TEST(StringEdit, CaseAndTrim) {
    // U+0130 is already upper case and lowers to a plain i, so the length stays at four.
    YUnicodeString wide(u"\u00e4bc\u0130");
    wide.MakeUpper();
    EXPECT_EQ(Text(wide), u"\u00c4BC\u0130");
    wide.MakeLower();
    EXPECT_EQ(Text(wide), u"\u00e4bci");

    const std::vector<std::pair<std::u16string, std::u16string>> trims = {{u"  a b \t\r\n", u"a b"},
                                                                          {u"\u3000x\u00a0", u"x"},
                                                                          {u" \t ", u""},
                                                                          {u"", u""},
                                                                          {u"ab", u"ab"}};
    for (const auto& [value, expected] : trims) {
        SCOPED_TRACE(testing::Message() << value.size() << " characters");
        YUnicodeString s(value.c_str());
        s.TrimLeft();
        s.TrimRight();
        EXPECT_EQ(Text(s), expected);
    }
    // In the narrow string the bytes 0x85 and 0xA0 do not count as white space, so trimming stops
    // at them and removes just the outer blanks.
    YString narrow(
        " \x85"
        "Abc\xa0 ");
    narrow.TrimLeft();
    narrow.TrimRight();
    narrow.MakeUpper();
    EXPECT_EQ(Text(narrow),
              "\x85"
              "ABC\xa0");
}

TEST(StringEdit, GetBufferAndReleaseBuffer) {
    YUnicodeString s(u"hello");
    const YUnicodeString copy(s);
    // Asking for less room than the text needs cuts the text to three characters. The buffer is
    // shared with copy at this point, so s must get its own before the write below.
    char16_t* buffer = s.GetBuffer(3);
    EXPECT_EQ(Text(s), u"hel");
    buffer[2] = u'p';
    // Without a length, ReleaseBuffer measures the text up to the first NUL.
    s.ReleaseBuffer();
    EXPECT_EQ(Text(s), u"hep");
    EXPECT_EQ(Text(copy), u"hello");

    buffer = s.GetBuffer(8);
    // Eight characters fill exactly the room asked for, so the release below keeps all of them.
    std::char_traits<char16_t>::copy(buffer, u"12345678", 8);
    s.ReleaseBuffer(100);  // beyond the room: cut to it
    EXPECT_EQ(Text(s), u"12345678");
    s.GetBuffer()[2] = u'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(Text(s), u"12");

    YString shared("abc");
    const YString other(shared);
    shared.ReleaseBuffer(50);  // without GetBuffer: the shared buffer stays untouched
    EXPECT_EQ(Text(shared), "abc");
    EXPECT_EQ(Text(other), "abc");
    // Even an empty string with no room requested gives a usable pointer.
    EXPECT_TRUE(YString().GetBuffer(0) != nullptr);
}

TEST(StringEdit, CountedDescriptorBothWays) {
    char16_t text[] = u"abcd";
    // The descriptor counts bytes, not characters: Length 6 covers abc and leaves out the d that
    // follows in the array.
    const platform::UNICODE_STRING in{6, 10, text};
    const YUnicodeString s(in, true);
    EXPECT_EQ(Text(s), u"abc");
    EXPECT_TRUE(s.IsSecure());
    const platform::UNICODE_STRING out = s.GetUnicodeString();
    EXPECT_EQ(out.Length, 6);
    EXPECT_EQ(out.Buffer, static_cast<Pointer>(s));
    // The room includes the terminator: 6 bytes of text plus 2.
    EXPECT_GE(out.MaximumLength, 8);

    YUnicodeString big;
    big.GetBuffer(40000);
    // The length is given because the characters were never written, and measuring could stop at
    // any NUL among them.
    big.ReleaseBuffer(40000);
    // 40000 characters take 80000 bytes, more than the 16-bit fields hold, so both stop at 0xFFFF.
    EXPECT_EQ(big.GetUnicodeString().Length, 0xFFFF);
    EXPECT_EQ(big.GetUnicodeString().MaximumLength, 0xFFFF);
    EXPECT_EQ(YUnicodeString().GetUnicodeString().MaximumLength, 0);
}

}  // namespace
