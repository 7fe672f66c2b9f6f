// Temporary and uniquely named files: the names, the counter that steps past taken names
// (links included, which are never followed), the single-name form, the temporary folder
// from $TMPDIR, and delete-on-close.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "foundation/file.h"
#include "foundation/temp_files.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "platform/errors.h"
#include "platform/tests/scoped_environment.h"

// The number is written in uppercase hexadecimal with no leading zeros: 26 is 1 * 16 + 10, so it
// gives "1A", while 0 still gives one digit.
TEST(TempFileNameTest, FormsHexadecimalNames) {
    struct NameCase {
        platform::DWORD number;
        const char16_t* expected;
    };
    const std::vector<NameCase> cases = {
        {26, u"/t/TEST1A.tmp"}, {255, u"/t/TESTFF.tmp"},
        {1, u"/t/TEST1.tmp"},   {0xFFFFFFFF, u"/t/TESTFFFFFFFF.tmp"},
        {0, u"/t/TEST0.tmp"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(MakeTempFileName(u"/t/TEST", c.number), YUnicodeString(c.expected));
    }
}

TEST(TempFileNameTest, TheTemporaryFolderComesFromTmpdir) {
    {
        ScopedEnvironment temp("TMPDIR", "/var/spool/x");
        EXPECT_EQ(GetTempFolder(), YUnicodeString(u"/var/spool/x/"));
    }
    {
        // An empty value is handled like no folder at all: the result falls back to /tmp/, again
        // with the closing slash.
        ScopedEnvironment temp("TMPDIR", "");
        EXPECT_EQ(GetTempFolder(), YUnicodeString(u"/tmp/"));
    }
    const std::string longFolder = "/" + std::string(400, 'd');
    ScopedEnvironment temp("TMPDIR", longFolder);
    // One slash, 400 letters and the slash added at the end make 402: a long folder comes back
    // uncut.
    EXPECT_EQ(GetTempFolder().GetLength(), 402);
}

class UniqueFileTest : public TempFolderTest {};

TEST_F(UniqueFileTest, CountsPastTakenNamesAndNeverFollowsLinks) {
    WriteBytes("pre1.tmp", "taken");
    // The link's target does not exist, so a check that follows links would call pre2.tmp free,
    // and creating through it would make "elsewhere".
    ASSERT_EQ(::symlink(Native("elsewhere").c_str(), Native("pre2.tmp").c_str()), 0);
    YFile file;
    YUnicodeString name;
    // Starting from 0, the first number tried is 1. The file holds 1 and the link holds 2, so 3 is
    // the first free one.
    ASSERT_TRUE(file.CreateUniqueFile(Path(""), u"pre", 0, name));
    EXPECT_EQ(name, Path("pre3.tmp"));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(ReadBytes("pre1.tmp"), "taken");
    EXPECT_FALSE(YFileStatus(Path("elsewhere")).Exists());

    YFile second;
    ASSERT_TRUE(second.CreateUniqueFile(Path(""), u"pre", 0, name));
    EXPECT_EQ(name, Path("pre4.tmp"));
    YFile started;
    // A start other than 0 is itself the first number tried, so the free name pre1F.tmp is taken
    // at once.
    ASSERT_TRUE(started.CreateUniqueFile(Path(""), u"pre", 0x1F, name));
    EXPECT_EQ(name, Path("pre1F.tmp"));
}

TEST_F(UniqueFileTest, OtherFailuresEndTheSearch) {
    YFile file;
    YUnicodeString name;
    // Only a taken name moves the counter on. With the folder missing, every number would fail
    // alike, so the search stops at 1 and leaves the name it tried in the output.
    EXPECT_FALSE(file.CreateUniqueFile(Path("missing"), u"pre", 0, name));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(name, Path("missing/pre1.tmp"));
}

TEST_F(UniqueFileTest, TempFileWithANumberTriesThatNameOnly) {
    WriteBytes("t1A.tmp", "taken");
    const YUnicodeString folder = Path("");
    YFile file;
    YUnicodeString path;
    // 26 names t1A.tmp and nothing else: with that taken the call fails instead of moving on to
    // t1B.tmp, which the next call gets by asking for 27.
    EXPECT_FALSE(file.CreateTempFile(&folder, u"t", 26, path));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_EXISTS);
    EXPECT_EQ(path, Path("t1A.tmp"));
    EXPECT_EQ(ReadBytes("t1A.tmp"), "taken");
    ASSERT_TRUE(file.CreateTempFile(&folder, u"t", 27, path));
    EXPECT_EQ(path, Path("t1B.tmp"));
}

TEST_F(UniqueFileTest, TempFileInTheTemporaryFolderIsDeletedOnClose) {
    ScopedEnvironment temp("TMPDIR", folder_);
    YFile file;
    file.SetAttributes(platform::FILE_FLAG_DELETE_ON_CLOSE);
    YUnicodeString path;
    // A null folder selects the one from $TMPDIR. The flag is already set on the object when the
    // file is created, and the file must stay visible until Close.
    ASSERT_TRUE(file.CreateTempFile(nullptr, u"probe", 0, path));
    EXPECT_EQ(path, Path("probe1.tmp"));
    EXPECT_TRUE(YFileStatus(path).Exists());
    file.Close();
    EXPECT_FALSE(YFileStatus(path).Exists());
}
