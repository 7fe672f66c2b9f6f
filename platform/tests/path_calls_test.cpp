// Tests of the path-name calls and of moving files.
#include "platform/path_calls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Checks the path-name calls against fixed expectations and file moves against real files in a
// temporary folder. The full-path tests need only text and the current folder, so their paths need
// not exist. The other tests share a fixture that turns short names into UTF-8 paths for the
// standard streams and UTF-16 paths for the calls under test. They create files, make the call,
// then check its result, the last error and often the files left behind.
std::u16string Wide(const std::string& text) {
    return ToUtf16(text, CP_UTF8);
}

// Calls twice: with no buffer the result counts the closing NUL, with enough room it doesn't. For
// "/a/c" that is 5, then 4, and the resize drops the NUL left in the string.
std::u16string FullPath(const std::u16string& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::u16string buffer(needed, u'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    EXPECT_EQ(length + 1, needed);
    buffer.resize(length);
    return buffer;
}

// Segments are resolved as text, so "/a/b/../c" gives "/a/c" without either folder existing. Going
// up from the root stays at the root, and a closing slash is kept.
TEST(GetFullPathNameW, NormalisesTheTextOnly) {
    char current[4096];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    const std::u16string here = Wide(current);
    const struct {
        std::u16string path;
        std::u16string expected;
    } cases[] = {
        {u"/a/b/c", u"/a/b/c"},
        {u"/a//b/./c/", u"/a/b/c/"},
        {u"/a/b/../c", u"/a/c"},
        {u"/../..", u"/"},
        {u"/", u"/"},
        {u"name.txt", here + u"/name.txt"},
        {u"./x/../y", here + u"/y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FromUtf16(c.path, CP_UTF8));
        EXPECT_EQ(FullPath(c.path), c.expected);
    }
    // Zero is the failure result here, so the last error has to tell why.
    EXPECT_EQ(GetFullPathNameW(u"", 0, nullptr, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(GetFullPathNameW, PointsAtTheLastSegment) {
    char16_t buffer[32];
    char16_t* filePart = nullptr;
    // The 13 units are 5 for "/a/b/" and 8 for "file.log", without the NUL.
    ASSERT_EQ(GetFullPathNameW(u"/a/b/file.log", 32, buffer, &filePart), 13u);
    ASSERT_NE(filePart, nullptr);
    EXPECT_EQ(std::u16string(filePart), u"file.log");
}

class MoveFileTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running; with an empty folder path,
    // Native("here") would be "/here", in the root folder.
    void SetUp() override { ASSERT_FALSE(temp_.Path().empty()); }
    std::string Native(const std::string& name) const { return temp_.Path() + "/" + name; }
    std::u16string Path(const std::string& name) const { return Wide(Native(name)); }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so the file is flushed and closed by the end of the
        // statement, before a later call looks at it.
        std::ofstream(Native(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TempFolder temp_;
};

TEST_F(MoveFileTest, LongPathNameNeedsAnExistingPath) {
    Write("here", "x");
    char16_t buffer[4096];
    const std::u16string path = Path("here");
    EXPECT_EQ(GetLongPathNameW(path.c_str(), buffer, 4096), path.size());
    EXPECT_EQ(std::u16string(buffer), path);
    EXPECT_EQ(GetLongPathNameW(Path("missing").c_str(), buffer, 4096), 0u);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing last name and a missing folder on the way to it give different errors.
    EXPECT_EQ(GetLongPathNameW(Path("no/such").c_str(), buffer, 4096), 0u);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(MoveFileTest, KeepsAnExistingTargetUnlessAskedToReplaceIt) {
    Write("source", "new");
    Write("target", "old");
    EXPECT_FALSE(MoveFileW(Path("source").c_str(), Path("target").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The refused move must leave the target's old contents alone.
    EXPECT_EQ(Read("target"), "old");
    EXPECT_TRUE(
        MoveFileExW(Path("source").c_str(), Path("target").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read("target"), "new");
    EXPECT_FALSE(std::ifstream(Native("source")).good());
    EXPECT_TRUE(MoveFileW(Path("target").c_str(), Path("moved").c_str()));
    EXPECT_EQ(Read("moved"), "new");
}

TEST_F(MoveFileTest, ReportsMissingSourcesAndFolders) {
    EXPECT_FALSE(MoveFileW(Path("missing").c_str(), Path("target").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    Write("source", "x");
    EXPECT_FALSE(MoveFileW(Path("source").c_str(), Path("no/target").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(MoveFileTest, RefusesAFileOpenWithoutDeleteSharing) {
    Write("source", "x");
    const HANDLE open = CreateFileW(Path("source").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileW(Path("source").c_str(), Path("target").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // The open handle was the only obstacle: once it is closed, the same move succeeds.
    CloseHandle(open);
    EXPECT_TRUE(MoveFileW(Path("source").c_str(), Path("target").c_str()));
}

}  // namespace
}  // namespace platform
