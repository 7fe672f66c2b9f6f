// Locking and unlocking a window's sessions with the user's password: one session or every
// tab, the warnings about tabs that were already locked or had another password, and the
// unlock dialog that comes back after a wrong password.
#include <gtest/gtest.h>

#include "platform/framework/cmd_target.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

class TermDocLockTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
    }
    void OpenTabs(int count) {
        configs_.push_back(MakeConfig(u"First"));
        OpenFirst(*configs_.back().Get());
        for (int i = 1; i < count; ++i) {
            configs_.push_back(
                MakeConfig(u"Tab" + std::u16string(1, static_cast<char16_t>(u'0' + i))));
            AddTab(*configs_.back().Get());
        }
    }
    bool Locked(int index) { return doc_->GetSessionAt(index)->Window().IsLocked(); }
    void Answer(bool ok, bool all, const std::u16string& password) {
        window_.passwordAnswers.push_back({ok, all, password});
    }
    platform::CmdUI Update() {
        platform::CmdUI ui(IDM_FRAME_FILE_LOCK_SESSION);
        platform::CommandRequest request;
        request.kind = platform::CommandRequest::Kind::UpdateCommand;
        request.id = IDM_FRAME_FILE_LOCK_SESSION;
        request.cmdUI = &ui;
        EXPECT_TRUE(doc_->OnCmdMsg(request));
        return ui;
    }

    std::vector<YUnknownPointer<SessionConfig>> configs_;
};

TEST_F(TermDocLockTest, AllSessionsLockTogetherAndUnlockWithTheirOwnPassword) {
    OpenTabs(3);
    doc_->GetSessionAt(1)->Window().Lock(u"older");
    Answer(true, true, u"newer");
    doc_->Locks().LockOrUnlockSession(*doc_->GetSessionAt(0));
    EXPECT_TRUE(Locked(0) && Locked(1) && Locked(2));
    // Tab 1 was locked already: two were locked with the new password.
    ASSERT_EQ(services_.CountReports(TermDoc::kSomeAlreadyLockedReport), 1);
    EXPECT_EQ(services_.inserts.back(), std::vector<std::u16string>{u"2"});

    // The dialog starts with "all sessions" as the user left it.
    Answer(true, true, u"newer");
    doc_->Locks().LockOrUnlockSession(*doc_->GetSessionAt(2));
    EXPECT_EQ(window_.Matching("ask-"), (std::vector<std::string>{"ask-lock 0", "ask-unlock 1"}));
    EXPECT_FALSE(Locked(0));
    EXPECT_FALSE(Locked(2));
    // Tab 1 keeps its own password and stays locked.
    EXPECT_TRUE(Locked(1));
    ASSERT_EQ(services_.CountReports(TermDoc::kSomeNotUnlockedReport), 1);
    EXPECT_EQ(services_.inserts.back(), std::vector<std::u16string>{u"1"});
}

TEST_F(TermDocLockTest, OnlyTheGivenSessionLocksWithoutAllSessions) {
    OpenTabs(2);
    Answer(true, false, u"secret");
    doc_->Locks().LockOrUnlockSession(*doc_->GetSessionAt(1));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Locked(1));
    EXPECT_TRUE(services_.reports.empty());
    // Cancel in the lock dialog locks nothing.
    Answer(false, false, u"");
    doc_->Locks().LockOrUnlockSession(*doc_->GetSessionAt(0));
    EXPECT_FALSE(Locked(0));
}

TEST_F(TermDocLockTest, AWrongPasswordBringsTheUnlockDialogBackUntilCancel) {
    OpenTabs(1);
    doc_->GetSessionAt(0)->Window().Lock(u"secret");
    Answer(true, false, u"Secret");
    Answer(true, false, u"guess");
    Answer(false, false, u"");
    doc_->Locks().LockOrUnlockSession(*doc_->GetSessionAt(0));
    EXPECT_EQ(window_.Matching("ask-unlock").size(), 3U);
    EXPECT_EQ(services_.CountReports(TermDoc::kUnlockMismatchReport), 2);
    EXPECT_TRUE(Locked(0));

    Answer(true, false, u"secret");
    doc_->Locks().LockOrUnlockSession(*doc_->GetSessionAt(0));
    EXPECT_FALSE(Locked(0));
    EXPECT_EQ(services_.CountReports(TermDoc::kUnlockMismatchReport), 2);
}

TEST_F(TermDocLockTest, TheLockItemNamesWhatItWillDo) {
    OpenTabs(1);
    platform::CmdUI ui = Update();
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.text, u"Loc&k Session...");
    EXPECT_EQ(RoleOf<ITabStripDocument>().GetTabCommandState(0, IDM_FRAME_FILE_LOCK_SESSION).text,
              u"Loc&k Session...");
    doc_->GetSessionAt(0)->Window().Lock(u"secret");
    EXPECT_EQ(Update().text, u"Unloc&k Session...");
    EXPECT_EQ(RoleOf<ITabStripDocument>().GetTabCommandState(0, IDM_FRAME_FILE_LOCK_SESSION).text,
              u"Unloc&k Session...");
    // The tab menu's item runs the same dialogs.
    Answer(true, false, u"secret");
    RoleOf<ITabStripDocument>().RunTabCommand(0, IDM_FRAME_FILE_LOCK_SESSION);
    EXPECT_FALSE(Locked(0));
}

}  // namespace
