// The check of the two folders before a migration, and the copy it protects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "migrate/folder_copy.h"
#include "migrate/messages.h"
#include "migrate/migrator.h"
#include "migrate/profile_factory_helper.h"
#include "migrate/simple_router.h"
#include "migrate/tests/migrate_test_support.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/text.h"
#include "profile/registry_store.h"

namespace {

namespace fs = std::filesystem;

// Exercises the folder check, the copy and an early stop of the migration in-process, without
// starting the utility. Validate runs the check on a pair of folders, and a table of cases fixes
// which code each layout gives. CopyFolderContents is called directly for links, taken names and
// over-long paths. The last test joins the parts: after a failed Migrate, Validate must recognise
// the half-done destination.
class MigrateValidateTest : public MigrateTest {
protected:
    // A fresh migrator is made for each call, so no state carries over between cases. The returned
    // code and the report's code must agree, 0 included.
    int Validate(const std::string& source, const std::string& destination) {
        OndrelMigrator migrator(Path(source), Path(destination), true);
        YReportMessageParams report;
        const int code = migrator.Validate(report);
        EXPECT_EQ(report.GetCode(), static_cast<platform::DWORD>(code));
        return code;
    }
};

TEST_F(MigrateValidateTest, TheFirstFailingTestDecides) {
    MakeOlderFolder("old");
    fs::create_directories(Native("empty"));
    // Status 2 and 3 both count as migrated, while 1 means a migration that began and did not
    // finish.
    MarkStatus("finished", 2);
    MarkStatus("finished3", 3);
    MarkStatus("started", 1);
    WriteBytes("other/notes.txt", "x");
    MakeOlderFolder("older");
    // The alias has a different text but leads to the same folder, so comparing the paths as text
    // would miss it.
    fs::create_directory_symlink(Native("old"), Native("alias"));
    struct Case {
        const char* name;
        std::string source;
        std::string destination;
        int code;
    } const cases[] = {
        {"missing source", "nowhere", "new", static_cast<int>(MIG_E_FOLDER_NOT_FOUND)},
        {"missing destination", "old", "new", 0},
        {"empty destination", "old", "empty", 0},
        {"finished migration", "old", "finished", static_cast<int>(MIG_E_DESTINATION_MIGRATED)},
        {"status 3", "old", "finished3", static_cast<int>(MIG_E_DESTINATION_MIGRATED)},
        {"started migration", "old", "started", static_cast<int>(MIG_E_INCOMPLETE_MIGRATION)},
        {"no Global key", "old", "other", static_cast<int>(MIG_E_DESTINATION_EXISTS)},
        {"a configuration without status", "old", "older",
         static_cast<int>(MIG_E_DESTINATION_EXISTS)},
        {"trailing separator", "old", "old/", static_cast<int>(MIG_E_SAME_FOLDER)},
        {"the same folder through a link", "old", "alias", static_cast<int>(MIG_E_SAME_FOLDER)},
        {"inside the source, not yet made", "old", "old/new", static_cast<int>(MIG_E_SAME_FOLDER)},
        {"inside the source through a link", "old", "alias/new",
         static_cast<int>(MIG_E_SAME_FOLDER)},
        {"holding the source", "old", "", static_cast<int>(MIG_E_SAME_FOLDER)},
        {"a sibling that starts with the name", "old", "old2", 0},
    };
    // The empty destination is the test's own root, which contains the source. "old2" shares the
    // first letters of "old" but is a sibling, so it passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Validate(c.source, c.destination), c.code);
    }
}

TEST_F(MigrateValidateTest, TheOlderEditionsRegisteredFolderIsRefused) {
    MakeOlderFolder("old");
    WriteBytes("registered/Global.ini", "S:\"Version\"=x\r\n");
    {
        // The key and store live in an inner scope and are flushed, so the value is written before
        // Validate looks for it. The path is registered with a trailing separator and checked
        // without one; both must count as the same folder.
        YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
        YProfileStore store(false, &factory);
        YProfileKey key(store.GetRootKey(), YUnicodeString(u"Ondrel"));
        ASSERT_TRUE(key.SetString(u"Config Path", Path("registered/")) && key.Flush());
    }
    // A filled destination without a status would otherwise give MIG_E_DESTINATION_EXISTS, so the
    // registered-folder test has to come first.
    EXPECT_EQ(Validate("old", "registered"), static_cast<int>(MIG_E_REGISTERED_FOLDER));
}

TEST_F(MigrateValidateTest, TheCopyKeepsLinksAsLinksAndMakesFilesWritable) {
    WriteBytes("old/Sessions/a.ini", "a");
    WriteBytes("old/locked.ini", "b");
    WriteBytes("outside/target.txt", "c");
    fs::permissions(Native("old/locked.ini"), fs::perms::owner_read);
    // Changing permissions through the copied link would reach this file, so it is made read-only
    // to reveal that.
    fs::permissions(Native("outside/target.txt"), fs::perms::owner_read);
    fs::create_directory_symlink(Native("outside"), Native("old/out"));
    fs::create_symlink(Native("outside/target.txt"), Native("old/file-link"));
    // This link points back to a folder above it; a copy that followed it would descend again and
    // again.
    fs::create_directory_symlink(Native("old"), Native("old/Sessions/loop"));
    WriteBytes("new/locked.ini", "taken");

    const FolderCopyResult copy = CopyFolderContents(Path("old"), Path("new"));
    ASSERT_TRUE(copy.succeeded);
    EXPECT_TRUE(fs::is_symlink(Native("new/out")));
    EXPECT_TRUE(fs::is_symlink(Native("new/file-link")));
    EXPECT_TRUE(fs::is_symlink(Native("new/Sessions/loop")));
    EXPECT_EQ(ReadBytes("new/Sessions/a.ini"), "a");
    // The name taken in the destination: the item arrives renamed, and writable.
    ASSERT_EQ(copy.renamed.size(), 1u);
    // The number goes after the whole name, extension included: "locked.ini" becomes "locked.ini
    // (2)".
    EXPECT_EQ(ReadBytes("new/locked.ini (2)"), "b");
    EXPECT_NE(fs::status(Native("new/locked.ini (2)")).permissions() & fs::perms::owner_write,
              fs::perms::none);
    // The link's target outside is left as it was.
    EXPECT_EQ(fs::status(Native("outside/target.txt")).permissions() & fs::perms::owner_write,
              fs::perms::none);
}

TEST_F(MigrateValidateTest, AFolderTextOf260CharactersIsNotCopied) {
    WriteBytes("old/a.ini", "a");
    std::string longName = Native("old");
    // Each step adds two characters, so the text may end at 261; the resize cuts it to exactly
    // 260.
    while (longName.size() < 260) {
        longName += "/x";
    }
    longName.resize(260);
    const YUnicodeString longPath(platform::ToUtf16(longName, platform::CP_UTF8).c_str());
    EXPECT_FALSE(CopyFolderContents(longPath, Path("new")).succeeded);
    EXPECT_FALSE(CopyFolderContents(Path("old"), longPath).succeeded);
    fs::create_directories(Native("new"));
    // The same source and destination with short paths succeed, so the length alone caused the two
    // failures.
    EXPECT_TRUE(CopyFolderContents(Path("old"), Path("new")).succeeded);
}

}  // namespace

namespace {

TEST_F(MigrateValidateTest, AMigrationThatStopsEarlyLeavesStatusOne) {
    MakeOlderFolder("old");
    std::string longSource = Native("old");
    while (longSource.size() < 260) {
        longSource += "/x";
    }
    longSource.resize(260);
    // The log held open without sharing by another program, and a source too long to copy.
    WriteBytes("held/MigrateLog.txt", "");
    const std::u16string held = platform::ToUtf16(Native("held/MigrateLog.txt"), platform::CP_UTF8);
    // Share mode 0 refuses every other open of the file while this handle exists, so the migration
    // cannot create its log there.
    const platform::HANDLE holder =
        platform::CreateFileW(held.c_str(), platform::GENERIC_READ, 0, nullptr,
                              platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, platform::INVALID_HANDLE_VALUE);
    struct Case {
        const char* name;
        YUnicodeString source;
        std::string destination;
        platform::DWORD code;
    } const cases[] = {
        {"log held open", Path("old"), "held", MIG_E_CREATE_LOG},
        {"source too long",
         YUnicodeString(platform::ToUtf16(longSource, platform::CP_UTF8).c_str()), "new",
         MIG_E_COPY_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so exactly one critical report must come from this migration.
        RecordingDestination critical({kTopicCritical});
        OndrelMigrator migrator(c.source, Path(c.destination), true);
        EXPECT_EQ(static_cast<platform::DWORD>(migrator.Migrate()), c.code);
        ASSERT_EQ(critical.Texts().size(), 1u);
        // The status must have been written before the step that failed, even when that step is
        // opening the log; otherwise the half-done folder would pass for some other kind of
        // destination.
        EXPECT_EQ(Validate("old", c.destination), static_cast<int>(MIG_E_INCOMPLETE_MIGRATION));
        // An early return must also take back the default store factory, or later profile access
        // would still go through it.
        EXPECT_EQ(GetDefaultProfileStoreFactory(), nullptr);
    }
    // Held until both cases are done, as the first one depends on the file staying locked.
    platform::CloseHandle(holder);
}

}  // namespace
