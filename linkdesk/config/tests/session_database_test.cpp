// The session database's changes to the tree, each checked against the configuration
// folder: creating, copying, moving, renaming and deleting sessions and folders, and every
// refusal that keeps data from being lost or hidden.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/basic_buffer.h"
#include "linkdesk/config/tests/session_database_test_support.h"
#include "linkdesk/messages.h"

namespace {

// The tree every case starts from.
const std::vector<std::string> kSessionDbStart = {
    "F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\S=s", "S:Work\\Sub\\T=t",
};

// One row of the table: a change to the starting tree and what must come of it. Since an empty
// tree stands for "unchanged", a row can't expect a folder with nothing left in it, so a deleting
// row has to leave at least one entry behind.
struct SessionDbCase {
    const char* name;
    std::function<bool(SessionDatabase&, YReportMessageParams&)> change;
    bool result;
    platform::DWORD report;         // the report's id after the change (0: none)
    std::vector<std::string> tree;  // empty: the tree is unchanged
};

// The dialog's move: a copy that must not replace anything, then the removal of the source.
bool SessionDbMove(SessionDatabase& db, const YUnicodeString& source, const YUnicodeString& folder,
                   YReportMessageParams& report) {
    // The order protects the data: a refused copy gives an empty path, && then skips the Remove,
    // and the source stays where it was. The report in that case is the one from the copy.
    return !db.Copy(source, folder, false, u"", true, &report).IsEmpty() &&
           db.Remove(source, &report);
}

// The host name is the mark by which a session is recognised in the tree: "S:Work\B=n" is the
// session at Work\B with host "n". The path is left empty for the caller to supply.
ISessionConfig* SessionDbNew(const char16_t* host) {
    auto* config = static_cast<SessionDbTestConfig*>(SessionDbTestConfig::Create(u"", nullptr));
    config->values[u"Hostname"] = host;
    return config;
}

// The new session has host "n", which no session of the starting tree uses. If an insert replaced
// an existing entry, the tree would show "=n" where "=a" or "=s" belongs.
bool SessionDbInsert(SessionDatabase& db, const YUnicodeString& folder, const YUnicodeString& name,
                     YReportMessageParams& report) {
    YUnknownPointer<ISessionConfig> config(SessionDbNew(u"n"), true);
    return db.InsertSession(folder, name, config.Get(), u"", true, &report);
}

// A row that succeeds expects report 0, and a refused one expects its own code. The expected trees
// have to be written in sorted order, folders before sessions and capitals before small letters:
// "S:A (1)=a" comes before "S:A=a" because a space sorts before "=", and "S:a=a" comes last.
const SessionDbCase kSessionDbCases[] = {
    // Creating.
    {"create session",
     [](auto& db, auto& r) { return SessionDbInsert(db, u"Work", u"B", r); },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\B=n", "S:Work\\S=s", "S:Work\\Sub\\T=t"}},
    {"create session over a session",
     [](auto& db, auto& r) { return SessionDbInsert(db, u"", u"a", r); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"create session over a folder",
     [](auto& db, auto& r) { return SessionDbInsert(db, u"", u"Work", r); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"create session inside a session",
     [](auto& db, auto& r) { return SessionDbInsert(db, u"Work\\S", u"X", r); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"create folder inside a session",
     [](auto& db, auto& r) { return db.InsertFolder(u"A\\B", u"X", u"", true, &r); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"create folder",
     [](auto& db, auto& r) { return db.InsertFolder(u"", u"New", u"", true, &r); },
     true,
     0,
     {"F:New", "F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\S=s", "S:Work\\Sub\\T=t"}},
    {"create folder over a session",
     [](auto& db, auto& r) { return db.InsertFolder(u"", u"A", u"", true, &r); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"create folder named ..",
     [](auto& db, auto& r) { return db.InsertFolder(u"Work", u"..", u"", true, &r); },
     false,
     LDK_E_INVALID_STORE_NAME,
     {}},
    {"create folder named .",
     [](auto& db, auto& r) { return db.InsertFolder(u"Work", u".", u"", true, &r); },
     false,
     LDK_E_INVALID_STORE_NAME,
     {}},
    {"create session in a folder path with ..",
     [](auto& db, auto& r) { return SessionDbInsert(db, u"Work\\..\\..", u"X", r); },
     false,
     LDK_E_SESSION_PATH_INVALID,
     {}},
    {"create session with a backslash in its name",
     [](auto& db, auto& r) { return SessionDbInsert(db, u"", u"Work\\X", r); },
     false,
     LDK_E_INVALID_STORE_NAME,
     {}},
    // Copying.
    {"copy session into a folder",
     [](auto& db, auto& r) { return db.Copy(u"A", u"Work", false, u"", true, &r) == u"Work\\A"; },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\A=a", "S:Work\\S=s", "S:Work\\Sub\\T=t"}},
    {"copy session twice into its own folder",
     [](auto& db, auto& r) {
         // With numbering allowed, the copy takes the first free number: the first call finds A
         // taken and gives "A (1)", the second finds that taken too and gives "A (2)". The next
         // row makes the same copy without numbering and is refused.
         return db.Copy(u"A", u"", true, u"", true, &r) == u"A (1)" &&
                db.Copy(u"A", u"", true, u"", true, &r) == u"A (2)";
     },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:A (1)=a", "S:A (2)=a", "S:A=a", "S:Work\\S=s",
      "S:Work\\Sub\\T=t"}},
    {"copy session over a session",
     [](auto& db, auto& r) { return !db.Copy(u"A", u"", false, u"", true, &r).IsEmpty(); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"copy folder into the root, numbered",
     [](auto& db, auto& r) { return db.Copy(u"Work", u"", true, u"", true, &r) == u"Work (1)"; },
     true,
     0,
     {"F:Work", "F:Work (1)", "F:Work (1)\\Sub", "F:Work\\Sub", "S:A=a", "S:Work (1)\\S=s",
      "S:Work (1)\\Sub\\T=t", "S:Work\\S=s", "S:Work\\Sub\\T=t"}},
    {"copy folder into itself",
     [](auto& db, auto& r) { return !db.Copy(u"Work", u"Work", true, u"", true, &r).IsEmpty(); },
     false,
     LDK_E_SESSION_COPY_INTO_ITSELF,
     {}},
    {"copy folder into its subfolder",
     [](auto& db, auto& r) {
         // The source is written in small letters on purpose. The check for a copy into itself has
         // to ignore case, otherwise "work" would look unrelated to "Work\Sub" and the folder
         // would be copied into its own subfolder.
         return !db.Copy(u"work", u"Work\\Sub", true, u"", true, &r).IsEmpty();
     },
     false,
     LDK_E_SESSION_COPY_INTO_ITSELF,
     {}},
    {"copy folder into a folder whose name starts like it",
     [](auto& db, auto& r) {
         // "Workshop" begins with the letters of "Work" but is a folder beside it. The check must
         // compare whole names between backslashes, because a plain comparison of the first
         // characters would refuse this copy.
         return db.InsertFolder(u"", u"Workshop", u"", true, &r) &&
                db.Copy(u"Work", u"Workshop", false, u"", true, &r) == u"Workshop\\Work";
     },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "F:Workshop", "F:Workshop\\Work", "F:Workshop\\Work\\Sub", "S:A=a",
      "S:Work\\S=s", "S:Work\\Sub\\T=t", "S:Workshop\\Work\\S=s", "S:Workshop\\Work\\Sub\\T=t"}},
    {"copy from the root path",
     [](auto& db, auto& r) { return !db.Copy(u"", u"Work", true, u"", true, &r).IsEmpty(); },
     false,
     LDK_E_SESSION_PATH_INVALID,
     {}},
    {"copy a missing session",
     [](auto& db, auto& r) { return !db.Copy(u"Gone", u"", true, u"", true, &r).IsEmpty(); },
     false,
     LDK_E_SESSION_NOT_FOUND,
     {}},
    // Moving.
    {"move session into a folder",
     [](auto& db, auto& r) { return SessionDbMove(db, u"A", u"Work\\Sub", r); },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:Work\\S=s", "S:Work\\Sub\\A=a", "S:Work\\Sub\\T=t"}},
    {"move folder into the root",
     [](auto& db, auto& r) { return SessionDbMove(db, u"Work\\Sub", u"", r); },
     true,
     0,
     {"F:Sub", "F:Work", "S:A=a", "S:Sub\\T=t", "S:Work\\S=s"}},
    {"move session onto a session of its name",
     [](auto& db, auto& r) {
         // The copy first puts a second A into Work, and moving that one to the root then meets
         // the A already there. The copy step is refused, so the Remove never runs and both
         // sessions remain, which is why the row lists a tree of its own.
         return db.Copy(u"A", u"Work", false, u"", true, &r) == u"Work\\A" &&
                SessionDbMove(db, u"Work\\A", u"", r);
     },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {"F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\A=a", "S:Work\\S=s", "S:Work\\Sub\\T=t"}},
    {"move folder into its subfolder",
     [](auto& db, auto& r) { return SessionDbMove(db, u"Work", u"Work\\Sub", r); },
     false,
     LDK_E_SESSION_COPY_INTO_ITSELF,
     {}},
    // Renaming.
    {"rename session",
     [](auto& db, auto& r) { return db.Rename(u"Work\\S", u"R", u"", &r); },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\R=s", "S:Work\\Sub\\T=t"}},
    {"rename session in case only",
     [](auto& db, auto& r) { return db.Rename(u"A", u"a", u"", &r); },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:Work\\S=s", "S:Work\\Sub\\T=t", "S:a=a"}},
    {"rename session onto a folder",
     [](auto& db, auto& r) { return db.Rename(u"A", u"work", u"", &r); },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {}},
    {"rename session onto a session",
     [](auto& db, auto& r) {
         // Three steps in a row. Changing only the case of T succeeds, and so does copying A into
         // Work. Renaming that copy to S is refused because Work\S exists. The earlier steps
         // aren't taken back, so the expected tree has both "t" and Work\A.
         return db.Rename(u"Work\\Sub\\T", u"t", u"", &r) &&
                db.Copy(u"A", u"Work", false, u"", true, &r) == u"Work\\A" &&
                db.Rename(u"Work\\A", u"S", u"", &r);
     },
     false,
     LDK_E_SESSION_ENTRY_EXISTS,
     {"F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\A=a", "S:Work\\S=s", "S:Work\\Sub\\t=t"}},
    {"rename folder",
     [](auto& db, auto& r) { return db.Rename(u"Work", u"Job", u"", &r); },
     true,
     0,
     {"F:Job", "F:Job\\Sub", "S:A=a", "S:Job\\S=s", "S:Job\\Sub\\T=t"}},
    {"rename folder in case only",
     [](auto& db, auto& r) { return db.Rename(u"Work", u"WORK", u"", &r); },
     true,
     0,
     {"F:WORK", "F:WORK\\Sub", "S:A=a", "S:WORK\\S=s", "S:WORK\\Sub\\T=t"}},
    {"rename to ..",
     [](auto& db, auto& r) { return db.Rename(u"A", u"..", u"", &r); },
     false,
     LDK_E_INVALID_STORE_NAME,
     {}},
    {"rename the root",
     [](auto& db, auto& r) { return db.Rename(u"", u"X", u"", &r); },
     false,
     LDK_E_SESSION_PATH_INVALID,
     {}},
    // Deleting.
    {"delete session",
     [](auto& db, auto& r) { return db.Remove(u"Work\\Sub\\T", &r); },
     true,
     0,
     {"F:Work", "F:Work\\Sub", "S:A=a", "S:Work\\S=s"}},
    {"delete folder", [](auto& db, auto& r) { return db.Remove(u"Work", &r); }, true, 0, {"S:A=a"}},
    {"delete the empty path",
     [](auto& db, auto& r) { return db.Remove(u"", &r); },
     false,
     LDK_E_SESSION_PATH_INVALID,
     {}},
    {"delete through ..",
     [](auto& db, auto& r) { return db.Remove(u"Work\\..", &r); },
     false,
     LDK_E_SESSION_PATH_INVALID,
     {}},
    {"delete a path with an empty name",
     [](auto& db, auto& r) { return db.Remove(u"Work\\\\Sub", &r); },
     false,
     LDK_E_SESSION_PATH_INVALID,
     {}},
    {"delete a missing session",
     [](auto& db, auto& r) { return db.Remove(u"Gone", &r); },
     false,
     LDK_E_SESSION_NOT_FOUND,
     {}},
};

// The parameter is an index into the table, not a row, so a failing case shows up in the test name
// as a number. SCOPED_TRACE adds the readable name of the row.
class SessionDbChangeTest : public SessionDbTest, public ::testing::WithParamInterface<int> {};

TEST_P(SessionDbChangeTest, ChangesTheFolderAsExpected) {
    const SessionDbCase& c = kSessionDbCases[GetParam()];
    SCOPED_TRACE(c.name);
    // Builds the starting tree through the database itself, parents before their contents: Work
    // has to be there before S and Sub go into it.
    ASSERT_TRUE(AddSession(u"", u"A", u"a"));
    SessionDatabase db;
    ASSERT_TRUE(db.InsertFolder(u"", u"Work", u"", true));
    ASSERT_TRUE(AddSession(u"Work", u"S", u"s"));
    ASSERT_TRUE(db.InsertFolder(u"Work", u"Sub", u"", true));
    ASSERT_TRUE(AddSession(u"Work\\Sub", u"T", u"t"));
    // Stops the test if the set-up is already wrong, so that a broken insert isn't blamed on the
    // change under test.
    ASSERT_EQ(Tree(), kSessionDbStart);

    YReportMessageParams report;
    // The report starts out empty and is shared by all the steps of a change. A row with several
    // steps thus ends with the code of the step that was refused, and a successful one with 0.
    EXPECT_EQ(c.change(db, report), c.result);
    EXPECT_EQ(report.GetCode(), c.report);
    // Checked after refusals as well: a refused change must leave the stored tree exactly as it
    // was, not just return false.
    EXPECT_EQ(Tree(), c.tree.empty() ? kSessionDbStart : c.tree);
}

// The upper end of Range is exclusive, so the indexes run from 0 to the last row. The count comes
// from the table, and a new row is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, SessionDbChangeTest,
                         ::testing::Range(0, static_cast<int>(std::size(kSessionDbCases))));

TEST_F(SessionDbTest, RemovingASessionNeverTakesAFolderOfTheSameNameWithIt) {
    ASSERT_TRUE(AddSession(u"", u"A", u"a"));
    ASSERT_TRUE(SessionDatabase().InsertFolder(u"", u"Work", u"", true));
    ASSERT_TRUE(AddSession(u"Work", u"S", u"s"));
    // A session file beside the folder, made outside the program: one key, two kinds.
    Store("Sessions/Work.ini", "\xEF\xBB\xBFS:\"Hostname\"=w\r\n");

    YReportMessageParams report;
    // The path "Work" now stands for a session and a folder at once. Removing it could take Work\S
    // along, so the database refuses and leaves both kinds in place, as the tree below shows.
    EXPECT_FALSE(SessionDatabase().Remove(u"Work", &report));
    EXPECT_EQ(report.GetCode(), LDK_E_SESSION_SHARES_FOLDER);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"F:Work", "S:A=a", "S:Work=w", "S:Work\\S=s"}));
}

TEST_F(SessionDbTest, RenamingAFolderKeepsTheSessionsItsListsHide) {
    ASSERT_TRUE(SessionDatabase().InsertFolder(u"", u"F", u"", true));
    ASSERT_TRUE(AddSession(u"F", u"S", u"s"));
    // The list functions leave this name out, although the session is stored like any other.
    ASSERT_TRUE(AddSession(u"F", u".hidden", u"h"));
    YStringArray listed;
    SessionDatabase().GetSessionList(u"F", listed);
    // Makes sure the case is a real one: if the list showed ".hidden", the rename below would
    // prove nothing about entries that lists hide.
    ASSERT_EQ(Joined(listed), "S");
    ASSERT_TRUE(SessionDatabase().Rename(u"F", u"G", u""));
    // A rename that moved only the listed sessions would lose ".hidden" together with the old
    // folder. Both files must arrive under G.
    EXPECT_EQ(Tree(), (std::vector<std::string>{"F:G", "S:G\\.hidden=h", "S:G\\S=s"}));
}

TEST_F(SessionDbTest, RenamedEntriesKeepTheirPlaceAndCopiesTheirExpansion) {
    SessionDatabase db;
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        ASSERT_TRUE(AddSession(u"", name, u"h"));
    }
    ASSERT_TRUE(db.InsertFolder(u"", u"work", u"", true));
    ASSERT_TRUE(db.InsertFolder(u"work", u"In", u"", true));
    // Comes before the rename, and the check with one argument at the end must still answer true
    // under the new spelling of the name.
    ASSERT_TRUE(db.IsExpanded(u"work", true));
    // The third argument names the entry that the renamed one is to follow. From A, B, C this
    // gives "A,Z,B": Z stands directly behind A, not in the old place of C and not at the end.
    ASSERT_TRUE(db.Rename(u"C", u"Z", u"A"));
    // A change of case only. The folder list must then show "Work" once, without "work" beside it,
    // and the subfolder "In" must still be found inside it.
    ASSERT_TRUE(db.Rename(u"work", u"Work", u""));

    YStringArray sessions;
    YStringArray folders;
    db.GetSessionList(u"", sessions);
    db.GetFolderList(u"", folders);
    EXPECT_EQ(Joined(sessions), "A,Z,B");
    EXPECT_EQ(Joined(folders), "Work");
    EXPECT_TRUE(db.IsExpanded(u"Work"));
    YStringArray inner;
    db.GetFolderList(u"Work", inner);
    EXPECT_EQ(Joined(inner), "In");
}

TEST_F(SessionDbTest, SaveInsertsNewSessionsAndLeavesDefaultAloneUnlessForced) {
    SessionDatabase db;
    YUnknownPointer<ISessionConfig> config(SessionDbNew(u"d"), true);
    config->SetSessionPath(u"Default");
    // Returns true although nothing is written: leaving Default alone in an unforced save counts
    // as success. A caller can't tell from the result that a file exists now.
    EXPECT_TRUE(db.Save(config.Get(), false));
    EXPECT_TRUE(Tree().empty());
    EXPECT_TRUE(db.Save(config.Get(), true));
    EXPECT_EQ(Tree(), (std::vector<std::string>{"S:Default=d"}));

    ASSERT_TRUE(db.InsertFolder(u"", u"A", u"", true));
    config->SetSessionPath(u"A\\B");
    // No force is needed here: the path isn't stored yet, so the save inserts the session, and the
    // list of folder A shows it.
    EXPECT_TRUE(db.Save(config.Get(), false));
    YStringArray sessions;
    db.GetSessionList(u"A", sessions);
    EXPECT_EQ(Joined(sessions), "B");
    config->SetSessionPath(u"A");
    YReportMessageParams report;
    // "A" is a folder by now. Even a forced save must not put a session of the same name beside
    // it, so it fails with the code that a clashing insert gives.
    EXPECT_FALSE(db.Save(config.Get(), true, &report));
    EXPECT_EQ(report.GetCode(), LDK_E_SESSION_ENTRY_EXISTS);
}

TEST_F(SessionDbTest, LookupsAndListsReadWithoutWriting) {
    ASSERT_TRUE(AddSession(u"", u"A", u"a"));
    ASSERT_TRUE(SessionDatabase().InsertFolder(u"", u"F", u"", true));
    ASSERT_TRUE(AddSession(u"F", u"S", u"s"));
    Store("Sessions/F/New.ini", "\xEF\xBB\xBF");  // a session the order does not know yet
    // Remembers when the folder's order file was last written. The comparison at the end fails if
    // any call in between stored the order again, for example to add the session it doesn't know.
    const auto before =
        std::filesystem::last_write_time(Native("config/Sessions/F/__FolderData__.ini"));

    SessionDatabase db;
    YUnknownPointer<ISessionConfig> found(db.Lookup(u"F\\S"), true);
    ASSERT_NE(found.Get(), nullptr);
    EXPECT_TRUE(found->GetSessionPath() == u"F\\S");
    // Lookup gives null for a folder, for a path that isn't there and for one that leads out of
    // the session tree. Callers need a single check for all three.
    EXPECT_EQ(db.Lookup(u"F"), nullptr);
    EXPECT_EQ(db.Lookup(u"Missing"), nullptr);
    EXPECT_EQ(db.Lookup(u"..\\global"), nullptr);
    YStringArray paths;
    paths.Add(u"F");
    paths.Add(u"M");
    paths.Add(u"A");
    YStringArray sessions;
    YStringArray missing;
    // A folder is replaced by its sessions, a session stays as it is and an unknown path goes to
    // the second list. F gives "F\S" and then "F\New", because a session missing from the stored
    // order comes after the known ones. M is the only path reported as missing.
    db.ExpandPaths(paths, sessions, missing);
    EXPECT_EQ(Joined(sessions), "F\\S,F\\New,A");
    EXPECT_EQ(Joined(missing), "M");
    // The number starts at 2 here even though no "A (1)" exists, whereas Copy begins its numbering
    // at 1. The two rules must not be merged without changing the names users get.
    EXPECT_EQ(db.GetUniqueSessionName(u"A"), u"A (2)");
    EXPECT_TRUE(db.HasChildren(u"F"));
    EXPECT_EQ(std::filesystem::last_write_time(Native("config/Sessions/F/__FolderData__.ini")),
              before);
    EXPECT_FALSE(std::filesystem::exists(Native("config/Sessions/Default.ini")));
}

TEST_F(SessionDbTest, AppliesDeltasAndFlagsToEverySession) {
    ASSERT_TRUE(AddSession(u"", u"A", u"a"));
    ASSERT_TRUE(SessionDatabase().InsertFolder(u"", u"F", u"", true));
    ASSERT_TRUE(AddSession(u"F", u"S", u"s"));
    // A session with only a host name serves as the delta, so that "all" turns up in each session
    // it reached.
    YUnknownPointer<ISessionConfig> delta(SessionDbNew(u"all"), true);
    const GlobalChangeTally tally = SessionDatabase().EnumAndApplyDelta(delta.Get());
    // Two sessions are counted, one at the root and one inside F. The folder itself isn't part of
    // the total.
    EXPECT_EQ(tally.total, 2u);
    EXPECT_EQ(tally.changed, 2u);
    // Runs after the delta and must leave its result alone: the tree still shows "=all" for both
    // sessions, and the flag is looked for in the stored text of the nested one.
    SessionDatabase::EnumAndSetAllBoolValues(u"Flag", true);
    EXPECT_EQ(Tree(), (std::vector<std::string>{"F:F", "S:A=all", "S:F\\S=all"}));
    EXPECT_NE(Stored("Sessions/F/S.ini").find("D:\"Flag\"=00000001"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(SessionDbTest, FirewallNamesAreListedAfterNoneAndDeletedByName) {
    // The buffer starts with five bytes of other content. The exact comparison below therefore
    // also shows that the call replaces what the buffer held and doesn't append to it.
    YUnknownPointer<YBasicBuffer> buffer(new YBasicBuffer("stale", 5, false), true);
    ASSERT_TRUE(SessionDatabase::GetSerializedFirewallNames(buffer.Get()));
    // The length has to be given: the literal begins with a zero byte, and without the 16 the
    // string would end up empty.
    const std::string none("\0\0\0\x0C\0\0\0\x08N\0o\0n\0e\0", 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength()),
              none);

    // A folder among the firewalls is not a firewall. It must not turn up in the names read below,
    // which are "None" and the one stored file.
    std::filesystem::create_directories(Native("config/Firewalls/Folder only"));
    Store("Firewalls/Proxy.ini", "\xEF\xBB\xBFS:\"Firewall Type\"=SOCKS Version 5\r\n");
    ASSERT_TRUE(SessionDatabase::GetSerializedFirewallNames(buffer.Get()));
    YStringArray names;
    // Reads the names back from the same buffer, so writer and reader have to agree on the format.
    ASSERT_TRUE(names.ReadFrom(buffer.Get()));
    EXPECT_EQ(Joined(names), "None,Proxy");
    EXPECT_FALSE(SessionDatabase().DeleteFirewall(u"Missing"));
    // A name that would point outside the firewall folder is refused in the same way as one that
    // doesn't exist.
    EXPECT_FALSE(SessionDatabase().DeleteFirewall(u".."));
    // The file is called "Proxy.ini" and the name is given in small letters: deletion ignores case
    // and still has to remove the file itself.
    EXPECT_TRUE(SessionDatabase().DeleteFirewall(u"proxy"));
    EXPECT_FALSE(std::filesystem::exists(Native("config/Firewalls/Proxy.ini")));
}

}  // namespace
