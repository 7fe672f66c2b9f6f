// The session's life cycle: connecting through the protocol table, the states a
// connection reports, closing, disconnecting and closing down, the terminal type and the idle
// checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

class SessionLifecycleTest : public SessionFixture {};

}  // namespace

TEST_F(SessionLifecycleTest, ConnectFindsTheProtocolRowWithoutRegardToCase) {
    struct Case {
        const char16_t* protocol;
        bool connects;
    };
    for (const Case& c :
         {Case{u"fakeproto", true}, Case{u"FAKEPROTO", true}, Case{u"NoSuchProtocol", false}}) {
        SCOPED_TRACE(SessionTestUtf8(c.protocol));
        MakeSession(c.protocol);
        EXPECT_EQ(session_->Connect(), c.connects);
        EXPECT_EQ(session_->IsConnected(), c.connects);
        if (c.connects) {
            EXPECT_EQ(LastFakeStream()->calls, std::vector<std::string>{"connect"});
        }
    }
}

TEST_F(SessionLifecycleTest, AConnectionThatCannotStartEndsAsStateOneWithoutAReport) {
    MakeSession();
    SetFakeConnectAnswer(false);
    EXPECT_TRUE(session_->Connect());
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_EQ(document_.calls, std::vector<std::string>{"state 1  code 00000000"});
}

TEST_F(SessionLifecycleTest, StatesFourThenTwoThenOneKeepThenReleaseTheConnection) {
    MakeSession();
    ASSERT_TRUE(session_->Connect());
    const YUnknownPointer<TermStream> stream(session_->GetStream());

    session_->OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(u"auth"), nullptr);
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_TRUE(session_->HasConnectedOnce());
    EXPECT_GT(session_->GetConnectTime(), 0);
    EXPECT_EQ(session_->GetConnectionState(), kTermStateSettingUp);

    session_->OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    EXPECT_EQ(session_->GetConnectionState(), kTermStateConnected);
    const std::int64_t connectTime = session_->GetConnectTime();

    YReportMessageParams why(0xE1000010);
    session_->OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(u"gone"), &why);
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_EQ(session_->GetConnectionState(), kTermStateNotConnected);
    EXPECT_EQ(session_->GetConnectTime(), connectTime);
    EXPECT_EQ(document_.calls,
              (std::vector<std::string>{"state 4 auth code 00000000", "state 2  code 00000000",
                                        "state 1 gone code E1000010"}));
    // The connection itself was not asked to disconnect: it reported the end.
    EXPECT_EQ(static_cast<FakeTermStream*>(stream.Get())->calls,
              std::vector<std::string>{"connect"});
}

TEST_F(SessionLifecycleTest, AnyStateOtherThanTwoOrFourReleasesTheConnection) {
    for (const int state : {0, 3, 5}) {
        SCOPED_TRACE(state);
        MakeSession();
        ConnectFake();
        const std::int64_t connectTime = session_->GetConnectTime();
        session_->OnConnectionStateChanged(state, YUnicodeString(), nullptr);
        EXPECT_FALSE(session_->IsConnected());
        EXPECT_EQ(session_->GetConnectTime(), connectTime);
    }
}

TEST_F(SessionLifecycleTest, AConnectionClosedOnRequestReportsStateOneWithAnEmptyReport) {
    struct Case {
        int reason;
        bool requested;
        const char* lastCall;
    };
    for (const Case& c : {Case{kTermCloseRequested, true, "state 1  code 00000000"},
                          Case{0, false, "state 1  code E1000010"}}) {
        SCOPED_TRACE(c.reason);
        document_.calls.clear();
        view_.calls.clear();
        MakeSession();
        ConnectFake();
        YReportMessageParams report(0xE1000010);
        session_->OnConnectionClosed(&report, c.reason);
        EXPECT_EQ(session_->WasDisconnectRequested(), c.requested);
        EXPECT_FALSE(session_->IsConnected());
        EXPECT_EQ(document_.calls.back(), c.lastCall);
        EXPECT_EQ(view_.calls, std::vector<std::string>{"untimed"});
    }
}

TEST_F(SessionLifecycleTest, DisconnectDrainsTheBufferThenEndsTheConnectionOutsideTheLock) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    fake.Receive("bye");
    session_->Disconnect();
    EXPECT_EQ(Row(0), "bye");
    EXPECT_TRUE(session_->WasDisconnectRequested());
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_EQ(fake.calls.back(), "disconnect");
}

TEST_F(SessionLifecycleTest, CloseDownDisconnectsAConnectionItStillHolds) {
    // Applying a configuration closes the session down: a live connection must not be
    // left running without its session.
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    session_->ApplySessionConfig(config_.Get(), false, false);
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"connect", "disconnect"}));
}

TEST_F(SessionLifecycleTest, CloneTakesASecondChannelOfTheOtherConnection) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    const YUnknownPointer<TermSession> first = session_;
    MakeSession();
    EXPECT_TRUE(session_->CloneConnection(fake, true));
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_TRUE(session_->IsSftpTab());
    fake.channelAnswer = false;
    MakeSession();
    EXPECT_FALSE(session_->CloneConnection(fake, false));
    EXPECT_FALSE(session_->IsConnected());
}

TEST_F(SessionLifecycleTest, TerminalTypeIsTheOptionOrTheEmulationLowerCased) {
    struct Case {
        const char16_t* emulation;
        bool useTerminalType;
        const char16_t* terminalType;
        const char* expected;
    };
    for (const Case& c :
         {Case{u"Xterm", false, u"", "xterm"}, Case{u"Xterm", false, u"VT220", "xterm"},
          Case{u"VT100", true, u"VT220", "vt220"}, Case{u"Linux", true, u"", "linux"}}) {
        SCOPED_TRACE(c.expected);
        MakeSession();
        TerminalConfig& terminal = config_->GetTerminalConfig();
        terminal.Set(opt::Emulation, YUnicodeString(c.emulation));
        terminal.Set(opt::UseTerminalType, c.useTerminalType);
        terminal.Set(opt::TerminalType, YUnicodeString(c.terminalType));
        YString type;
        session_->GetTerminalType(type);
        EXPECT_EQ(std::string(static_cast<const char*>(type)), c.expected);
    }
}

TEST_F(SessionLifecycleTest, TheIdleStringGoesOnTheThirtyFirstSecondAndAgainAFullTimeoutLater) {
    MakeSession();
    config_->Set(opt::IdleCheck, true);
    config_->Set(opt::IdleTimeout, 30);
    config_->Set(opt::IdleString, YUnicodeString(u"ping"));
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    std::vector<int> sentAt;
    for (int second = 1; second <= 70; ++second) {
        const std::size_t before = fake.written.size();
        session_->OnIdleCheck();
        if (fake.written.size() != before) {
            sentAt.push_back(second);
        }
    }
    EXPECT_EQ(sentAt, (std::vector<int>{31, 62}));
    EXPECT_EQ(fake.written, "pingping");
}

TEST_F(SessionLifecycleTest, TheIdleNoOpGoesAfterItsTimeout) {
    MakeSession();
    config_->Set(opt::IdleNoOpCheck, true);
    config_->Set(opt::IdleNoOpTimeout, 5);
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    for (int second = 0; second < 12; ++second) {
        session_->OnIdleCheck();
    }
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "keepalive"), 2);
}

TEST_F(SessionLifecycleTest, ReleasingTheSessionStopsARunningPasteAndASendPauseFirst) {
    // Stopping the paste and the pause calls back into the session (the busy count, the
    // pause timer of its window): both must still be there.
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    fake.canSend = false;
    session_->GetSend().StartTextPacedSend(std::u16string(500, u'x'));
    session_->SendString(u"a\\pb");
    ASSERT_TRUE(session_->GetSend().IsPasting());
    EXPECT_GT(session_->GetBusyCount(), 0);
    session_ = YUnknownPointer<TermSession>();
    EXPECT_EQ(fake.calls.back(), "disconnect");
}
