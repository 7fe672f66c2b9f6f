// The session's pending script command: received characters, the hold of received data,
// and the events the session offers it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window/message_queue.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"
#include "terminal/scripting/script_session.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// The reply channel of a script: keeps what is posted.
class SessionScriptChannel : public IScriptThread {
public:
    // The channel takes ownership, so a test can still read a reply after the command that posted
    // it is gone; replies stay in posting order.
    void PostReply(std::unique_ptr<ScriptReply> reply) override {
        replies.push_back(std::move(reply));
    }
    void PostError(std::unique_ptr<ScriptException> error) override {
        errors.push_back(std::move(error));
    }

    std::vector<std::unique_ptr<ScriptReply>> replies;
    std::vector<std::unique_ptr<ScriptException>> errors;
};

// A command that records its events in `events` (outliving it) and completes with the
// text seen when a '!' arrives.
class SessionScriptProbe : public ScriptCommand {
public:
    SessionScriptProbe(IScriptCommandHost& host, std::vector<std::string>& events, bool flow)
        : ScriptCommand(host), events_(events), flow_(flow) {}

    void OnKeyPressed() override { events_.emplace_back("key"); }
    // True asks for the next character, false stops the pass at this one. The character is added
    // before the test for '!', so the reply includes it: "ab!cd" gives "ab!".
    bool OnCharacterReceived(char16_t ch) override {
        seen_ += ch;
        if (ch != u'!') {
            return true;
        }
        auto reply = std::make_unique<ScriptReply>();
        reply->type = ScriptReply::kString;
        reply->text = seen_;
        // The reply is filled in first and no member is touched afterwards, because completing
        // ends this command's time as the pending one.
        CompleteWithReply(std::move(reply));
        return false;
    }
    // Matters only while the script is synchronous: true then lets received data through, false
    // keeps it held.
    bool LetsDataFlow() override { return flow_; }
    void OnCursorMoved() override { events_.emplace_back("cursor"); }
    void OnReadyToSend() override { events_.emplace_back("ready"); }

private:
    std::vector<std::string>& events_;
    bool flow_;
    std::u16string seen_;
};

class SessionScriptCommandTest : public SessionFixture {
protected:
    // Needs a session from MakeSession. The channel is set before the command, so a reply has
    // somewhere to go from the first character on.
    void StartProbe(bool flow) {
        session_->Script().SetScriptReplyChannel(&channel_);
        session_->Script().SetPendingCommand(
            std::make_unique<SessionScriptProbe>(session_->Script(), events_, flow));
    }

    SessionScriptChannel channel_;
    std::vector<std::string> events_;
};

}  // namespace

TEST_F(SessionScriptCommandTest, ReceivedCharactersReachTheCommandUntilItCompletes) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    StartProbe(true);
    fake.Receive("ab!cd");
    Idle();
    // Completion has already cleared the pending command within the same pass that delivered the
    // '!'.
    EXPECT_EQ(session_->Script().GetPendingCommand(), nullptr);
    // Fatal on a wrong count, because the next line indexes the first reply.
    ASSERT_EQ(channel_.replies.size(), 1u);
    EXPECT_EQ(channel_.replies[0]->text, u"ab!");
    // The interpreter stopped behind the matching character; the rest comes next pass.
    EXPECT_EQ(Row(0), "ab!");
    // No command is pending now, so "cd" passes without being offered to the probe and lands
    // behind "ab!".
    Idle();
    EXPECT_EQ(Row(0), "ab!cd");
}

TEST_F(SessionScriptCommandTest, ASynchronousScriptHoldsDataUnlessItsCommandLetsItFlow) {
    // Data is held when the script is synchronous, unless a pending command lets it flow. `flow`
    // has no effect where `command` is false, since no probe is created then.
    struct Case {
        bool synchronous;
        bool command;
        bool flow;
        bool held;
    };
    // The last case has a probe that refuses the flow, yet "xy" is shown: without a synchronous
    // script, that refusal holds nothing.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true},
                          Case{true, true, false, true}, Case{true, true, true, false},
                          Case{false, true, false, false}}) {
        // Bools print as digits, so a failure in the third case is labelled "110".
        SCOPED_TRACE(std::to_string(c.synchronous) + std::to_string(c.command) +
                     std::to_string(c.flow));
        // Each case makes its own session, so the "xy" held in one case is not expected on the
        // next one's row.
        MakeSession();
        FakeTermStream& fake = ConnectFake();
        const YUnknownPointer<TermStream> stream(&fake);
        if (c.command) {
            StartProbe(c.flow);
        }
        session_->Script().SetSynchronous(c.synchronous);
        // The text has no '!', so a probe never completes here and is still pending when the row
        // is checked.
        fake.Receive("xy");
        Idle();
        EXPECT_EQ(Row(0), c.held ? "" : "xy");
        // Drops a probe that is still waiting before the next round makes another session, as the
        // probe was built on this session's script host.
        session_->Script().SetPendingCommand(nullptr);
    }
}

// The three events come from three sources: typing "k" gives "key", the pass that handles "z"
// gives "cursor", and the call on the face gives "ready". Since "z" is not '!', the probe stays
// pending for all of them.
TEST_F(SessionScriptCommandTest, KeysPassesAndRoomToSendReachThePendingCommand) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    StartProbe(true);
    session_->Send().Keys().SendTypedText(u"k", 1);
    fake.Receive("z");
    Idle();
    EXPECT_TRUE(Face().OnReadyToSend());
    // Compares the whole list, so a repeated event or a different order fails as well.
    EXPECT_EQ(events_, (std::vector<std::string>{"key", "cursor", "ready"}));
}

TEST_F(SessionScriptCommandTest, ALostConnectionEndsTheWaitWithAnErrorAndClearsIt) {
    MakeSession();
    ConnectFake();
    session_->Script().SetScriptReplyChannel(&channel_);
    // A plain ScriptCommand is enough, which shows that the error does not depend on anything the
    // probe overrides.
    session_->Script().SetPendingCommand(std::make_unique<ScriptCommand>(session_->Script()));
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
    EXPECT_EQ(session_->Script().GetPendingCommand(), nullptr);
    ASSERT_EQ(channel_.errors.size(), 1u);
    EXPECT_EQ(channel_.errors[0]->code, kScriptErrorConnectionLost);
    // Ending the script's wait must not swallow the state change: the host is still told of it.
    EXPECT_EQ(host_.states.back(), kTermStateNotConnected);
}

namespace {

// A session's requests as the script thread hands them in: through the session's sink, whose
// window runs on the test's thread.
class SessionScriptRequestTest : public SessionFixture {
protected:
    // The sink must be created before Submit can hand it anything, and the channel must be set
    // before an answer is posted.
    void Attach() {
        ASSERT_TRUE(session_->Script().GetSink().Create());
        session_->Script().SetScriptReplyChannel(&channel_);
    }
    // Submitting only queues the request, so the loop then dispatches the thread's messages until
    // none is left. An immediate answer is thus in the channel on return, while a blocking request
    // stays pending, as PeekMessageW does not wait. `request` stays null for codes that need no
    // arguments.
    void Submit(platform::UINT message, int code, std::unique_ptr<ScriptRequest> request = {}) {
        ASSERT_TRUE(session_->Script().GetSink().Submit(message, code, std::move(request)));
        platform::MSG m{};
        while (platform::PeekMessageW(&m, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessageW(&m);
        }
    }
    std::u16string TextOf(int code, int r1, int c1, int r2, int c2) {
        Submit(kScriptImmediateRequest, code, std::make_unique<ScreenGetRequest>(r1, c1, r2, c2));
        // ASSERT_EQ cannot be used in a function that returns a value, so the next line guards
        // against an empty list itself.
        EXPECT_EQ(channel_.replies.size(), 1u);
        std::u16string text = channel_.replies.empty() ? u"" : channel_.replies[0]->text;
        // Emptied so that the count of one holds again for the next call.
        channel_.replies.clear();
        return text;
    }

    SessionScriptChannel channel_;
};

}  // namespace

TEST_F(SessionScriptRequestTest, ScreenTextIsClampedToTheScreen) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    Attach();
    fake.Receive("ab\r\ncd");
    Idle();
    // Column 1 of all 24 rows as Get2 gives it: "a", "c", then 22 blank rows that add only their
    // line end.
    std::u16string all24;
    for (int row = 0; row < 24; ++row) {
        all24 += row == 0 ? u"a\r\n" : row == 1 ? u"c\r\n" : u"\r\n";
    }
    struct Case {
        int code;
        int r1, c1, r2, c2;
        std::u16string text;
    };
    // Get keeps blanks and joins rows without a separator: columns 2 to 3 of rows 1 and 2 are "b "
    // and "d ", hence "b d ". Get2 drops trailing blanks and ends each row with "\r\n". Positions
    // count from 1 and are clamped, so -7,-7 becomes 1,1, and 24,79 to 99,1000 leaves columns 79
    // and 80 of the last row, two spaces.
    const Case cases[] = {
        {kRequestGet, 1, 1, 1, 5, u"ab   "},
        {kRequestGet, 1, 2, 2, 3, u"b d "},
        {kRequestGet, -7, -7, 1, 2, u"ab"},
        {kRequestGet, 24, 79, 99, 1000, u"  "},
        {kRequestGet2, 1, 1, 1, 5, u"ab\r\n"},
        {kRequestGet2, 2, 5, 1, 1, u""},              // rows in the wrong order give none
        {kRequestGet2, 1, 2, 2, 1, u"ab\r\ncd\r\n"},  // columns in either order
        {kRequestGet2, -100, 1, 1000, 1, all24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.r1) + "," +
                     std::to_string(c.c1) + " " + std::to_string(c.r2) + "," +
                     std::to_string(c.c2));
        EXPECT_EQ(TextOf(c.code, c.r1, c.c1, c.r2, c.c2), c.text);
    }
}

// A UTF-8 host writes characters that the cells' code page lacks: the screen text that a
// script reads holds them as themselves, a wide one once for its two cells, and one cut at
// the first column of Get2 whole.
TEST_F(SessionScriptRequestTest, ScreenTextHoldsCharactersBeyondTheCodePage) {
    config_.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
    config_->SetTerminalProtocol(u"FakeProto");
    // Set before MakeSession, which is given this configuration.
    config_->Set(opt::OutputTransformerName, YUnicodeString(u"UTF-8"));
    MakeSession(u"FakeProto", config_.Get());
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    Attach();
    // "a", a CJK character (two cells), "b", a Greek lambda, "c".
    fake.Receive(
        "a\xE4\xB8\xAD"
        "b\xCE\xBB"
        "c?");
    // The literal above is split after \xAD and \xBB because "b" and "c" are hex digits and would
    // otherwise be read as part of the escape.
    Idle();
    struct Case {
        int code;
        int r1, c1, r2, c2;
        std::u16string text;
    };
    // The cells are "a" in column 1, the CJK character in 2 and 3, "b" in 4, lambda in 5, "c" in 6
    // and "?" in 7. Columns 3 to 4 start on the wide character's second cell and 1 to 2 end on its
    // first; both still give it whole.
    const Case cases[] = {
        {kRequestGet, 1, 1, 1, 7, u"a\u4E2Db\u03BBc?"},
        {kRequestGet, 1, 4, 1, 5, u"b\u03BB"},
        {kRequestGet2, 1, 1, 1, 7, u"a\u4E2Db\u03BBc?\r\n"},
        {kRequestGet2, 1, 3, 1, 4, u"\u4E2Db\r\n"},
        {kRequestGet2, 1, 1, 1, 2, u"a\u4E2D\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.c1) + ".." +
                     std::to_string(c.c2));
        EXPECT_EQ(TextOf(c.code, c.r1, c.c1, c.r2, c.c2), c.text);
    }
}

TEST_F(SessionScriptRequestTest, ARequestForTheFullConnectionWaitsWhileItIsSetUp) {
    MakeSession();
    ASSERT_TRUE(session_->Connect());
    FakeTermStream* fake = LastFakeStream();
    const YUnknownPointer<TermStream> stream(fake);
    Attach();
    // Being set up: the request waits, and is answered once the connection is made.
    Face().OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(), nullptr);
    Submit(kScriptImmediateRequest, kRequestCurrentRow);
    EXPECT_TRUE(channel_.replies.empty());
    EXPECT_TRUE(channel_.errors.empty());
    // The state change itself releases the waiting request: the reply is there without another
    // round of messages.
    Face().OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    ASSERT_EQ(channel_.replies.size(), 1u);
    // Nothing has been received, so the cursor is on the first row, which scripts count as 1.
    EXPECT_EQ(channel_.replies[0]->integer, 1);
    channel_.replies.clear();

    // Without a connection the request is refused at once.
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
    Submit(kScriptImmediateRequest, kRequestCurrentColumn);
    ASSERT_EQ(channel_.errors.size(), 1u);
    // A request that arrives without a connection gets this code; a command already waiting when
    // the connection drops gets kScriptErrorConnectionLost.
    EXPECT_EQ(channel_.errors[0]->code, kScriptErrorNotConnected);
}

TEST_F(SessionScriptRequestTest, AWaitThatTimesOutAnswersFalseOrZero) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    Attach();
    // Both rounds submit the same kind of request object, so the code alone decides whether the
    // reply is a boolean or an integer.
    for (const bool strings : {false, true}) {
        Submit(
            kScriptBlockingRequest, strings ? kRequestWaitForStrings : kRequestWaitForString,
            std::make_unique<WaitForStringsRequest>(std::vector<std::u16string>{u"x"}, 5, false));
        ASSERT_NE(session_->Script().GetPendingCommand(), nullptr);
        // Called directly, so the test does not depend on a timer running out.
        session_->Script().OnWaitTimeout();
        EXPECT_EQ(session_->Script().GetPendingCommand(), nullptr);
        ASSERT_EQ(channel_.replies.size(), 1u);
        EXPECT_EQ(channel_.replies[0]->type,
                  strings ? ScriptReply::kInteger : ScriptReply::kBoolean);
        EXPECT_EQ(channel_.replies[0]->integer, 0);
        EXPECT_FALSE(channel_.replies[0]->boolean);
        channel_.replies.clear();
    }
}

TEST_F(SessionScriptCommandTest, ScriptObjectsReachTheSessionThroughItsScriptFace) {
    MakeSession();
    IScriptSession* script = nullptr;
    // A successful QueryInterface returns a counted reference, which the Release at the end gives
    // back.
    ASSERT_EQ(Face().QueryInterface(IID_IScriptSession, reinterpret_cast<void**>(&script)),
              platform::S_OK);
    ISessionConfig* config = nullptr;
    script->GetScriptSessionConfig(&config);
    // The cast makes both sides pointers to the same interface, so the comparison is one of object
    // identity.
    EXPECT_EQ(config, static_cast<ISessionConfig*>(config_.Get()));
    config->Release();
    script->Release();
}
