// The document's commands and their update rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

// Puts command requests and role calls to a document holding real sessions and checks the item
// state, tabs and window calls that come back. Update and Run wrap the two request kinds, asking
// for an item's state and carrying a command out, and both fail the test when the document does
// not take the id. Tab menu and chat requests go through the document's roles instead. A test
// opens its first session with OpenFirst, adds more with AddTab, then locks or disconnects them to
// move the rules from one answer to the other.
class TermDocCommandsTest : public DocumentTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so nothing it does can overwrite the protocol chosen here.
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
    }
    // The item's state after the document's update rule ran.
    platform::CmdUI Update(platform::UINT id) {
        platform::CmdUI ui(id);
        platform::CommandRequest request;
        request.kind = platform::CommandRequest::Kind::UpdateCommand;
        request.id = id;
        // The rule writes its answer through this pointer into the local item, which is then
        // returned by value.
        request.cmdUI = &ui;
        // An id that nobody handles would leave the item in its initial state, and a test could
        // take that for the rule's answer, so handling is checked too.
        EXPECT_TRUE(doc_->OnCmdMsg(request)) << id;
        return ui;
    }
    // The request keeps its default kind, the one that carries a command out. A true result means
    // that the document took the id, not that anything changed: 59005 passes here with only two
    // tabs open.
    void Run(platform::UINT id) {
        platform::CommandRequest request;
        request.id = id;
        EXPECT_TRUE(doc_->OnCmdMsg(request)) << id;
    }
};

TEST_F(TermDocCommandsTest, ALockedSessionDisablesScreenTransferAndRecordingCommands) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    // Holds three ids more than the list below: 32962, 33025 and 33026 are checked under the lock
    // only, as a plain connected session is not expected to enable them.
    const platform::UINT locked[] = {32796, 32797, 32946, 32798, 32901, 32932, 32933,
                                     33027, 33028, 32975, 32962, 33025, 33026};
    const platform::UINT unlockedAndConnected[] = {32796, 32797, 32946, 32798, 32901,
                                                   32932, 32933, 33027, 33028, 32975};
    // Seeing these ten enabled first shows that it is the lock that disables them afterwards.
    for (platform::UINT id : unlockedAndConnected) {
        EXPECT_TRUE(Update(id).enabled) << id;
    }
    doc_->GetActiveSession()->Window().Lock(u"secret");
    for (platform::UINT id : locked) {
        EXPECT_FALSE(Update(id).enabled) << id;
    }
    // Disconnect follows the session's own rule.
    EXPECT_EQ(Update(32817).enabled, doc_->GetActiveSession()->CanDisconnect());
}

TEST_F(TermDocCommandsTest, ExitIsDisabledWhileCloseIsDisabledAndAnyTabIsConnected) {
    {
        // The block ends the lock on the global configuration before any session opens and reads
        // options.
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(opt::global::DisableClose, 1);
    }
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    TermSession& second = AddTab(*config.Get());
    HostCloses(second, 0);  // the active tab is not connected, the first one is
    // One connected tab anywhere is enough to disable both commands; the state of the active tab
    // alone does not decide.
    EXPECT_FALSE(Update(57665).enabled);
    EXPECT_FALSE(Update(32815).enabled);
    // With the last connection gone both commands come back, although "Disable Close" is still on.
    HostCloses(*doc_->GetSessionAt(0), 0);
    EXPECT_TRUE(Update(57665).enabled);
    EXPECT_TRUE(Update(32815).enabled);
}

// Every way of closing one tab follows one rule: two or more tabs, the tab's session not
// locked, and not both "Disable Close" on and the session connected. A locked tab closed
// from its tab menu or by a double click (which runs the menu's Close) must stay.
TEST_F(TermDocCommandsTest, EveryWayOfClosingATabKeepsLockedAndProtectedTabs) {
    // The expected result is tabs >= 2, not locked, and not (disableClose and connected). The
    // second and the last row differ only in the connection: under "Disable Close" the
    // disconnected tab closes and the connected one stays.
    const struct Case {
        const char* name;
        int tabs;
        bool locked;
        bool disableClose;
        bool connected;
        bool closes;
    } cases[] = {
        {"an ordinary connected tab", 2, false, false, true, true},
        {"a disconnected tab under Disable Close", 2, false, true, false, true},
        {"the only tab", 1, false, false, true, false},
        {"a locked tab", 2, true, false, true, false},
        {"a locked disconnected tab", 2, true, false, false, false},
        {"a connected tab under Disable Close", 2, false, true, true, false},
    };
    // The tab menu's Close (also what a double click with "Double Click Action" 1 runs),
    // the window's Close command on the active tab, and the document's operation.
    const std::vector<std::pair<const char*, std::function<void(TermDoc&, int)>>> ways = {
        {"tab menu",
         [](TermDoc& doc, int index) {
             FindDocumentRole<ITabStripDocument>(&doc)->RunTabCommand(index, IDM_FRAME_TAB_CLOSE);
         }},
        {"Ctrl+F4", [this](TermDoc&, int) { Run(IDM_FRAME_TAB_CLOSE); }},
        {"CloseTabAt", [](TermDoc& doc, int index) { doc.Closing().CloseTabAt(index); }},
    };
    // Closing a connected tab would otherwise ask first, and the question would hide whether the
    // rule let the close through.
    SetGlobal(opt::global::ShowConfirmDisconnectDialog, 0);
    for (const Case& c : cases) {
        for (const auto& [way, close] : ways) {
            SCOPED_TRACE(std::string(c.name) + " closed by " + way);
            // The option is global and outlives the document, so it is written on each pass, off
            // as well as on; otherwise a value from the pass before would carry over.
            SetGlobal(opt::global::DisableClose, c.disableClose ? 1 : 0);
            // Each pair of case and way starts from an empty document, so the tab counts below
            // hold. A new document knows neither window nor services until both are set again.
            doc_ = std::make_unique<TermDoc>();
            doc_->SetWindow(&window_);
            doc_->SetServices(&services_);
            const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
            OpenFirst(*config.Get());
            for (int i = 1; i < c.tabs; ++i) {
                AddTab(*config.Get());
            }
            // The tab added last is also the active one. The Ctrl+F4 way depends on this, since it
            // ignores the index it is given and acts on the active tab.
            const int index = c.tabs - 1;
            TermSession& session = *doc_->GetSessionAt(index);
            if (!c.connected) {
                HostCloses(session, 0);
            }
            if (c.locked) {
                session.Window().Lock(u"secret");
            }
            // Stops the case if the set-up did not reach the connection state its row names, since
            // the result would then prove nothing.
            ASSERT_EQ(session.IsConnected(), c.connected);
            // The menu item must promise what the close then does. It is asked before the close,
            // while the index still names this tab.
            EXPECT_EQ(
                RoleOf<ITabStripDocument>().GetTabCommandState(index, IDM_FRAME_TAB_CLOSE).enabled,
                c.closes);
            close(*doc_, index);
            EXPECT_EQ(doc_->GetSessionCount(), c.closes ? c.tabs - 1 : c.tabs);
            // The count alone would also fit if a different tab had gone, so the session itself is
            // looked up.
            EXPECT_EQ(doc_->IndexOfSession(session) >= 0, !c.closes);
        }
    }
}

TEST_F(TermDocCommandsTest, StartZmodemUploadNeedsAnUploadList) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    EXPECT_FALSE(Update(32812).enabled);
    // The list is returned by reference, so the entry lands in the session's own list, and the
    // next update sees it. One entry is enough.
    doc_->GetActiveSession()->Transfers().GetUploadList().push_back(u"/tmp/file");
    EXPECT_TRUE(Update(32812).enabled);
}

TEST_F(TermDocCommandsTest, TraceOptionsKeepsASessionsOwnTraceLevel) {
    const YUnknownPointer<SessionConfig> plain = MakeConfig(u"Plain");
    const YUnknownPointer<SessionConfig> traced = MakeConfig(u"Traced");
    traced->Set(opt::TraceLevel, 2u);
    OpenFirst(*plain.Get());
    AddTab(*traced.Get());
    // The active tab already traces at level 2, yet the item is unchecked: the check mark follows
    // the document's switch, not the session's level.
    EXPECT_EQ(Update(32806).check, 0);
    // Switching on gives the plain session level 1 and leaves the higher level 2 alone, so a
    // session's own setting is not lowered.
    Run(32806);
    EXPECT_EQ(Update(32806).check, 1);
    EXPECT_TRUE(doc_->IsTraceEnabled());
    EXPECT_EQ(plain->GetTermConnectConfig()->GetTraceLevel(), 1);
    EXPECT_EQ(traced->GetTermConnectConfig()->GetTraceLevel(), 2);
}

TEST_F(TermDocCommandsTest, TabCommandsSelectTabsThatExist) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    AddTab(*config.Get());
    // The tab's index is the id less 59000: 59000 selects index 0, 59001 index 1, and 59005 would
    // be index 5. An index past the last tab is taken but leaves the active tab as it was.
    Run(59000);
    EXPECT_EQ(doc_->GetActiveIndex(), 0);
    Run(59001);
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
    Run(59005);  // no sixth tab
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
    Run(32951);
    EXPECT_EQ(doc_->GetActiveIndex(), 0);
    Run(32952);
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
}

}  // namespace

namespace {

TEST_F(TermDocCommandsTest, TheChatWindowsRequestsReachTheTabsSessions) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetActiveSession();
    EXPECT_FALSE(doc_->IsSessionLocked(session));
    session.Window().Lock(u"secret");
    // The lock stays on for the rest of the test, and the send to tab 0 still succeeds:
    // StartChatSend does not refuse a locked session, so a caller that cares asks IsSessionLocked.
    EXPECT_TRUE(doc_->IsSessionLocked(session));

    // A line goes to the tab's session; a tab that does not exist takes nothing.
    EXPECT_TRUE(RoleOf<IChatDocument>().StartChatSend(0, u"ls\r\n"));
    EXPECT_FALSE(RoleOf<IChatDocument>().StartChatSend(5, u"no such tab\r\n"));

    RoleOf<IChatDocument>().AddChatHistory(0, u"ls");
    RoleOf<IChatDocument>().AddChatHistory(0, u"pwd");
    std::u16string text;
    // Adding lines leaves the walk through the history at its start. Each older step then goes
    // back by one from the newest, "pwd" and then "ls", and the history no longer counts as reset.
    EXPECT_TRUE(RoleOf<IChatDocument>().IsChatHistoryReset(0));
    ASSERT_TRUE(RoleOf<IChatDocument>().GetOlderChatHistory(0, text));
    EXPECT_EQ(text, u"pwd");
    ASSERT_TRUE(RoleOf<IChatDocument>().GetOlderChatHistory(0, text));
    EXPECT_EQ(text, u"ls");
    EXPECT_FALSE(RoleOf<IChatDocument>().IsChatHistoryReset(0));
}

// The tab menu's "Open Ferrowin" is offered for a tab whose session is a saved one (not
// "Default", with a path) while the file-transfer program is installed beside this one.
TEST_F(TermDocCommandsTest, TheTabMenuOffersTheFileTransferProgramForSavedSessionsOnly) {
    std::filesystem::create_directories(Native("programs"));
    std::filesystem::create_directories(Native("none"));
    NoteFields fields;
    // Puts 3 in the upper sixteen bits and 0 in the lower, 0x00030000.
    fields.versionMS = 3u << 16;
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the detection looks for it.
    std::ofstream(Native("programs/Ferrowin"), std::ios::binary) << ElfFile(&fields);
    const struct {
        const char* name;
        const char* folder;
        const char16_t* path;
        bool isDefault;
        bool enabled;
    } cases[] = {
        {"a saved session", "programs", u"Folder\\Saved", false, true},
        {"the program missing", "none", u"Folder\\Saved", false, false},
        {"the default session", "programs", u"Default", true, false},
        {"a session without a path", "programs", u"", false, false},
    };
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    OpenFirst(*first.Get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Detection runs again for each row, before the item's state is asked, because the folder
        // decides whether the program is found.
        DetectClientApplications(static_cast<const char16_t*>(Path(c.folder)));
        const YUnknownPointer<SessionConfig> config =
            MakeConfig(c.isDefault ? u"Default" : u"Saved");
        config->SetSessionPath(c.path);
        AddTab(*config.Get());
        // Tabs of earlier rows stay open, so the index grows: the first row looks at tab 1, the
        // fourth at tab 4.
        const int tab = doc_->GetSessionCount() - 1;
        EXPECT_EQ(RoleOf<ITabStripDocument>()
                      .GetTabCommandState(tab, IDM_FRAME_TAB_FILE_TRANSFER)
                      .enabled,
                  c.enabled);
    }
    // The result of the detection is not tied to this document, so it is pointed at the empty
    // folder again for the tests that follow.
    DetectClientApplications(static_cast<const char16_t*>(Path("none")));
}

// The tab menu's "Session Options" is offered for every tab: the tab's session becomes the
// active one and the window is asked for the command that opens the active session's
// options.
TEST_F(TermDocCommandsTest, TheTabMenusSessionOptionsOpensThoseOfThatTab) {
    const YUnknownPointer<SessionConfig> first = MakeConfig(u"First");
    const YUnknownPointer<SessionConfig> second = MakeConfig(u"Second");
    OpenFirst(*first.Get());
    AddTab(*second.Get());
    ASSERT_EQ(doc_->GetSessionCount(), 2);
    // Adding the second tab made it active; going back to the first is what lets the check below
    // show that the menu command itself switches tabs.
    doc_->Tabs().ActivateSession(*doc_->GetSessionAt(0));
    EXPECT_TRUE(
        RoleOf<ITabStripDocument>().GetTabCommandState(1, IDM_FRAME_TAB_SESSION_OPTIONS).enabled);
    // Drops the calls made while opening and switching, so the last one recorded comes from the
    // menu command.
    window_.calls.clear();
    RoleOf<ITabStripDocument>().RunTabCommand(1, IDM_FRAME_TAB_SESSION_OPTIONS);
    EXPECT_EQ(doc_->GetActiveSession(), doc_->GetSessionAt(1));
    ASSERT_FALSE(window_.calls.empty());
    EXPECT_EQ(window_.calls.back(), "post 32814");
}

}  // namespace
