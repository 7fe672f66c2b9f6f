// Reconnecting: the countdown on the session's timer, rewritten in place; Enter, Ctrl+C
// and Disconnect during it; a session that is gone from the database.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

class SessionReconnectTest : public SessionFixture {
protected:
    // A Default session (reconnecting copies its configuration) that was connected and
    // whose connection dropped, with the countdown started.
    void StartCountdown(int seconds) {
        GetGlobalConfig()->Set(opt::global::AutoReconnectInterval, seconds);
        // Attach takes over the reference that new created, so the configuration is not counted
        // twice.
        config_.Attach(new SessionConfig(YUnicodeString(u"Default"), nullptr));
        config_->SetTerminalProtocol(u"FakeProto");
        MakeSession(u"FakeProto", config_.Get());
        ConnectFake();
        Face().OnConnectionClosed(nullptr, 0);
        // Calls made by the drop itself are thrown away, so the recorded calls begin with what the
        // countdown does.
        host_.calls.clear();
        session_->Countdown().Start(nullptr);
    }
    // One second of the virtual clock and the tick it makes.
    void Tick() {
        // Moving the clock only makes the timer due. The tick runs when its message is dispatched,
        // so the pump has to follow the advance.
        clock_.Advance(1000);
        PumpMessagesFor(20);
    }

    platform::VirtualClock clock_;
};

}  // namespace

// From 3 seconds, two ticks show 2 and 1 on the same row while the row below stays empty, and the
// third tick connects. Sending counts as busy for the whole countdown and must be free again
// afterwards.
TEST_F(SessionReconnectTest, TheCountdownIsRewrittenInPlaceThenReconnects) {
    StartCountdown(3);
    EXPECT_EQ(Row(1), "Press Ctrl+C to cancel or Enter to reconnect immediately.");
    EXPECT_EQ(Row(2), "Reconnecting in 3 seconds...");
    EXPECT_TRUE(session_->Send().IsBusy());
    EXPECT_EQ(host_.calls, std::vector<std::string>{"flash"});
    for (const char* expected : {"Reconnecting in 2 seconds...", "Reconnecting in 1 seconds..."}) {
        Tick();
        EXPECT_EQ(Row(2), expected);
        EXPECT_EQ(Row(3), "");
        EXPECT_FALSE(session_->IsConnected());
    }
    Tick();
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_FALSE(session_->Countdown().IsPending());
    EXPECT_FALSE(session_->Send().IsBusy());
    EXPECT_EQ(LastFakeStream()->calls, std::vector<std::string>{"connect"});
    // The old screen went into the scrollback.
    EXPECT_EQ(Row(2), "");
    const FakeTermStream* reconnected = LastFakeStream();
    // A timer left running would reconnect again and create another stream, so an unchanged stream
    // pointer shows that the countdown stopped with the connection.
    Tick();
    Tick();
    EXPECT_EQ(LastFakeStream(), reconnected);
}

TEST_F(SessionReconnectTest, EnterDuringTheCountdownReconnectsAtOnce) {
    StartCountdown(30);
    // The key goes through the session's normal keyboard path. With 30 seconds on the countdown
    // and no tick so far, the connection can only come from Enter.
    session_->Keys().OnKeyDown(platform::VK_RETURN, 1, 0, 0, false, nullptr);
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_FALSE(session_->Countdown().IsPending());
    EXPECT_FALSE(session_->Send().IsBusy());
    const FakeTermStream* reconnected = LastFakeStream();
    Tick();
    EXPECT_EQ(LastFakeStream(), reconnected);
}

// All three ways stop the countdown and write the same line, but they tell the document different
// things. Ctrl+C makes no further call, Disconnect reports the state, and with CloseOnDisconnect
// the tab is closed before the state is reported.
TEST_F(SessionReconnectTest, CtrlCOrDisconnectCancelsTheCountdown) {
    struct Case {
        const char* name;
        bool closeOnDisconnect;
        std::function<void(TermSession&)> cancel;
        std::vector<std::string> documentCalls;
    };
    const Case cases[] = {
        {"Ctrl+C", false, [](TermSession& s) { s.Keys().OnChar(0x03, 1, 0, 0x200); }, {}},
        {"Disconnect", false, [](TermSession& s) { s.Disconnect(); }, {"state 1  code 00000000"}},
        {"Disconnect, close on disconnect",
         true,
         [](TermSession& s) { s.Disconnect(); },
         {"close tab", "state 1  code 00000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCountdown(5);
        config_->Set(opt::CloseOnDisconnect, c.closeOnDisconnect);
        c.cancel(*session_.Get());
        EXPECT_FALSE(session_->Countdown().IsPending());
        EXPECT_FALSE(session_->Send().IsBusy());
        EXPECT_EQ(Row(3), "Reconnect canceled.");
        ASSERT_EQ(host_.calls.front(), "flash");
        // The first call is the flash made when the countdown started, so the comparison begins at
        // the second one.
        EXPECT_EQ(std::vector<std::string>(host_.calls.begin() + 1, host_.calls.end()),
                  c.documentCalls);
        // Six ticks go past the five seconds of the countdown; one that was only hidden and not
        // stopped would have reconnected by then.
        for (int second = 0; second < 6; ++second) {
            Tick();
        }
        EXPECT_FALSE(session_->IsConnected());
    }
}

// The configuration Gone exists only in memory, so the lookup by name fails. ReconnectSession
// returns false and leaves the reason in the caller's report, with the session name as its single
// insert. Reconnect runs into the same failure but passes the report on to the host.
TEST_F(SessionReconnectTest, ASessionGoneFromTheDatabaseCannotReconnect) {
    config_.Attach(new SessionConfig(YUnicodeString(u"Gone"), nullptr));
    config_->SetTerminalProtocol(u"FakeProto");
    MakeSession(u"FakeProto", config_.Get());
    YReportMessageParams report;
    EXPECT_FALSE(session_->ReconnectSession(report, true));
    EXPECT_EQ(report.GetCode(), TermSession::kSessionNotFoundReport);
    ASSERT_EQ(report.GetInsertCount(), 1);
    EXPECT_EQ(SessionTestUtf8(report.GetInserts()[0]), "Gone");
    EXPECT_FALSE(session_->IsConnected());
    // Reconnect shows the report to the user.
    EXPECT_FALSE(session_->Reconnect());
    EXPECT_EQ(host_.calls.back(), "report E1000045");
}
