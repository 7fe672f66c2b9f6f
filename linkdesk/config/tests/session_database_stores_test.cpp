// The session database beside the session tree: the stored protocol test, the user button
// bars and the synchronisation configurations.
#include <gtest/gtest.h>

#include "linkdesk/config/synchronize_config.h"
#include "linkdesk/config/tests/session_database_test_support.h"
#include "linkdesk/config/user_button_map.h"

namespace {

using SessionDbStoresTest = SessionDbTest;

// The first column is passed on as the product number, and the same stored session is asked about
// with different numbers. Telnet matches for both 3 and 6, its transfer protocol being stored in
// lower case, while Off matches for neither although it names SSH2 on the transfer side.
TEST_F(SessionDbStoresTest, MatchingProtocolFollowsTheSideLists) {
    std::filesystem::create_directories(Native("config/Sessions"));
    Store("Sessions/Telnet.ini",
          "\xEF\xBB\xBF"
          "D:\"Is Session\"=00000001\r\n"
          "S:\"Protocol Name\"=Telnet\r\n"
          "S:\"Transfer Protocol Name\"=sftp\r\n");
    Store("Sessions/Off.ini",
          "\xEF\xBB\xBF"
          "D:\"Is Session\"=00000001\r\n"
          "S:\"Protocol Name\"=None\r\n"
          "S:\"Transfer Protocol Name\"=SSH2\r\n");
    Store("Sessions/Odd.ini",
          "\xEF\xBB\xBF"
          "D:\"Is Session\"=00000001\r\n"
          "S:\"Protocol Name\"=Gopher\r\n");
    Store("Sessions/Bare.ini",
          "\xEF\xBB\xBF"
          "D:\"Is Session\"=00000001\r\n");
    // The last three paths name no stored session: one is missing, one would leave the tree and
    // one is empty. They must answer false, just as a session without a protocol entry does.
    struct Case {
        unsigned product;
        const char16_t* path;
        bool expected;
    } cases[] = {
        {3, u"Telnet", true},   {6, u"Telnet", true}, {3, u"Off", false},
        {6, u"Off", false},     {3, u"Odd", false},   {3, u"Bare", false},
        {3, u"Missing", false}, {3, u"..", false},    {3, u"", false},
    };
    SessionDatabase db;
    for (const Case& test : cases) {
        SCOPED_TRACE(platform::FromUtf16(test.path, platform::CP_UTF8));
        EXPECT_EQ(db.HasMatchingProtocol(test.product, test.path), test.expected);
    }
}

TEST_F(SessionDbStoresTest, ButtonBarsListDefaultLastAndSurviveARoundTrip) {
    SessionDatabase db;
    // Default is listed even though nothing has been stored yet, and it is listed again after Work
    // is deleted.
    EXPECT_EQ(Joined(db.GetButtonBarNames()), "Default");

    // A name that isn't stored still gives a map that can be filled. It appears in the list only
    // once SaveButtonMap has run.
    YUnknownPointer<ProfileUserButtonMap> bar(db.GetButtonMap(u"Work"), true);
    ProfileUserButtonMap::Item item;
    item.functionCode = 1;
    item.editText = u"ls";
    item.runText = u"ls";
    // The comma is deliberate: a label must come back whole and not be split at it.
    item.label = u"List, all";
    ASSERT_TRUE(bar->SetItem(0, item));
    ASSERT_TRUE(db.SaveButtonMap(bar.Get()));
    EXPECT_EQ(Joined(db.GetButtonBarNames()), "Work,Default");

    YUnknownPointer<ProfileUserButtonMap> read(db.GetButtonMap(u"Work"), true);
    EXPECT_TRUE(read->GetAt(0).label == u"List, all");
    EXPECT_TRUE(db.DeleteButtonMap(u"Work"));
    EXPECT_EQ(Joined(db.GetButtonBarNames()), "Default");
    EXPECT_FALSE(db.SaveButtonMap(nullptr));
}

TEST_F(SessionDbStoresTest, SynchronizeConfigurationsAreStoredByName) {
    SessionDatabase db;
    EXPECT_TRUE(SessionDatabase::GetSynchronizeDBPath(u"") == u"SynchronizeDB");
    // An empty name gives the folder of all the configurations, any other name a path below it.
    EXPECT_TRUE(SessionDatabase::GetSynchronizeDBPath(u"Site") == u"SynchronizeDB\\Site");
    EXPECT_EQ(db.LookupSyncConfig(u"Site"), nullptr);
    EXPECT_EQ(db.LookupSyncConfig(u".."), nullptr);

    YUnknownPointer<SynchronizeConfig> config(new SynchronizeConfig(u"Site", nullptr), true);
    ASSERT_TRUE(db.SaveSynchronizeConfig(config.Get(), true));
    EXPECT_TRUE(SessionDatabase::SynchronizeConfigExists(u"Site"));
    YUnknownPointer<SynchronizeConfig> found(db.LookupSyncConfig(u"Site"), true);
    ASSERT_TRUE(found.IsValid());
    // Reading the stored values must not count as a change.
    EXPECT_FALSE(found->IsModified());

    EXPECT_TRUE(db.DeleteSynchronizeConfig(u"Site"));
    EXPECT_FALSE(SessionDatabase::SynchronizeConfigExists(u"Site"));
    // The second deletion finds nothing and reports that as failure, so a true result means that
    // something was removed.
    EXPECT_FALSE(db.DeleteSynchronizeConfig(u"Site"));
}

}  // namespace
