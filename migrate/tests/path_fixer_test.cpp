// The path fixer: which stored paths move to the new folder, and the files copied out of
// an older installation's program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "migrate/path_fixer.h"
#include "migrate/simple_router.h"
#include "migrate/tests/migrate_test_support.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"

namespace {

namespace fs = std::filesystem;

// Runs the path fixer on stored values and checks both the resulting path and the report it sends.
// The tests build a PathFixer from an old and a new folder, pass a value by reference and compare
// it afterwards, with a RecordingDestination catching the information reports. The copy tests also
// look at the files left in the scratch program folder. The last test goes through FixSessionPaths
// with a real session file. Narrow and Wide convert between UTF-8 and the library's string type.
std::string Narrow(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

YUnicodeString Wide(const std::string& text) {
    return YUnicodeString(platform::ToUtf16(text, platform::CP_UTF8).c_str());
}

class MigratePathFixerTest : public MigrateTest {};

TEST_F(MigratePathFixerTest, OnlyPathsInsideTheOldFolderMove) {
    // The old folder has to match as whole path components and in exact case: /srv/old2 and
    // /srv/older only share its first letters, and /srv/Old differs in case. A separator at the
    // end of either folder makes no difference, so moving /srv/old to /srv/old/ changes nothing.
    struct Case {
        const char* oldFolder;
        const char* newFolder;
        const char* value;
        const char* expected;  // null: unchanged and not logged
    } const cases[] = {
        {"/srv/old", "/srv/new", "/srv/old/Scripts/a.vbs", "/srv/new/Scripts/a.vbs"},
        {"/srv/old/", "/srv/new", "/srv/old/Scripts/a.vbs", "/srv/new/Scripts/a.vbs"},
        {"/srv/old", "/srv/new", "/srv/old", "/srv/new"},
        {"/srv/old", "/srv/new", "/srv/old/logs/", "/srv/new/logs"},
        {"/srv/old", "/srv/new", "/srv/other/a.vbs", nullptr},
        {"/srv/old", "/srv/new", "/srv/Old/Scripts/a.vbs", nullptr},
        {"/srv/old", "/srv/new", "/srv/old2/a.vbs", nullptr},
        {"/srv/old", "/srv/new", "/srv/older", nullptr},
        {"/srv/old", "/srv/old/", "/srv/old/a.vbs", nullptr},
        {"D:\\Old", "D:\\New", "D:\\Old\\Scripts\\a.vbs", "D:\\New\\Scripts\\a.vbs"},
        {"D:\\Old\\", "D:\\New", "D:\\Old2\\x", nullptr},
        {"/srv/old", "/srv/new", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new recorder for each row, so that reports of earlier rows cannot satisfy the check.
        RecordingDestination log({kTopicInformation});
        const PathFixer fixer(Wide(c.oldFolder), Wide(c.newFolder));
        YUnicodeString value = Wide(c.value);
        fixer.FixPath(u"script file path", value);
        EXPECT_EQ(Narrow(value), c.expected != nullptr ? c.expected : c.value);
        if (c.expected != nullptr) {
            // Comparing the whole list also proves that there was exactly one report.
            EXPECT_EQ(log.Texts(), std::vector<std::string>{"Changed script file path from " +
                                                            std::string(c.value) + " to " +
                                                            c.expected + "\r\n"});
        } else {
            EXPECT_TRUE(log.Texts().empty());
        }
    }
}

class MigratePathCopyTest : public MigrateTest {};

TEST_F(MigratePathCopyTest, FilesBelowProgramFilesAreCopiedBesideTheNewProgram) {
    // The source lies outside the old configuration folder but below a Program Files folder, and a
    // file of the same name already waits at the target.
    WriteBytes("Program Files/Old/Keymaps/MyKeys.key", "new keys");
    WriteBytes("program/keymaps/MyKeys.key", "first");
    const PathFixer fixer(Path("old"), Path("new"));
    // Twice: each run keeps the file it finds under a backup name of its own.
    for (const char* existing : {"first", "new keys"}) {
        SCOPED_TRACE(existing);
        RecordingDestination log({kTopicInformation});
        YUnicodeString value = Path("Program Files/Old/Keymaps/MyKeys.key");
        fixer.FixPathWithCopy(u"keymap file path", value, true, Path("program"), u"keymaps");
        // The value names the copy, with the subfolder spelled as the caller passed it, keymaps
        // and not Keymaps.
        EXPECT_EQ(Narrow(value), Native("program/keymaps/MyKeys.key"));
        EXPECT_EQ(ReadBytes("program/keymaps/MyKeys.key"), "new keys");
        EXPECT_EQ(log.Texts().size(), 1u);
    }
    EXPECT_EQ(ReadBytes("program/keymaps/ylt_MyKeys.key"), "first");
    EXPECT_EQ(ReadBytes("program/keymaps/ylt_MyKeys.key.1"), "new keys");
}

TEST_F(MigratePathCopyTest, FoldersAreSetAndFailedCopiesKeepTheValue) {
    // The rows cover three outcomes. A folder is only pointed at the new place, and Program Files
    // is recognised in any case. A file that cannot be copied keeps its old path and reports the
    // failure. A value inside the old folder moves to the new one, even though copying was asked
    // for.
    struct Case {
        const char* name;
        std::string value;
        bool copyFile;
        std::string expected;
        const char* logged;
    } const cases[] = {
        {"upload folder", Native("PROGRAM FILES/Old/Upload"), false, Native("program/upload"),
         "Changed upload directory from "},
        {"missing file", Native("Program Files/Old/gone.vbs"), true,
         Native("Program Files/Old/gone.vbs"), "Failed to copy upload directory from "},
        {"inside the old folder", Native("old/a.vbs"), true, Native("new/a.vbs"),
         "Changed upload directory from "},
    };
    const PathFixer fixer(Path("old"), Path("new"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDestination log({kTopicInformation});
        YUnicodeString value = Wide(c.value);
        fixer.FixPathWithCopy(u"upload directory", value, c.copyFile, Path("program"), u"upload");
        EXPECT_EQ(Narrow(value), c.expected);
        // Stops the test here when the count is wrong, as the next line indexes the first text.
        ASSERT_EQ(log.Texts().size(), 1u);
        // rfind with position 0 tests whether the text begins with the expected words.
        EXPECT_EQ(log.Texts()[0].rfind(c.logged, 0), 0u) << log.Texts()[0];
    }
    // Without copyFile the value is changed but the folder it names is not created.
    EXPECT_FALSE(Exists("program/upload"));
}

}  // namespace

namespace {

TEST_F(MigratePathCopyTest, ASessionWithoutAProtocolIsSkippedAndKeepsItsValues) {
    // The session holds a log path inside the old folder and no protocol name. With a migratable
    // protocol this path would have been rewritten to the new folder, so an unchanged value shows
    // that the session was skipped.
    WriteBytes("new/Sessions/bare.ini", "S:\"Log Filename\"=" + Native("old") + "/bare.log\r\n");
    YIniFileStoreFactory factory(Path("new"));
    YProfileStore store(false, &factory);
    YProfileKey key(store.GetRootKey(), YUnicodeString(u"Sessions\\bare"));
    // The context that FixSessionPaths casts back from its void pointer; it has to outlive the
    // call.
    SessionStepContext context{Path("old"), Path("new"), Path("program")};
    RecordingDestination log({kTopicInformation});
    FixSessionPaths(key, u"bare", u"bare", &context);
    // The protocol is shown as an empty pair of quotes, and no report of a migrated session may
    // follow.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Skipping migration of session 'bare': invalid protocol ''\r\n"});
    YUnicodeString value;
    ASSERT_TRUE(key.GetString(u"Log Filename", value));
    EXPECT_EQ(Narrow(value), Native("old") + "/bare.log");
}

}  // namespace
