// The receive pump: passes, the Zmodem auto-start, the 8th bit, the host's receive file,
// the Receive ASCII capture and held script data.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "linkdesk/config/global_config.h"
#include "terminal/emulation/testing/recording_display.h"
#include "terminal/session/tests/session_test_support.h"

namespace {

// A transfer that records the unread bytes it starts with and ends with its first data.
class StartRecordingTransfer : public FileTransfer {
public:
    // The transfer only borrows the vector. It belongs to the fixture, because the recorded bytes
    // are compared after the session may already have dropped its finished transfer.
    explicit StartRecordingTransfer(std::vector<std::string>& starts) : starts_(starts) {}
    bool IsFinished() override { return finished_; }
    void Cancel() override { finished_ = true; }
    // Copies the unread bytes with their explicit length, so control bytes such as 0x18 and
    // embedded zeros survive in the record. Setting finished_ here limits a transfer to one entry,
    // so the vector has one string per transfer that received data.
    void OnDataReceived(IReceiveSource& received) override {
        const std::span<const platform::BYTE> bytes = received.Read();
        starts_.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        finished_ = true;
    }
    void OnReadyToSend() override {}
    void Begin() override {}

private:
    std::vector<std::string>& starts_;
    bool finished_ = false;
};

// Limits the size files may grow to for its lifetime; a write beyond fails (EFBIG).
class PumpFileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, because its default action would end the
    // test process instead of letting the write fail. Only the soft limit changes; the hard limit
    // keeps its saved value, so the destructor may raise the soft limit again without extra
    // rights. The limit holds for the whole process, not just for one file.
    explicit PumpFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit is raised first, so there is no moment when the
    // small limit meets the default signal action.
    ~PumpFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the process-wide limit and handler a second time, so one object stands
    // for one change.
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
        // The factory replaces the real Zmodem receiver, so a started transfer shows up as an
        // entry in transferStarts_ instead of running the protocol. It is set before connecting,
        // so it is in place for the first received byte.
        session_->Transfers().SetZmodemReceiveFactory([this](SessionTransfers&) {
            return std::make_unique<StartRecordingTransfer>(transferStarts_);
        });
        stream_ = &ConnectFake();
        // stream_ is a raw pointer for the test's direct calls; hold_ keeps the same object for as
        // long as the fixture uses it.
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
        // The answer has to be stored before the toggle, because the toggle is what asks for the
        // file. The return value is false when the chosen path could not be opened, so callers can
        // check both outcomes.
        host_.saveFileAnswer = path;
        session_->Log().ToggleReceiveCapture();
        return session_->Log().GetReceiveCapture().IsOpen();
    }

    FakeTermStream* stream_ = nullptr;
    YUnknownPointer<TermStream> hold_;
    std::vector<std::string> transferStarts_;
};

}  // namespace

// Text before the pattern is shown and the transfer starts with the pattern itself. In x***, 0x18,
// B only the last two asterisks belong to it, so x* is shown. When the pattern is split, ab** has
// already been shown by the first pass, so the transfer starts at 0x18 in the second: the match
// carries over, but shown bytes are not taken back. With Zmodem disabled everything goes to the
// screen, where 0x18 leaves no visible character.
TEST_F(SessionPumpTest, ZmodemStartsAtTheSendersPatternWithTheBytesBeforeItShown) {
    // The literal is split after \x18 because a hex escape takes as many hex digits as follow, and
    // B is one; unsplit, it would be read as \x18B.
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
        // The vector belongs to the fixture and outlives the session of one case, so starts from
        // the case before would otherwise be counted here.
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
    RecordingDisplay display;
    session_->GetScreen().SetDisplay(&display);
    ReceiveAndPump("ab\x1b[");  // the sequence waits for its final byte
    // Dropping the calls of the first pass makes the empty list below prove that an idle round
    // without new bytes does not touch the display, even though ESC [ is still unread.
    display.calls.clear();
    Idle();
    EXPECT_TRUE(display.calls.empty());
    // The new bytes complete ESC [ 1 m from the unread remainder, and c follows it in the same
    // pass. The display therefore sees one batch, and the row reads abc with no trace of the
    // sequence.
    ReceiveAndPump("1mc");
    EXPECT_EQ(display.Matching("batch"), (std::vector<std::string>{"batch begin", "batch end"}));
    EXPECT_EQ(Row(0), "abc");
    // The display is a local object and the session outlives it, so the screen has to let go of it
    // before the test returns.
    session_->GetScreen().SetDisplay(nullptr);
}

TEST_F(SessionPumpTest, InjectedBytesArePumpedAsReceivedAndNeedAConnection) {
    MakeSession();
    // Without a connection the bytes are dropped rather than kept: the row stays empty now, and
    // the text does not turn up after connecting either.
    session_->InjectReceivedData("lost");
    Idle();
    EXPECT_EQ(Row(0), "");

    FakeTermStream& stream = ConnectFake();
    // Injected bytes go into the stream's receive buffer like bytes from the host. All five are
    // still unread until the idle work runs, so they pass through the same interpreter path.
    session_->InjectReceivedData("typed");
    EXPECT_EQ(stream.GetBuffer().UnreadCount(), 5);
    Idle();
    EXPECT_EQ(Row(0), "typed");
}

TEST_F(SessionPumpTest, EachTerminalModeIsSetAloneAndFollowsTheHostsSequences) {
    ConnectWithZmodem();
    using Modes = TermSession::TerminalModes;
    const struct {
        const char* name;
        bool Modes::*mode;
        const char* hostSets;  // the host's sequence that switches the mode on
    } cases[] = {
        {"keypad", &Modes::keypad, "\x1b="},
        {"line wrap", &Modes::lineWrap, "\x1b[?7h"},
        {"cursor keys", &Modes::cursorKeys, "\x1b[?1h"},
        {"new line", &Modes::newLine, "\x1b[20h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Modes before = session_->GetTerminalModes();
        Modes flipped = before;
        // The member access c.mode binds tighter than the pointer-to-member operator, so this
        // reads as flipped.*(c.mode). Flipping relative to the current state makes the case work
        // whatever the default of the mode is.
        flipped.*c.mode = !(before.*c.mode);
        session_->SetTerminalModes(flipped);
        const Modes after = session_->GetTerminalModes();
        EXPECT_EQ(after.*c.mode, !(before.*c.mode));
        // The other modes keep their state.
        for (const auto& other : cases) {
            if (other.mode != c.mode) {
                EXPECT_EQ(after.*other.mode, before.*other.mode) << other.name;
            }
        }
        // What the host switches on reads back as on.
        Modes off = after;
        // The mode is switched off first so that only the host's sequence can turn it on; a mode
        // that was already on would pass the last check without the sequence doing anything.
        off.*c.mode = false;
        session_->SetTerminalModes(off);
        ReceiveAndPump(c.hostSets);
        EXPECT_TRUE(session_->GetTerminalModes().*c.mode);
    }
}

TEST_F(SessionPumpTest, StripEighthBitShowsTheLowSevenBits) {
    MakeSession();
    config_->Set(opt::Strip8thBit, true);
    session_->ApplySessionConfig(config_.Get(), false, false);
    stream_ = &ConnectFake();
    hold_ = YUnknownPointer<TermStream>(stream_);
    // 0xE9 is 1110 1001 in binary; without the top bit it is 0x69, the letter i.
    ReceiveAndPump("\xE9");
    EXPECT_EQ(Row(0), "i");
}

// In hex mode blanks and line breaks between pairs are skipped, so 41 42 43 gives ABC. In 4x2 the
// x sets the error, yet 4 and 2 still form 0x42, which is B. In 414 the pair 41 gives A and the
// lone 4 is left out and sets the error. SUB (0x1A) ends the file and is not written.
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
        // Begin takes over the open file. The test never closes it itself: the SUB in the received
        // bytes does, which is why the file can be read right after the pass.
        session_->Log().GetReceiveCapture().Begin(std::move(file), c.binHex);
        ReceiveAndPump(c.received);
        EXPECT_FALSE(session_->Log().GetReceiveCapture().IsOpen());
        EXPECT_EQ(session_->Log().GetReceiveCapture().HasError(), c.error);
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
    EXPECT_FALSE(session_->Log().GetReceiveCapture().IsOpen());
    EXPECT_EQ(FileText("capture.txt"), "abc");
    EXPECT_EQ(session_->Log().GetReceiveCapture().GetLastByteCount(), 3u);
    const std::string row = Row(0);
    // Only the two ends of the row are compared, so the test does not depend on what the screen
    // shows for the SUB between them. Unlike the host's receive file, this capture lets the
    // captured bytes through to the screen.
    EXPECT_EQ(row.substr(0, 3), "abc");
    EXPECT_EQ(row.substr(row.size() - 3), "def");
}

TEST_F(SessionPumpTest, ACaptureWritesBytesTheInterpreterLeftUnreadOnlyOnce) {
    ASSERT_TRUE(StartCapture(std::u16string(Path("capture.txt"))));
    ReceiveAndPump("ab\x1b[");
    // ESC [ stays unread after the first pass and is seen again in this one. The capture must
    // remember that it has already written it; otherwise the file would hold ESC [ twice before
    // 1mcd.
    ReceiveAndPump("1mcd");
    session_->Log().ToggleReceiveCapture();
    EXPECT_EQ(FileText("capture.txt"), "ab\x1b[1mcd");
}

TEST_F(SessionPumpTest, ACaptureThatCannotBeWrittenIsReportedOnceAndClosed) {
    ASSERT_TRUE(StartCapture(std::u16string(Path("capture.txt"))));
    {
        // Files may grow to 2 bytes while this runs: the capture's write fails.
        const PumpFileSizeLimit limit(2);
        // Three bytes do not fit in two, so this first write fails and closes the capture. The
        // second pass shows that a closed capture neither reports again nor holds back the text on
        // the screen.
        ReceiveAndPump("abc");
        ReceiveAndPump("def");
    }
    EXPECT_FALSE(session_->Log().GetReceiveCapture().IsOpen());
    EXPECT_TRUE(session_->Log().GetReceiveCapture().HasError());
    EXPECT_EQ(host_.Count("report"), 1);
    EXPECT_EQ(Row(0), "abcdef");
}

TEST_F(SessionPumpTest, ACaptureFileThatCannotBeOpenedIsSaid) {
    EXPECT_FALSE(StartCapture(std::u16string(Path("no/such/folder/capture.txt"))));
    ASSERT_FALSE(host_.calls.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the message, such as the path, is left open.
    EXPECT_EQ(host_.calls.back().rfind("message Unable to open ", 0), 0u);
}

TEST_F(SessionPumpTest, HeldScriptDataStaysUnreadAcrossPassesUntilReleased) {
    MakeSession();
    session_->Script().SetSynchronous(true);
    stream_ = &ConnectFake();
    hold_ = YUnknownPointer<TermStream>(stream_);
    ReceiveAndPump("held");
    ReceiveAndPump(" data");
    EXPECT_EQ(Row(0), "");
    // Four bytes of held and five of the second pass add up to nine unread bytes: both passes ran,
    // but neither consumed anything.
    EXPECT_EQ(stream_->GetBuffer().UnreadCount(), 9);
    session_->Script().SetSynchronous(false);
    // The release alone is followed by no pass, since a pass needs new bytes. The exclamation mark
    // triggers one, and the nine held bytes are interpreted before it.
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
        host_.printJobs.clear();
        MakeSession();
        config_->Set(opt::UseGlobalAdvancedPrintSettings, false);
        config_->Set(opt::BufferPassThroughPrinting, c.bufferPassThrough);
        session_->ApplySessionConfig(config_.Get(), false, false);
        stream_ = &ConnectFake();
        hold_ = YUnknownPointer<TermStream>(stream_);
        session_->Printing().ToggleAutoPrint();
        ReceiveAndPump("ab\r\ncd");
        // The line cd begun in the pass before is finished here, so it is printed once and whole
        // as cde. Both lines go into the same job, which is why exactly one job is expected.
        ReceiveAndPump("e\r\n");
        ASSERT_EQ(host_.printJobs.size(), 1u);
        EXPECT_EQ(host_.printJobs[0]->data, "ab\r\ncde\r\n");
        session_->Printing().ToggleAutoPrint();
        EXPECT_EQ(host_.printJobs[0]->released, c.releasedAtToggleOff);
        // Output after the toggle must not reach the job, even in the case where the job is still
        // open and waiting for Eject Page.
        ReceiveAndPump("not printed\r\n");
        EXPECT_EQ(host_.printJobs[0]->data, "ab\r\ncde\r\n");
        session_->Printing().EjectPage();
        EXPECT_TRUE(host_.printJobs[0]->released);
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
    // The file is sent over several idle rounds rather than in the pass that reads the command. CR
    // LF and the lone LF each go out as one CR, and 0x1A follows the last line.
    for (int step = 0; step < 10; ++step) {
        Idle();
    }
    EXPECT_EQ(stream_->written, "one\rtwo\r\x1a");
}
