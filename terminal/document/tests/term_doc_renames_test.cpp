// Sessions renamed in the session database (by a connect dialog) while tabs show them: the
// tabs save under the new name, show it, and the recent-session list follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/connect/session_renames.h"
#include "terminal/document/tests/document_fixture.h"

namespace {

// The frame's recent-session list as a plain list, first entry first.
class ListedRecentSessions final : public IRecentLists {
public:
    void AddRecentSession(const std::u16string& path) override {
        RemoveRecentSession(path);
        sessions.insert(sessions.begin(), path);
    }
    void RemoveRecentSession(const std::u16string& path) override {
        sessions.erase(std::remove(sessions.begin(), sessions.end(), path), sessions.end());
    }
    std::u16string GetRecentSession(int index) override {
        return index >= 0 && index < static_cast<int>(sessions.size())
                   ? sessions[static_cast<std::size_t>(index)]
                   : std::u16string();
    }
    void AddRecentScript(const std::u16string&) override {}
    void RemoveRecentScript(const std::u16string&) override {}
    std::u16string GetRecentScript(int) override { return {}; }
    int GetRecentScriptCount() override { return 0; }

    std::vector<std::u16string> sessions;
};

class TermDocRenamesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
        SetGlobal(opt::global::AutoSaveOptions, true);
        SetGlobal(opt::global::ShowConfirmDisconnectDialog, 0);
    }
    // A session stored in the database under the folder "Servers".
    YUnknownPointer<SessionConfig> Stored(const std::u16string& name) {
        YUnknownPointer<SessionConfig> config = MakeConfig(name);
        config->SetSessionPath(ToYUnicodeString(u"Servers\\" + name));
        EXPECT_TRUE(SessionDatabase(false).Save(config.Get(), true));
        return config;
    }
    // What the connect dialog does when the user renames an item.
    static void Rename(const std::u16string& path, const std::u16string& name) {
        ASSERT_TRUE(SessionDatabase(false).Rename(ToYUnicodeString(path), ToYUnicodeString(name),
                                                  YUnicodeString()));
        const std::size_t slash = path.rfind(u'\\');
        RecordSessionRename(
            path, (slash == std::u16string::npos ? u"" : path.substr(0, slash + 1)) + name);
    }
    static bool Exists(const std::u16string& path) {
        return SessionDatabase::Exists(ToYUnicodeString(path));
    }
    std::u16string PathOf(int index) {
        return ToU16String(doc_->GetSessionAt(index)->GetSessionConfigObject()->GetSessionPath());
    }

    ListedRecentSessions recent_;
};

TEST_F(TermDocRenamesTest, ARenamedSessionsTabsSaveUnderTheNewNameAndShowIt) {
    const YUnknownPointer<SessionConfig> other = Stored(u"Other");
    const YUnknownPointer<SessionConfig> work = Stored(u"Work");
    doc_->Files().SetRecentLists(&recent_);
    recent_.sessions = {u"Servers\\Work", u"Servers\\Other"};
    OpenFirst(*other.Get());
    AddTab(*work.Get());
    AddTab(*work.Get());
    RoleOf<ITabStripDocument>().SetUserTitle(*doc_->GetSessionAt(0), u"my label");
    ASSERT_EQ(Title(1), "Work");
    ASSERT_EQ(Title(2), "Work (1)");

    Rename(u"Servers\\Work", u"Build");
    ASSERT_FALSE(Exists(u"Servers\\Work"));
    // The window's next idle moment (the rename came from any window's connect dialog).
    doc_->ProcessPendingInput();
    EXPECT_EQ(PathOf(1), u"Servers\\Build");
    EXPECT_EQ(PathOf(2), u"Servers\\Build");
    EXPECT_EQ(Title(1), "Build");
    EXPECT_EQ(Title(2), "Build (1)");
    EXPECT_EQ(Title(0), "my label");
    EXPECT_EQ(recent_.sessions,
              (std::vector<std::u16string>{u"Servers\\Build", u"Servers\\Other"}));
    // Closing a tab saves it (auto-save): under its new name; the old one stays gone.
    doc_->Closing().RemoveSessionAtAndSave(2, true);
    EXPECT_FALSE(Exists(u"Servers\\Work"));
    EXPECT_TRUE(Exists(u"Servers\\Build"));

    // A folder renamed moves the sessions below it; the window's close saves them there.
    Rename(u"Servers", u"Hosts");
    AddTab(*other.Get());
    ASSERT_TRUE(doc_->CanCloseFrame(nullptr));
    EXPECT_TRUE(Exists(u"Hosts\\Build"));
    EXPECT_TRUE(Exists(u"Hosts\\Other"));
    EXPECT_FALSE(Exists(u"Servers\\Build"));
    EXPECT_FALSE(Exists(u"Servers\\Other"));
    // The tab opened last put its session first.
    EXPECT_EQ(recent_.sessions, (std::vector<std::u16string>{u"Hosts\\Other", u"Hosts\\Build"}));
}

TEST(SessionRenamesTest, PathsFollowSessionAndFolderRenamesInOrder) {
    const std::vector<SessionRename> renames = {
        {u"Servers\\Work", u"Servers\\Build"},
        {u"servers", u"Hosts"},  // names compare without regard to case
        {u"Hosts\\Build", u"Hosts\\CI"},
    };
    const struct {
        const char16_t* path;
        const char16_t* renamed;
    } cases[] = {
        {u"Servers\\Work", u"Hosts\\CI"},
        {u"Servers\\Other", u"Hosts\\Other"},
        {u"Servers\\Deep\\One", u"Hosts\\Deep\\One"},
        {u"ServersOld\\Work", u"ServersOld\\Work"},  // a longer name is another folder
        {u"Work", u"Work"},
        {u"Servers\\Workshop", u"Hosts\\Workshop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DocUtf8(c.path));
        EXPECT_EQ(RenamedSessionPath(c.path, renames), c.renamed);
    }
}

}  // namespace
