// Older configurations: the maker's legacy registry root, and stored paths re-pointed
// (and copied) into the new configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/values/legacy_paths.h"
#include "platform/registry/tests/registry_fixture.h"

namespace {

void CreateLegacyKey(platform::HKEY hive, const char16_t* path) {
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegCreateKeyExW(hive, path, 0, nullptr, 0, platform::KEY_READ, nullptr,
                                        &key, nullptr),
              0);
    platform::RegCloseKey(key);
}

}  // namespace

TEST(LegacyMakerRootTest, TakesTheFirstRootThatOpens) {
    PrivateRegistry registry;
    platform::HKEY hive = nullptr;
    YUnicodeString path;
    FindLegacyMakerRoot(hive, path);
    EXPECT_EQ(hive, platform::HKEY_CURRENT_USER);
    EXPECT_EQ(path, YUnicodeString(u"SOFTWARE\\Yorlith"));

    // Each key made comes before the ones made earlier in the search order.
    struct RootCase {
        platform::HKEY hive;
        const char16_t* path;
    };
    const RootCase cases[] = {
        {platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith Systems"},
        {platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith Systems"},
        {platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith"},
        {platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith"},
    };
    for (const RootCase& c : cases) {
        CreateLegacyKey(c.hive, c.path);
        FindLegacyMakerRoot(hive, path);
        EXPECT_EQ(hive, c.hive);
        EXPECT_EQ(path, YUnicodeString(c.path));
    }
}

class MigratePathTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        for (const char* folder : {"Old", "Old/keys", "Older", "New", "Prog", "Prog/scripts"}) {
            ASSERT_EQ(::mkdir(Native(folder).c_str(), 0700), 0);
        }
        WriteBytes("Old/keys/id.key", "key");
        WriteBytes("Older/x", "x");
        WriteBytes("Prog/fonts.map", "new map");
        WriteBytes("Prog/scripts/a.js", "script");
        migration_ = {Path("Old"), Path("New"), Path("Prog"), Path("Bin")};
    }

    PathMigration migration_;
};

TEST_F(MigratePathTest, RepointsUnderTheFirstPairWithoutCopying) {
    // The old folder as spelled in another case (a separate folder on this file system).
    ASSERT_EQ(::mkdir(Native("OLD").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(Native("OLD/keys").c_str(), 0700), 0);
    WriteBytes("OLD/keys/id.key", "key");
    struct MigrateCase {
        const char* name;
        YUnicodeString path;
        YUnicodeString expected;
    };
    const std::vector<MigrateCase> cases = {
        {"existing file", Path("Old/keys/id.key"), Path("New/keys/id.key")},
        {"other case", Path("OLD/keys/id.key"), Path("New/keys/id.key")},
        {"missing file", Path("Old/keys/gone.key"), YUnicodeString()},
        {"the folder itself", Path("Old"), Path("New")},
        // A longer name that starts with the old folder's name is another folder.
        {"sibling folder", Path("Older/x"), Path("Older/x")},
        {"elsewhere", YUnicodeString(u"/somewhere/else"), YUnicodeString(u"/somewhere/else")},
        {"empty", YUnicodeString(), YUnicodeString()},
    };
    for (const MigrateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MigratePath(migration_, c.path), c.expected);
    }
    EXPECT_EQ(ReadBytes("New/keys/id.key"), "");
}

TEST_F(MigratePathTest, CopiesUnderTheSecondPair) {
    ASSERT_EQ(::mkdir(Native("Bin").c_str(), 0700), 0);
    WriteBytes("Bin/fonts.map", "old map");
    EXPECT_EQ(MigratePath(migration_, Path("Prog/fonts.map")), Path("Bin/fonts.map"));
    EXPECT_EQ(ReadBytes("Bin/fonts.map"), "new map");
    EXPECT_EQ(ReadBytes("Bin/fonts.map.bak"), "old map");

    EXPECT_EQ(MigratePath(migration_, Path("Prog/scripts")), Path("Bin/scripts"));
    EXPECT_EQ(ReadBytes("Bin/scripts/a.js"), "script");
    // Migrated again: the earlier copy is moved aside as a whole.
    WriteBytes("Prog/scripts/a.js", "script 2");
    EXPECT_EQ(MigratePath(migration_, Path("Prog/scripts")), Path("Bin/scripts"));
    EXPECT_EQ(ReadBytes("Bin/scripts/a.js"), "script 2");
    EXPECT_EQ(ReadBytes("Bin/scripts.bak/a.js"), "script");

    EXPECT_EQ(MigratePath(migration_, Path("Prog/missing")), YUnicodeString());
}

TEST_F(MigratePathTest, AFailedCopyKeepsTheOldPath) {
    // A file where the new folder should be: nothing can be copied under it.
    WriteBytes("Bin", "not a folder");
    EXPECT_EQ(MigratePath(migration_, Path("Prog/fonts.map")), Path("Prog/fonts.map"));
    EXPECT_EQ(ReadBytes("Bin"), "not a folder");
}
