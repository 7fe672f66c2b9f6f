// What the frame's idle prompt is told of the active session: its held screen, its output
// suspended by Ctrl+S and its lock, each as the session has it now.
#include <gtest/gtest.h>

#include "terminal/document/tests/document_fixture.h"
#include "terminal/session/term_session.h"

namespace {

class TermDocIdleStateTest : public DocumentTest {};

TEST_F(TermDocIdleStateTest, TheActiveSessionsStatesReachTheIdlePrompt) {
    EXPECT_FALSE(RoleOf<IFrameDocument>().GetActiveIdleState().screenHeld) << "no session yet";
    protocol_ = u"Telnet";
    const YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    OpenFirst(*config.Get());
    TermSession& session = *doc_->GetActiveSession();
    auto& connection = static_cast<ITermSession&>(session);

    IFrameDocument::IdleState state = RoleOf<IFrameDocument>().GetActiveIdleState();
    EXPECT_FALSE(state.screenHeld || state.outputSuspended || state.locked);
    EXPECT_TRUE(state.monitorStatus.empty());

    connection.SetHoldScreen(true);
    connection.SetFlowHold(true);
    session.Window().Lock(u"secret");
    state = RoleOf<IFrameDocument>().GetActiveIdleState();
    EXPECT_TRUE(state.screenHeld);
    EXPECT_TRUE(state.outputSuspended);
    EXPECT_TRUE(state.locked);

    connection.SetHoldScreen(false);
    connection.SetFlowHold(false);
    state = RoleOf<IFrameDocument>().GetActiveIdleState();
    EXPECT_FALSE(state.screenHeld);
    EXPECT_FALSE(state.outputSuspended);
}

}  // namespace
