// A session driven end to end over a pipe connection: a real shell and an in-process host
// on the far end, output on the screen, keys, pastes and replies sent, a write-blocked
// period with nothing lost, disconnect, reconnect and close-down.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/window/virtual_keys.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/testing/pipe_term_stream.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

constexpr int kEndToEndWaitMilliseconds = 10000;
// How long the host waits for the session to type a long text while its output is blocked:
// each key is a full pass through the key handling, slow under the sanitizers on a loaded
// machine.
constexpr int kEndToEndTypingMilliseconds = 120000;

class SessionEndToEndTest : public SessionFixture {
protected:
    // The Default session reconnects with a copy of its own configuration.
    void MakeDefaultSession() {
        config_.Attach(new SessionConfig(YUnicodeString(u"Default"), nullptr));
        config_->SetTerminalProtocol(u"PipeProto");
        MakeSession(u"PipeProto", config_.Get());
    }
    // Runs messages and the session's idle work until the condition holds.
    bool RunUntil(const std::function<bool()>& done) {
        return PumpMessagesUntil(
            [&] {
                session_->DoIdleWork();
                return done();
            },
            kEndToEndWaitMilliseconds);
    }
    bool ScreenShows(const std::string& text) {
        for (int row = 0; row < Face().GetRows(); ++row) {
            if (Row(row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    PipeTermStream* Stream() { return static_cast<PipeTermStream*>(session_->GetStream().Get()); }
    void Type(std::u16string_view text) {
        for (const char16_t c : text) {
            session_->Keys().OnChar(c, 1, 0, 0);
        }
    }
};

}  // namespace

TEST_F(SessionEndToEndTest, AShellSessionShowsOutputTakesKeysAndPastesAndReconnects) {
    SetPipeConnection([](ITermSession* session) {
        return new PipeTermStream(session, std::vector<std::string>{"/bin/sh"});
    });
    MakeDefaultSession();
    ASSERT_TRUE(session_->Connect());
    ASSERT_TRUE(RunUntil([&] { return session_->GetConnectionState() == kTermStateConnected; }));
    EXPECT_EQ(host_.states, (std::vector<int>{kTermStateSettingUp, kTermStateConnected}));

    // Keys: the shell reads a line ended by a line feed (Ctrl+J).
    Type(u"printf 'typed %s\\r\\n' ok\n");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("typed ok"); }));

    // A paste, paced in chunks.
    const std::u16string paste = u"printf 'pasted %s\\r\\n' " + std::u16string(100, u'x') + u"\n";
    session_->Send().SendTextPaced(paste, false, false);
    ASSERT_TRUE(
        RunUntil([&] { return ScreenShows("pasted " + std::string(100, 'x').substr(0, 60)); }));

    // Disconnect ends the shell; the session hears the close it asked for.
    const int firstShell = Stream()->GetProcessId();
    session_->Disconnect();
    ASSERT_TRUE(RunUntil([&] { return host_.states.back() == kTermStateNotConnected; }));
    EXPECT_TRUE(session_->WasDisconnectRequested());
    EXPECT_FALSE(session_->IsConnected());
    EXPECT_NE(kill(firstShell, 0), 0);

    // Reconnect: a new shell behind a new connection; the old screen moved into the
    // scrollback.
    ASSERT_TRUE(session_->Reconnect());
    ASSERT_TRUE(RunUntil([&] { return session_->GetConnectionState() == kTermStateConnected; }));
    EXPECT_FALSE(ScreenShows("typed ok"));
    Type(u"printf 'again\\r\\n'\n");
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("again"); }));

    // Close-down ends the connection it releases: the shell goes.
    const int secondShell = Stream()->GetProcessId();
    ASSERT_NE(secondShell, firstShell);
    session_->CloseDown(false);
    EXPECT_FALSE(session_->IsConnected());
    PumpMessagesUntil([&] { return kill(secondShell, 0) != 0; }, kEndToEndWaitMilliseconds);
    EXPECT_NE(kill(secondShell, 0), 0);
}

TEST_F(SessionEndToEndTest, RepliesAndKeysSentWhileOutputIsBlockedArriveWholeAndInOrder) {
    std::atomic<bool> gotReply{false};
    std::atomic<bool> gotKeys{false};
    std::atomic<bool> writesBlocked{false};
    std::atomic<bool> writesUnblocked{false};
    std::atomic<bool> leakedWhileBlocked{false};
    std::string received;
    std::mutex receivedMutex;
    SetPipeConnection([&](ITermSession* session) {
        return new PipeTermStream(session, [&](PipePeerEnd& peer) {
            // The host asks for the cursor report only once the session's output is blocked.
            for (int waited = 0; !writesBlocked && waited < kEndToEndWaitMilliseconds; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            peer.Write("hello\r\n\x1b[6n");
            // The reply waits in the session until the keys are typed and output flows again:
            // nothing may arrive before.
            for (int waited = 0; !writesUnblocked && waited < kEndToEndTypingMilliseconds;
                 ++waited) {
                peer.ReadSome(1);
                if (!peer.Received().empty() && !writesUnblocked) {
                    leakedWhileBlocked = true;
                }
            }
            gotReply = peer.WaitFor("\x1b[2;1R", kEndToEndWaitMilliseconds);
            gotKeys = peer.WaitFor(std::string(3000, 'k') + "end", kEndToEndWaitMilliseconds);
            {
                const std::lock_guard<std::mutex> lock(receivedMutex);
                received = peer.Received();
            }
            peer.Write("bye\r\n");
            peer.WaitForEnd(kEndToEndWaitMilliseconds);
        });
    });
    MakeSession(u"PipeProto");
    ASSERT_TRUE(session_->Connect());
    ASSERT_TRUE(RunUntil([&] { return session_->GetConnectionState() == kTermStateConnected; }));
    // Output is blocked before the host's cursor report request is interpreted: the reply
    // and the typed keys wait in the send queue.
    Stream()->BlockWrites(-1);
    writesBlocked = true;
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("hello"); }));
    Type(std::u16string(3000, u'k') + u"end");
    PumpMessagesFor(50);
    writesUnblocked = true;
    Stream()->BlockWrites(0);
    ASSERT_TRUE(RunUntil([&] { return ScreenShows("bye"); }));
    EXPECT_FALSE(leakedWhileBlocked);
    EXPECT_TRUE(gotReply);
    EXPECT_TRUE(gotKeys);
    const std::lock_guard<std::mutex> lock(receivedMutex);
    EXPECT_EQ(received, "\x1b[2;1R" + std::string(3000, 'k') + "end");
    session_->Disconnect();
    RunUntil([&] { return !session_->IsConnected() && host_.states.back() == 1; });
}
