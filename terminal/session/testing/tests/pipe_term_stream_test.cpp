// The pipe connection against real programs and scripted hosts: states, bytes both ways,
// the receive room, blocked output, the end of the far side and Disconnect.
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "terminal/session/testing/tests/pipe_test_support.h"

namespace {

bool PipeProcessExists(int processId) {
    return ::kill(processId, 0) == 0 || errno != ESRCH;
}

// Bytes that show their own position, so a lost or repeated chunk shows.
std::string PipePattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>('a' + (i / 7 + i) % 26);
    }
    return bytes;
}

}  // namespace

TEST_F(PipeStreamTest, CatEchoesWhatIsWrittenAfterTheConnectStates) {
    ASSERT_TRUE(Open(std::vector<std::string>{"cat"}));
    EXPECT_EQ(session_->GetCalls(), (std::vector<std::string>{"state 4", "state 2"}));
    EXPECT_GT(stream_->GetProcessId(), 0);
    EXPECT_TRUE(stream_->CanSend());
    EXPECT_FALSE(stream_->IsWriteBlocked(10));

    ASSERT_EQ(stream_->Write("hello\n", 6), 6);

    EXPECT_TRUE(ReceiveUntil("hello\n"));
    EXPECT_EQ(received_, "hello\n");
}

TEST_F(PipeStreamTest, AShellRunsCommandsAndItsExitClosesTheConnection) {
    ASSERT_TRUE(Open(std::vector<std::string>{"/bin/sh", "-i"}));
    const int shell = stream_->GetProcessId();
    const std::string command = "echo result=$((6*7))\n";
    ASSERT_TRUE(WriteAll(command));
    EXPECT_TRUE(ReceiveUntil("result=42"));

    ASSERT_TRUE(WriteAll("exit\n"));

    ASSERT_TRUE(WaitForCall("closed"));
    EXPECT_EQ(session_->GetCalls().back(), "closed 0");
    EXPECT_FALSE(stream_->CanSend());
    EXPECT_EQ(stream_->Write("x", 1), 0);
    stream_->Disconnect();  // reaps the shell; reports nothing more
    EXPECT_FALSE(PipeProcessExists(shell));
    PumpMessagesFor(20);
    EXPECT_EQ(session_->CountCalls("closed"), 1);
}

TEST_F(PipeStreamTest, AProgramOnATerminalHasItsLineDisciplineAndEndsAfterAllItsOutput) {
    // The program sees a terminal of the session's size; what is written is echoed while
    // the program waits for a whole line; its last output, written as it exits, all comes
    // before the connection's end, which is a plain hang-up.
    const std::string program =
        "test -t 0 && echo on a terminal; read line; stty size; echo \"read $line\"; "
        "head -c 300000 /dev/zero | tr '\\0' x";
    ASSERT_TRUE(Open(std::vector<std::string>{"/bin/sh", "-c", program}, PipeProgramEnd::Terminal));
    ASSERT_TRUE(ReceiveUntil("on a terminal\r\n"));
    stream_->SetSize(24, 80);

    ASSERT_EQ(stream_->Write("hi\r", 3), 3);

    const std::string said = "on a terminal\r\nhi\r\n24 80\r\nread hi\r\n";
    EXPECT_TRUE(ReceiveUntil(said + std::string(300000, 'x')));
    ASSERT_TRUE(WaitForCall("closed"));
    received_ += TakeReceived();
    EXPECT_TRUE(received_ == said + std::string(300000, 'x'))
        << received_.size() << " bytes: " << received_.substr(0, 80);
    EXPECT_EQ(session_->GetCalls().back(), "closed 0");
}

TEST_F(PipeStreamTest, DisconnectEndsTheProgramPromptly) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string ready;  // what the program says once it is set up
        // It says "job PID" of a process it started that ignores hang-ups.
        bool job = false;
    };
    const Case cases[] = {
        {"interactive shell", {"/bin/sh", "-i"}, ""},
        {"sleeper", {"sleep", "30"}, ""},
        {"ignores hang-ups", {"/bin/sh", "-c", "trap '' HUP; echo ready; sleep 30"}, "ready"},
        // The shell ends at the hang-up; what it started in the background does not.
        {"leaves a job that ignores hang-ups",
         {"/bin/sh", "-c", "trap '' HUP; sh -c 'echo job $$; exec sleep 31' & trap - HUP; wait"},
         "\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session_->ClearCalls();
        received_.clear();
        ASSERT_TRUE(Open(c.arguments));
        const int child = stream_->GetProcessId();
        ASSERT_TRUE(PipeProcessExists(child));
        ASSERT_TRUE(ReceiveUntil(c.ready));
        const int job = c.job ? std::atoi(received_.c_str() + received_.find(' ') + 1) : 0;
        ASSERT_EQ(job > 0, c.job) << received_;
        const auto start = std::chrono::steady_clock::now();

        stream_->Disconnect();

        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_FALSE(stream_->IsReading());
        EXPECT_FALSE(PipeProcessExists(child));
        if (job != 0) {
            // Killed with the program's group; gone once its new parent reaped it.
            EXPECT_TRUE(PumpMessagesUntil([&] { return !PipeProcessExists(job); }, kPipeTestWait));
        }
        EXPECT_EQ(PipeTermStream::GetRunningPrograms(), std::vector<int>());
        ASSERT_TRUE(WaitForCall("closed"));
        EXPECT_EQ(session_->GetCalls().back(), "closed 1");
        session_->AttachStream(nullptr);
        stream_.Attach(nullptr);
    }
}

TEST_F(PipeStreamTest, ASessionMayLetGoRightAfterDisconnect) {
    // The session drops its reference at once; the stream still reports the end.
    ASSERT_TRUE(Open(std::vector<std::string>{"cat"}));
    session_->AttachStream(nullptr);
    PipeTermStream* stream = stream_.Get();
    stream->AddRef();
    stream_.Attach(nullptr);
    stream->Disconnect();
    stream->Release();

    EXPECT_TRUE(WaitForCall("closed 1"));
}

TEST_F(PipeStreamTest, AScriptedHostTalksAndHangsUp) {
    ASSERT_TRUE(Open(PipePeerScript([](PipePeerEnd& peer) {
        peer.Write("login: ");
        if (peer.WaitFor("me\r", kPipeTestWait)) {
            peer.Write("welcome\r\n");
        }
    })));
    ASSERT_TRUE(ReceiveUntil("login: "));
    ASSERT_EQ(stream_->Write("me\r", 3), 3);

    EXPECT_TRUE(ReceiveUntil("welcome\r\n"));
    ASSERT_TRUE(WaitForCall("closed"));
    EXPECT_EQ(received_ + TakeReceived(), "login: welcome\r\n");
    EXPECT_EQ(session_->GetCalls(), (std::vector<std::string>{"state 4", "state 2", "closed 0"}));
}

TEST_F(PipeStreamTest, ALargeTransferKeepsToTheRoomAndLosesNothing) {
    const std::string sent = PipePattern(3 * 1024 * 1024 + 17);
    ASSERT_TRUE(Open(PipePeerScript([sent](PipePeerEnd& peer) { peer.Write(sent); })));
    std::string got;
    int largestUnread = 0;
    int round = 0;
    const bool complete = PumpMessagesUntil(
        [&] {
            const TermStreamBuffer& buffer = stream_->GetBuffer();
            largestUnread = std::max(largestUnread, buffer.UnreadCount());
            // A slow reader now and then: the stream must wait for room, not overfill.
            if (++round % 5 != 0) {
                got += TakeReceived();
            }
            return got.size() >= sent.size();
        },
        60000);

    ASSERT_TRUE(complete);
    EXPECT_TRUE(got == sent) << "received " << got.size() << " of " << sent.size();
    EXPECT_LE(largestUnread, kTermStreamNoticeBytes + kTermStreamRoom);
    EXPECT_EQ(stream_->GetBuffer().GetCapacity(), kTermStreamInitialCapacity);
}

TEST_F(PipeStreamTest, AFullSocketTakesPartOfAWriteAndSaysWhenItCanTakeMore) {
    const std::string sent = PipePattern(2 * 1024 * 1024);
    // Shared with the host's thread, which may outlive a failed test body.
    auto hostGot = std::make_shared<std::promise<std::string>>();
    std::future<std::string> hostResult = hostGot->get_future();
    // The host reads nothing until the test has seen the socket full: reading, it would make
    // room, and the stream could say so before the test looked. Opened at the latest when the
    // test body ends.
    struct ReadGate {
        std::shared_ptr<std::promise<void>> opening = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = opening->get_future().share();
        bool open = false;
        void Open() {
            if (!open) {
                open = true;
                opening->set_value();
            }
        }
        ~ReadGate() { Open(); }
    } gate;
    ASSERT_TRUE(
        Open(PipePeerScript([hostGot, opened = gate.opened, size = sent.size()](PipePeerEnd& peer) {
            opened.wait();
            peer.WaitForCount(size, 60000);
            hostGot->set_value(peer.Received());
        })));

    // Far more than a socket holds, in one call.
    const int taken = stream_->Write(sent.data(), static_cast<int>(sent.size()));

    ASSERT_GT(taken, 0);
    ASSERT_LT(taken, static_cast<int>(sent.size())) << "the socket never filled";
    EXPECT_FALSE(stream_->CanSend());
    EXPECT_TRUE(stream_->IsWriteBlocked(1));
    EXPECT_EQ(stream_->Write("z", 1), 0);
    gate.Open();
    ASSERT_TRUE(WriteAll(sent.substr(static_cast<std::size_t>(taken))));
    ASSERT_EQ(hostResult.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const std::string got = hostResult.get();
    EXPECT_TRUE(got == sent) << "host got " << got.size() << " of " << sent.size();
    EXPECT_GE(session_->CountCalls("ready"), 1);
}

TEST_F(PipeStreamTest, WritesBlockedOnPurposeResumeWithReadyAndNothingLost) {
    struct Case {
        const char* name;
        int milliseconds;  // negative: ended by the test
    };
    for (const Case& c : {Case{"until ended", -1}, Case{"for a while", 150}}) {
        SCOPED_TRACE(c.name);
        session_->ClearCalls();
        received_.clear();
        ASSERT_TRUE(Open(std::vector<std::string>{"cat"}));
        std::string log;
        class ReadyObserver : public ITermStreamSink {
        public:
            explicit ReadyObserver(std::string& log) : log_(log) {}
            void OnStreamReady() override { log_ += "ready;"; }

        private:
            std::string& log_;
        } observer(log);
        stream_->AddSink(&observer);

        ASSERT_EQ(stream_->Write("one,", 4), 4);
        stream_->BlockWrites(c.milliseconds);
        EXPECT_FALSE(stream_->CanSend());
        EXPECT_TRUE(stream_->IsWriteBlocked(1));
        EXPECT_EQ(stream_->Write("lost?", 5), 0);
        PumpMessagesFor(30);
        EXPECT_EQ(session_->CountCalls("ready"), 0);
        if (c.milliseconds < 0) {
            stream_->BlockWrites(0);
        }

        ASSERT_TRUE(WaitForCall("ready"));
        EXPECT_EQ(log, "ready;");
        EXPECT_TRUE(stream_->CanSend());
        ASSERT_EQ(stream_->Write("two", 3), 3);
        EXPECT_TRUE(ReceiveUntil("one,two"));
        EXPECT_EQ(received_, "one,two");
        stream_->RemoveSink(&observer);
        stream_->Disconnect();
        ASSERT_TRUE(WaitForCall("closed"));
        session_->AttachStream(nullptr);
        stream_.Attach(nullptr);
    }
}

TEST_F(PipeStreamTest, ReconnectingMakesANewConnectionForTheSameSession) {
    ASSERT_TRUE(Open(std::vector<std::string>{"cat"}));
    ASSERT_EQ(stream_->Write("first", 5), 5);
    ASSERT_TRUE(ReceiveUntil("first"));
    EXPECT_FALSE(stream_->Connect());  // a connection object connects once
    stream_->Disconnect();
    ASSERT_TRUE(WaitForCall("closed 1"));

    received_.clear();
    ASSERT_TRUE(Open(std::vector<std::string>{"cat"}));
    ASSERT_EQ(stream_->Write("second", 6), 6);
    EXPECT_TRUE(ReceiveUntil("second"));
    EXPECT_EQ(received_, "second");
    EXPECT_EQ(session_->CountCalls("state 2"), 2);
}

TEST_F(PipeStreamTest, AProgramThatCannotStartFailsTheConnect) {
    stream_.Attach(
        new PipeTermStream(session_.Get(), std::vector<std::string>{"/nonexistent/program"}));
    EXPECT_FALSE(stream_->Connect());
    PumpMessagesFor(20);
    EXPECT_TRUE(session_->GetCalls().empty());
    stream_.Attach(nullptr);
}

TEST_F(PipeStreamTest, NothingArrivesWhileTheSessionGivesNoRoom) {
    session_->SetReceiveRoom(0);
    ASSERT_TRUE(Open(PipePeerScript([](PipePeerEnd& peer) {
        peer.Write("held");
        peer.WaitForEnd(kPipeTestWait);
    })));
    PumpMessagesFor(150);
    EXPECT_EQ(stream_->GetBuffer().UnreadCount(), 0);

    session_->SetReceiveRoom(-1);
    EXPECT_TRUE(ReceiveUntil("held"));
}
