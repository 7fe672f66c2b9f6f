// The session's life cycle: connecting through the protocol table, the states a
// connection reports, closing, disconnecting and closing down, the terminal type and the idle
// checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "platform/window/message_clock.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

class SessionLifecycleTest : public SessionFixture {};

}  // namespace

TEST_F(SessionLifecycleTest, ConnectFindsTheProtocolRowWithoutRegardToCase) {
    struct Case {
        const char16_t* protocol;
        bool connects;
    };
    // The first two spellings differ from the registered "FakeProto" in case alone; the third
    // matches no row, and Connect itself then returns false.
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
    // Connect still returns true although the connection's own Connect answered false. The failure
    // shows only in the state: 1, with an empty text and code zero.
    EXPECT_TRUE(session_->Connect());
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_EQ(host_.Matching("state"), std::vector<std::string>{"state 1  code 00000000"});
}

TEST_F(SessionLifecycleTest, StatesFourThenTwoThenOneKeepThenReleaseTheConnection) {
    MakeSession();
    ASSERT_TRUE(session_->Connect());
    // The session releases its connection at state 1. This reference keeps the stream alive for
    // the check of its calls at the end.
    const YUnknownPointer<TermStream> stream(session_->GetStream());

    Face().OnConnectionStateChanged(kTermStateSettingUp, YUnicodeString(u"auth"), nullptr);
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_TRUE(session_->HasConnectedOnce());
    // The connect time is already set at state 4, before the connection is fully up.
    EXPECT_GT(session_->Window().GetConnectTime(), 0);
    EXPECT_EQ(session_->GetConnectionState(), kTermStateSettingUp);

    Face().OnConnectionStateChanged(kTermStateConnected, YUnicodeString(), nullptr);
    EXPECT_EQ(session_->GetConnectionState(), kTermStateConnected);
    const std::int64_t connectTime = session_->Window().GetConnectTime();

    YReportMessageParams why(0xE1000010);
    Face().OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(u"gone"), &why);
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_EQ(session_->GetConnectionState(), kTermStateNotConnected);
    // Losing the connection leaves the connect time as it was, so it can still be read afterwards.
    EXPECT_EQ(session_->Window().GetConnectTime(), connectTime);
    EXPECT_EQ(host_.Matching("state"),
              (std::vector<std::string>{"state 4 auth code 00000000", "state 2  code 00000000",
                                        "state 1 gone code E1000010"}));
    // The connection itself was not asked to disconnect: it reported the end.
    EXPECT_EQ(static_cast<FakeTermStream*>(stream.Get())->calls,
              std::vector<std::string>{"connect"});
}

TEST_F(SessionLifecycleTest, AnyStateOtherThanTwoOrFourReleasesTheConnection) {
    // Values below, between and above the two live states, so the release cannot hang on the value
    // 1 alone.
    for (const int state : {0, 3, 5}) {
        SCOPED_TRACE(state);
        MakeSession();
        ConnectFake();
        const std::int64_t connectTime = session_->Window().GetConnectTime();
        Face().OnConnectionStateChanged(state, YUnicodeString(), nullptr);
        EXPECT_FALSE(session_->IsConnected());
        EXPECT_EQ(session_->Window().GetConnectTime(), connectTime);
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
        // The recorder outlives each session, so it is emptied per case; otherwise the count of
        // "untimed" below would include the case before.
        host_.calls.clear();
        MakeSession();
        ConnectFake();
        // Both cases pass the same report. The requested close drops it and shows code zero, while
        // the unrequested one passes E1000010 on to the window.
        YReportMessageParams report(0xE1000010);
        Face().OnConnectionClosed(&report, c.reason);
        EXPECT_EQ(session_->WasDisconnectRequested(), c.requested);
        EXPECT_FALSE(session_->IsConnected());
        EXPECT_EQ(host_.Matching("state").back(), c.lastCall);
        EXPECT_EQ(host_.Count("untimed"), 1);
    }
}

TEST_F(SessionLifecycleTest, DisconnectDrainsTheBufferThenEndsTheConnectionOutsideTheLock) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    // Disconnect makes the session let go of the stream, and the fake's calls are read after that.
    const YUnknownPointer<TermStream> stream(&fake);
    // The bytes only enter the buffer here and no idle work runs. They can reach row 0 only if
    // Disconnect itself interprets what is still waiting.
    fake.Receive("bye");
    session_->Disconnect();
    EXPECT_EQ(Row(0), "bye");
    EXPECT_TRUE(session_->WasDisconnectRequested());
    // The fake does not report a close here, since closeOnDisconnect is off, so the session gives
    // up the connection without waiting for one.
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
    // The exact list also shows that the connection is told to disconnect only once.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"connect", "disconnect"}));
}

TEST_F(SessionLifecycleTest, CloneTakesASecondChannelOfTheOtherConnection) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    // MakeSession replaces the fixture's session. This reference keeps the first one, and with it
    // the connection being cloned, alive.
    const YUnknownPointer<TermSession> first = session_;
    MakeSession();
    // The second argument marks the new session as an SFTP tab, which IsSftpTab then reports.
    EXPECT_TRUE(session_->CloneConnection(fake, true));
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_TRUE(session_->IsSftpTab());
    // From here OpenChannel returns null, so the clone has no stream and must fail without
    // appearing connected.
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
    // The second case sets a terminal type but leaves its option off, so the emulation wins. The
    // fourth turns the option on with an empty type, which falls back to the emulation too.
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
        Face().GetTerminalType(type);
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
    // No time passes in this loop: each call of OnIdleCheck counts as one second. With a timeout
    // of 30, the 31st call sends and the count starts over, so the next send comes at 31 + 31 = 62
    // and a third would come at 93, after the loop.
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
    // Twelve calls hold two periods whether a period is five or six calls long, so this fixes the
    // number of keepalives and not the exact call that sends them.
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
    // A connection that takes nothing keeps the 500 characters waiting, so the paste is still
    // running when the session is released.
    fake.canSend = false;
    session_->Send().StartTextPacedSend(std::u16string(500, u'x'));
    // The string contains a backslash and p, the pause, between a and b, so the send is left
    // standing in the middle.
    session_->Send().Strings().SendString(u"a\\pb");
    ASSERT_TRUE(session_->Send().IsPasting());
    EXPECT_TRUE(session_->Send().IsBusy());
    // This drops the test's reference to the session while both sends are open. The stream is held
    // separately, so its last call can still be read.
    session_ = YUnknownPointer<TermSession>();
    EXPECT_EQ(fake.calls.back(), "disconnect");
}

// Between its chunks a paced send waits in the application's loop, through the window; how
// that wait ends decides whether the send goes on.
TEST_F(SessionLifecycleTest, APacedSendWaitsThroughItsWindowBetweenChunks) {
    // "ended" is what the window's wait returns and "outcome" what it stores; "answer" is what the
    // paced send must then return. A wait that did not end lets the send go on to all 200
    // characters, and one that ended makes its outcome the result.
    const struct {
        const char* name;
        bool ended;
        int outcome;
        int answer;
    } cases[] = {
        {"the connection takes more", false, 0, 200},
        {"the connection went away", true, 0, 0},
        {"the thread quits", true, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSession();
        FakeTermStream& fake = ConnectFake();
        int waits = 0;
        // The hook takes the place of the window's wait and returns at once, so the send runs
        // through without a message loop.
        host_.onWaitForSession = [&](int& outcome) {
            ++waits;
            outcome = c.outcome;
            return c.ended;
        };
        const int answer = session_->Send().SendTextPaced(std::u16string(200, u'x'), false, false);
        // The hook refers to this pass's counter, so it is removed before the counter goes out of
        // scope and before the next MakeSession releases this session.
        host_.onWaitForSession = nullptr;
        EXPECT_EQ(answer, c.answer);
        // An ended wait stops the send after its first 80 characters. Otherwise there are three
        // waits for 200 characters, which fits chunks of 80, 80 and 40 with a wait after each.
        EXPECT_EQ(waits, c.ended ? 1 : 3);
        EXPECT_EQ(fake.written.size(), c.ended ? 80u : 200u);
    }
}

TEST_F(SessionLifecycleTest, TheTransformerFollowsItsOptionAndIsHandedToTheConnection) {
    // Made by "Output Transformer Name" and handed to the connection it makes.
    config_.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
    config_->SetTerminalProtocol(u"FakeProto");
    // The option is set before the session is made, so it is in place however early the session
    // reads it.
    config_->Set(opt::OutputTransformerName, YUnicodeString(u"UTF-8"));
    MakeSession(u"FakeProto", config_.Get());
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    // The addresses are compared: the connection uses the session's own transformer and not
    // another one of the same name.
    EXPECT_EQ(fake.GetTransformer(), &session_->GetTransformer());
    Face().SendText(u"\u00e9", 1);
    // U+00E9 is the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(fake.written, "\xC3\xA9");

    // Chosen again by name while connected: the connection gets the new one.
    session_->SetTransformerByName(YUnicodeString(u"KOI8-R"));
    EXPECT_EQ(fake.GetTransformer(), &session_->GetTransformer());
    Face().SendText(u"\u0430", 1);
    // U+0430 is the single byte C1 in KOI8-R. "written" keeps growing, so the two bytes sent
    // earlier still stand before it.
    EXPECT_EQ(fake.written, "\xC3\xA9\xC1");
}

TEST_F(SessionLifecycleTest, AnSftpTabNeedsAConnectionThatOpensChannelsAndForSftpOnlySsh2) {
    struct Case {
        const char16_t* protocol;
        bool connected;
        bool canOpenChannel;
        bool sftpOnly;
        bool expected;
    };
    // Each refusal has its own cause: no connection, a connection that opens no channels, and SFTP
    // only over a protocol other than ssh2. The third and fourth cases differ only in the
    // protocol, the last two only in sftpOnly.
    const Case cases[] = {
        {u"ssh2", false, true, false, false},    {u"ssh2", true, false, false, false},
        {u"ssh2", true, true, true, true},       {u"FakeProto", true, true, true, false},
        {u"FakeProto", true, true, false, true},
    };
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    // Keeps the session of the cloned connection alive while the loop replaces the fixture's
    // session.
    const YUnknownPointer<TermSession> first = session_;
    for (const Case& c : cases) {
        SCOPED_TRACE(SessionTestUtf8(c.protocol));
        // A second channel of the fake connection, so that the protocol need not be a row.
        MakeSession(c.protocol);
        if (c.connected) {
            ASSERT_TRUE(session_->CloneConnection(fake, false));
            // The flag is set on the new channel and not on the fake it came from, because the
            // session asks its own stream. The cast holds since the fake's OpenChannel makes
            // another FakeTermStream.
            static_cast<FakeTermStream*>(session_->GetStream().Get())->canOpenChannel =
                c.canOpenChannel;
        }
        EXPECT_EQ(session_->CanOpenSftpTab(c.sftpOnly), c.expected);
    }
}

TEST_F(SessionLifecycleTest, AConnectThatDoesNotComeUpInTimeFailsWithTheTimeOut) {
    struct Case {
        const char* name;
        int timeout;
        int reportedState;  // 0: none
        bool timesOut;
    };
    const Case cases[] = {
        {"nothing reported", 5, 0, true},
        {"authenticating with the user", 5, kTermStateSettingUp, false},
        {"connected", 5, kTermStateConnected, false},
        {"no limit", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Time moves only through Advance, so the limit can be checked to the millisecond without
        // waiting for it.
        platform::VirtualClock clock;
        GetGlobalConfig()->Set(opt::global::ConnectTimeout, c.timeout);
        MakeSession();
        // Cleared after MakeSession, because replacing the previous case's session can itself
        // record calls, such as the end of a connection that was still up.
        host_.calls.clear();
        ASSERT_TRUE(session_->Connect());
        FakeTermStream& fake = *LastFakeStream();
        const YUnknownPointer<TermStream> stream(&fake);
        // The fake now answers the disconnect with a requested close and no report. The session
        // must still show the time-out's code and not count the close as requested.
        fake.closeOnDisconnect = true;
        // Either state stops the limit. State 4 is enough, so a user who takes long to log in is
        // not cut off.
        if (c.reportedState != 0) {
            Face().OnConnectionStateChanged(c.reportedState, YUnicodeString(), nullptr);
        }
        // A timeout of 5 is 5000 milliseconds: at 4999 each case is still connected, and one more
        // millisecond decides. The messages are pumped after each step so that a timer that is due
        // gets delivered.
        clock.Advance(4999);
        PumpMessagesFor(20);
        EXPECT_TRUE(session_->IsConnected());
        clock.Advance(1);
        PumpMessagesFor(20);
        EXPECT_EQ(session_->IsConnected(), !c.timesOut);
        if (c.timesOut) {
            EXPECT_EQ(fake.calls.back(), "disconnect");
            EXPECT_EQ(host_.Matching("state").back(), "state 1  code E1040004");
            EXPECT_FALSE(session_->WasDisconnectRequested());
        } else {
            // With a limit of zero or a state reported in time, no end may have been recorded at
            // all.
            EXPECT_EQ(host_.Count("state 1"), 0);
        }
    }
}
