// The host command channel on its own: collecting the text (the "&B" prefix, the option
// that allows it, the length cap), the command table against recording launchers, the
// exact bytes of every reply, and "receive", which ends the run and names files only
// inside the download folder.
#include "terminal/emulation/host_command_channel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "terminal/emulation/testing/fake_encodings.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/recording_roles.h"

namespace {

// Drives a HostCommandChannel directly, with no emulator around it, and reads the outcome from
// recording fakes. Text enters in two ways: Collect opens the channel and feeds it byte by byte,
// so that prefix, option, cap and LF all count, while Execute gets the bare command text and tests
// the command table alone. Replies gather in link_, launches in the call lists of the fakes, and a
// received file in services_.receiveFile. These add up over a test, so a test that checks a second
// command clears link_.replies first.
class HostCommandChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no command is tried with
        // an empty folder path.
        ASSERT_FALSE(downloads_.Path().empty());
        options_.executeEscapeSequence = true;
        services_.downloadFolder = platform::ToUtf16(downloads_.Path(), platform::CP_UTF8);
    }

    // Collects the bytes as the interpreter hands them over; true when a byte ended the
    // run.
    bool Collect(std::string_view bytes) {
        bool stop = false;
        channel_.Open();
        for (char byte : bytes) {
            // TakeByte stands left of the || so that it is called for each byte; the other way
            // round, the first byte that ends the run would keep the rest from the channel.
            stop = channel_.TakeByte(static_cast<unsigned char>(byte), *transformer_) || stop;
        }
        return stop;
    }

    TempFolder downloads_{"ondrel-host-channel"};
    EmulationOptions options_;
    RecordingHostLink link_;
    RecordingHostCommandServices services_;
    FakeDocument document_;
    FakeApplication app_;
    std::unique_ptr<IEncodingTransformer> transformer_ = MakeTestTransformer(TestEncoding::Utf8);
    const EmulationHost host_{&document_, &app_};
    // Stays the last member: it is built from link_, services_, options_ and host_, and members
    // are initialised in the order of their declaration. services_ fills two of its roles.
    HostCommandChannel channel_{link_, services_, services_, options_, host_};
};

struct CommandCase {
    const char* command;
    const char* replies;
    std::vector<std::string> appCalls;
    std::vector<std::string> documentCalls;
    std::vector<std::string> serviceCalls;
    // Makes a launcher fail before the command runs; rows that expect the fakes' default results
    // leave it empty.
    std::function<void(FakeApplication&, FakeDocument&)> setup = {};
};

TEST_F(HostCommandChannelTest, CommandsReachTheirLaunchersAndReplyExactly) {
    // "S" and "F" are the status letters; "version" puts its text and a CR before the letter. A CR
    // ends the command, so " ignored" has no effect. Quotes join "two words" into one argument, a
    // command that is not in the table is passed on without a reply, and "endreceive" with no
    // receive before it reports 0 bytes and success.
    const CommandCase cases[] = {
        {"", "S", {}, {}, {}},
        {"url http://example.org/", "S", {"url http://example.org/"}, {}, {}},
        {"URL x", "S", {"url x"}, {}, {}},
        {"url x",
         "F",
         {"url x"},
         {},
         {},
         [](FakeApplication& a, FakeDocument&) { a.urlResult = false; }},
        {"open report.txt", "S", {}, {"open report.txt"}, {}},
        {"open report.txt",
         "F",
         {},
         {"open report.txt"},
         {},
         [](FakeApplication&, FakeDocument& d) { d.shellResult = 32; }},
        {"shell prog \"two words\" -x", "S", {"launch prog|two words|-x"}, {}, {}},
        {"shell ", "F", {}, {}, {}},
        {"script job.js", "S", {}, {"script job.js"}, {}},
        {"printer Office", "S", {"printer Office 1 1 7"}, {}, {}},
        {"version", "6.0.1.42\rS", {}, {}, {}},
        {"version\r ignored", "6.0.1.42\rS", {}, {}, {}},
        {"send missing.txt", "F", {}, {}, {}},
        {"frobnicate now", "", {}, {}, {"pass frobnicate now"}},
        {"endreceive", "0 bytes\rS", {}, {}, {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.command);
        FakeApplication app;
        FakeDocument document;
        RecordingHostLink link;
        RecordingHostCommandServices services;
        // With the folder set, "send missing.txt" fails because of the missing file and not for
        // want of a folder.
        services.downloadFolder = services_.downloadFolder;
        if (c.setup) {
            c.setup(app, document);
        }
        const EmulationHost host{&document, &app};
        HostCommandChannel channel(link, services, services, options_, host);
        // False means that the run goes on; no row holds a "receive" that could end it.
        EXPECT_FALSE(channel.Execute(c.command, *transformer_));
        EXPECT_EQ(link.replies, c.replies);
        EXPECT_EQ(app.calls, c.appCalls);
        EXPECT_EQ(document.calls, c.documentCalls);
        EXPECT_EQ(services.calls, c.serviceCalls);
    }
}

// A default EmulationHost names no document and no application. Even "version", which launches
// nothing, then replies "F" without its text.
TEST_F(HostCommandChannelTest, WithoutLaunchersEveryCommandFails) {
    const EmulationHost noHost;
    HostCommandChannel channel(link_, services_, services_, options_, noHost);
    for (const char* command : {"url x", "open x", "printer x", "shell x", "script x", "version"}) {
        link_.replies.clear();
        channel.Execute(command, *transformer_);
        EXPECT_EQ(link_.replies, "F") << command;
    }
}

// The option drops the status letter only: "url x" leaves no bytes at all, and "version" still
// sends its text and CR.
TEST_F(HostCommandChannelTest, ExitCodesCanBeSuppressed) {
    options_.suppressExecuteEscapeSequenceExitCodes = true;
    channel_.Execute("url x", *transformer_);
    channel_.Execute("version", *transformer_);
    EXPECT_EQ(link_.replies, "6.0.1.42\r");
}

// Only "&B" text runs, and only with "Execute Escape Sequence" on; the text ends at LF.
TEST_F(HostCommandChannelTest, CollectsUpToLineFeedAndRunsOnlyAllowedCommands) {
    Collect("&Bversion\n");
    EXPECT_FALSE(channel_.IsOpen());
    EXPECT_EQ(link_.replies, "6.0.1.42\rS");

    link_.replies.clear();
    // Three texts that must not run, checked together by the empty replies: no prefix, a prefix in
    // lower case, and the right prefix with the option off.
    Collect("version\n");
    Collect("&bversion\n");
    options_.executeEscapeSequence = false;
    Collect("&Bversion\n");
    EXPECT_EQ(link_.replies, "");
    EXPECT_FALSE(channel_.IsOpen());
}

TEST_F(HostCommandChannelTest, TextBeyondTheCapIsDropped) {
    options_.suppressExecuteEscapeSequenceExitCodes = true;
    // "&Bversion" is 9 bytes, so the blanks fill the text to exactly kMaxStringLength; the prefix
    // counts towards the cap, the LF does not.
    const std::string atCap = "&Bversion" + std::string(SequenceParser::kMaxStringLength - 9, ' ');
    Collect(atCap + "\n");
    EXPECT_EQ(link_.replies, "6.0.1.42\r");

    link_.replies.clear();
    // The byte over the cap closes the channel at once, before any LF; the LF that follows finds
    // it closed and runs nothing.
    Collect(atCap + " ");
    EXPECT_FALSE(channel_.IsOpen());
    EXPECT_FALSE(channel_.TakeByte('\n', *transformer_));
    EXPECT_EQ(link_.replies, "");
}

// "receive" opens a file of the download folder and ends the run; a name that leaves the
// folder is refused and nothing is created outside it.
TEST_F(HostCommandChannelTest, ReceiveStaysInsideTheDownloadFolder) {
    EXPECT_TRUE(Collect("&Breceive data.bin\n"));
    EXPECT_EQ(link_.replies, "S");
    EXPECT_TRUE(services_.receiveFile.IsOpen());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(downloads_.Path()) / "data.bin"));
    // Closed here so that the IsOpen check below speaks of the refused name alone.
    services_.receiveFile.Close();

    link_.replies.clear();
    EXPECT_FALSE(Collect("&Breceive ../escaped.bin\n"));
    EXPECT_EQ(link_.replies, "F");
    EXPECT_FALSE(services_.receiveFile.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(downloads_.Path()).parent_path() /
                                         "escaped.bin"));
}

}  // namespace
