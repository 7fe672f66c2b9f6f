// The path tests on a temporary folder: share roots, existence with and without a final '/',
// folder and file parts of paths that do not exist yet, the nearest existing folder and
// whether it may be written to (checked as an unprivileged user, since root may write
// anywhere).
#include "linkdesk/options/path_tests.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tests/as_unprivileged_user.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

using namespace platform;

namespace {

// These tests check the path functions by their return values and by what they store in their
// output arguments. The fixture gives each test a temporary folder holding logs/old.log, while the
// share-root test works on path text alone and needs no fixture. The temporary folder's name is
// known only at run time, so the tables write it as a leading '@' that is expanded just before
// use. Narrow turns the UTF-16 strings into UTF-8 for traces and comparisons.
std::string Narrow(const YUnicodeString& text) {
    return FromUtf16(static_cast<const char16_t*>(text), CP_UTF8);
}

// Native and Path build the same absolute path in two forms: UTF-8 for the standard library and
// chmod, and YUnicodeString for the functions under test.
class PathTestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty folder path, Native("logs") would be "/logs" and the next line would work
        // at the root of the file system. The fatal assertion leaves SetUp before that.
        ASSERT_FALSE(temp_.Path().empty());
        std::filesystem::create_directories(Native("logs"));
        // The unnamed stream is destroyed at the end of the statement, so the file is written and
        // closed before the test body runs.
        std::ofstream(Native("logs/old.log")) << "x";
    }
    std::string Native(const std::string& name) const { return temp_.Path() + "/" + name; }
    YUnicodeString Path(const std::string& name) const {
        return YUnicodeString(Native(name).c_str());
    }

    TempFolder temp_{"path_tests"};
};

// A share root is exactly two slashes, a server and a share, with at most one final slash.
// "//server/share/" passes, while a third part, a missing share or a third leading slash fails.
TEST(PathTestsShareRootTest, OnlyServerAndShareAreAShareRoot) {
    const struct {
        const char16_t* path;
        bool isRoot;
        const char16_t* share;
    } cases[] = {
        {u"//server/share", true, u"share"},
        {u"//server/share/", true, u"share"},
        {u"//server", false, u""},
        {u"//server/", false, u""},
        {u"//server/share/dir", false, u""},
        {u"///share", false, u""},
        {u"//", false, u""},
        {u"/server/share", false, u""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(Narrow(YUnicodeString(test.path)));
        // A new string for each row starts empty, so a rejected path must store nothing in it.
        YUnicodeString share;
        EXPECT_EQ(IsUncShareRoot(YUnicodeString(test.path), &share), test.isRoot);
        EXPECT_EQ(share, YUnicodeString(test.share));
        WIN32_FIND_DATAW data{};
        // Both functions must agree on what a share root is. The attributes are compared for
        // equality, so no bit besides FILE_ATTRIBUTE_DIRECTORY may be set.
        EXPECT_EQ(GetShareRootFindData(YUnicodeString(test.path), data), test.isRoot);
        if (test.isRoot) {
            EXPECT_EQ(std::u16string(data.cFileName), u"share");
            EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
        }
    }
}

// The same file, logs/old.log, is found when any entry will do and refused when a folder is
// required. The reported name is the last part without its final slash, except that "/" is its own
// name.
TEST_F(PathTestsTest, ExistenceOfFoldersFilesAndTheRoot) {
    const struct {
        std::string path;
        bool mustBeFolder;
        bool exists;
        const char16_t* name;
    } cases[] = {
        {"/", true, true, u"/"},
        {"@/logs", true, true, u"logs"},
        {"@/logs/", true, true, u"logs"},
        {"@/logs/old.log", false, true, u"old.log"},
        {"@/logs/old.log", true, false, u""},
        {"@/logs/missing.log", false, false, u""},
        {"@/missing/", true, false, u""},
        {"", false, false, u""},
    };
    for (const auto& test : cases) {
        // rfind with position 0 matches only at the start, so "@/logs" becomes the temporary
        // folder plus "/logs", while "/" and the empty path pass through unchanged.
        const std::string path =
            test.path.rfind('@', 0) == 0 ? temp_.Path() + test.path.substr(1) : test.path;
        SCOPED_TRACE(path);
        WIN32_FIND_DATAW data{};
        EXPECT_EQ(PathExists(YUnicodeString(path.c_str()), &data, test.mustBeFolder), test.exists);
        if (test.exists) {
            EXPECT_EQ(std::u16string(data.cFileName), test.name);
        }
    }
}

// The result tells whether the folder part exists, not the file: "@/logs/app.log" gives true
// though there is no app.log. A path that is itself an existing folder goes wholly into the folder
// part, and a missing folder is still split off and returned.
TEST_F(PathTestsTest, FolderAndFilePartsOfPathsThatMayNotExistYet) {
    const struct {
        std::string path;
        bool folderExists;
        std::string folder;
        const char16_t* file;
    } cases[] = {
        {"@/logs/app.log", true, "@/logs", u"app.log"},
        {"@/logs/old.log", true, "@/logs", u"old.log"},
        {"@/logs", true, "@/logs", u""},
        {"@/missing/app.log", false, "@/missing", u"app.log"},
        {"/", true, "/", u""},
    };
    const auto expand = [this](const std::string& text) {
        return text.rfind('@', 0) == 0 ? temp_.Path() + text.substr(1) : text;
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        YUnicodeString folder;
        YUnicodeString file;
        EXPECT_EQ(SplitPathToFolderAndFile(YUnicodeString(expand(test.path).c_str()), folder, file),
                  test.folderExists);
        EXPECT_EQ(Narrow(folder), expand(test.folder));
        EXPECT_EQ(file, YUnicodeString(test.file));
    }

    // An empty path must fail without touching the outputs, and the preset text shows whether they
    // were written.
    YUnicodeString folder(u"kept");
    YUnicodeString file(u"kept");
    EXPECT_FALSE(SplitPathToFolderAndFile(YUnicodeString(), folder, file));
    EXPECT_EQ(folder, YUnicodeString(u"kept"));
    EXPECT_EQ(file, YUnicodeString(u"kept"));
}

TEST_F(PathTestsTest, TheNearestExistingFolderAndWhatWouldBeMade) {
    YUnicodeString existing;
    YUnicodeString remainder;
    // The search climbs past new2 and new1 to logs. The parts it passed come back joined, without
    // the final slash.
    ASSERT_TRUE(FindExistingAncestor(Path("logs/new1/new2/"), existing, remainder));
    EXPECT_EQ(existing, Path("logs"));
    EXPECT_EQ(remainder, YUnicodeString(u"new1/new2"));

    // The outputs still hold the previous results, so this also checks that the remainder is
    // emptied when the whole path exists.
    ASSERT_TRUE(FindExistingAncestor(Path("logs"), existing, remainder));
    EXPECT_EQ(existing, Path("logs"));
    EXPECT_TRUE(remainder.IsEmpty());

    // A file is no folder to write into: its own folder is the ancestor.
    ASSERT_TRUE(FindExistingAncestor(Path("logs/old.log/sub"), existing, remainder));
    EXPECT_EQ(existing, Path("logs"));
    EXPECT_EQ(remainder, YUnicodeString(u"old.log/sub"));

    // No part of this relative path exists, so there is no ancestor to report.
    EXPECT_FALSE(
        FindExistingAncestor(YUnicodeString(u"no-such-first-part/new"), existing, remainder));
}

TEST_F(PathTestsTest, WritableMeansTheNearestExistingFolderMayTakeNewEntries) {
    // The modes set below let another user pass through the temporary folder (0755), create
    // entries in logs (0777), and enter but not write to sealed (0555). Without the first, that
    // user might fail on the way in and the results would say nothing about the two subfolders.
    std::filesystem::create_directories(Native("sealed"));
    ::chmod(temp_.Path().c_str(), 0755);
    ::chmod(Native("logs").c_str(), 0777);
    ::chmod(Native("sealed").c_str(), 0555);

    EXPECT_TRUE(IsFolderWritable(Path("logs/new1/new2")));
    EXPECT_EQ(RunAsUnprivilegedUser([&] { return IsFolderWritable(Path("logs/new1")); }), true);
    // new1 does not exist, so the answer comes from sealed, and asking about sealed itself must
    // give the same one.
    EXPECT_EQ(RunAsUnprivilegedUser([&] { return IsFolderWritable(Path("sealed/new1")); }), false);
    EXPECT_EQ(RunAsUnprivilegedUser([&] { return IsFolderWritable(Path("sealed")); }), false);
    EXPECT_FALSE(IsFolderWritable(YUnicodeString(u"no-such-first-part/new")));
}

}  // namespace
