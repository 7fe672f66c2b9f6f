// The session's pending script command: received characters, the hold of received data,
// and the events the session offers it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "terminal/scripting/script_reply.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// The reply channel of a script: keeps what is posted.
class SessionScriptChannel : public IScriptThread {
public:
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
    bool OnCharacterReceived(char16_t ch) override {
        seen_ += ch;
        if (ch != u'!') {
            return true;
        }
        auto reply = std::make_unique<ScriptReply>();
        reply->type = ScriptReply::kString;
        reply->text = seen_;
        CompleteWithReply(std::move(reply));
        return false;
    }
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
    EXPECT_EQ(session_->Script().GetPendingCommand(), nullptr);
    ASSERT_EQ(channel_.replies.size(), 1u);
    EXPECT_EQ(channel_.replies[0]->text, u"ab!");
    // The interpreter stopped behind the matching character; the rest comes next pass.
    EXPECT_EQ(Row(0), "ab!");
    Idle();
    EXPECT_EQ(Row(0), "ab!cd");
}

TEST_F(SessionScriptCommandTest, ASynchronousScriptHoldsDataUnlessItsCommandLetsItFlow) {
    struct Case {
        bool synchronous;
        bool command;
        bool flow;
        bool held;
    };
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true},
                          Case{true, true, false, true}, Case{true, true, true, false},
                          Case{false, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.synchronous) + std::to_string(c.command) +
                     std::to_string(c.flow));
        MakeSession();
        FakeTermStream& fake = ConnectFake();
        const YUnknownPointer<TermStream> stream(&fake);
        if (c.command) {
            StartProbe(c.flow);
        }
        session_->Script().SetSynchronous(c.synchronous);
        fake.Receive("xy");
        Idle();
        EXPECT_EQ(Row(0), c.held ? "" : "xy");
        session_->Script().SetPendingCommand(nullptr);
    }
}

TEST_F(SessionScriptCommandTest, KeysPassesAndRoomToSendReachThePendingCommand) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    StartProbe(true);
    session_->Send().SendTypedText(u"k", 1);
    fake.Receive("z");
    Idle();
    EXPECT_TRUE(Face().OnReadyToSend());
    EXPECT_EQ(events_, (std::vector<std::string>{"key", "cursor", "ready"}));
}

TEST_F(SessionScriptCommandTest, ALostConnectionEndsTheWaitWithAnErrorAndClearsIt) {
    MakeSession();
    ConnectFake();
    session_->Script().SetScriptReplyChannel(&channel_);
    session_->Script().SetPendingCommand(std::make_unique<ScriptCommand>(session_->Script()));
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), nullptr);
    EXPECT_EQ(session_->Script().GetPendingCommand(), nullptr);
    ASSERT_EQ(channel_.errors.size(), 1u);
    EXPECT_EQ(channel_.errors[0]->code, kScriptErrorConnectionLost);
    EXPECT_EQ(host_.states.back(), kTermStateNotConnected);
}
