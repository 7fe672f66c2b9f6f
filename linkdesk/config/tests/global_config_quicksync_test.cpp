// The QuickSync settings of the global configuration: read from their own key, left
// untouched by a save when unchanged, written whole (older time converted, other values
// kept) when changed, never written by a fresh configuration, and read again by a merge.
#include <gtest/gtest.h>

#include <filesystem>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/time_zone.h"

namespace {

// Loads a GlobalConfig from a temporary folder, changes or merges it, saves it and checks what
// became of QuickSync.ini beside Global.ini. Load builds a new configuration from the folder at
// each call, so a second Load shows what a save really stored. The time zone is fixed for the
// length of each test because one expected value is a converted time.
class GlobalQuickSyncTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        platform::SetTimeZoneOverride("Europe/Berlin");
    }
    void TearDown() override {
        // The override is not part of the fixture object, so it has to be undone here or it would
        // reach later tests.
        platform::SetTimeZoneOverride("");
        ConfigFolderTest::TearDown();
    }
    // The store and the key end with this function, while the returned configuration is still
    // saved and merged by the tests.
    YUnknownPointer<GlobalConfig> Load() {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Global");
        return YUnknownPointer<GlobalConfig>(new GlobalConfig(&key, u"Ondrel"), true);
    }
};

TEST_F(GlobalQuickSyncTest, AnOlderQuickSyncKeyIsKeptUntilItChanges) {
    const std::string older = Fixture("quicksync_older.ini");
    Store("QuickSync.ini", older);
    YUnknownPointer<GlobalConfig> config = Load();
    SynchronizeProfile& quickSync = config->GetQuickSync();
    // An ASSERT, since the next line indexes the first task.
    ASSERT_EQ(quickSync.tasks.GetSize(), 1);
    EXPECT_EQ(quickSync.tasks[0].targets[0].session, YUnicodeString(u"Web Server"));
    // Reading the older time format does not count as a change; otherwise the plain save below
    // would rewrite the file.
    EXPECT_FALSE(quickSync.IsModified());
    EXPECT_EQ(config->GetOption(u"QuickSync"), nullptr);  // not in the option table

    EXPECT_TRUE(config->Save(false));
    EXPECT_EQ(Stored("QuickSync.ini"), older);

    // The change is made in the nested array itself, with no setter on the configuration, and the
    // next plain save must still notice it.
    quickSync.tasks[0].targets.Add(SynchronizeTarget{u"", u"/backup"});
    EXPECT_TRUE(config->Save(false));
    const std::string saved = Stored("QuickSync.ini");
    EXPECT_NE(saved.find("S:\"Last Sync Time V2\"=2020:01:15:11:30:05:250\r\n"), std::string::npos)
        << saved;
    // The closing quote belongs to the search text, so the "Last Sync Time V2" line does not
    // match.
    EXPECT_EQ(saved.find("\"Last Sync Time\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("S:\"Task[0].Target[1].Path\"=/backup\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S:\"Sync Filter\"=*.tmp\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(quickSync.IsModified());

    EXPECT_EQ(Load()->GetQuickSync().tasks[0].targets.GetSize(), 2);
}

TEST_F(GlobalQuickSyncTest, AFreshConfigurationWritesNoQuickSyncKey) {
    EXPECT_TRUE(Load()->Save(false));
    EXPECT_TRUE(std::filesystem::exists(Native("config/Global.ini")));
    EXPECT_FALSE(std::filesystem::exists(Native("config/QuickSync.ini")));
}

TEST_F(GlobalQuickSyncTest, AMergeReadsTheQuickSyncKeyAgain) {
    YUnknownPointer<GlobalConfig> config = Load();
    EXPECT_TRUE(config->GetQuickSync().tasks.IsEmpty());
    // Stored only after the configuration was loaded, so the task counted at the end can come only
    // from the merge.
    Store("QuickSync.ini", Fixture("quicksync_older.ini"));
    Store("Import.ini", "D:\"MRU Count\"=00000002\r\n");
    YProfileStore store;
    YProfileKey imported(store.GetRootKey(), u"Import");
    // The imported key holds nothing but the MRU count; the tasks are read from QuickSync.ini, not
    // from the key passed in.
    config->Merge(imported);
    EXPECT_EQ(config->Get(opt::global::MruCount), 2);
    EXPECT_EQ(config->GetQuickSync().tasks.GetSize(), 1);
}

}  // namespace
