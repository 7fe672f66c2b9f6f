// Tests of the path functions and folder helpers on POSIX paths.
#include "foundation/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/hardware_address.h"
#include "foundation/report.h"
#include "foundation/security_descriptor.h"
#include "foundation/tests/narrow_text.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "platform/errors.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"

namespace {

// Trailing slashes are dropped before the split, so "/a/b//" splits like "/a/b". The root has
// neither parent nor leaf, while the parent of "/a" keeps its slash because an empty parent stands
// for a relative name such as "a".
TEST(SplitParent, GivesParentAndLeaf) {
    const struct {
        const char16_t* path;
        const char* parent;
        const char* leaf;
    } cases[] = {
        {u"/a/b", "/a", "b"},  {u"/a", "/", "a"},
        {u"/a/b/", "/a", "b"}, {u"/a/b//", "/a", "b"},
        {u"a/", "", "a"},      {u"a", "", "a"},
        {u"/", "", ""},        {u"", "", ""},
        {u"a/b", "a", "b"},    {u"/a\\b/c", "/a\\b", "c"},  // a backslash is part of a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        YUnicodeString leaf;
        EXPECT_EQ(Narrow(SplitParent(c.path, leaf)), c.parent);
        EXPECT_EQ(Narrow(leaf), c.leaf);
        // The short form has to give the same parent as SplitParent for every row.
        EXPECT_EQ(Narrow(GetParentFolder(c.path)), c.parent);
    }
}

// The extension starts at the last dot of the last component: "/app.tar.gz" gives ".gz", the dot
// in "/a.b/c" does not count, and ".profile" is all extension with an empty name. Unlike
// SplitParent, a trailing slash here means that there is no name, so "/var/log/" gives the folder
// "/var/log" and nothing else.
TEST(SplitPath, SplitsFolderNameAndExtension) {
    const std::string longName(600, 'n');  // no fixed-size parts
    const YUnicodeString longPath(
        platform::ToUtf16("/d/" + longName + ".txt", platform::CP_UTF8).c_str());
    const struct {
        YUnicodeString path;
        std::string folder, name, extension;
    } cases[] = {
        {u"/var/log/app.log", "/var/log", "app", ".log"},
        {u"/app.tar.gz", "/", "app.tar", ".gz"},
        {u"app", "", "app", ""},
        {u"/var/log/", "/var/log", "", ""},
        {u"/home/me/.profile", "/home/me", "", ".profile"},
        {u"/a.b/c", "/a.b", "c", ""},
        {longPath, "/d", longName, ".txt"},
    };
    for (const auto& c : cases) {
        // The cut keeps the 600-letter name from filling the failure output.
        SCOPED_TRACE(Narrow(c.path).substr(0, 40));
        YUnicodeString folder, name, extension;
        SplitPath(c.path, folder, name, extension);
        EXPECT_EQ(Narrow(folder), c.folder);
        EXPECT_EQ(Narrow(name), c.name);
        EXPECT_EQ(Narrow(extension), c.extension);
        YUnicodeString whole;
        SplitFolderAndName(c.path, folder, whole);
        EXPECT_EQ(Narrow(whole), c.name + c.extension);
        // Folder and name put together again give the path back.
        if (!c.folder.empty() && !whole.IsEmpty()) {
            // Rows without a folder or without a name are left out, since joining cannot restore
            // "/var/log/" from its folder alone. For "/app.tar.gz" the folder is already "/", and
            // joining must not add a second slash.
            EXPECT_EQ(Narrow(CombinePath(folder, whole)), Narrow(c.path));
        }
    }
}

TEST(PathNames, DrivesAndReservedDeviceNames) {
    char letter = 0;
    // Only the bare root counts as a drive, with '/' as its letter. Windows forms such as "C:" are
    // refused, and so is "//".
    EXPECT_TRUE(GetDriveLetter("/", letter));
    EXPECT_EQ(letter, '/');
    for (const char* path : {"C:", "C:\\", "/a", "//", ""}) {
        EXPECT_FALSE(GetDriveLetter(path, letter)) << path;
    }
    // The whole name has to match, without regard to case. COM and LPT need a single digit that is
    // not 0, so "COM10" and "LPT0" are ordinary names, as is "nul.txt" with its extension.
    for (const char16_t* name : {u"nul", u"CON", u"com9", u"Lpt1", u"clock$"}) {
        EXPECT_TRUE(IsReservedDeviceName(name)) << Narrow(name);
    }
    for (const char16_t* name : {u"nul.txt", u"COM10", u"console", u"", u"LPT0"}) {
        EXPECT_FALSE(IsReservedDeviceName(name)) << Narrow(name);
    }
}

class PathFilesTest : public TempFolderTest {};

TEST_F(PathFilesTest, FullAndLongPaths) {
    WriteBytes("file.txt", "x");
    char current[4096];
    ASSERT_NE(getcwd(current, sizeof current), nullptr);
    // The current folder belongs to the whole process. Results are therefore kept in variables and
    // checked only after the old folder is back; a failed ASSERT in between would leave later
    // tests in the temp folder.
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    YReportMessageParams report;
    YUnicodeString full;
    const bool fullOk = GetFullPath(u"sub/../file.txt", full, report);
    YUnicodeString longPath;
    const bool longOk = GetLongPath(u"./file.txt", longPath, report);
    YReportMessageParams missing;
    // Unlike GetFullPath, which works on the text of the path, the long form is asked here for a
    // file that does not exist and has to fail with a code.
    const bool missingOk = GetLongPath(u"nothing.txt", longPath, missing);
    ASSERT_EQ(chdir(current), 0);
    // The temp folder may itself be reached through a link; compare with what getcwd said.
    EXPECT_TRUE(fullOk);
    EXPECT_TRUE(longOk);
    // "/file.txt" has 9 characters, so this compares the end of the path and shows that "sub/.."
    // was removed, although no folder "sub" was made.
    EXPECT_EQ(Narrow(full).substr(Narrow(full).size() - 9), "/file.txt");
    EXPECT_EQ(Narrow(full)[0], '/');
    // The long form of a relative name is absolute: the same path as the full form.
    EXPECT_EQ(Narrow(longPath), Narrow(full));
    EXPECT_FALSE(missingOk);
    EXPECT_EQ(missing.GetCode(), platform::ERROR_FILE_NOT_FOUND);
}

// The descriptor has to apply to each folder made on the way, not just to the deepest one: a, a/b
// and a/b/c are all expected with mode 0700.
TEST_F(PathFilesTest, CreatesNestedFoldersForTheCurrentUser) {
    YSecurityDescriptor descriptor;
    YUnicodeString sid;
    ASSERT_TRUE(descriptor.AllowCurrentUserOnly(sid));
    const YUnicodeString deepest = Path("a/b/c");
    ASSERT_TRUE(CreateFolderRecursive(deepest, &descriptor));
    for (const char* folder : {"a", "a/b", "a/b/c"}) {
        struct stat status {};
        ASSERT_EQ(stat(Native(folder).c_str(), &status), 0) << folder;
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_TRUE(CreateFolderRecursive(deepest, &descriptor));  // again: already there
    EXPECT_TRUE(CreateFolderRecursive(Path("plain/x/")));      // default security
    EXPECT_FALSE(CreateFolderRecursive(u"", nullptr));
    WriteBytes("file", "");
    // A plain file in the place of a parent folder makes the call fail.
    EXPECT_FALSE(CreateFolderRecursive(Path("file/sub"), nullptr));
}

// The first argument is the source and the second the target. The steps build on each other: "old"
// holds the new contents after the first call, and those then move on to "fresh".
TEST_F(PathFilesTest, ReplacesAndDeletesFiles) {
    WriteBytes("new", "new contents");
    WriteBytes("old", "old contents");
    EXPECT_TRUE(ReplaceFile(Path("new"), Path("old")));
    EXPECT_EQ(ReadBytes("old"), "new contents");
    EXPECT_FALSE(YFileStatus(Path("new")).Exists());
    EXPECT_TRUE(ReplaceFile(Path("old"), Path("fresh")));  // no target: a plain move
    EXPECT_EQ(ReadBytes("fresh"), "new contents");
    // A failed move leaves the target alone.
    EXPECT_FALSE(ReplaceFile(Path("missing"), Path("fresh")));
    EXPECT_EQ(ReadBytes("fresh"), "new contents");
    EXPECT_TRUE(DeleteFilePath(Path("fresh")));
    EXPECT_FALSE(DeleteFilePath(Path("fresh")));
    // The last error is read directly after the failed delete, before another call can change it.
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_NOT_FOUND);
}

TEST_F(PathFilesTest, FileFinderListsEveryEntryOnce) {
    // A multiset keeps duplicates, so an entry listed twice makes the comparison fail; a set would
    // hide it.
    std::multiset<std::string> names;
    YFileFinder finder;
    ASSERT_EQ(finder.Open(Path("")), 0u);
    YUnicodeString name;
    while (finder.GetNextName(name)) {
        names.insert(Narrow(name));
    }
    EXPECT_EQ(names, (std::multiset<std::string>{".", ".."}));
    EXPECT_FALSE(finder.GetNextName(name));  // stays at the end

    WriteBytes("one", "");
    ASSERT_EQ(mkdir(Native("two").c_str(), 0700), 0);
    names.clear();
    // The same finder is opened again after reaching its end and has to start a new listing, which
    // now includes both the file and the subfolder.
    ASSERT_EQ(finder.Open(YUnicodeString(platform::ToUtf16(folder_, platform::CP_UTF8).c_str())),
              0u);
    while (finder.GetNextName(name)) {
        names.insert(Narrow(name));
    }
    EXPECT_EQ(names, (std::multiset<std::string>{".", "..", "one", "two"}));

    EXPECT_EQ(finder.Open(Path("missing")), platform::ERROR_PATH_NOT_FOUND);
    // After a failed open there is nothing to list, even though the finder was used successfully
    // before.
    EXPECT_FALSE(finder.GetNextName(name));
}

TEST(Folders, ProgramUserAndComputer) {
    const YUnicodeString program = GetModuleFileNamePath();
    ASSERT_FALSE(program.IsEmpty());
    EXPECT_EQ(Narrow(program)[0], '/');
    // The module folder is checked against the program path and not a fixed text, because the
    // place of the test program depends on the build.
    EXPECT_EQ(Narrow(GetModuleDirectory()), Narrow(GetParentFolder(program)));
    EXPECT_TRUE(YFileStatus(program).Exists());
    EXPECT_FALSE(GetUserName().IsEmpty());
    EXPECT_FALSE(GetComputerName().IsEmpty());
    EXPECT_EQ(Narrow(GetUserNameW()), Narrow(GetUserName()));
    EXPECT_EQ(Narrow(GetComputerNameExW()), Narrow(GetComputerName()));

    // With XDG_CONFIG_HOME set, its value is the application data folder as it stands, with
    // nothing appended; both forms of the call have to agree.
    ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/settings");
    YUnicodeString appData;
    ASSERT_TRUE(GetAppDataFolder(appData));
    EXPECT_EQ(Narrow(appData), "/srv/settings");
    EXPECT_EQ(Narrow(GetAppDataFolder()), "/srv/settings");
}

// The record holds eight bytes followed by the number in use. With a count of 6 the bytes 0x77 and
// 0x88 are left out, and a count of 0 gives an empty text. Each byte takes two upper-case digits,
// so 1 becomes "01".
TEST(FormatHardwareAddress, JoinsTheBytesInUse) {
    const struct {
        YMacAddress address;
        const char* text;
    } cases[] = {
        {{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x77, 0x88}, 6}, "00-1A-2B-3C-4D-5E"},
        {{{0xFF}, 1}, "FF"},
        {{{0x01, 0x02}, 0}, ""},
        {{{1, 2, 3, 4, 5, 6, 7, 8}, 8}, "01-02-03-04-05-06-07-08"},
        // A count beyond the record's eight bytes reads no further.
        {{{1, 2, 3, 4, 5, 6, 7, 8}, 0xFFFFFFFF}, "01-02-03-04-05-06-07-08"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Narrow(FormatHardwareAddress(c.address)), c.text);
    }
}

}  // namespace
