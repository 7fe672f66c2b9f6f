// The receive pump: passes, the Zmodem auto-start, the 8th bit, the host's receive file,
// the Receive ASCII capture and held script data.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "linkdesk/config/global_config.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// A transfer that records the unread bytes it starts with and ends at its first step.
class StartRecordingTransfer : public ISessionTransfer {
public:
    StartRecordingTransfer(TermSession& session, std::vector<std::string>& starts)
        : session_(session), starts_(starts) {}
    void Start() override {
        TermStreamBuffer& buffer = session_.GetStream()->GetBuffer();
        starts_.emplace_back(reinterpret_cast<const char*>(buffer.UnreadData()),
                             static_cast<std::size_t>(buffer.UnreadCount()));
    }
    void Step() override { finished_ = true; }
    bool IsFinished() override { return finished_; }
    void OnReadyToSend() override {}
    void Cancel() override { finished_ = true; }

private:
    TermSession& session_;
    std::vector<std::string>& starts_;
    bool finished_ = false;
};

// A session whose scripting side holds received data while `hold` is set.
class HoldingSession : public TermSession {
public:
    using TermSession::TermSession;
    bool hold = true;

protected:
    bool HoldsReceivedData() override { return hold; }
};

// Limits the size files may grow to for its lifetime; a write beyond fails (EFBIG).
class PumpFileSizeLimit {
public:
    explicit PumpFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~PumpFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    PumpFileSizeLimit(const PumpFileSizeLimit&) = delete;
    PumpFileSizeLimit& operator=(const PumpFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

class SessionPumpTest : public SessionFixture {
protected:
    void ConnectWithZmodem() {
        MakeSession();
        session_->SetZmodemReceiveFactory([this](TermSession& session) {
            return std::make_unique<StartRecordingTransfer>(session, transferStarts_);
        });
        stream_ = &ConnectFake();
        hold_ = YUnknownPointer<TermStream>(stream_);
    }
    // Appends the bytes and runs the idle work once.
    void ReceiveAndPump(std::string_view bytes) {
        stream_->Receive(bytes);
        Idle();
    }
    std::string FileText(const std::string& name) { return ReadBytes(name); }
    // Connects and starts Receive ASCII into the file the save dialog answers.
    bool StartCapture(const std::u16string& path) {
        ConnectWithZmodem();
        app_.saveFileAnswer = path;
        session_->ToggleReceiveCapture();
        return session_->IsReceiveCaptureOn();
    }

    FakeTermStream* stream_ = nullptr;
    YUnknownPointer<TermStream> hold_;
    std::vector<std::string> transferStarts_;
};

}  // namespace

TEST_F(SessionPumpTest, ZmodemStartsAtTheSendersPatternWithTheBytesBeforeItShown) {
    const std::string pattern =
        "**\x18"
        "B";
    struct Case {
        const char* name;
        bool disabled;
        std::vector<std::string> passes;
        const char* screen;
        std::vector<std::string> transferStarts;
    };
    const Case cases[] = {
        {"one pass", false, {"ab" + pattern + "cd"}, "ab", {pattern + "cd"}},
        {"split across passes",
         false,
         {"ab**",
          "\x18"
          "Bcd"},
         "ab**",
         {"\x18"
          "Bcd"}},
        {"three asterisks",
         false,
         {"x***\x18"
          "B"},
         "x*",
         {pattern}},
        {"disabled", true, {"ab" + pattern + "cd"}, "ab**Bcd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transferStarts_.clear();
        ConnectWithZmodem();
        config_->Set(opt::DisableZModem, c.disabled);
        for (const std::string& pass : c.passes) {
            ReceiveAndPump(pass);
        }
        EXPECT_EQ(Row(0), c.screen);
        EXPECT_EQ(transferStarts_, c.transferStarts);
    }
}

TEST_F(SessionPumpTest, APassRunsOnlyWhenSomethingNewArrived) {
    ConnectWithZmodem();
    ReceiveAndPump("ab\x1b[");  // the sequence waits for its final byte
    view_.calls.clear();
    Idle();
    EXPECT_TRUE(view_.calls.empty());
    ReceiveAndPump("1mc");
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"hide cursor", "show cursor"}));
    EXPECT_EQ(Row(0), "abc");
}

TEST_F(SessionPumpTest, StripEighthBitShowsTheLowSevenBits) {
    MakeSession();
    config_->Set(opt::Strip8thBit, true);
    session_->ApplySessionConfig(config_.Get(), false, false);
    stream_ = &ConnectFake();
    hold_ = YUnknownPointer<TermStream>(stream_);
    ReceiveAndPump("\xE9");
    EXPECT_EQ(Row(0), "i");
}

TEST_F(SessionPumpTest, TheHostsReceiveFileTakesTheBytesUpToSub) {
    struct Case {
        const char* name;
        bool binHex;
        const char* received;
        const char* file;
        bool error;
    };
    const Case cases[] = {
        {"plain", false,
         "ab\x1a"
         "cd",
         "ab", false},
        {"hex pairs between blanks and line breaks", true,
         "41 42\r\n43\x1a"
         "cd",
         "ABC", false},
        {"a stray character inside a pair", true,
         "4x2\x1a"
         "cd",
         "B", true},
        {"a lone digit at the end", true,
         "414\x1a"
         "cd",
         "A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectWithZmodem();
        auto file = std::make_unique<YFile>();
        ASSERT_TRUE(file->Open(Path("host.bin"), platform::GENERIC_WRITE, platform::CREATE_ALWAYS));
        session_->GetHostReceiveFile().Begin(std::move(file), c.binHex);
        ReceiveAndPump(c.received);
        EXPECT_FALSE(session_->GetHostReceiveFile().IsOpen());
        EXPECT_EQ(session_->GetHostReceiveFile().HasError(), c.error);
        EXPECT_EQ(FileText("host.bin"), c.file);
        // The captured bytes were consumed; what follows the SUB reaches the screen.
        EXPECT_EQ(Row(0), "cd");
    }
}

TEST_F(SessionPumpTest, ReceiveAsciiWritesUpToSubAndShowsEverything) {
    ASSERT_TRUE(StartCapture(std::u16string(Path("capture.txt"))));
    ReceiveAndPump(
        "abc\x1a"
        "def");
    EXPECT_FALSE(session_->IsReceiveCaptureOn());
    EXPECT_EQ(FileText("capture.txt"), "abc");
    EXPECT_EQ(session_->GetReceiveCaptureLastSize(), 3u);
    const std::string row = Row(0);
    EXPECT_EQ(row.substr(0, 3), "abc");
    EXPECT_EQ(row.substr(row.size() - 3), "def");
}

TEST_F(SessionPumpTest, ACaptureWritesBytesTheInterpreterLeftUnreadOnlyOnce) {
    ASSERT_TRUE(StartCapture(std::u16string(Path("capture.txt"))));
    ReceiveAndPump("ab\x1b[");
    ReceiveAndPump("1mcd");
    session_->ToggleReceiveCapture();
    EXPECT_EQ(FileText("capture.txt"), "ab\x1b[1mcd");
}

TEST_F(SessionPumpTest, ACaptureThatCannotBeWrittenIsReportedOnceAndClosed) {
    ASSERT_TRUE(StartCapture(std::u16string(Path("capture.txt"))));
    {
        // Files may grow to 2 bytes while this runs: the capture's write fails.
        const PumpFileSizeLimit limit(2);
        ReceiveAndPump("abc");
        ReceiveAndPump("def");
    }
    EXPECT_FALSE(session_->IsReceiveCaptureOn());
    EXPECT_TRUE(session_->GetHostReceiveFile().HasError());
    EXPECT_EQ(std::count_if(app_.calls.begin(), app_.calls.end(),
                            [](const std::string& call) { return call.rfind("report", 0) == 0; }),
              1);
    EXPECT_EQ(Row(0), "abcdef");
}

TEST_F(SessionPumpTest, ACaptureFileThatCannotBeOpenedIsSaid) {
    EXPECT_FALSE(StartCapture(std::u16string(Path("no/such/folder/capture.txt"))));
    ASSERT_FALSE(app_.calls.empty());
    EXPECT_EQ(app_.calls.back().rfind("message Unable to open ", 0), 0u);
}

TEST_F(SessionPumpTest, HeldScriptDataStaysUnreadAcrossPassesUntilReleased) {
    config_.Attach(new SessionConfig(YUnicodeString(u"Test"), nullptr));
    config_->SetTerminalProtocol(u"FakeProto");
    auto* holding =
        new HoldingSession(TermSession::Host{&document_, &view_, &app_}, config_.Get(), 24, 80);
    session_.Attach(holding);
    stream_ = &ConnectFake();
    hold_ = YUnknownPointer<TermStream>(stream_);
    ReceiveAndPump("held");
    ReceiveAndPump(" data");
    EXPECT_EQ(Row(0), "");
    EXPECT_EQ(stream_->GetBuffer().UnreadCount(), 9);
    holding->hold = false;
    ReceiveAndPump("!");
    EXPECT_EQ(Row(0), "held data!");
}

TEST_F(SessionPumpTest, AutoPrintPrintsEachFinishedLineToThePagePrinter) {
    struct Case {
        const char* name;
        bool bufferPassThrough;
        bool releasedAtToggleOff;
    };
    for (const Case& c : {Case{"released when turned off", false, true},
                          Case{"kept open until Eject Page", true, false}}) {
        SCOPED_TRACE(c.name);
        document_.printJobs.clear();
        MakeSession();
        config_->Set(opt::UseGlobalAdvancedPrintSettings, false);
        config_->Set(opt::BufferPassThroughPrinting, c.bufferPassThrough);
        session_->ApplySessionConfig(config_.Get(), false, false);
        stream_ = &ConnectFake();
        hold_ = YUnknownPointer<TermStream>(stream_);
        session_->ToggleAutoPrint();
        ReceiveAndPump("ab\r\ncd");
        ReceiveAndPump("e\r\n");
        ASSERT_EQ(document_.printJobs.size(), 1u);
        EXPECT_EQ(document_.printJobs[0]->data, "ab\r\ncde\r\n");
        session_->ToggleAutoPrint();
        EXPECT_EQ(document_.printJobs[0]->released, c.releasedAtToggleOff);
        ReceiveAndPump("not printed\r\n");
        EXPECT_EQ(document_.printJobs[0]->data, "ab\r\ncde\r\n");
        session_->EjectPage();
        EXPECT_TRUE(document_.printJobs[0]->released);
    }
}

TEST_F(SessionPumpTest, TheHostsSendIsPacedOutOfTheDownloadFolder) {
    GetGlobalConfig()->Set(opt::global::ExecuteEscapeSequence, 1);
    std::filesystem::create_directories(Native("downloads"));
    WriteBytes("downloads/lines.txt", "one\r\ntwo\n");
    MakeSession();
    config_->Set(opt::DownloadDirectory, Path("downloads"));
    stream_ = &ConnectFake();
    hold_ = YUnknownPointer<TermStream>(stream_);
    ReceiveAndPump("\x1b&&Bsend lines.txt\n");
    for (int step = 0; step < 10; ++step) {
        Idle();
    }
    EXPECT_EQ(stream_->written, "one\rtwo\r\x1a");
}
