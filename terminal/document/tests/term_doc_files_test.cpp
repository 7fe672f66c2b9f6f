// The document's commands that take a chosen file or a recent entry: Send ASCII, Run Script
// with the recent scripts, and the recent sessions.
#include <gtest/gtest.h>

#include <optional>

#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/modal_responder.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/testing/message_pump.h"

namespace {

// The frame's recent lists as the document fills them: "add-session P", "remove-session P",
// "add-script P", "remove-script P" (UTF-8).
class RecordingRecentLists final : public IRecentLists {
public:
    void AddRecentSession(const std::u16string& path) override {
        // Calls are kept as text in one vector, so a test can compare their order and arguments at
        // once. Recording changes neither `sessions` nor `scripts`, so a list set by a test stays
        // as it was even after a removal is asked for.
        calls.push_back("add-session " + DocUtf8(path));
    }
    void RemoveRecentSession(const std::u16string& path) override {
        calls.push_back("remove-session " + DocUtf8(path));
    }
    std::u16string GetRecentSession(int index) override { return At(sessions, index); }
    void AddRecentScript(const std::u16string& path) override {
        calls.push_back("add-script " + DocUtf8(path));
    }
    void RemoveRecentScript(const std::u16string& path) override {
        calls.push_back("remove-script " + DocUtf8(path));
    }
    std::u16string GetRecentScript(int index) override { return At(scripts, index); }
    int GetRecentScriptCount() override { return static_cast<int>(scripts.size()); }

    std::vector<std::u16string> sessions;
    std::vector<std::u16string> scripts;
    std::vector<std::string> calls;

private:
    // An index below zero or past the end gives an empty string. The size is cast to int so that a
    // negative index is compared as signed.
    static std::u16string At(const std::vector<std::u16string>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::u16string();
    }
};

class TermDocFilesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        protocol_ = u"Telnet";
        // The document gets a pointer to a member of this fixture, so TearDown has to take it back
        // before the fixture goes away.
        doc_->Files().SetRecentLists(&recent_);
        // Open dialogs choose `chosen_`; message boxes are recorded and answered `answer_`.
        platform::SetModalResponder([this](const platform::ModalPrompt& prompt) {
            // Stays without a value for any other kind of prompt, which this responder leaves
            // unanswered.
            std::optional<int> result;
            if (prompt.kind == platform::ModalPrompt::Kind::CommonDialog) {
                dialogTitles_.push_back(DocUtf8(prompt.caption));
                *prompt.reply = chosen_;
                // An empty `chosen_` plays the user pressing Cancel, any other value plays OK.
                // Whether the file exists is not looked at here.
                result = chosen_.empty() ? platform::IDCANCEL : platform::IDOK;
            } else if (prompt.kind == platform::ModalPrompt::Kind::MessageBox) {
                boxes_.push_back(DocUtf8(prompt.text));
                // Read when the box appears, since the lambda holds `this`. A test can therefore
                // change the answer between two commands.
                result = answer_;
            }
            return result;
        });
    }
    void TearDown() override {
        // The responder captures this fixture and must not outlive it, so it is removed before the
        // base class tears down.
        platform::SetModalResponder({});
        doc_->Files().SetRecentLists(nullptr);
        DocumentTest::TearDown();
    }
    // Sends the id the way a menu would and expects the document to handle it. Handled does not
    // mean successful: a cancelled dialog passes this check too.
    void Run(platform::UINT id) {
        platform::CommandRequest request;
        request.id = id;
        EXPECT_TRUE(doc_->OnCmdMsg(request)) << id;
    }
    // Runs the idle service until no session has work left.
    void Idle() {
        // The limit of 1000 passes keeps a session that always reports more work from hanging the
        // test.
        for (int i = 0; i < 1000 && doc_->ProcessPendingInput(); ++i) {
        }
    }

    RecordingRecentLists recent_;
    std::u16string chosen_;
    int answer_ = platform::IDOK;
    std::vector<std::string> dialogTitles_;
    std::vector<std::string> boxes_;
};

TEST_F(TermDocFilesTest, SendAsciiSendsTheChosenFile) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Ascii");
    OpenFirst(*config.Get());
    WriteBytes("lines.txt", "first line\nsecond line\n");
    chosen_ = ToU16String(Path("lines.txt"));
    Run(32900);
    Idle();
    EXPECT_EQ(dialogTitles_, std::vector<std::string>{"Select File to Send as ASCII"});
    const std::string sent = Sent(*doc_->GetActiveSession());
    // The two lines are looked for separately, so the test does not fix which line ending is sent
    // between them.
    EXPECT_NE(sent.find("first line"), std::string::npos) << sent;
    EXPECT_NE(sent.find("second line"), std::string::npos) << sent;
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(TermDocFilesTest, SendAsciiOfAFileThatCannotBeOpenedSaysSoAndSendsNothing) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Ascii");
    OpenFirst(*config.Get());
    // This file is never written, yet the dialog still answers OK because the path is not empty.
    // The failure therefore comes from opening the file.
    chosen_ = ToU16String(Path("missing.txt"));
    Run(32900);
    Idle();
    EXPECT_EQ(boxes_, std::vector<std::string>{"Unable to open: " + DocUtf8(chosen_)});
    EXPECT_EQ(Sent(*doc_->GetActiveSession()), "");
    // Cancelled: nothing at all.
    chosen_.clear();
    Run(32900);
    // `boxes_` was not cleared, so a size of 1 is still the earlier message and the cancelled run
    // added none.
    EXPECT_EQ(boxes_.size(), 1U);
}

TEST_F(TermDocFilesTest, AScriptThatRunsGoesToTheRecentListAndIsRememberedAsTheLast) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Scripted");
    OpenFirst(*config.Get());
    WriteBytes("hello.vbs", "Sub Main\r\nEnd Sub\r\n");
    chosen_ = ToU16String(Path("hello.vbs"));
    // Drops whatever opening the session recorded, because the check below compares the whole list
    // of calls.
    recent_.calls.clear();
    Run(32878);
    TermSession& session = *doc_->GetActiveSession();
    EXPECT_TRUE(session.Script().HasScriptThread());
    // The script works on its own thread, so messages are pumped until it is finished. Only then
    // are the boxes and the recent list checked.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !session.Script().HasActiveScript(); }, 10000));
    // It ran without a word to the user.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(dialogTitles_, std::vector<std::string>{"Select Script to Run"});
    EXPECT_EQ(recent_.calls, std::vector<std::string>{"add-script " + DocUtf8(chosen_)});
    EXPECT_EQ(ToU16String(GetGlobalConfig()->Get(opt::global::LastScriptRun)), chosen_);
}

TEST_F(TermDocFilesTest, AMissingRecentScriptLeavesTheListWhenTheUserSaysSo) {
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"Scripted");
    OpenFirst(*config.Get());
    const std::u16string gone = ToU16String(Path("gone.vbs"));
    recent_.scripts = {gone};
    const struct {
        int answer;
        std::vector<std::string> calls;
    } cases[] = {
        {platform::IDNO, {}},
        {platform::IDYES, {"remove-script " + DocUtf8(gone)}},
    };
    // Both passes find the same entry, because the recorder only notes a removal. With IDNO the
    // calls stay empty, with IDYES there is exactly one "remove-script".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        recent_.calls.clear();
        boxes_.clear();
        answer_ = c.answer;
        Run(32880);
        ASSERT_EQ(boxes_.size(), 1U);
        // Searching backwards from position 0 can match only at the start, so the result is 0 when
        // the message begins with this sentence and npos otherwise. The rest of the text is left
        // open.
        EXPECT_EQ(boxes_.front().rfind("The selected script does not exist.", 0), 0U);
        EXPECT_EQ(recent_.calls, c.calls);
    }
    EXPECT_FALSE(doc_->GetActiveSession()->Script().HasActiveScript());
}

TEST_F(TermDocFilesTest, ARecentSessionOpensOrLeavesTheListWhenItIsGone) {
    const YUnknownPointer<SessionConfig> placeholder = MakeConfig(u"Placeholder", u"");
    doc_->SetOpeningConfig(*placeholder.Get());
    const YUnknownPointer<SessionConfig> stored = MakeConfig(u"Stored");
    // Only "Stored" is saved. "Deleted" is in the recent list but not in the database, which makes
    // it the missing one.
    ASSERT_TRUE(SessionDatabase(false).Save(stored.Get(), false));
    recent_.sessions = {u"Stored", u"Deleted"};
    // The ids follow the list from 57616: this one is 57617 - 57616 = 1, "Deleted", and 57616
    // below is index 0, "Stored".
    Run(57617);
    EXPECT_EQ(services_.CountReports(TermDoc::kSessionNotFoundReport), 1);
    EXPECT_EQ(services_.inserts.back(), std::vector<std::u16string>{u"Deleted"});
    EXPECT_EQ(recent_.calls, std::vector<std::string>{"remove-session Deleted"});

    // The stored session is found and opened; the fixture's connections keep no host in
    // the store, so opening it ends at the configuration's check.
    recent_.calls.clear();
    services_.reports.clear();
    Run(57616);
    EXPECT_EQ(boxes_, std::vector<std::string>{
                          "Cannot connect to session \"Stored\" due to a configuration problem."});
    EXPECT_TRUE(services_.reports.empty());
    // A session that is found but fails the configuration check is neither removed from the recent
    // list nor added to it again.
    EXPECT_TRUE(recent_.calls.empty());
}

TEST_F(TermDocFilesTest, OpeningAPathTheDatabaseDoesNotHoldFails) {
    const YUnknownPointer<SessionConfig> placeholder = MakeConfig(u"Placeholder", u"");
    doc_->SetOpeningConfig(*placeholder.Get());
    EXPECT_FALSE(doc_->OnOpenDocument(u"Nowhere\\Nothing"));
    // The failed open must not leave the document marked as opened. The caller learns of the
    // failure from the return value, as no message box appears.
    EXPECT_FALSE(RoleOf<IScriptWindow>().WasOpened());
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
