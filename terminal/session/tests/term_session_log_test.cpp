// The File menu's log commands through the session: each toggles, the log takes screen
// lines or, raw, the received bytes, and the menu states follow the running log and the
// lock.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/framework_messages.h"
#include "terminal/scripting/tests/scripted_prompts.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// Adds a scratch folder to the session fixture. The tests put their log files there and read them
// back by name, so what a log wrote is judged from the file itself.
class SessionLogCommandTest : public SessionFixture {
protected:
    ScratchFolder folder_;
};

// Expected menu states, in the order log enabled, log checked, raw enabled, raw checked: {true,
// true, false, false} means that the ordinary log runs and the raw command is greyed out.
struct SessionLogMenus {
    bool logEnabled;
    bool logChecked;
    bool rawEnabled;
    bool rawChecked;
};

void ExpectSessionLogMenus(TermSession& session, const SessionLogMenus& expected) {
    const LogMenuState log = session.Log().GetLogMenuState();
    const LogMenuState raw = session.Log().GetRawLogMenuState();
    EXPECT_EQ(log.enabled, expected.logEnabled);
    EXPECT_EQ(log.checked, expected.logChecked);
    EXPECT_EQ(raw.enabled, expected.rawEnabled);
    EXPECT_EQ(raw.checked, expected.rawChecked);
}

}  // namespace

TEST_F(SessionLogCommandTest, LogSessionWritesScreenLinesUntilToggledOff) {
    MakeSession();
    // The name is set before the toggle, and this test scripts no prompts, unlike the raw log
    // test, whose file name comes from the answer to one.
    config_->Set(opt::LogFilename, YUnicodeString(folder_.PathOf("screen.log").c_str()));
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    ExpectSessionLogMenus(*session_.Get(), {true, false, true, false});
    session_->Log().ToggleLog();
    ASSERT_NE(session_->Log().GetLog(), nullptr);
    ExpectSessionLogMenus(*session_.Get(), {true, true, false, false});
    fake.Receive("\x1b[1mone\x1b[0m\r\ntwo");
    Idle();
    session_->Log().ToggleLog();
    EXPECT_EQ(session_->Log().GetLog(), nullptr);
    // "two" had no line end when the log was closed, so it is absent; "one" is there without its
    // bold sequences.
    EXPECT_EQ(folder_.Read("screen.log"), "one\r\n");
    ExpectSessionLogMenus(*session_.Get(), {true, false, true, false});
}

TEST_F(SessionLogCommandTest, RawLogSessionAsksForTheFileAndTakesTheBytesUnchanged) {
    ScriptedPrompts prompts({{platform::IDOK, folder_.PathOf("raw.log")}});
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    session_->Log().ToggleRawLog();
    ASSERT_NE(session_->Log().GetLog(), nullptr);
    ASSERT_EQ(prompts.shown.size(), 1u);
    // While the raw log runs it stays enabled, so that it can be toggled off, and the ordinary log
    // command is disabled.
    ExpectSessionLogMenus(*session_.Get(), {false, false, true, true});
    fake.Receive("\x1b[1mone\r\n");
    Idle();
    session_->Log().ToggleRawLog();
    // The escape sequence that the ordinary log leaves out must be in the raw file.
    EXPECT_EQ(folder_.Read("raw.log"), "\x1b[1mone\r\n");
}

TEST_F(SessionLogCommandTest, ALockedSessionDisablesBothCommandsAndCancelLeavesNoLog) {
    ScriptedPrompts prompts({{platform::IDCANCEL, u""}});
    MakeSession();
    session_->Log().ToggleRawLog();
    EXPECT_EQ(session_->Log().GetLog(), nullptr);
    // No log is running here, so the lock alone accounts for both commands being disabled.
    session_->Window().Lock(u"pw");
    ExpectSessionLogMenus(*session_.Get(), {false, false, false, false});
}
