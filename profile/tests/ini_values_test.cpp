// Reading and writing the text of INI values files: each line kind, the limits of the
// number fields, values cut short, and lines that do not read kept in their place.
#include <gtest/gtest.h>

#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

// What a values text reads as, written back.
std::string Rewrite(const std::string& text) {
    // The text goes from UTF-8 to UTF-16, through the parser and back, with no file involved.
    // Expected texts therefore hold just the lines Format gives, with no byte-order mark.
    return Utf8(ParseValues(text)->Format());
}

// One row of the table: the text to read and the exact text it must be written back as. A row
// whose input and output are equal shows that nothing was lost or reformatted.
struct RewriteCase {
    const char* what;
    const char* input;
    const char* output;
};

// Outputs show the written form: CR LF line ends, lower-case hex digits, multi-strings last. In
// the 32-byte case the count 00000021 is 33 bytes: 16 come from the packed line and 17 from the
// spread one, the word after the last byte is dropped, and the result is written as a line of 32
// bytes and a line of one.
const RewriteCase kRewriteCases[] = {
    {"each kind, lines ended by LF or CR alone",
     "D:\"d\"=0000000F\nS:\"s\"=a \"b\" = c\rB:\"b\"=00000002\n 0a FF\nZ:\"z\"=00000001\n item\n",
     "D:\"d\"=0000000f\r\nS:\"s\"=a \"b\" = c\r\nB:\"b\"=00000002\r\n 0a ff\r\n"
     "Z:\"z\"=00000001\r\n item\r\n"},
    {"multi-strings after every other value", "Z:\"z\"=00000000\r\nD:\"d\"=00000001\r\n",
     "D:\"d\"=00000001\r\nZ:\"z\"=00000000\r\n"},
    {"a zero-length binary value takes no line", "B:\"b\"=00000000\r\nD:\"d\"=00000001\r\n",
     "B:\"b\"=00000000\r\nD:\"d\"=00000001\r\n"},
    {"binary lines hold 32 bytes; bytes packed or spread read alike",
     "B:\"b\"=00000021\r\n000102030405060708090a0b0c0d0e0f\r\n\t10 11 12 13 14 15 16 17 18 19 1a "
     "1b 1c 1d 1e 1f 20 ignored\r\n",
     "B:\"b\"=00000021\r\n 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 16 "
     "17 18 19 1a 1b 1c 1d 1e 1f\r\n 20\r\n"},
    {"a name read again replaces the value in its first place",
     "D:\"a\"=00000001\r\nD:\"b\"=00000002\r\nS:\"a\"=x\r\n", "S:\"a\"=x\r\nD:\"b\"=00000002\r\n"},
    {"a value with an empty name is dropped", "D:\"\"=00000001\r\nD:\"a\"=00000002\r\n",
     "D:\"a\"=00000002\r\n"},
    {"seven digits: the line is kept and reading goes on",
     "D:\"x\"=0000001\r\nD:\"y\"=00000002\r\n", "D:\"x\"=0000001\r\nD:\"y\"=00000002\r\n"},
    {"a number that is not all hex digits is kept as it was",
     "D:\"x\"=0000001g\r\nB:\"b\"=-0000001\r\nZ:\"z\"=0000000 \r\n",
     "D:\"x\"=0000001g\r\nB:\"b\"=-0000001\r\nZ:\"z\"=0000000 \r\n"},
    {"lower-case kinds, unknown kinds and blank lines are kept",
     "d:\"x\"=00000001\r\n\r\nQ:\"new\"=00000001\r\n more\r\nS:\"s\"=1\r\n",
     "d:\"x\"=00000001\r\n\r\nQ:\"new\"=00000001\r\n more\r\nS:\"s\"=1\r\n"},
    {"a multi-string cut short by the end of the file is kept",
     "S:\"s\"=1\r\nZ:\"z\"=00000002\r\n one\r\n", "S:\"s\"=1\r\nZ:\"z\"=00000002\r\n one\r\n"},
    {"a multi-string cut short by a value: the value still reads",
     "Z:\"z\"=00000002\r\n one\r\nD:\"d\"=00000001\r\nZ:\"y\"=00000001\r\n two\r\n",
     "Z:\"z\"=00000002\r\n one\r\nD:\"d\"=00000001\r\nZ:\"y\"=00000001\r\n two\r\n"},
    {"a binary value with a pair cut by the line end is kept",
     "B:\"b\"=00000002\r\n 0a f\r\nD:\"d\"=00000001\r\n",
     "B:\"b\"=00000002\r\n 0a f\r\nD:\"d\"=00000001\r\n"},
    {"a binary value cut short by a value: the value still reads",
     "B:\"b\"=00000003\r\n 0a ff\r\nS:\"s\"=x\r\n", "B:\"b\"=00000003\r\n 0a ff\r\nS:\"s\"=x\r\n"},
    {"a huge count ends with the file without taking its size", "B:\"b\"=ffffffff\r\n 00 01\r\n",
     "B:\"b\"=ffffffff\r\n 00 01\r\n"},
    {"damage among the multi-strings stays there: a stray item and a list cut short",
     "D:\"d\"=00000001\r\nZ:\"z\"=00000001\r\n a\r\n stray\r\nZ:\"y\"=00000002\r\n b\r\n",
     "D:\"d\"=00000001\r\nZ:\"z\"=00000001\r\n a\r\n stray\r\nZ:\"y\"=00000002\r\n b\r\n"},
    {"kept lines follow the value read before them, wherever it goes",
     "Z:\"z\"=00000001\r\n a\r\n stray\r\nD:\"d\"=00000001\r\nbad\r\n",
     "D:\"d\"=00000001\r\nbad\r\nZ:\"z\"=00000001\r\n a\r\n stray\r\n"},
    {"a quote inside the name breaks the line, not the rest",
     "S:\"My \"best\"\"=x\r\nS:\"ok\"=y\r\n", "S:\"My \"best\"\"=x\r\nS:\"ok\"=y\r\n"},
};

}  // namespace

TEST(IniValuesText, RewritesEachCase) {
    for (const RewriteCase& test : kRewriteCases) {
        // Names the row in a failure message; the checks below are non-fatal, so the remaining
        // rows still run.
        SCOPED_TRACE(test.what);
        const std::string once = Rewrite(test.input);
        EXPECT_EQ(once, test.output);
        // What was written reads back as the same text.
        EXPECT_EQ(Rewrite(once), once);
    }
}

TEST(IniValuesText, ValuesReadAsTheirKinds) {
    // The hex digits mix cases, the string has spaces at both ends, and the binary value's three
    // bytes are spread over two lines, so each getter has something to lose.
    auto values = ParseValues(
        "D:\"d\"=DEADbeef\r\nS:\"s\"= spaced \r\nB:\"b\"=00000003\r\n 01 02\r\n 03\r\n"
        "Z:\"z\"=00000002\r\n a\r\n  b\r\n");
    DWORD number = 0;
    ASSERT_TRUE(values->Find(u"d")->data->GetDword(number));
    EXPECT_EQ(number, 0xDEADBEEFu);
    YUnicodeString text;
    ASSERT_TRUE(values->Find(u"s")->data->GetString(text));
    // Text starts right after the equals sign and runs to the line end, so the outer spaces belong
    // to it.
    EXPECT_EQ(Utf8(text), " spaced ");
    // A getter of the wrong kind fails instead of giving a number.
    EXPECT_FALSE(values->Find(u"s")->data->GetDword(number));

    const YIniFileData& binary = *values->Find(u"b")->data;
    DWORD size = 0;
    // A null buffer asks for the size alone.
    ASSERT_TRUE(binary.GetBinary(nullptr, size));
    EXPECT_EQ(size, 3u);
    unsigned char bytes[3] = {};
    // On the way in, size is the buffer's capacity: 2 is too small for 3 bytes, so the call must
    // fail. It is set again before the next call.
    size = 2;
    EXPECT_FALSE(binary.GetBinary(bytes, size));
    size = 3;
    ASSERT_TRUE(binary.GetBinary(bytes, size));
    EXPECT_EQ(bytes[0], 1);
    // The third byte stands on the second line, so this shows that the lines were joined.
    EXPECT_EQ(bytes[2], 3);

    YStringArray list;
    ASSERT_TRUE(values->Find(u"z")->data->GetMultiString(list));
    // Fatal, because the next line indexes the second item.
    ASSERT_EQ(list.GetSize(), 2);
    // Just one leading space marks an item line; the second space is part of the item.
    EXPECT_EQ(Utf8(list[1]), " b");
}

TEST(IniValuesText, StorableNamesAndTexts) {
    // The name stands between quotes, so an equals sign, a colon, a space or a non-ASCII letter in
    // it does not end it.
    EXPECT_TRUE(IsStorableValueName(u"a=b:c \x00e9"));
    // A quote would end the name early, and a CR or an LF alone ends a line when read. A value
    // with an empty name is dropped on reading.
    for (const char16_t* name : {u"", u"a\"b", u"a\rb", u"a\nb"}) {
        EXPECT_FALSE(IsStorableValueName(name));
    }
    // Unlike a name, a text may be empty, and it may hold quotes because only the line end closes
    // it.
    EXPECT_TRUE(IsStorableText(u""));
    EXPECT_TRUE(IsStorableText(u"\"quoted\" = \t"));
    EXPECT_FALSE(IsStorableText(u"a\rb"));
    EXPECT_FALSE(IsStorableText(u"a\nb"));
}
