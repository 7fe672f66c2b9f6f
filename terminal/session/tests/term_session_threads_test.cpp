// A session and threads: what a connection may ask of its session from its own thread
// while the session's thread works (the receive room), and a session that moves to the
// thread of another window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "linkdesk/config/global_config.h"
#include "platform/window/message_clock.h"
#include "platform/window/tests/window_test_support.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"
#include "terminal/session/transfer/zmodem_transfer.h"

namespace {

constexpr int kThreadsWaitMilliseconds = 5000;

class SessionThreadsTest : public SessionFixture {};

}  // namespace

TEST_F(SessionThreadsTest, TheReceiveRoomIsSafeToAskFromTheConnectionsThread) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    std::atomic<bool> done{false};
    std::atomic<int> badAnswers{0};
    std::thread reader([&] {
        while (!done) {
            const int room = Face().GetReceiveRoom();
            if (room < 0 || room > kTermStreamRoom) {
                ++badAnswers;
            }
        }
    });
    const std::string chunk(700, 'x');
    for (int i = 0; i < 200; ++i) {
        fake.Receive(chunk);
        fake.GetBuffer().Read(nullptr, 650);
    }
    done = true;
    reader.join();
    EXPECT_EQ(badAnswers, 0);
    fake.GetBuffer().DiscardAll();
    fake.Receive(std::string(5000, 'y'));
    EXPECT_EQ(Face().GetReceiveRoom(), 0);
}

// A session moves to another window: its host and its interpreter's document are the new
// window's.
TEST_F(SessionThreadsTest, TheInterpreterFollowsTheSessionToItsNewWindow) {
    MakeSession();
    config_->Set(opt::Emulation, YUnicodeString(u"Xterm"));
    session_->ApplySessionConfig(config_.Get(), false, false);
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    RecordingSessionHost other;
    other.active = false;
    session_->SetDocument(&other);
    host_.calls.clear();
    fake.Receive("\x1b]2;moved\x07");
    Idle();
    EXPECT_EQ(other.Count("title changed"), 1);
    EXPECT_EQ(other.Count("tab activity"), 1);  // the new window does not show it
    EXPECT_TRUE(host_.calls.empty());
}

// The window's thread changes: the running countdown goes on there, and the monitor
// server's notices reach that thread and the new window.
TEST_F(SessionThreadsTest, ASessionMovedToAnotherWindowsThreadLosesNothing) {
    platform::VirtualClock clock;
    GetGlobalConfig()->Set(opt::global::AutoReconnectInterval, 3);
    MakeSession();
    ConnectFake();
    Face().OnConnectionClosed(nullptr, 0);
    session_->Countdown().Start(nullptr);
    ASSERT_TRUE(session_->Script().GetSink().Create());
    RecordingSessionHost other;
    platform::test::LoopThread window;
    // This thread holds the session's windows and hands them over; the new thread serves
    // them from then on.
    session_->SetDocument(&other);
    ASSERT_TRUE(session_->MoveToThread(window.Id()));
    // A script's requests reach the new thread too.
    EXPECT_EQ(session_->Script().GetSink().GetOwnerThreadId(), window.Id());

    clock.Advance(1000);
    std::string row;
    for (int round = 0; round < kThreadsWaitMilliseconds && row != "Reconnecting in 2 seconds...";
         ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        window.Run([&] { row = Row(2); });
    }
    EXPECT_EQ(row, "Reconnecting in 2 seconds...");

    session_->Monitor().OnMonitorClientConnected();
    int shown = 0;
    for (int round = 0; round < kThreadsWaitMilliseconds && shown == 0; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        window.Run([&] { shown = other.Count("status Monitor server connection established"); });
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(host_.Count("status"), 0);
    window.Run([&] {
        session_->Countdown().Cancel(true);
        session_ = YUnknownPointer<TermSession>();
    });
}

// A session moved to another window while a Zmodem transfer runs: the transfer's time-outs
// come on the new window's thread, beside its receive pump, and none stays behind on the
// thread the session left (which here never looks at its messages again).
TEST_F(SessionThreadsTest, ARunningTransfersTimersFollowTheSessionToItsNewWindow) {
    platform::VirtualClock clock;
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    session_->Transfers().StartZmodemReceive();
    ASSERT_TRUE(session_->Transfers().HasTransfer());
    RecordingSessionHost other;
    platform::test::LoopThread window;
    session_->SetDocument(&other);
    ASSERT_TRUE(session_->MoveToThread(window.Id()));

    // No header came: the transfer asks the sender to start (a hex ZRQINIT) after a while.
    clock.Advance(ZModemTransfer::kStartMilliseconds);
    bool asked = false;
    for (int round = 0; round < kThreadsWaitMilliseconds && !asked; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        window.Run([&] {
            asked = fake.written.find(
                        "**\x18"
                        "B00") != std::string::npos;
        });
    }
    EXPECT_TRUE(asked);
    // The session comes back, to close down here.
    const platform::DWORD home = platform::GetCurrentThreadId();
    bool back = false;
    window.Run([&] { back = session_->MoveToThread(home); });
    EXPECT_TRUE(back);
    session_->SetDocument(&host_);
}
