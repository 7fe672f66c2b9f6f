// Synchronisation profiles through the INI store: which stored tasks load, the older time
// value, what a save removes and keeps, the refusal to write over tasks a load could not
// read, the modified test, copies and the direction code.
#include "linkdesk/config/synchronize_profile.h"

#include <gtest/gtest.h>

#include "linkdesk/config/synchronize_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/time_zone.h"

namespace {

// A complete task 0 with one source and one target, in the INI form.
constexpr char kSyncTaskZero[] =
    "S:\"Task[0].Name\"=Web\r\n"
    "D:\"Task[0].Type\"=00000000\r\n"
    "S:\"Task[0].Source[0].Session\"=\r\n"
    "S:\"Task[0].Source[0].Path\"=/srv/www\r\n"
    "D:\"Task[0].Source[0].Recurse\"=00000001\r\n"
    "S:\"Task[0].Target[0].Session\"=Web Server\r\n"
    "S:\"Task[0].Target[0].Path\"=/var/www\r\n";

// Each test writes "Sync.ini" as text, works on a profile through Load and Save, and compares the
// text afterwards. Profile and file meet only inside these two helpers.
class SynchronizeProfileTest : public ConfigFolderTest {
protected:
    // Loads the profile stored in "Sync.ini".
    bool Load(SynchronizeProfile& profile) {
        // Store and key live just for this call, so a later Save or second Load opens the file
        // anew and sees what is really stored, not something held by an earlier key.
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sync");
        return profile.Load(&key, u"Sync");
    }
    bool Save(SynchronizeProfile& profile) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sync");
        return profile.Save(&key, false);
    }
    static SynchronizeSource Source(const char16_t* session, const char16_t* path) {
        return SynchronizeSource{session, path, true};
    }
};

// Tasks are read by rising index until one lacks its name or type, which is a normal end of the
// list. A task that has both but no usable target is an error instead: the load fails, keeps the
// tasks before it and marks the profile incomplete.
TEST_F(SynchronizeProfileTest, WhichStoredTasksLoad) {
    const std::string taskOne =
        "S:\"Task[1].Name\"=Logs\r\nD:\"Task[1].Type\"=00000002\r\n"
        "D:\"Task[1].MasterOverwrites\"=00000001\r\n"
        "S:\"Task[1].Source[0].Session\"=Host\r\nS:\"Task[1].Source[0].Path\"=/a\r\n"
        "D:\"Task[1].Source[0].Recurse\"=00000000\r\n"
        "S:\"Task[1].Source[1].Session\"=Host\r\nS:\"Task[1].Source[1].Path\"=/b\r\n"
        "S:\"Task[1].Target[0].Session\"=\r\nS:\"Task[1].Target[0].Path\"=/c\r\n";
    const struct {
        const char* what;
        std::string stored;
        bool loaded;
        int tasks;
        // Looked at only in rows with two tasks; the 0 in the other rows is never compared.
        int secondTaskSources;
        // Separates the two ways a load returns false: an empty store is complete and merely has
        // no tasks, while a broken task leaves stored data that the profile does not hold.
        bool incomplete;
    } cases[] = {
        {"no tasks", "", false, 0, 0, false},
        {"two complete tasks and no name for a third", kSyncTaskZero + taskOne, true, 2, 1, false},
        {"a third task without its type ends the list",
         kSyncTaskZero + taskOne + "S:\"Task[2].Name\"=Half\r\n", true, 2, 1, false},
        {"a task without targets fails the load after the tasks before it",
         std::string(kSyncTaskZero) +
             "S:\"Task[1].Name\"=Bare\r\nD:\"Task[1].Type\"=00000000\r\n"
             "S:\"Task[1].Source[0].Session\"=\r\nS:\"Task[1].Source[0].Path\"=/a\r\n"
             "D:\"Task[1].Source[0].Recurse\"=00000001\r\n",
         false, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store("Sync.ini", c.stored);
        SynchronizeProfile profile;
        EXPECT_EQ(Load(profile), c.loaded);
        // Must stop the test on a mismatch, since tasks[1] is indexed below.
        ASSERT_EQ(profile.tasks.GetSize(), c.tasks);
        EXPECT_EQ(profile.IsIncomplete(), c.incomplete);
        // The checkpoint is taken even when there were no tasks and Load returned false; it is
        // missing only after an incomplete load.
        EXPECT_EQ(profile.HasCheckpoint(), !c.incomplete);
        // No row stores a program value, and -1 is what an unset one reads as.
        EXPECT_EQ(profile.GetProgramValue(0), -1);
        EXPECT_EQ(profile.GetProgramValue(1), -1);
        if (c.tasks == 2) {
            const SynchronizeTask& second = profile.tasks[1];
            EXPECT_EQ(second.name, YUnicodeString(u"Logs"));
            EXPECT_EQ(second.type, 2);
            EXPECT_TRUE(second.masterOverwrites);
            // The second source lacks ".Recurse": the list ends before it.
            ASSERT_EQ(second.sources.GetSize(), c.secondTaskSources);
            EXPECT_FALSE(second.sources[0].recurse);
            EXPECT_EQ(second.targets[0].path, YUnicodeString(u"/c"));
        }
        // Reading never writes.
        EXPECT_EQ(Stored("Sync.ini"), c.stored);
    }
}

TEST_F(SynchronizeProfileTest, AnIncompleteLoadNeverWritesOverTheTasksItCouldNotRead) {
    // Task 1 has a name and type but neither source nor target, so reading stops there and "Later"
    // is never reached. A save from this profile would drop both tasks from the file.
    const std::string stored = std::string(kSyncTaskZero) +
                               "S:\"Task[1].Name\"=Bare\r\nD:\"Task[1].Type\"=00000000\r\n"
                               "S:\"Task[2].Name\"=Later\r\n";
    Store("Sync.ini", stored);
    SynchronizeProfile profile;
    EXPECT_FALSE(Load(profile));
    // Without a checkpoint to compare with, a profile counts as modified. That alone would invite
    // a save, which is why Save itself has to refuse.
    EXPECT_TRUE(profile.IsModified());
    EXPECT_FALSE(Save(profile));
    EXPECT_EQ(Stored("Sync.ini"), stored);
}

TEST_F(SynchronizeProfileTest, TheOlderTimeIsConvertedFromLocalTimeAndReplacedAtTheSave) {
    // The override has to be in place before Load, because the older value is local time and is
    // converted while loading: 12:30 in Berlin in winter becomes 11:30 UTC.
    platform::SetTimeZoneOverride("Europe/Berlin");
    // 2020-01-15 12:30:05.250 local (Wednesday), an hour ahead of UTC in winter.
    Store("Sync.ini",
          "B:\"Last Sync Time\"=00000010\r\n"
          " e4 07 01 00 03 00 0f 00 0c 00 1e 00 05 00 fa 00\r\n" +
              std::string(kSyncTaskZero));
    SynchronizeProfile profile;
    EXPECT_TRUE(Load(profile));
    // The profile holds UTC from here on, so neither the checks nor the save depend on the zone
    // set now.
    platform::SetTimeZoneOverride("");
    platform::SYSTEMTIME utc{};
    ASSERT_TRUE(platform::FileTimeToSystemTime(&profile.GetLastSyncTime(), &utc));
    EXPECT_EQ(utc.wHour, 11);
    EXPECT_EQ(utc.wMinute, 30);

    EXPECT_TRUE(Save(profile));
    const std::string saved = Stored("Sync.ini");
    // The newer value is text in the order year, month, day, hour, minute, second, millisecond.
    // Its hour is 11, not 12: the converted time is written, not the stored local one.
    EXPECT_NE(saved.find("S:\"Last Sync Time V2\"=2020:01:15:11:30:05:250\r\n"), std::string::npos)
        << saved;
    // The closing quote is part of the search, as the name without it would also match "Last Sync
    // Time V2".
    EXPECT_EQ(saved.find("\"Last Sync Time\""), std::string::npos) << saved;
}

TEST_F(SynchronizeProfileTest, ASaveReplacesTheStoredTasksAndKeepsOtherValues) {
    Store("Sync.ini", std::string(kSyncTaskZero) +
                          "S:\"Task[1].Name\"=Old\r\nD:\"Task[1].Type\"=00000000\r\n"
                          "S:\"Task[1].Source[0].Session\"=\r\nS:\"Task[1].Source[0].Path\"=/o\r\n"
                          "D:\"Task[1].Source[0].Recurse\"=00000001\r\n"
                          "S:\"Task[1].Target[0].Session\"=\r\nS:\"Task[1].Target[0].Path\"=/p\r\n"
                          "S:\"Later Setting\"=kept\r\n");
    SynchronizeProfile profile;
    ASSERT_TRUE(Load(profile));
    // Just the profile in memory loses the task. Save has to delete the stored Task[1] values as
    // well, or the next Load would find a complete second task and bring it back.
    profile.tasks.RemoveAt(1);
    EXPECT_TRUE(profile.IsModified());
    EXPECT_TRUE(Save(profile));
    // A successful save takes a new checkpoint, so the profile compares equal to it again.
    EXPECT_FALSE(profile.IsModified());
    const std::string saved = Stored("Sync.ini");
    EXPECT_EQ(saved.find("Task[1]"), std::string::npos) << saved;
    // Values that are not part of a task survive, so a save may not simply empty the key before
    // writing.
    EXPECT_NE(saved.find("S:\"Later Setting\"=kept\r\n"), std::string::npos) << saved;

    SynchronizeProfile again;
    ASSERT_TRUE(Load(again));
    ASSERT_EQ(again.tasks.GetSize(), 1);
    EXPECT_TRUE(again.tasks[0] == profile.tasks[0]);
}

// IsModified compares the present content with the checkpoint and keeps no flag of its own: adding
// a source and taking it away again ends unmodified.
TEST_F(SynchronizeProfileTest, ModifiedTestCheckpointAndCopies) {
    Store("Sync.ini", kSyncTaskZero);
    SynchronizeProfile profile;
    ASSERT_TRUE(Load(profile));
    EXPECT_FALSE(profile.IsModified());

    profile.tasks[0].sources.Add(Source(u"", u"/more"));
    EXPECT_TRUE(profile.IsModified());
    profile.tasks[0].sources.RemoveAt(1);
    EXPECT_FALSE(profile.IsModified());
    profile.tasks[0].name = u"web";  // names compare with case
    EXPECT_TRUE(profile.IsModified());
    // Rollback restores the content from the checkpoint that Load took, which still has the name
    // "Web".
    profile.Rollback();
    EXPECT_EQ(profile.tasks[0].name, YUnicodeString(u"Web"));
    // Program values take part in the comparison too, not just the tasks.
    profile.SetProgramValue(1, 7);
    EXPECT_TRUE(profile.IsModified());

    // A copy is as modified as its original; assignment carries the checkpoint along.
    const SynchronizeProfile copy(profile);
    EXPECT_TRUE(copy.IsModified());
    SynchronizeProfile other;
    EXPECT_TRUE(other.IsModified());  // no checkpoint
    // Gives the target a checkpoint of its own, so that it is unmodified before the assignment.
    // Being modified afterwards can then come only from what was assigned.
    other.Checkpoint();
    other = copy;
    EXPECT_TRUE(other.IsModified());
    // This profile never loaded anything, yet it falls back to the loaded state: one task and
    // program value 1 unset. Had the assignment copied just the content, its own empty checkpoint
    // would have left it with no task.
    other.Rollback();
    EXPECT_EQ(other.GetProgramValue(1), -1);
    EXPECT_EQ(other.tasks.GetSize(), 1);

    // The container forwards to its one member, found by index or by name in any case.
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Sync");
    YUnknownPointer<SynchronizeConfig> config(new SynchronizeConfig(u"Sync", &key), true);
    EXPECT_EQ(config->Lookup(0), &config->GetProfile());
    // The container has a single member, so index 1 is already past the end and gives null.
    EXPECT_EQ(config->Lookup(1), nullptr);
    EXPECT_EQ(config->Lookup(u"sync"), &config->GetProfile());
    EXPECT_FALSE(config->IsModified());
    // The edit is made on a copy, and ApplyDelta carries it over to the original. The stored type
    // was 0, so the original then differs from its checkpoint and reports itself modified.
    SynchronizeConfig edited(*config.Get());
    edited.GetProfile().tasks[0].type = 1;
    config->ApplyDelta(&edited);
    EXPECT_EQ(config->GetProfile().tasks[0].type, 1);
    EXPECT_TRUE(config->IsModified());
}

// Type 5 gives 2 in its row. With type 0 the first source decides: an empty session gives 0 and a
// named one 1, and masterOverwrites adds 3 to either, giving 3 and 4.
TEST_F(SynchronizeProfileTest, DirectionOfTheFirstTask) {
    const struct {
        std::int32_t type;
        const char16_t* session;
        bool masterOverwrites;
        int direction;
    } cases[] = {
        {5, u"", false, 2},    {0, u"", true, 3},      {0, u"", false, 0},
        {0, u"Host", true, 4}, {0, u"Host", false, 1},
    };
    for (const auto& c : cases) {
        SynchronizeProfile profile;
        SynchronizeTask task;
        task.type = c.type;
        task.masterOverwrites = c.masterOverwrites;
        task.sources.Add(Source(c.session, u"/x"));
        profile.tasks.Add(task);
        EXPECT_EQ(profile.GetSyncDirection(), c.direction) << c.direction;
    }
    // Without a task or a source there is nothing to index: the first code.
    SynchronizeProfile empty;
    EXPECT_EQ(empty.GetSyncDirection(), 0);
    // A default task has no sources, so testing the task count is not enough before the first
    // source is read.
    empty.tasks.Add(SynchronizeTask());
    EXPECT_EQ(empty.GetSyncDirection(), 0);
}

}  // namespace
