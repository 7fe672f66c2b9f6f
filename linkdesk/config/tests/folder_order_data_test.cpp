// The display order of a folder: reconciliation of the stored order with the folder's
// contents, placement next to a neighbour, the sort flag, and reading without writing.
#include <gtest/gtest.h>

#include "linkdesk/config/folder_order_data.h"
#include "linkdesk/config/tests/session_database_test_support.h"

namespace {

class FolderOrderTest : public SessionDbTest {
protected:
    // Session files made outside the program, in the folder "F".
    void MakeSessions(std::initializer_list<const char*> names) {
        std::filesystem::create_directories(Native("config/Sessions/F"));
        for (const char* name : names) {
            Store(std::string("Sessions/F/") + name + ".ini", "\xEF\xBB\xBF");
        }
    }
    void StoreOrder(const std::string& sessions) {
        Store("Sessions/F/__FolderData__.ini",
              "\xEF\xBB\xBFS:\"Session List\"=" + sessions + "\r\n");
    }
    std::string Sessions(bool sortFlag = false) {
        YStringArray names;
        ProfileFolderData(u"F", sortFlag).GetSessionList(names);
        return Joined(names);
    }
    std::string StoredOrder() {
        const std::string text = Stored("Sessions/F/__FolderData__.ini");
        const std::string prefix = "S:\"Session List\"=";
        const auto at = text.find(prefix);
        return at == std::string::npos
                   ? "-"
                   : text.substr(at + prefix.size(), text.find('\r', at) - at - prefix.size());
    }
};

TEST_F(FolderOrderTest, WithoutARecordNamesComeInBucketOrderAndNothingIsWritten) {
    // Buckets by code unit modulo 25: K (75) 0, A (65) and Z (90) 15, the later-listed first.
    MakeSessions({"A", "K", "Z"});
    EXPECT_EQ(Sessions(), "K,Z,A");
    EXPECT_FALSE(std::filesystem::exists(Native("config/Sessions/F/__FolderData__.ini")));
    EXPECT_EQ(Sessions(true), "A,K,Z");
}

TEST_F(FolderOrderTest, StoredOrderIsReconciledWithTheFolder) {
    const struct {
        const char* stored;
        std::initializer_list<const char*> files;
        const char* listed;
    } cases[] = {
        {"C:A:", {"A", "B", "C"}, "C,A,B"},         // unknown names appended
        {"C:Gone:A:B:", {"A", "B", "C"}, "C,A,B"},  // deleted session dropped
        {"B::B:A:tail", {"A", "B"}, "B,A"},         // empty, repeated and unended pieces
        {"a:A:", {"A"}, "A"},                       // names compare exactly
        {".x:A:", {".x", "A"}, "A"},                // dot names hidden
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        std::filesystem::remove_all(Native("config/Sessions"));
        MakeSessions(c.files);
        StoreOrder(c.stored);
        EXPECT_EQ(Sessions(), c.listed);
        EXPECT_EQ(StoredOrder(), c.stored);  // listing never writes
        ProfileFolderData(u"F", false).Save();
        std::string expected = c.listed;
        std::replace(expected.begin(), expected.end(), ',', ':');
        EXPECT_EQ(StoredOrder(), expected + ":");
    }
}

TEST_F(FolderOrderTest, InsertsNextToTheNeighbourOrAppends) {
    MakeSessions({"A", "B"});
    StoreOrder("A:B:");
    const struct {
        const char* name;
        const char* neighbour;
        bool after;
        bool sortFlag;
        const char* stored;
    } cases[] = {
        {"X", "A", true, false, "A:X:B:"},        {"X", "B", false, false, "A:X:B:"},
        {"X", "Missing", false, false, "A:B:X:"}, {"X", "", false, false, "A:B:X:"},
        {"X", "A", false, true, "A:B:X:"},  // the sort flag appends
        {"A", "B", true, false, "A:B:"},    // a name already there stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.neighbour);
        StoreOrder("A:B:");
        ProfileFolderData data(u"F", c.sortFlag);
        data.InsertSession(platform::ToUtf16(c.name, platform::CP_UTF8).c_str(),
                           platform::ToUtf16(c.neighbour, platform::CP_UTF8).c_str(), c.after);
        EXPECT_EQ(StoredOrder(), c.stored);
    }
}

TEST_F(FolderOrderTest, ReorderToAMissingNeighbourLeavesTheNameOutUntilReconciled) {
    MakeSessions({"A", "B", "C"});
    StoreOrder("A:B:C:");
    ProfileFolderData(u"F", false).ReorderSession(u"A", u"C", true);
    EXPECT_EQ(StoredOrder(), "B:C:A:");
    ProfileFolderData(u"F", false).ReorderSession(u"A", u"Missing", true);
    EXPECT_EQ(StoredOrder(), "B:C:");
    EXPECT_EQ(Sessions(), "B,C,A");
}

}  // namespace
