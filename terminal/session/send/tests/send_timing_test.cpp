// The send road against real neighbours: the pause of a send string on a window timer
// under the virtual clock, and a pipe connection that blocks its output for a while.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "foundation/notification_sink.h"
#include "platform/text.h"
#include "platform/window/message_clock.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/send/tests/fake_send_session.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/session/testing/recording_term_session.h"

namespace {

constexpr int kSendTimingWait = 10000;

// A session whose pause timer is a timer of its own notification window.
class TimerSendSession : public FakeSendSession {
public:
    TimerSendSession() { window_.Create(); }
    ~TimerSendSession() override { window_.Destroy(); }

    bool SetSendPauseTimer(platform::UINT milliseconds) override {
        return window_.SetTimer(kSendPauseTimerId, milliseconds);
    }
    void KillSendPauseTimer() override { window_.KillTimer(kSendPauseTimerId); }
    void Attach(SessionSend* send) {
        FakeSendSession::Attach(send);
        window_.send = send;
    }

private:
    class Window : public YNotificationSink {
    public:
        ~Window() override { Destroy(); }
        platform::LRESULT OnTimer(platform::UINT_PTR id) override {
            if (id == kSendPauseTimerId && send != nullptr) {
                send->Strings().OnPauseTimer();
            }
            return 0;
        }
        SessionSend* send = nullptr;
    };
    Window window_;
};

TEST(SendTiming, PausedRestFollowsOneSecondLater) {
    platform::VirtualClock clock;
    TimerSendSession session;
    SessionSend send(session, session.Roles());
    session.Attach(&send);
    send.Strings().SendString(u"a\\pb");
    EXPECT_EQ(session.Stream().written, "a");
    clock.Advance(999);
    PumpMessagesFor(50);
    EXPECT_EQ(session.Stream().written, "a");
    clock.Advance(1);
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return session.Stream().written == "ab"; }, kSendTimingWait));
    // The timer ran once: later ticks send nothing more.
    clock.Advance(5000);
    PumpMessagesFor(50);
    EXPECT_EQ(session.Stream().written, "ab");
}

// The connection's session: ready-to-send flushes the send queue.
class SendTimingTermSession : public RecordingTermSession {
public:
    bool OnReadyToSend() override {
        RecordingTermSession::OnReadyToSend();
        return send != nullptr && send->GetSendPath().FlushSendBuffer();
    }
    SessionSend* send = nullptr;
};

TEST(SendTiming, NothingIsLostWhileThePipeIsBlocked) {
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        expected += "line " + std::to_string(i) + "\r\n";
    }
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::string received;
    PipePeerScript script = [&](PipePeerEnd& peer) {
        peer.WaitForCount(expected.size(), kSendTimingWait);
        std::lock_guard<std::mutex> lock(mutex);
        received = peer.Received();
        done = true;
    };
    YUnknownPointer<SendTimingTermSession> termSession(new SendTimingTermSession, true);
    YUnknownPointer<PipeTermStream> stream(new PipeTermStream(termSession.Get(), script), true);
    termSession->AttachStream(stream.Get());
    ASSERT_TRUE(stream->Connect());
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return termSession->GetLastState() == kTermStateConnected; }, kSendTimingWait));

    FakeSendSession session;
    session.SetTransformer("UTF-8");
    session.SetConnection(stream.Get());
    SessionSend send(session, session.Roles());
    termSession->send = &send;

    // Blocked until the queue was seen: a timed block could end while a loaded machine is
    // still in the loop, and the queue would have gone out before it is looked at.
    stream->BlockWrites(-1);
    for (int i = 0; i < 2000; ++i) {
        std::u16string text = u"line " + platform::ToUtf16(std::to_string(i)) + u"\r\n";
        // Typed, pasted and replied text alike: each is taken on while output is blocked.
        ASSERT_EQ(send.GetSendPath().SendText(text.data(), static_cast<int>(text.size())),
                  static_cast<int>(text.size()));
    }
    EXPECT_GT(send.GetSendPath().GetQueuedByteCount(), 0u);
    stream->BlockWrites(0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return done.load(); }, kSendTimingWait));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(received, expected);
    }
    EXPECT_EQ(send.GetSendPath().GetQueuedByteCount(), 0u);
    EXPECT_EQ(session.host.Count("report"), 0);

    stream->Disconnect();
    PumpMessagesUntil([&] { return !stream->IsReading(); }, kSendTimingWait);
    termSession->AttachStream(nullptr);
}

}  // namespace
