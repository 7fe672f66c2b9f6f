// A document's tabs: labels, selection and removal with the placeholder, moving tabs, and
// the idle service's round robin.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "linkdesk/config/global_config.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

class TermDocTabsTest : public DocumentTest {
protected:
    // Three tabs of configurations "A", "B", "C".
    void OpenThree() {
        a_ = MakeConfig(u"A");
        b_ = MakeConfig(u"B");
        c_ = MakeConfig(u"C");
        OpenFirst(*a_.Get());
        AddTab(*b_.Get());
        AddTab(*c_.Get());
    }

    // Bytes as if the session's connection had received them.
    void Receive(int index, std::string_view bytes) {
        const YUnknownPointer<TermStream> stream = doc_->GetSessionAt(index)->GetStream();
        stream->GetBuffer().Append(bytes.data(), static_cast<int>(bytes.size()));
    }
    int Unread(int index) {
        return doc_->GetSessionAt(index)->GetStream()->GetBuffer().UnreadCount();
    }
    // The process id of the local program behind the tab's connection.
    int LocalProgram(int index) {
        const YUnknownPointer<TermStream> stream = doc_->GetSessionAt(index)->GetStream();
        auto* pipe = dynamic_cast<PipeTermStream*>(stream.Get());
        return pipe != nullptr ? pipe->GetProcessId() : 0;
    }
    // Whether a local program runs (a connection that ends its program reaps it at once).
    static bool IsRunning(int processId) { return processId > 0 && ::kill(processId, 0) == 0; }

    YUnknownPointer<SessionConfig> a_, b_, c_;
};

TEST_F(TermDocTabsTest, LabelsOfOneConfigurationAreNumberedAndDefaultShowsTheHost) {
    const YUnknownPointer<SessionConfig> work = MakeConfig(u"Work");
    OpenFirst(*work.Get());
    AddTab(*work.Get());
    AddTab(*work.Get());
    EXPECT_EQ(Title(0), "Work");
    EXPECT_EQ(Title(1), "Work (1)");
    EXPECT_EQ(Title(2), "Work (2)");
    // Closing the first renames none of the others.
    doc_->Tabs().RemoveSessionAt(0);
    EXPECT_EQ(Title(0), "Work (1)");
    EXPECT_EQ(Title(1), "Work (2)");

    const YUnknownPointer<SessionConfig> defaults = MakeConfig(u"Default", u"default.example");
    AddTab(*defaults.Get());
    EXPECT_EQ(Title(2), "default.example");
}

TEST_F(TermDocTabsTest, TheTitleBarTemplateMakesTheLabel) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Work");
    config->Set(opt::UseTitleBar, true);
    config->Set(opt::TitleBar, YUnicodeString(u"%h:%p 100%%%q"));
    OpenFirst(*config.Get());
    EXPECT_EQ(Title(0), "host.example:2323 100%");
}

TEST_F(TermDocTabsTest, ATabRemovedBeforeTheActiveOneKeepsTheSameSessionActive) {
    OpenThree();
    doc_->Tabs().SelectSessionAt(2, true);
    TermSession* last = doc_->GetSessionAt(2);
    doc_->Tabs().RemoveSessionAt(0);
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
    EXPECT_EQ(doc_->GetActiveSession(), last);
}

TEST_F(TermDocTabsTest, TheActiveLastTabRemovedMakesItsLeftNeighbourActive) {
    OpenThree();
    doc_->Tabs().SelectSessionAt(2, true);
    TermSession* middle = doc_->GetSessionAt(1);
    doc_->Tabs().RemoveSessionAt(2);
    EXPECT_EQ(doc_->GetSessionCount(), 2);
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
    EXPECT_EQ(doc_->GetActiveSession(), middle);
}

TEST_F(TermDocTabsTest, ActiveMiddleTabRemovedMakesTheNextTabActive) {
    OpenThree();
    doc_->Tabs().SelectSessionAt(1, true);
    TermSession* next = doc_->GetSessionAt(2);
    doc_->Tabs().RemoveSessionAt(1);
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
    EXPECT_EQ(doc_->GetActiveSession(), next);
}

TEST_F(TermDocTabsTest, TheLastTabRemovedLeavesAPlaceholderDefaultTab) {
    const YUnknownPointer<SessionConfig> work = MakeConfig(u"Work");
    OpenFirst(*work.Get());
    doc_->Tabs().RemoveSessionAt(0);
    ASSERT_EQ(doc_->GetSessionCount(), 1);
    TermSession& placeholder = *doc_->GetSessionAt(0);
    EXPECT_FALSE(placeholder.IsConnected());
    EXPECT_EQ(DocUtf8(ToU16String(placeholder.GetSessionConfigObject()->GetSessionName())),
              "Default");
    // Removing and closing tabs never leaves the window empty.
    doc_->Closing().RemoveSessionAtAndSave(0, true);
    doc_->Closing().CloseTabAt(0);
    EXPECT_EQ(doc_->GetSessionCount(), 1);
}

// What another start is told of the window's tabs: before a session of its own was opened,
// and once its last tab is gone without a placeholder to take its place (the Default
// session cannot be read: a folder stands where it would be).
TEST_F(TermDocTabsTest, TheTabTitlesNeverComeBackEmpty) {
    EXPECT_EQ(RoleOf<ITabStripDocument>().GetTabTitles(),
              std::vector<std::u16string>{u"not connected"});
    const YUnknownPointer<SessionConfig> work = MakeConfig(u"Work");
    OpenFirst(*work.Get());
    std::filesystem::create_directories(Native("config/Sessions/Default"));
    doc_->Tabs().RemoveSessionAt(0);
    ASSERT_EQ(doc_->GetSessionCount(), 0);
    EXPECT_EQ(RoleOf<ITabStripDocument>().GetTabTitles(), std::vector<std::u16string>{u"Ondrel"});
}

TEST_F(TermDocTabsTest, ARemovedTabEndsItsLocalProgramAndATabSentAwayKeepsIt) {
    OpenThree();
    const int removed = LocalProgram(2);
    const int sent = LocalProgram(1);
    ASSERT_TRUE(IsRunning(removed));
    ASSERT_TRUE(IsRunning(sent));

    // The document lets the session go; nothing else would end its connection.
    doc_->Tabs().RemoveSessionAt(2);
    EXPECT_FALSE(IsRunning(removed));

    // A session sent to a new window goes there with its connection.
    doc_->Moves().SendToNewWindow(1);
    ASSERT_EQ(services_.windows.size(), 1u);
    const YUnknownPointer<TermSession> moving = services_.windows.front().front().liveSession;
    ASSERT_TRUE(moving.IsValid());
    EXPECT_TRUE(moving->IsConnected());
    EXPECT_TRUE(IsRunning(sent));
}

TEST_F(TermDocTabsTest, CyclingWalksTheMostRecentlyUsedOrderWithoutChangingIt) {
    OpenThree();
    doc_->Tabs().SelectSessionAt(0, true);
    doc_->Tabs().SelectSessionAt(2, true);  // MRU order: 2, 0, 1
    doc_->Tabs().NextMruTab();
    EXPECT_EQ(doc_->GetActiveIndex(), 0);
    doc_->Tabs().NextMruTab();
    EXPECT_EQ(doc_->GetActiveIndex(), 1);
    doc_->GetActiveSession()->GetHost().EndTabSwitching();
    // The order did not change: a new cycle starts from its front again.
    doc_->Tabs().NextMruTab();
    EXPECT_EQ(doc_->GetActiveIndex(), 0);
    doc_->GetActiveSession()->GetHost().EndTabSwitching();
}

TEST_F(TermDocTabsTest, MovingATabKeepsItsSession) {
    OpenThree();
    TermSession* first = doc_->GetSessionAt(0);
    RoleOf<ITabStripDocument>().MoveTab(2, 0, 2);
    EXPECT_EQ(doc_->GetSessionAt(2), first);
    EXPECT_EQ(doc_->GetActiveSession(), first);
    RoleOf<ITabStripDocument>().MoveTab(5, 0, 0);  // out of range: nothing
    EXPECT_EQ(doc_->GetSessionAt(2), first);
}

TEST_F(TermDocTabsTest, TheIdleServiceServesOneSessionPerCallRoundRobin) {
    OpenThree();
    // Whatever the connections brought so far is served first.
    while (doc_->ProcessPendingInput()) {
    }
    Receive(2, "third");
    EXPECT_TRUE(doc_->ProcessPendingInput());
    EXPECT_EQ(Unread(2), 0);
    EXPECT_FALSE(doc_->ProcessPendingInput());

    // The probe after a served tab starts behind it: with data in all three, each gets one
    // turn in tab order from where the last turn ended.
    while (doc_->ProcessPendingInput()) {
    }
    Receive(2, "x");
    ASSERT_TRUE(doc_->ProcessPendingInput());  // serves tab 2
    Receive(0, "a");
    Receive(1, "b");
    Receive(2, "c");
    ASSERT_TRUE(doc_->ProcessPendingInput());
    EXPECT_EQ(Unread(0), 0);
    EXPECT_GT(Unread(1), 0);
    EXPECT_GT(Unread(2), 0);
    ASSERT_TRUE(doc_->ProcessPendingInput());
    EXPECT_EQ(Unread(1), 0);
    EXPECT_GT(Unread(2), 0);
    ASSERT_TRUE(doc_->ProcessPendingInput());
    EXPECT_EQ(Unread(2), 0);
}

TEST_F(TermDocTabsTest, TheActiveSessionsModesAreReadAndSetAsZeroOrOne) {
    // Without a session every mode reads 0 and setting one does nothing.
    for (int mode : {0, 1}) {
        doc_->Modes().SetKeypadMode(mode);
        EXPECT_EQ(doc_->Modes().GetKeypadMode(), 0);
    }
    OpenThree();
    const struct {
        void (ActiveTerminalModes::*set)(int);
        int (ActiveTerminalModes::*get)();
    } modes[] = {
        {&ActiveTerminalModes::SetKeypadMode, &ActiveTerminalModes::GetKeypadMode},
        {&ActiveTerminalModes::SetLineWrap, &ActiveTerminalModes::GetLineWrap},
        {&ActiveTerminalModes::SetCursorKeyMode, &ActiveTerminalModes::GetCursorKeyMode},
        {&ActiveTerminalModes::SetNewLineMode, &ActiveTerminalModes::GetNewLineMode},
    };
    ActiveTerminalModes& active = doc_->Modes();
    for (const auto& mode : modes) {
        (active.*mode.set)(7);
        EXPECT_EQ((active.*mode.get)(), 1);
        (active.*mode.set)(0);
        EXPECT_EQ((active.*mode.get)(), 0);
    }
    // They are the active session's own.
    doc_->Modes().SetNewLineMode(1);
    doc_->Tabs().SelectSessionAt(0, true);
    EXPECT_EQ(doc_->Modes().GetNewLineMode(), 0);
}

TEST_F(TermDocTabsTest, InjectedDataReachesTheActiveSessionAsReceived) {
    OpenThree();
    while (doc_->ProcessPendingInput()) {
    }
    doc_->Tabs().SelectSessionAt(1, true);
    doc_->Modes().InjectReceivedData("typed", 5);
    EXPECT_EQ(Unread(1), 5);
    EXPECT_EQ(Unread(0), 0);
}

}  // namespace
