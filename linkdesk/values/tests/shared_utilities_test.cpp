// The small utilities of the shared library: string lists read back from a buffer,
// escaped separators, octal masks, drive roots, the nearest existing folder and copying a
// picked file into a folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/basic_buffer.h"
#include "foundation/counted_object.h"
#include "foundation/report.h"
#include "foundation/string_array.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/values/drive_roots.h"
#include "linkdesk/values/folder_utilities.h"
#include "linkdesk/values/octal_text.h"
#include "linkdesk/values/text_escape.h"
#include "platform/errors.h"

namespace {

YUnknownPointer<YBasicBuffer> BufferOf(const std::string& bytes) {
    return YUnknownPointer<YBasicBuffer>(
        new YBasicBuffer(bytes.data(), static_cast<platform::DWORD>(bytes.size()), false), true);
}

std::string Utf8Of(const YUnicodeString& text) {
    return std::string(YString(text));
}

}  // namespace

TEST(StringListBufferTest, ReadsListsAndRefusesOverruns) {
    using namespace std::string_literals;
    struct ListCase {
        const char* name;
        std::string bytes;
        bool ok;
        std::vector<std::u16string> strings;
    };
    const std::vector<ListCase> cases = {
        {"one string",
         "\0\0\0\x0a\0\0\0\x06"
         "a\0b\0c\0"s,
         true,
         {u"abc"}},
        {"empty list", "\0\0\0\0"s, true, {}},
        {"bytes after the list", "\0\0\0\0zz"s, true, {}},
        {"three bytes", "\0\0\0"s, false, {}},
        {"total past the end",
         "\0\0\0\x0c\0\0\0\x06"
         "a\0b\0c\0"s,
         false,
         {}},
        {"length past the total",
         "\0\0\0\x0a\0\0\0\x08"
         "a\0b\0c\0"s,
         false,
         {}},
        // Totals and lengths that would wrap 32-bit sums must not read past the buffer.
        {"wrapping total", "\xff\xff\xff\xfd\0\0\0\0"s, false, {}},
        {"wrapping length", "\0\0\0\x08\xff\xff\xff\xfe\0\0\0\0"s, false, {}},
        {"length of all ones", "\0\0\0\x08\xff\xff\xff\xff\0\0\0\0"s, false, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        YStringArray list;
        list.Add(YUnicodeString(u"stale"));
        auto buffer = BufferOf(c.bytes);
        EXPECT_EQ(list.ReadFrom(buffer.Get()), c.ok);
        ASSERT_EQ(list.GetSize(), static_cast<int>(c.strings.size()));
        for (std::size_t i = 0; i < c.strings.size(); ++i) {
            EXPECT_EQ(std::u16string(list[static_cast<int>(i)]), c.strings[i]);
        }
    }
    YStringArray list;
    EXPECT_FALSE(list.ReadFrom(static_cast<const IBuffer*>(nullptr)));
}

TEST(TextEscapeTest, EscapesAndUnescapes) {
    struct EscapeCase {
        const char16_t* plain;
        const char16_t* escaped;
    };
    const std::vector<EscapeCase> cases = {
        {u"a;b", u"a^;b"}, {u"a^b", u"a^^b"}, {u"", u""}, {u";^;", u"^;^^^;"}, {u"ab", u"ab"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(Utf8Of(c.plain));
        EXPECT_EQ(std::u16string(EscapeText(c.plain, u";", u"^")), c.escaped);
        EXPECT_EQ(std::u16string(UnescapeText(c.escaped, u"^")), c.plain);
    }
    EXPECT_EQ(std::u16string(UnescapeText(u"ab^", u"^")), u"ab");
    EXPECT_EQ(std::u16string(UnescapeText(u"^^^", u"^")), u"^");
}

TEST(OctalTextTest, ChecksDigitsRangeAndMaximum) {
    struct OctalCase {
        const char16_t* text;
        platform::DWORD maximum;
        platform::DWORD code;  // 0: valid
    };
    const std::vector<OctalCase> cases = {
        {u"777", 511, 0},
        {u"0000", 511, 0},
        {u"", 511, 0},
        {u"1000", 511, 0xE104006D},
        {u"78", 511, 0xE104006C},
        {u"7 7", 511, 0xE104006C},
        {u"7777", 4095, 0},
        {u"10000", 4095, 0xE104006D},
        {u"37777777777", 0xFFFFFFFF, 0},
        {u"40000000000", 0xFFFFFFFF, 0xE104006E},
        {u"7777777777777777777777777", 511, 0xE104006E},
    };
    for (const OctalCase& c : cases) {
        SCOPED_TRACE(Utf8Of(c.text));
        YReportMessageParams report;
        EXPECT_EQ(ValidateOctalText(c.text, c.maximum, report), c.code == 0);
        EXPECT_EQ(report.GetCode(), c.code);
    }
}

TEST(DriveRootTest, OnlyTheRootIsADrive) {
    char16_t letter = 0;
    EXPECT_TRUE(GetDriveLetter(u"/", letter));
    EXPECT_EQ(letter, u'/');
    EXPECT_FALSE(GetDriveLetter(u"/usr", letter));
    EXPECT_FALSE(GetDriveLetter(nullptr, letter));

    bool exists = false;
    EXPECT_TRUE(IsDriveRoot(u"/", exists));
    EXPECT_TRUE(exists);
    EXPECT_TRUE(IsDriveRoot(u"/tmp/..", exists));
    EXPECT_FALSE(IsDriveRoot(u"/tmp", exists));
    EXPECT_FALSE(IsDriveRoot(u"", exists));

    platform::WIN32_FIND_DATAW data{};
    data.nFileSizeLow = 7;
    EXPECT_FALSE(GetDriveRootFindData(u"/tmp", exists, data));
    EXPECT_EQ(data.nFileSizeLow, 7u);
    ASSERT_TRUE(GetDriveRootFindData(u"/tmp/..", exists, data));
    EXPECT_EQ(data.dwFileAttributes, platform::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_EQ(std::u16string(data.cFileName), u"/tmp/..");
    EXPECT_EQ(data.cAlternateFileName[0], u'\0');
}

class FolderUtilitiesTest : public TempFolderTest {};

TEST_F(FolderUtilitiesTest, FindsTheNearestExistingFolder) {
    ASSERT_EQ(::mkdir(Native("a").c_str(), 0700), 0);
    EXPECT_EQ(FindExistingFolder(Path("a/b/c")), Path("a"));
    EXPECT_EQ(FindExistingFolder(Path("a")), Path("a"));
    EXPECT_EQ(FindExistingFolder(u""), YUnicodeString());
    EXPECT_EQ(FindExistingFolder(u"relative-that-is-missing"), YUnicodeString());
}

TEST_F(FolderUtilitiesTest, CopiesAPickedFileIntoTheFolder) {
    WriteBytes("id.key", "mine");
    const YUnicodeString copied = CopyFileIntoFolder(Path("id.key"), Path("keys/sub"));
    EXPECT_EQ(copied, Path("keys/sub/id.key"));
    EXPECT_EQ(ReadBytes("keys/sub/id.key"), "mine");
    // Picking the same file again points at the same copy.
    EXPECT_EQ(CopyFileIntoFolder(Path("id.key"), Path("keys/sub")), copied);
    // A file already in the folder is its own copy.
    EXPECT_EQ(CopyFileIntoFolder(copied, Path("keys/sub")), copied);
    EXPECT_EQ(CopyFileIntoFolder(u"", Path("keys")), YUnicodeString());
}

TEST_F(FolderUtilitiesTest, NeverPointsAtAnotherFileOfTheSameName) {
    ASSERT_EQ(::mkdir(Native("keys").c_str(), 0700), 0);
    WriteBytes("keys/id.key", "someone else's");
    WriteBytes("id.key", "mine");
    const YUnicodeString copied = CopyFileIntoFolder(Path("id.key"), Path("keys"));
    EXPECT_EQ(copied, Path("keys/id-2.key"));
    EXPECT_EQ(ReadBytes("keys/id-2.key"), "mine");
    EXPECT_EQ(ReadBytes("keys/id.key"), "someone else's");
}

TEST_F(FolderUtilitiesTest, ReportsAFailedCopy) {
    EXPECT_EQ(CopyFileIntoFolder(Path("missing.key"), Path("keys")), YUnicodeString());
    WriteBytes("id.key", "mine");
    WriteBytes("blocker", "a file where the folder should be");
    EXPECT_EQ(CopyFileIntoFolder(Path("id.key"), Path("blocker/keys")), YUnicodeString());
    EXPECT_NE(platform::GetLastError(), 0u);
}
