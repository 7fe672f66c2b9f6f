// Tests of YTextFile: byte-order marks, lines in every encoding and across read
// boundaries, writing, and reading after writing.
#include "foundation/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/tests/string_test_support.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "platform/errors.h"
#include "platform/text.h"

using namespace platform;

namespace {

using TextFileTest = TempFolderTest;

// The file's lines as UTF-16, read until ReadLine fails.
std::vector<std::u16string> ReadAllLines(YTextFile& file) {
    std::vector<std::u16string> lines;
    YUnicodeString line;
    while (file.ReadLine(line)) {
        lines.push_back(Text(line));
        // No case holds more than three lines, so reaching 100 means ReadLine keeps succeeding at
        // the end; without the stop the test would hang.
        if (lines.size() > 100) {
            ADD_FAILURE() << "the reader does not reach the end";
            break;
        }
    }
    // The failing call must also clear the line, so that a caller can't take the previous line for
    // a new one.
    EXPECT_TRUE(line.IsEmpty());
    return lines;
}

std::string Utf16Le(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        // Low byte first: U+20AC becomes AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Utf16Be(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        // High byte first, unit by unit. A character outside the first plane is two units, each
        // written in turn: U+1F600 is D83D DE00 and becomes D8 3D DE 00.
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

TEST_F(TextFileTest, ReadsLinesInEachEncoding) {
    // `kind` is what the file must report once it is open, and `lines` is what reading to the end
    // must give.
    struct Case {
        const char* what;
        std::string bytes;
        DWORD kind;
        std::vector<std::u16string> lines;
    };
    // The long-line case reads 3000 and then 6000 characters. The second line is longer than the
    // whole 4096-byte buffer, so it has to be put together from several reads.
    const std::string a3000(3000, 'a');
    const std::u16string u3000(3000, u'a');
    // CR, LF and CR LF each end a line, and an end at the very end of the file starts no further
    // line. Without a mark, bytes are code page 1252, where 80 is the euro sign. In UTF-8, a byte
    // that belongs to no complete character becomes the character of the same number: FF gives
    // U+00FF, and the cut pair E2 82 gives U+00E2 U+0082. A lone last byte in UTF-16 becomes
    // U+FFFD.
    const std::vector<Case> cases = {
        {"utf-8 mark",
         "\xEF\xBB\xBF"
         "a\r\nb",
         YTextFile::BomUtf8,
         {u"a", u"b"}},
        {"no mark", "a\rb\n\n", YTextFile::BomAnsi, {u"a", u"b", u""}},
        {"ansi 1252", "caf\xE9 \x80\r\n", YTextFile::BomAnsi, {u"café €"}},
        {"empty", "", YTextFile::BomAnsi, {}},
        {"utf-8 four-byte and bad bytes",
         "\xEF\xBB\xBF"
         "\xF0\x9F\x98\x80|\xFF|\x80\nlast",
         YTextFile::BomUtf8,
         {u"\U0001F600|\u00FF|\u0080", u"last"}},
        {"utf-8 cut at the line end and the file end",
         "\xEF\xBB\xBF"
         "x\xE2\x82\ny\xF0\x9F",
         YTextFile::BomUtf8,
         {u"x\u00E2\u0082", u"y\u00F0\u009F"}},
        {"utf-16le mark",
         "\xFF\xFE" + Utf16Le(u"é\r\n€\rz"),
         YTextFile::BomUtf16LE,
         {u"é", u"€", u"z"}},
        {"utf-16be mark",
         "\xFE\xFF" + Utf16Be(u"\U0001F600\nb"),
         YTextFile::BomUtf16BE,
         {u"\U0001F600", u"b"}},
        {"utf-16le odd last byte",
         "\xFF\xFE" + Utf16Le(u"ab") + "c",
         YTextFile::BomUtf16LE,
         {u"ab\uFFFD"}},
        {"four-byte mark reads as utf-16le",
         std::string("\xFF\xFE\0\0", 4),
         YTextFile::BomUtf16LE,
         {std::u16string(1, u'\0')}},
        {"utf-16le without a mark is ansi",
         std::string("a\0\n\0", 4),
         YTextFile::BomAnsi,
         {std::u16string(u"a\0", 2), std::u16string(1, u'\0')}},
        {"utf-8 without a mark is ansi", "\xC3\xA9", YTextFile::BomAnsi, {u"Ã©"}},
        {"long lines", a3000 + "\n" + a3000 + a3000, YTextFile::BomAnsi, {u3000, u3000 + u3000}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "text" + std::to_string(index++);
        WriteBytes(name, c.bytes);
        YTextFile file;
        file.SetByteOrderMark(YTextFile::BomUtf16BE);  // an existing file's mark decides
        ASSERT_TRUE(file.Open(Path(name), GENERIC_READ, OPEN_EXISTING));
        EXPECT_EQ(file.GetByteOrderMark(), c.kind);
        EXPECT_EQ(ReadAllLines(file), c.lines);
        // The last error tells a normal end from a failed read, since ReadLine returns false for
        // both. It is checked before any other call can replace it.
        EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
    }
}

// The buffer holds 4096 bytes of the file; these files put a line end or a character
// across the end of the first read.
TEST_F(TextFileTest, ReadsAcrossTheBufferBoundary) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::u16string> lines;
    };
    // The lengths are chosen around byte 4096. In the first case the mark (2) and 2046 units
    // (4092) make 4094, so CR fills bytes 4094 and 4095 and LF opens the next read; taking them as
    // two ends would add an empty line. In the three-byte case 3 + 4092 = 4095, so only E2 is in
    // the first read. In the four-byte case 3 + 4091 = 4094, so the character is split two and
    // two.
    const std::vector<Case> cases = {
        {"utf-16le CR ends one read, LF starts the next",
         "\xFF\xFE" + Utf16Le(std::u16string(2046, u'x') + u"\r\ny"),
         {std::u16string(2046, u'x'), u"y"}},
        {"utf-16le unit split",
         "\xFF\xFE" + Utf16Le(std::u16string(2046, u'x') + u"é\nz"),
         {std::u16string(2046, u'x') + u"é", u"z"}},
        {"ansi CR LF split", std::string(4095, 'a') + "\r\nb", {std::u16string(4095, u'a'), u"b"}},
        {"utf-8 three-byte character split",
         "\xEF\xBB\xBF" + std::string(4092, 'a') + "\xE2\x82\xAC\nz",
         {std::u16string(4092, u'a') + u"€", u"z"}},
        {"utf-8 four-byte character split",
         "\xEF\xBB\xBF" + std::string(4091, 'a') + "\xF0\x9F\x98\x80\nz",
         {std::u16string(4091, u'a') + u"\U0001F600", u"z"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "boundary" + std::to_string(index++);
        WriteBytes(name, c.bytes);
        YTextFile file;
        ASSERT_TRUE(file.Open(Path(name), GENERIC_READ, OPEN_EXISTING));
        EXPECT_EQ(ReadAllLines(file), c.lines);
    }
}

// ReadLine into a YString gives bytes of the ANSI code page whatever the file holds: the UTF-8
// pair C3 A9 comes out as the single byte E9. A file without a mark is in that code page already.
TEST_F(TextFileTest, NarrowLinesAreInTheAnsiCodePage) {
    WriteBytes("utf8",
               "\xEF\xBB\xBF"
               "caf\xC3\xA9\n");
    WriteBytes("ansi", "caf\xE9\xFF\n");
    YString line;
    YTextFile utf8;
    ASSERT_TRUE(utf8.Open(Path("utf8"), GENERIC_READ, OPEN_EXISTING));
    ASSERT_TRUE(utf8.ReadLine(line));
    EXPECT_EQ(Text(line), "caf\xE9");
    // The only line was closed by its LF, so nothing is left and the call fails instead of giving
    // an empty line.
    EXPECT_FALSE(utf8.ReadLine(line));
    YTextFile ansi;
    ASSERT_TRUE(ansi.Open(Path("ansi"), GENERIC_READ, OPEN_EXISTING));
    ASSERT_TRUE(ansi.ReadLine(line));
    EXPECT_EQ(Text(line), "caf\xE9\xFF");  // the bytes as they are
}

TEST_F(TextFileTest, CreatedFilesGetTheirMarkAndText) {
    // `kind` is set before Open, and `kindAfter` is what the file reports once open. They differ
    // only for BomUndefined, which turns into UTF-16LE when the file is created.
    struct Case {
        DWORD kind;
        DWORD disposition;
        DWORD kindAfter;
        std::string bytes;
    };
    const std::u16string text = u"é€";
    const std::vector<Case> cases = {
        {YTextFile::BomUndefined, CREATE_NEW, YTextFile::BomUtf16LE,
         "\xFF\xFE" + Utf16Le(text + u"\n")},
        {YTextFile::BomAnsi, CREATE_ALWAYS, YTextFile::BomAnsi, "\xE9\x80\n"},
        {YTextFile::BomUtf8, OPEN_ALWAYS, YTextFile::BomUtf8, "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\n"},
        {YTextFile::BomUtf16BE, CREATE_NEW, YTextFile::BomUtf16BE,
         "\xFE\xFF" + Utf16Be(text + u"\n")},
        {YTextFile::BomUtf8, TRUNCATE_EXISTING, YTextFile::BomUtf8,
         "\xEF\xBB\xBF\xC3\xA9\xE2\x82\xAC\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        const std::string name = "created" + std::to_string(index++);
        // TRUNCATE_EXISTING needs a file to be there. Its old contents start with a UTF-16LE mark,
        // so the case also shows that a truncated file takes the kind set on the object, not the
        // mark it had.
        if (c.disposition == TRUNCATE_EXISTING) {
            WriteBytes(name, "\xFF\xFEold contents, longer than the new ones");
        }
        YTextFile file;
        file.SetByteOrderMark(c.kind);
        // The expected bytes end in a bare LF, so the line end is set explicitly; CR LF is written
        // when none is chosen.
        file.SetLineEnd(YTextFile::LineEndLf);
        ASSERT_TRUE(file.Open(Path(name), GENERIC_READ | GENERIC_WRITE, c.disposition));
        EXPECT_EQ(file.GetByteOrderMark(), c.kindAfter);
        ASSERT_TRUE(file.WriteLine(ToYUnicodeString(text)));
        file.Close();
        EXPECT_EQ(ReadBytes(name), c.bytes);
        // The bytes of a whole file, made without one, are the same.
        std::string encoded;
        // EncodeFile adds the mark but no line end, so the text brings its own LF, where WriteLine
        // appended one.
        const YUnicodeString line((text + u"\n").c_str());
        ASSERT_TRUE(YTextFile::EncodeFile(c.kind, line, encoded));
        EXPECT_EQ(encoded, c.bytes);
    }

    // The line ends.
    const std::pair<DWORD, const char*> ends[] = {
        {YTextFile::LineEndCrLf, "x\r\n"},
        {YTextFile::LineEndCr, "x\r"},
        {YTextFile::LineEndLf, "x\n"},
        {YTextFile::LineEndCrLf2, "x\r\n"},
    };
    // ANSI files have no mark, so the bytes are just the text and its end. CREATE_ALWAYS empties
    // the one shared file on each round.
    for (const auto& [lineEnd, bytes] : ends) {
        YTextFile file;
        file.SetByteOrderMark(YTextFile::BomAnsi);
        file.SetLineEnd(lineEnd);
        ASSERT_TRUE(file.Open(Path("ends"), GENERIC_WRITE, CREATE_ALWAYS));
        ASSERT_TRUE(file.WriteLine(u"x"));
        file.Close();
        EXPECT_EQ(ReadBytes("ends"), bytes);
    }
}

TEST_F(TextFileTest, MarkOnlyKindsWriteNoText) {
    YTextFile file;
    file.SetByteOrderMark(YTextFile::BomUtf32LE);
    // Open succeeds and writes the four-byte mark, but text in this encoding is refused.
    ASSERT_TRUE(file.Open(Path("marked"), GENERIC_WRITE, CREATE_NEW));
    EXPECT_FALSE(file.Write(u"text"));
    EXPECT_FALSE(file.WriteLine(u"text"));
    file.Close();
    // The mark stands alone, so neither refused call left any part of its text behind.
    EXPECT_EQ(ReadBytes("marked"), std::string("\xFF\xFE\0\0", 4));
    std::string encoded;
    // The in-memory form refuses the same kind, and its last error says why.
    EXPECT_FALSE(YTextFile::EncodeFile(YTextFile::BomUtf32LE, u"text", encoded));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
}

TEST_F(TextFileTest, OpenAlwaysKeepsAnExistingFilesEncodingAndAppends) {
    WriteBytes("log",
               "\xEF\xBB\xBF"
               "first\r\n");
    YTextFile file;
    file.SetByteOrderMark(YTextFile::BomUtf16LE);
    ASSERT_TRUE(file.Open(Path("log"), GENERIC_READ | FILE_APPEND_DATA, OPEN_ALWAYS));
    // The kind set on the object counts only for a file that Open creates. This one exists with a
    // UTF-8 mark, so UTF-8 stays; writing UTF-16 after it would mix two encodings in one file.
    EXPECT_EQ(file.GetByteOrderMark(), YTextFile::BomUtf8);
    // The new line has to start at the end of the file, after "first".
    ASSERT_TRUE(file.Seek(0, FILE_END));
    ASSERT_TRUE(file.WriteLine(u"second"));
    file.Close();
    EXPECT_EQ(ReadBytes("log"),
              "\xEF\xBB\xBF"
              "first\r\nsecond\r\n");
}

TEST_F(TextFileTest, ReadsWhatWasWritten) {
    YTextFile file;
    file.SetByteOrderMark(YTextFile::BomUtf8);
    ASSERT_TRUE(file.Open(Path("rw"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
    ASSERT_TRUE(file.WriteLine(u"one"));
    ASSERT_TRUE(file.WriteLine(u"two"));
    // After the two writes the position is at the end of the file, so reading needs a move back
    // first.
    ASSERT_TRUE(file.Seek(3, FILE_BEGIN));  // just after the mark
    EXPECT_EQ(ReadAllLines(file), (std::vector<std::u16string>{u"one", u"two"}));
    file.Close();

    // Writing in the middle of what was read ahead: the reader goes on from the file, just
    // after the written text, and never from stale or missing buffer contents.
    WriteBytes("mixed", "aaa\nbbb\nccc\n");
    YTextFile mixed;
    ASSERT_TRUE(mixed.Open(Path("mixed"), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    YUnicodeString line;
    ASSERT_TRUE(mixed.ReadLine(line));
    EXPECT_EQ(Text(line), u"aaa");
    // The reader may have fetched all 12 bytes already, but the position counts only what was
    // handed out: "aaa" and its LF, 4 bytes.
    EXPECT_EQ(mixed.GetPosition(), 4u);
    // The write lands on byte 4, the first "b", and leaves the position at 5. Reading from there
    // gives "bb" and then "ccc".
    ASSERT_TRUE(mixed.Write(u"B"));
    EXPECT_EQ(ReadAllLines(mixed), (std::vector<std::u16string>{u"bb", u"ccc"}));
    ASSERT_TRUE(mixed.Seek(0, FILE_BEGIN));
    ASSERT_TRUE(mixed.ReadLine(line));
    // Starting at byte 4 again, 5000 letters cover all that followed and extend the file to 5004
    // bytes. The position is then at the end, so no line is left to read.
    ASSERT_TRUE(mixed.Write(YUnicodeString(std::u16string(5000, u'w').c_str())));
    EXPECT_EQ(ReadAllLines(mixed), std::vector<std::u16string>{});
    // 5004 - 5000 is 4, just after "aaa" and its LF. The letters have no line end, so the end of
    // the file closes the line.
    ASSERT_TRUE(mixed.Seek(-5000, FILE_CURRENT));
    EXPECT_EQ(ReadAllLines(mixed), std::vector<std::u16string>{std::u16string(5000, u'w')});
    mixed.Close();
    EXPECT_EQ(ReadBytes("mixed"), "aaa\n" + std::string(5000, 'w'));
}

}  // namespace

TEST_F(TextFileTest, FilesReadWholeAreRegularFilesOfBoundedSize) {
    WriteBytes("script.vbs", "one\r\ntwo\r\n");
    // resize_file works on an existing file only, so an empty one is made first.
    WriteBytes("large.txt", "");
    // Sparse: its size is past the bound without the disk holding it.
    std::filesystem::resize_file(Native("large.txt"), YTextFile::kMaxReadFileBytes + 1);
    std::filesystem::create_directories(Native("folder"));
    const struct {
        std::string path;
        DWORD refusal;  // 0: opened; else the refusal's code
    } cases[] = {
        {Native("script.vbs"), 0},
        {"/dev/zero", 0xE1040078},
        {Native("folder"), ERROR_ACCESS_DENIED},
        {Native("large.txt"), 0xE1040079},
        {Native("missing.txt"), ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        YTextFile file;
        YReportMessageParams refusal;
        const YUnicodeString path(platform::ToUtf16(c.path, CP_UTF8).c_str());
        // The result and the code must agree: true goes with code 0, and false with the reason.
        // The refusal is new in each round, so no code carries over from the case before.
        EXPECT_EQ(file.OpenToRead(path, refusal), c.refusal == 0);
        EXPECT_EQ(refusal.GetCode(), c.refusal);
        // Refusals made by the reader itself have E104 in their upper 16 bits, as in 0xE1040078.
        // Platform errors such as ERROR_ACCESS_DENIED are small numbers, give 0 there, and are
        // passed on unchanged.
        EXPECT_EQ(YTextFile::IsReadRefusal(refusal.GetCode()), (c.refusal >> 16) == 0xE104);
        if (c.refusal == 0) {
            EXPECT_EQ(ReadAllLines(file), (std::vector<std::u16string>{u"one", u"two"}));
            // Reaching the end in the normal way must not count as a refusal.
            EXPECT_FALSE(file.GetReadRefusal(refusal));
        } else if (YTextFile::IsReadRefusal(c.refusal)) {
            // The refusal names the file.
            EXPECT_NE(Text(refusal.GetText()).find(Text(path)), std::u16string::npos);
        }
    }
}

TEST_F(TextFileTest, ALineBeyondTheBoundEndsTheReadingWithARefusal) {
    // The two lengths stand on either side of the bound: a line of exactly kMaxLineBytes is still
    // read, and one byte more is refused.
    const std::string longLine(YTextFile::kMaxLineBytes + 1, 'x');
    const std::string fitting(YTextFile::kMaxLineBytes, 'y');
    WriteBytes("lines.txt", "first\n" + fitting + "\n" + longLine + "\nlast\n");
    // However the file was opened: a line is never collected without bound.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "opened to read whole" : "opened");
        YTextFile file;
        YReportMessageParams refusal;
        ASSERT_TRUE(whole ? file.OpenToRead(Path("lines.txt"), refusal)
                          : file.Open(Path("lines.txt"), GENERIC_READ, OPEN_EXISTING));
        YUnicodeString line;
        ASSERT_TRUE(file.ReadLine(line));
        ASSERT_TRUE(file.ReadLine(line));
        // The file has no mark, so each byte is one character and the length equals the byte
        // count.
        EXPECT_EQ(line.GetLength(), static_cast<int>(fitting.size()));
        EXPECT_FALSE(file.ReadLine(line));
        // The part collected before the bound was passed is not handed out as if it were a line.
        EXPECT_TRUE(line.IsEmpty());
        // Refused for good: the rest of the file is not read as lines.
        EXPECT_FALSE(file.ReadLine(line));
        ASSERT_TRUE(file.GetReadRefusal(refusal));
        EXPECT_EQ(refusal.GetCode(), 0xE104007Au);
        EXPECT_NE(Text(refusal.GetText()).find(u"Line 3 of "), std::u16string::npos)
            << platform::FromUtf16(Text(refusal.GetText()), CP_UTF8);
    }
}
