// The default operations of a pending script command.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "terminal/scripting/script_command.h"
#include "terminal/scripting/tests/command_test_host.h"

namespace {

// These tests pin down what a pending command does when its kind overrides nothing: it stops the
// pass at each character, ignores keys, cursor moves and readiness to send, and outlives states 2
// and 4.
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

// State 1 removes the command from the host and posts one error, no reply. The call returns true
// here as it does for states 2 and 4, so only host.pending shows whether the wait ended.
TEST(ScriptCommandTest, ALostConnectionEndsTheWaitWithAnError) {
    CommandTestHost host;
    host.pending = std::make_unique<ScriptCommand>(host);
    EXPECT_TRUE(host.pending->OnConnectionStateChanged(1, u"closed", 0, nullptr));
    EXPECT_EQ(host.pending, nullptr);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0]->code, kScriptErrorConnectionLost);
    EXPECT_TRUE(host.replies.empty());
}

}  // namespace
