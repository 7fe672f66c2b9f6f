// A session's file transfers as an engine sees them: started in order, stepped by the
// receive pump instead of the interpreter, told of the connection's readiness first,
// cancelled, and the sink through which it writes, sets the transfer mode and answers a
// script that started it.
#include <gtest/gtest.h>

#include "platform/framework/common_dialogs.h"
#include "platform/framework/modal_responder.h"
#include "platform/text.h"
#include "terminal/session/testing/message_pump.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// An engine that records what the session tells it ("begin", "data BYTES", "ready",
// "cancel"), consumes what it receives, and finishes when it receives "end".
class RecordingTransfer : public FileTransfer {
public:
    explicit RecordingTransfer(std::vector<std::string>& events) : events_(events) {}
    bool IsFinished() override { return finished_; }
    void Cancel() override {
        events_.emplace_back("cancel");
        finished_ = true;
    }
    void OnDataReceived(IReceiveSource& received) override {
        const std::span<const platform::BYTE> bytes = received.Read();
        const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        received.Consume(bytes.size());
        if (!text.empty()) {
            events_.push_back("data " + text);
        }
        finished_ = finished_ || text.find("end") != std::string::npos;
    }
    void OnReadyToSend() override { events_.emplace_back("ready"); }
    void Begin() override { events_.emplace_back("begin"); }

private:
    std::vector<std::string>& events_;
    bool finished_ = false;
};

// An engine that takes whole lines and keeps a line cut short until its end arrives, as
// an engine keeps a frame split across reads; it counts the steps it is given.
class LineTransfer : public FileTransfer {
public:
    bool IsFinished() override { return finished; }
    void Cancel() override { finished = true; }
    void OnDataReceived(IReceiveSource& received) override {
        ++steps;
        const std::span<const platform::BYTE> bytes = received.Read();
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const std::size_t end = text.rfind('\n');
        if (end != std::string_view::npos) {
            lines += std::string(text.substr(0, end + 1));
            received.Consume(end + 1);
        }
    }
    void OnReadyToSend() override {}
    void Begin() override {}

    int steps = 0;
    std::string lines;
    bool finished = false;
};

class SessionScriptReplies : public IScriptThread {
public:
    void PostReply(std::unique_ptr<ScriptReply>) override { ++replies; }
    void PostError(std::unique_ptr<ScriptException>) override { ++errors; }
    int replies = 0;
    int errors = 0;
};

class SessionTransferTest : public SessionFixture {
protected:
    FakeTermStream& StartRecordingTransfer() {
        MakeSession();
        FakeTermStream& fake = ConnectFake();
        hold_ = YUnknownPointer<TermStream>(&fake);
        fake.Receive("waiting");
        session_->Transfers().Start(std::make_unique<RecordingTransfer>(events_));
        return fake;
    }

    std::vector<std::string> events_;
    YUnknownPointer<TermStream> hold_;
};

}  // namespace

TEST_F(SessionTransferTest, ATransferTakesTheReceivedBytesInsteadOfTheScreen) {
    FakeTermStream& fake = StartRecordingTransfer();
    ASSERT_TRUE(session_->Transfers().HasTransfer());
    // Begun, then handed what was waiting.
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "data waiting"}));
    fake.Receive("block");
    Idle();
    EXPECT_EQ(Row(0), "");
    // The connection's readiness reaches the transfer, not the send queue.
    EXPECT_TRUE(Face().OnReadyToSend());
    // The pass in which it finishes goes on to the screen; the next one deletes it.
    fake.Receive("end");
    Idle();
    EXPECT_EQ(events_.back(), "data end");
    fake.Receive("shown");
    Idle();
    EXPECT_FALSE(session_->Transfers().HasTransfer());
    EXPECT_EQ(Row(0), "shown");
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "data waiting", "data block", "ready",
                                                 "data end"}));
}

TEST_F(SessionTransferTest, BytesATransferKeepsForLaterAreNotSteppedAgainUntilMoreArrive) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    auto owned = std::make_unique<LineTransfer>();
    LineTransfer& transfer = *owned;
    session_->Transfers().Start(std::move(owned));
    const int startSteps = transfer.steps;
    fake.Receive("one\ntw");
    EXPECT_TRUE(session_->DoIdleWork());
    EXPECT_EQ(transfer.steps, startSteps + 1);
    EXPECT_EQ(transfer.lines, "one\n");
    // Nothing new: the idle visits find no work, so the window's loop may wait.
    for (int visit = 0; visit < 3; ++visit) {
        EXPECT_FALSE(session_->DoIdleWork());
    }
    EXPECT_EQ(transfer.steps, startSteps + 1);
    fake.Receive("o\n");
    EXPECT_TRUE(session_->DoIdleWork());
    EXPECT_EQ(transfer.lines, "one\ntwo\n");
    // Ended between passes (a time-out): the next visit deletes it and shows what it left.
    fake.Receive("rest");
    Idle();
    transfer.finished = true;
    EXPECT_TRUE(session_->DoIdleWork());
    EXPECT_FALSE(session_->Transfers().HasTransfer());
    EXPECT_EQ(Row(0), "rest");
}

TEST_F(SessionTransferTest, APassThatGivesTheConnectionRoomAgainWakesIt) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    session_->Transfers().Start(std::make_unique<LineTransfer>());
    DispatchWaitingMessages();
    fake.consumedNotices = 0;
    // More than the notice threshold unread: the connection has no room and waits.
    fake.Receive(std::string(3000, 'a') + "\n" + std::string(2000, 'b'));
    ASSERT_EQ(Face().GetReceiveRoom(), 0);
    // The transfer takes fewer bytes than the buffer's own notice needs, yet enough to
    // give the connection room again.
    Idle();
    EXPECT_GT(Face().GetReceiveRoom(), 0);
    DispatchWaitingMessages();
    EXPECT_EQ(fake.consumedNotices, 1);
    // A pass that leaves the room as it was wakes nobody.
    fake.Receive("b");
    Idle();
    DispatchWaitingMessages();
    EXPECT_EQ(fake.consumedNotices, 1);
    // One whose consumption the buffer announces itself adds no second notice.
    fake.Receive(std::string(4500, 'c') + "\nd");
    Idle();
    DispatchWaitingMessages();
    EXPECT_EQ(fake.consumedNotices, 2);
}

TEST_F(SessionTransferTest, ATransferFinishedAtOnceIsDeletedAgain) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    fake.Receive("end");
    session_->Transfers().Start(std::make_unique<RecordingTransfer>(events_));
    EXPECT_FALSE(session_->Transfers().HasTransfer());
    EXPECT_EQ(events_, (std::vector<std::string>{"begin", "data end"}));
}

TEST_F(SessionTransferTest, CtrlCWhileBusyCancelsTheTransfer) {
    StartRecordingTransfer();
    Face().BeginBusy();  // as the transfer's progress display does
    session_->Keys().OnChar(0x03, 1, 0, 0x200);
    EXPECT_EQ(events_.back(), "cancel");
    Face().EndBusy();
}

TEST_F(SessionTransferTest, TheSinkWritesToTheConnectionAndSetsItsMode) {
    FakeTermStream& fake = StartRecordingTransfer();
    IFileTransferSink& sink = session_->Transfers();
    EXPECT_EQ(sink.TransferWrite("\x18\x18", 2), 2);
    EXPECT_EQ(fake.written, "\x18\x18");
    EXPECT_TRUE(sink.CanTransferSend());
    fake.canSend = false;
    EXPECT_FALSE(sink.CanTransferSend());
    EXPECT_EQ(sink.TransferWrite("x", 1), 0);  // the engine keeps what was not taken
    sink.SetTransferMode(true);
    EXPECT_EQ(fake.GetTransferMode(), 1);
    sink.SetTransferMode(false);
    EXPECT_EQ(fake.GetTransferMode(), 0);
    // File names go through the session's own transformer.
    EXPECT_EQ(&session_->Transfers().GetTransferParts().core.GetTransformer(),
              &session_->GetTransformer());
}

TEST_F(SessionTransferTest, ATransferAScriptStartedAnswersTheScriptWhenItEnds) {
    StartRecordingTransfer();
    SessionScriptReplies script;
    session_->Script().SetScriptReplyChannel(&script);
    // The end an engine reports reaches the session's script host.
    ITransferEndListener& ended = session_->Transfers().GetTransferParts().ended;
    ended.OnTransferEnded();
    EXPECT_EQ(script.replies, 0);  // not a script's transfer
    session_->Script().SetScriptTransfer(true);
    ended.OnTransferEnded();
    ended.OnTransferEnded();
    EXPECT_EQ(script.replies, 1);
    session_->Script().SetScriptReplyChannel(nullptr);
}

TEST_F(SessionTransferTest, TheFoldersAreTheExpandedOptions) {
    MakeSession();
    config_->Set(opt::DownloadDirectory, Path("in"));
    config_->Set(opt::UploadDirectory, Path("out"));
    EXPECT_EQ(session_->Transfers().GetDownloadFolder(), std::u16string(Path("in")));
    EXPECT_EQ(session_->Transfers().GetUploadFolder(), std::u16string(Path("out")));
}

TEST_F(SessionTransferTest, TheTransferCommandsAskForTheirFilesAndFolders) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    hold_ = YUnknownPointer<TermStream>(&fake);
    WriteBytes("one.bin", "1");
    WriteBytes("two.bin", "2");
    // The user's answers: the dialog's title and kind, and what is chosen (empty: Cancel).
    struct Answer {
        std::u16string caption;
        platform::UINT kind;
        std::string reply;
    };
    std::vector<Answer> answers;
    std::vector<std::u16string> asked;
    platform::SetModalResponder([&](const platform::ModalPrompt& prompt) -> std::optional<int> {
        asked.push_back(prompt.caption);
        for (const Answer& answer : answers) {
            if (answer.caption == prompt.caption && answer.kind == prompt.templateId) {
                if (answer.reply.empty()) {
                    return platform::IDCANCEL;
                }
                *prompt.reply = platform::ToUtf16(answer.reply, platform::CP_UTF8);
                return platform::IDOK;
            }
        }
        return platform::IDCANCEL;
    });
    const auto endTransfer = [&] {
        session_->Transfers().Cancel();
        session_->Transfers().Release();
    };

    // Send Ymodem: the upload selection; cancelled, nothing starts.
    session_->Transfers().SendYmodem();
    EXPECT_EQ(asked, std::vector<std::u16string>{u"Select Files to Send using Ymodem"});
    EXPECT_FALSE(session_->Transfers().HasTransfer());
    answers.push_back({u"Select Files to Send using Ymodem", platform::kOpenFileDialog,
                       Native("one.bin") + "\n" + Native("two.bin")});
    session_->Transfers().SendYmodem();
    EXPECT_TRUE(session_->Transfers().HasTransfer());
    // The session hands the whole list to the transfer.
    EXPECT_TRUE(session_->Transfers().GetUploadList().empty());
    endTransfer();

    // Send and Receive Xmodem: a file to send, a file to receive into.
    answers.push_back(
        {u"Select File to Send using Xmodem", platform::kOpenFileDialog, Native("one.bin")});
    session_->Transfers().SendXmodem();
    EXPECT_TRUE(session_->Transfers().HasTransfer());
    endTransfer();
    answers.push_back({u"Specify Filename to Receive using Xmodem", platform::kSaveFileDialog,
                       Native("three.bin")});
    session_->Transfers().ReceiveXmodem();
    EXPECT_TRUE(session_->Transfers().HasTransfer());
    endTransfer();

    // Another download folder: kept in the session's options.
    answers.push_back({u"Select a folder to be used as the download directory:",
                       platform::kBrowseFolderDialog, folder_});
    EXPECT_TRUE(session_->Transfers().ChooseDownloadFolder());
    EXPECT_EQ(session_->Transfers().GetDownloadFolder(),
              platform::ToUtf16(folder_, platform::CP_UTF8));
    platform::SetModalResponder({});
}
