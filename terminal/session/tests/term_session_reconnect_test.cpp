// Reconnecting: the countdown on the session's timer, rewritten in place; Enter, Ctrl+C
// and Disconnect during it; a session that is gone from the database; the monitor
// server's notices on the session's window.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

constexpr int kReconnectPumpMilliseconds = 2000;

class SessionReconnectTest : public SessionFixture {
protected:
    // A Default session (reconnecting copies its configuration) that was connected and
    // whose connection dropped, with the countdown started.
    void StartCountdown(int seconds) {
        GetGlobalConfig()->Set(opt::global::AutoReconnectInterval, seconds);
        config_.Attach(new SessionConfig(YUnicodeString(u"Default"), nullptr));
        config_->SetTerminalProtocol(u"FakeProto");
        MakeSession(u"FakeProto", config_.Get());
        ConnectFake();
        session_->OnConnectionClosed(nullptr, 0);
        document_.calls.clear();
        view_.calls.clear();
        session_->StartReconnectCountdown(nullptr);
    }
    // One second of the virtual clock and the tick it makes.
    void Tick() {
        clock_.Advance(1000);
        PumpMessagesFor(20);
    }

    platform::VirtualClock clock_;
};

}  // namespace

TEST_F(SessionReconnectTest, TheCountdownIsRewrittenInPlaceThenReconnects) {
    StartCountdown(3);
    EXPECT_EQ(Row(1), "Press Ctrl+C to cancel or Enter to reconnect immediately.");
    EXPECT_EQ(Row(2), "Reconnecting in 3 seconds...");
    EXPECT_EQ(session_->GetBusyCount(), 1);
    EXPECT_EQ(view_.calls, std::vector<std::string>{"flash"});
    for (const char* expected : {"Reconnecting in 2 seconds...", "Reconnecting in 1 seconds..."}) {
        Tick();
        EXPECT_EQ(Row(2), expected);
        EXPECT_EQ(Row(3), "");
        EXPECT_FALSE(session_->IsConnected());
    }
    Tick();
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_FALSE(session_->IsReconnectPending());
    EXPECT_EQ(session_->GetBusyCount(), 0);
    EXPECT_EQ(LastFakeStream()->calls, std::vector<std::string>{"connect"});
    // The old screen went into the scrollback.
    EXPECT_EQ(Row(2), "");
    const FakeTermStream* reconnected = LastFakeStream();
    Tick();
    Tick();
    EXPECT_EQ(LastFakeStream(), reconnected);
}

TEST_F(SessionReconnectTest, EnterDuringTheCountdownReconnectsAtOnce) {
    StartCountdown(30);
    session_->GetSend().OnKeyDown(platform::VK_RETURN, 1, 0, 0, false);
    EXPECT_TRUE(session_->IsConnected());
    EXPECT_FALSE(session_->IsReconnectPending());
    EXPECT_EQ(session_->GetBusyCount(), 0);
    const FakeTermStream* reconnected = LastFakeStream();
    Tick();
    EXPECT_EQ(LastFakeStream(), reconnected);
}

TEST_F(SessionReconnectTest, CtrlCOrDisconnectCancelsTheCountdown) {
    struct Case {
        const char* name;
        bool closeOnDisconnect;
        std::function<void(TermSession&)> cancel;
        std::vector<std::string> documentCalls;
    };
    const Case cases[] = {
        {"Ctrl+C", false, [](TermSession& s) { s.GetSend().OnChar(0x03, 1, 0, 0x200); }, {}},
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
        EXPECT_FALSE(session_->IsReconnectPending());
        EXPECT_EQ(session_->GetBusyCount(), 0);
        EXPECT_EQ(Row(3), "Reconnect canceled.");
        EXPECT_EQ(document_.calls, c.documentCalls);
        for (int second = 0; second < 6; ++second) {
            Tick();
        }
        EXPECT_FALSE(session_->IsConnected());
    }
}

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
    EXPECT_EQ(app_.calls.back(), "report E1000045");
}

TEST_F(SessionReconnectTest, MonitorNoticesArriveOnTheSessionsWindow) {
    MakeSession();
    session_->OnMonitorReady();
    PumpMessagesUntil([&] { return session_->GetMonitorState() == 2; }, kReconnectPumpMilliseconds);
    EXPECT_EQ(session_->GetMonitorState(), 2);
    session_->OnMonitorClientConnected();
    PumpMessagesUntil([&] { return session_->GetMonitorState() == 1; }, kReconnectPumpMilliseconds);
    EXPECT_EQ(session_->GetMonitorState(), 1);
    YReportMessageParams failure(0xE1000010);
    session_->OnMonitorStopped(&failure, true);
    PumpMessagesUntil([&] { return session_->GetMonitorState() == 0; }, kReconnectPumpMilliseconds);
    EXPECT_EQ(session_->GetMonitorState(), 0);
    EXPECT_EQ(app_.calls, std::vector<std::string>{"report E100004C"});
}
