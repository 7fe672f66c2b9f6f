// The host command channel: the command table with recording launchers, the replies and
// their suppression, and the files of "send" and "receive", which must stay inside the
// session's download folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/report_router.h"
#include "platform/errors.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Records the codes of published reports.
class RecordingRouter : public YReportMessageRouter {
public:
    void RouteReport(IReportMessageParams* report) override { codes.push_back(report->GetCode()); }
    // One entry per report, so the size tells how many reports a command caused.
    std::vector<platform::DWORD> codes;
};

// The getter handed to SetThreadReportMessageRouterGetter is a plain function without arguments,
// so it can reach the fixture's router only through a variable outside the fixture.
thread_local RecordingRouter* currentRouter = nullptr;
YReportMessageRouter* CurrentRouter() {
    return currentRouter;
}

// Reads in binary mode, so that control bytes compare exactly. A file that cannot be opened gives
// "", which fails a comparison with expected contents.
std::string ReadDownloaded(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs commands through a whole VT100 emulator: bytes are fed to the fake session, its pump runs
// the emulator on them, and the results show in the session's replies and calls, on its screen and
// in the download folder.
class HostCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(downloads_.Path().empty());
        ASSERT_FALSE(elsewhere_.Path().empty());
        session_.options.executeEscapeSequence = true;
        session_.downloadFolder = platform::ToUtf16(downloads_.Path(), platform::CP_UTF8);
        currentRouter = &router_;
        SetThreadReportMessageRouterGetter(&CurrentRouter);
    }
    void TearDown() override {
        // The getter goes before the pointer it returns, the reverse of SetUp. Both must be gone
        // before router_ is destroyed with the fixture.
        SetThreadReportMessageRouterGetter(nullptr);
        currentRouter = nullptr;
    }

    // Receives the bytes and runs the session's pump on them.
    void Receive(std::string_view bytes) {
        // Created at the first bytes, so a test can still change the session's options or folder
        // beforehand. Later calls keep the same emulator, and with it a receive that is still
        // under way.
        if (!emulator_) {
            emulator_ = CreateEmulator("VT100", session_, &document_, &application_);
        }
        session_.Feed(bytes);
        session_.Pump(*emulator_);
    }
    // ESC & opens the command string, "&B" is the prefix of the text, and LF ends it: "version" is
    // sent as ESC, "&&Bversion", LF.
    void Command(std::string_view command) { Receive("\x1b&&B" + std::string(command) + "\n"); }

    std::filesystem::path Download(const std::string& name) const {
        return std::filesystem::path(downloads_.Path()) / name;
    }
    std::filesystem::path Elsewhere(const std::string& name) const {
        return std::filesystem::path(elsewhere_.Path()) / name;
    }

    TempFolder downloads_{"ondrel-downloads"};
    TempFolder elsewhere_{"ondrel-elsewhere"};
    FakeSession session_;
    FakeDocument document_;
    FakeApplication application_;
    RecordingRouter router_;
    // Declared last and so destroyed first, while the session, document and application it was
    // created with still exist.
    std::unique_ptr<TermEmulator> emulator_;
};

TEST_F(HostCommandsTest, CommandTable) {
    struct Case {
        const char* command;
        std::string replies;
        std::vector<std::string> calls;  // of the application, document and session
        std::function<void(FakeDocument&, FakeApplication&)> setup = {};
    };
    // Launch arguments are recorded with '|' between them. Blanks split outside quotes only, so
    // "$(rm -rf x)" arrives as three arguments, and the "||e" at the end is a separator followed
    // by the argument "|e".
    const Case kCases[] = {
        {"version", "6.0.1.42\rS", {}},
        {"version\rtrailing", "6.0.1.42\rS", {}},
        {"", "S", {}},
        {"\r", "S", {}},
        {"URL http://example.org/", "S", {"url http://example.org/"}},
        {"url http://example.org/",
         "F",
         {"url http://example.org/"},
         [](FakeDocument&, FakeApplication& a) { a.urlResult = false; }},
        {"open report.pdf", "S", {"open report.pdf"}},
        {"open missing-file",
         "F",
         {"open missing-file"},
         [](FakeDocument& d, FakeApplication&) { d.shellResult = 2; }},
        {"Printer Office Laser", "S", {"printer Office Laser 1 1 7"}},
        {"printer none",
         "F",
         {"printer none 1 1 7"},
         [](FakeDocument&, FakeApplication& a) { a.printerResult = 0; }},
        // The text reaches the program as arguments, blanks and shell characters unchanged.
        {"shell prog \"a b\" c;d $(rm -rf x) |e", "S", {"launch prog|a b|c;d|$(rm|-rf|x)||e"}},
        {"shell missing",
         "F",
         {"launch missing"},
         [](FakeDocument&, FakeApplication& a) {
             a.launchResult = platform::ERROR_FILE_NOT_FOUND;
         }},
        {"shell ", "F", {}},
        {"script logon.js", "S", {"script logon.js"}},
        {"something else", "", {"pass something else"}},
        {"versio", "", {"pass versio"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        FakeSession session;
        session.options.executeEscapeSequence = true;
        FakeDocument document;
        FakeApplication application;
        if (c.setup) {
            c.setup(document, application);
        }
        std::unique_ptr<TermEmulator> emulator =
            CreateEmulator("VT100", session, &document, &application);
        // The "ok" after the LF must land at the start of row 0: the command text is not printed,
        // and the bytes behind it are ordinary output again.
        session.Feed("\x1b&&B" + std::string(c.command) + "\nok");
        session.Pump(*emulator);
        // The lists are joined in a fixed order, not in the order of the calls; that is enough, as
        // no row expects more than one call.
        std::vector<std::string> calls = application.calls;
        calls.insert(calls.end(), document.calls.begin(), document.calls.end());
        calls.insert(calls.end(), session.calls.begin(), session.calls.end());
        EXPECT_EQ(session.replies, c.replies);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(RenderLine(session.GetScreen(), 0), "ok");
    }
}

// A command text of exactly the cap still runs; one byte more drops it.
TEST_F(HostCommandsTest, ACommandOfTheFullCapRuns) {
    // The 9 bytes taken off are the 7 of "version" and the 2 of "&B", which Command adds and which
    // count towards the cap.
    const std::string atCap = "version" + std::string(SequenceParser::kMaxStringLength - 9, ' ');
    Command(atCap);
    EXPECT_EQ(session_.replies, "6.0.1.42\rS");
    session_.replies.clear();
    Command(atCap + " ");
    EXPECT_EQ(session_.replies, "");
    // The dropped text must not turn up on the screen either.
    EXPECT_EQ(RenderLine(session_.GetScreen(), 0), "");
}

TEST_F(HostCommandsTest, RepliesSuppressed) {
    session_.options.suppressExecuteEscapeSequenceExitCodes = true;
    Command("version");
    Command("url http://example.org/");
    // "url" succeeds here too, but its "S" is suppressed, so only the text of "version" is left.
    EXPECT_EQ(session_.replies, "6.0.1.42\r");
}

TEST_F(HostCommandsTest, NothingRunsUnlessAllowed) {
    session_.options.executeEscapeSequence = false;
    Command("version");
    Command("shell prog");
    Receive("\x1b&version\n");  // without "&B"
    // With the option on again, the missing "&B" is the only thing left to stop the last text.
    session_.options.executeEscapeSequence = true;
    Receive("\x1b&version\n");
    EXPECT_EQ(session_.replies, "");
    EXPECT_TRUE(application_.calls.empty());
}

TEST_F(HostCommandsTest, BinHexReceiveRoundTrip) {
    // The digit pairs 48 65 6C 6c 6F spell "Hello", in either letter case. The byte 0x1A ends the
    // data, and "endreceive" then reports the count. The replies are the "S" of "receive" followed
    // by "5 bytes", CR and "S".
    Receive("\x1b&&Breceive data.bin BINHEX\n48656C6c6F\x1a\x1b&&Bendreceive\nok");
    EXPECT_EQ(ReadDownloaded(Download("data.bin")), "Hello");
    EXPECT_EQ(session_.replies, "S5 bytes\rS");
    EXPECT_EQ(RenderLine(session_.GetScreen(), 0), "ok");
    EXPECT_FALSE(session_.receiveFile.IsOpen());
}

TEST_F(HostCommandsTest, MalformedPairFailsTheReceive) {
    // A byte that is no digit between the two digits of a pair fails the receive; the
    // first digit pairs with the next digit.
    Receive("\x1b&&Breceive data.bin BINHEX\n4Z8656C6F\x1a");
    Command("endreceive");
    // 4 skips the Z and pairs with 8 to give 48, "H"; 65, 6C and 6F follow as "elo". The four
    // bytes are written and counted although the status is "F".
    EXPECT_EQ(ReadDownloaded(Download("data.bin")), "Helo");
    EXPECT_EQ(session_.replies, "S4 bytes\rF");
}

TEST_F(HostCommandsTest, AReceiveThatCannotStartEndsInFailure) {
    Receive("\x1b&&Breceive data.bin BINHEX\n4142\x1a");
    Command("receive ../escape.txt");
    Command("endreceive");
    // "S" is from the first receive and "F" from the refused one. "endreceive" then reports on the
    // refused one: 0 bytes and failure, not the 2 bytes of 4142.
    EXPECT_EQ(session_.replies, "SF0 bytes\rF");
}

TEST_F(HostCommandsTest, RawReceiveSplitOverRunsReplacesTheFile) {
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // command. Its text is longer than the 6 new bytes, so a file that was not truncated would
    // show its old tail.
    std::ofstream(Download("raw.txt")) << "old contents that are longer";
    Command("receive raw.txt  ");
    // During a raw receive, ESC [2J is file data and does not erase the screen. It makes 5 bytes
    // with the "a", and the "b" of the next run is the sixth.
    Receive("a\x1b[2J");
    EXPECT_TRUE(session_.receiveFile.IsOpen());
    Receive(
        "b\x1a"
        "ok");
    Command("endreceive");
    EXPECT_EQ(ReadDownloaded(Download("raw.txt")), "a\x1b[2Jb");
    EXPECT_EQ(session_.replies, "S6 bytes\rS");
    EXPECT_EQ(RenderLine(session_.GetScreen(), 0), "ok");
}

TEST_F(HostCommandsTest, SendHandsTheFileToThePacedSender) {
    std::ofstream(Download("lines.txt")) << "one\r\ntwo\n";
    // The blanks around the name are not part of it. Both CR LF and a lone LF end a line of the
    // file, hence "one|two".
    Command("send  lines.txt ");
    EXPECT_EQ(session_.calls, std::vector<std::string>{"paced send one|two"});
    // A send that starts gives no status letter here, unlike one that fails.
    EXPECT_EQ(session_.replies, "");
}

TEST_F(HostCommandsTest, SendOfAMissingFile) {
    Command("send missing.txt");
    EXPECT_EQ(session_.replies, "F");
    EXPECT_TRUE(session_.calls.empty());
}

// Names with a path part, "..", absolute paths and links leading out of the folder are
// refused: "F" to the host, a report to the user, and nothing outside is read or written.
TEST_F(HostCommandsTest, PathsOutsideTheDownloadFolderAreRefused) {
    std::ofstream(Elsewhere("secret.txt")) << "secret";
    std::filesystem::create_directory(Download("sub"));
    // Three ways out by link: to an existing file, to a file that does not exist yet, which a
    // write would create, and to a folder.
    std::filesystem::create_symlink(Elsewhere("secret.txt"), Download("link-out"));
    std::filesystem::create_symlink(Elsewhere("new.txt"), Download("dangling"));
    std::filesystem::create_symlink(elsewhere_.Path(), Download("folder-out"));
    const std::string outside = Elsewhere("secret.txt").string();
    const std::vector<std::string> kNames = {
        "../" + Elsewhere("secret.txt").filename().string(),
        "..",
        outside,
        "sub/x",
        "sub\\x",
        "link-out",
        "dangling",
        "folder-out/secret.txt",
        "sub",
    };
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        session_.replies.clear();
        router_.codes.clear();
        // Each name is tried for writing and for reading, and each attempt must answer "F", hence
        // "FF".
        Command("receive " + name);
        Command("send " + name);
        EXPECT_EQ(session_.replies, "FF");
        // A dangling link is a missing file to read, and refused to write through.
        EXPECT_EQ(router_.codes.size(), name == "dangling" ? 1u : 2u);
        EXPECT_FALSE(session_.receiveFile.IsOpen());
    }
    // Checked once for all names: no file reached the paced sender. The checks below show that the
    // file outside was not overwritten and that none was created through the dangling link.
    EXPECT_TRUE(session_.calls.empty());
    EXPECT_EQ(ReadDownloaded(Elsewhere("secret.txt")), "secret");
    EXPECT_FALSE(std::filesystem::exists(Elsewhere("new.txt")));
}

TEST_F(HostCommandsTest, LinksInsideTheFolderAreFollowed) {
    std::ofstream(Download("real.txt")) << "inside";
    // What counts is where the link leads: its target lies in the download folder, so the file is
    // sent.
    std::filesystem::create_symlink(Download("real.txt"), Download("alias.txt"));
    Command("send alias.txt");
    EXPECT_EQ(session_.calls, std::vector<std::string>{"paced send inside"});
    EXPECT_EQ(session_.replies, "");
}

TEST_F(HostCommandsTest, NoDownloadFolderRefusesFiles) {
    // Cleared before the first command creates the emulator. A plain name is refused as well when
    // there is no folder to hold it.
    session_.downloadFolder.clear();
    Command("receive data.bin");
    Command("send data.bin");
    EXPECT_EQ(session_.replies, "FF");
}

}  // namespace
