// The default operations of a pending script command.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "terminal/scripting/script_command.h"

namespace {

// A session holding one pending command, with a reply channel that keeps what is posted.
class CommandTestHost : public IScriptCommandHost, public IScriptThread {
public:
    IScriptThread* GetScriptReplyChannel() override { return this; }
    void SetPendingCommand(std::unique_ptr<ScriptCommand> command) override {
        pending = std::move(command);
    }
    void PostReply(std::unique_ptr<ScriptReply> reply) override {
        replies.push_back(std::move(reply));
    }
    void PostError(std::unique_ptr<ScriptException> error) override {
        errors.push_back(std::move(error));
    }

    std::unique_ptr<ScriptCommand> pending;
    std::vector<std::unique_ptr<ScriptReply>> replies;
    std::vector<std::unique_ptr<ScriptException>> errors;
};

TEST(ScriptCommandTest, TheBaseHoldsDataBackAndIgnoresEvents) {
    CommandTestHost host;
    host.pending = std::make_unique<ScriptCommand>(host);
    ScriptCommand& command = *host.pending;
    command.OnKeyPressed();
    command.OnCursorMoved();
    command.OnReadyToSend();
    EXPECT_FALSE(command.OnCharacterReceived(u'a'));
    EXPECT_FALSE(command.LetsDataFlow());
    for (int state : {2, 4}) {
        EXPECT_TRUE(command.OnConnectionStateChanged(state, u"", 0, nullptr));
    }
    EXPECT_NE(host.pending, nullptr);
    EXPECT_TRUE(host.replies.empty());
    EXPECT_TRUE(host.errors.empty());
}

TEST(ScriptCommandTest, ALostConnectionEndsTheWaitWithAnError) {
    CommandTestHost host;
    host.pending = std::make_unique<ScriptCommand>(host);
    EXPECT_TRUE(host.pending->OnConnectionStateChanged(1, u"closed", 0, nullptr));
    EXPECT_EQ(host.pending, nullptr);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0]->code, kScriptErrorNotConnected);
    EXPECT_TRUE(host.replies.empty());
}

}  // namespace
