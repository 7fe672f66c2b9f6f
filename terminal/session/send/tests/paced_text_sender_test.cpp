// The paced sender: chunks, line feeds, prefixes, delays, resends, files; and the scripts'
// paced send.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "platform/files.h"
#include "platform/security.h"
#include "platform/text.h"
#include "terminal/session/send/paced_text_sender.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/send/tests/fake_send_session.h"

namespace {

// Records the chunks (UTF-8) and sleeps of each step; refuses a chunk on request.
class PacedTestHost : public IPacedChunkSink, public ISendPacing {
public:
    // Takes the chunks and keeps the count and the pauses.
    PacedSendHost Parts() { return {*this, *this}; }

    // Takes the whole chunk or nothing, and answers with the number of UTF-16 units taken. An
    // answer of 0 is how a refusal reaches the sender, which then has to offer the same text
    // again.
    int SendPacedChunk(std::u16string_view chunk) override {
        if (refuseNext) {
            refuseNext = false;
            return 0;
        }
        // Code page 65001 is UTF-8, so expected chunks are written as UTF-8 bytes: a sent U+00E9
        // is stored as C3 A9.
        chunks.push_back(platform::FromUtf16(chunk, 65001));
        return static_cast<int>(chunk.size());
    }
    // A counter rather than a flag, so an unbalanced begin or end leaves a value other than 0
    // behind.
    void BeginBusy() override { ++busy; }
    void EndBusy() override { --busy; }
    // Only notes the pause, so cases with delays run at full speed and the exact order of pauses
    // can be compared.
    void Sleep(platform::DWORD milliseconds) override { sleeps.push_back(milliseconds); }

    std::vector<std::string> chunks;
    std::vector<platform::DWORD> sleeps;
    int busy = 0;
    bool refuseNext = false;
};

// One paste and what it must produce. The name becomes part of the gtest test name, so it has to
// be unique and free of spaces and punctuation.
struct PacedTestCase {
    const char* name;
    std::u16string text;
    bool sendLineFeeds;
    platform::DWORD characterDelay;
    platform::DWORD lineDelay;
    std::string prefix;
    std::vector<std::string> chunks;  // one per step that sent
    int steps;                        // steps until finished
    // Pauses in the order they were asked for; a delay of 0 leaves no entry at all.
    std::vector<platform::DWORD> sleeps;
};

// A chunk holds at most 80 characters of text and ends early at a line end; the prefix is not
// counted in the 80. With delays 5 and 20, "ab\ncd" pauses 5 after "a", 20 after "b" and its line
// end, 5 after "c" and 20 after "d", because the end of the text counts as the end of a line.
const PacedTestCase kPacedCases[] = {
    {"LineFeedsDropped", u"abc\r\ndef", false, 0, 0, "", {"abc\r", "def"}, 2, {}},
    {"LineFeedsSent", u"abc\r\ndef", true, 0, 0, "", {"abc\r\n", "def"}, 2, {}},
    {"LongLineInPiecesPrefixOnce",
     std::u16string(200, u'x'),
     false,
     0,
     0,
     "> ",
     {"> " + std::string(80, 'x'), std::string(80, 'x'), std::string(40, 'x')},
     3,
     {}},
    {"PrefixBeforeEveryLine", u"a\nb\n", false, 0, 0, "> ", {"> a\r", "> b\r"}, 2, {}},
    // Every line end is the Enter key's CR (with LF in new-line mode), whether the text
    // ends its lines with LF (as the clipboards of Linux programs do), CR LF or CR.
    {"LineEndsBecomeEnter",
     u"a\nb\r\nc\rd\n\n",
     false,
     0,
     0,
     "",
     {"a\r", "b\r", "c\r", "d\r", "\r"},
     5,
     {}},
    {"LineEndsBecomeEnterWithLineFeeds",
     u"a\nb\r\nc\rd",
     true,
     0,
     0,
     "",
     {"a\r\n", "b\r\n", "c\r\n", "d"},
     4,
     {}},
    {"CharacterDelayOneCharacterPerStep",
     u"ab\ncd",
     true,
     5,
     0,
     "",
     {"a", "b\r\n", "c", "d"},
     4,
     {5, 5, 5, 5}},
    {"LineDelayAfterALinesLastCharacter",
     u"ab\ncd",
     true,
     5,
     20,
     "",
     {"a", "b\r\n", "c", "d"},
     4,
     {5, 20, 5, 20}},
    {"EmptyLineIsAnEnter", u"a\n\nb", false, 0, 0, "", {"a\r", "\r", "b"}, 3, {}},
    {"TextEndsAtNul", std::u16string(u"ab\0cd", 5), false, 0, 0, "", {"ab"}, 1, {}},
};

class PacedTextSenderCases : public ::testing::TestWithParam<PacedTestCase> {};

TEST_P(PacedTextSenderCases, Steps) {
    const PacedTestCase& test = GetParam();
    PacedTestHost host;
    auto sender = PacedTextSender::PacedTextSenderFromText(host.Parts(), test.text);
    sender->SetSendLineFeeds(test.sendLineFeeds);
    sender->SetDelays(test.characterDelay, test.lineDelay);
    // SetText sets the prefix put before each line, not the text to send, which was given at
    // creation.
    sender->SetText(test.prefix);
    // The sender is busy from its creation, before the first step.
    EXPECT_EQ(host.busy, 1);
    int steps = 0;
    // The cap keeps a sender that never finishes from hanging the run; the step count below then
    // fails, since no case expects more than 5.
    while (!sender->IsFinished() && steps < 100) {
        sender->SendNextChunk();
        ++steps;
    }
    EXPECT_EQ(steps, test.steps);
    EXPECT_EQ(host.chunks, test.chunks);
    EXPECT_EQ(host.sleeps, test.sleeps);
    // The count is read after the sender is gone, so that its whole life must leave begin and end
    // balanced.
    sender.reset();
    EXPECT_EQ(host.busy, 0);
}

INSTANTIATE_TEST_SUITE_P(Paste, PacedTextSenderCases, ::testing::ValuesIn(kPacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refusal must not move the position or use up the prefix: the second step sends "# one\r"
// complete, and the third "# two\r".
TEST(PacedTextSenderResend, RefusedChunkIsSentAgainFromItsPosition) {
    PacedTestHost host;
    auto sender = PacedTextSender::PacedTextSenderFromText(host.Parts(), u"one\ntwo\n");
    sender->SetText("# ");
    host.refuseNext = true;
    sender->SendNextChunk();
    EXPECT_TRUE(host.chunks.empty());
    EXPECT_FALSE(sender->IsFinished());
    sender->SendNextChunk();
    sender->SendNextChunk();
    EXPECT_TRUE(sender->IsFinished());
    EXPECT_EQ(host.chunks, (std::vector<std::string>{"# one\r", "# two\r"}));
}

TEST(PacedTextSenderFile, SendsUpToTheFirstNulInTheAnsiCodePage) {
    // Opened in binary mode so that the LF reaches the disk unchanged. The 11 bytes are "caf", E9,
    // LF, "x", NUL and "tail"; the length is passed because the NUL would end a C string early.
    std::string path = ::testing::TempDir() + "paced_send_file.txt";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite("caf\xE9\nx\0tail", 1, 11, out);
    std::fclose(out);
    YFile file;
    ASSERT_TRUE(
        file.Open(YUnicodeString(path.c_str()), platform::GENERIC_READ, platform::OPEN_EXISTING));
    PacedTestHost host;
    auto sender = PacedTextSender::PacedTextSenderFromFile(host.Parts(), file);
    ASSERT_NE(sender, nullptr);
    sender->SendNextChunk();
    sender->SendNextChunk();
    EXPECT_TRUE(sender->IsFinished());
    // E9 was read as U+00E9, the LF became the Enter key's CR, and "tail" behind the NUL was not
    // sent.
    EXPECT_EQ(host.chunks, (std::vector<std::string>{"caf\xC3\xA9\r", "x"}));
    std::remove(path.c_str());
}

class PacedSessionFixture : public ::testing::Test {
protected:
    PacedSessionFixture() { session.Attach(&send); }

    // Must stay declared before the SessionSend, whose initializer uses the session and its roles.
    FakeSendSession session;
    SessionSend send{session, session.Roles()};
};

// Starting a paste sends its first chunk at once: 80 of the 100 characters go out here, and the
// last 20 with the final AdvancePaste.
TEST_F(PacedSessionFixture, OnePasteAtATimeAndBusyWhileItRuns) {
    auto first = PacedTextSender::PacedTextSenderFromText(send.GetPacedSendHost(),
                                                          std::u16string(100, u'a'));
    send.StartPacedSend(std::move(first));
    EXPECT_TRUE(send.IsPasting());
    EXPECT_EQ(session.busy, 1);
    // A second paste is dropped, not queued: no "b" shows up in the written text, and the busy
    // count stays at 1.
    send.StartPacedSend(PacedTextSender::PacedTextSenderFromText(send.GetPacedSendHost(), u"b"));
    EXPECT_EQ(session.busy, 1);
    // The paste waits while the connection cannot send.
    session.Stream().blocked = true;
    // True means the paste is still running, so a blocked connection only delays it.
    EXPECT_TRUE(send.AdvancePaste());
    session.Stream().blocked = false;
    EXPECT_FALSE(send.AdvancePaste());
    EXPECT_EQ(session.Stream().written, std::string(100, 'a'));
    EXPECT_EQ(session.busy, 0);
}

// Character 3 is Ctrl+C. It ends the paste and is itself swallowed: only the first 80 characters
// were written, and the other 120 are dropped.
TEST_F(PacedSessionFixture, CtrlCStopsThePasteOutsideSftpTabs) {
    send.StartPacedSend(PacedTextSender::PacedTextSenderFromText(send.GetPacedSendHost(),
                                                                 std::u16string(200, u'a')));
    send.Keys().OnChar(3, 1, 0, 0);
    EXPECT_FALSE(send.IsPasting());
    EXPECT_EQ(session.busy, 0);
    EXPECT_EQ(session.Stream().written, std::string(80, 'a'));
}

// Here the same character goes out behind the first 80, and the rest of the paste stays pending.
TEST_F(PacedSessionFixture, CtrlCInAnSftpTabIsSentAndThePasteGoesOn) {
    session.settings.sftpTab = true;
    send.StartPacedSend(PacedTextSender::PacedTextSenderFromText(send.GetPacedSendHost(),
                                                                 std::u16string(200, u'a')));
    send.Keys().OnChar(3, 1, 0, 0);
    EXPECT_TRUE(send.IsPasting());
    EXPECT_EQ(session.Stream().written, std::string(80, 'a') + "\x03");
}

// New-line mode adds the LF, and the delays come from the settings. Each line has a single
// character, which is also its last, so the line delay of 9 is used twice and the character delay
// of 3 never.
TEST_F(PacedSessionFixture, ConfiguredPasteFollowsTheSession) {
    session.newlineMode = true;
    session.settings.characterSendDelay = 3;
    session.settings.lineSendDelay = 9;
    send.StartConfiguredPacedSend(
        PacedTextSender::PacedTextSenderFromText(send.GetPacedSendHost(), u"a\nb"), "");
    while (send.AdvancePaste()) {
    }
    EXPECT_EQ(session.Stream().written, "a\r\nb");
    EXPECT_EQ(session.sleeps, (std::vector<platform::DWORD>{9, 9}));
}

// The LF after the CR is dropped, so four characters are sent, each with its own wait and pause,
// and the answer is 4.
TEST_F(PacedSessionFixture, ScriptPacedSendWithCharacterDelay) {
    session.settings.characterSendDelay = 10;
    EXPECT_EQ(send.SendTextPaced(u"ab\r\nc", true, false), 4);
    EXPECT_EQ(session.Stream().written, "ab\rc");
    EXPECT_EQ(session.sleeps, (std::vector<platform::DWORD>{10, 10, 10, 10}));
    EXPECT_EQ(session.Count("wait"), 4);
}

TEST_F(PacedSessionFixture, ScriptPacedSendChunksEndAtCarriageReturn) {
    session.settings.lineSendDelay = 4;
    std::u16string text = std::u16string(100, u'x') + u"\r" + u"yz";
    EXPECT_EQ(send.SendTextPaced(text, false, false), 103);
    EXPECT_EQ(session.Count("wait"), 3);  // 80, 20 + CR, "yz"
    // Only the chunk ending in CR is followed by the line delay. Unlike in a paste, the end of the
    // text does not count as a line end here.
    EXPECT_EQ(session.sleeps, (std::vector<platform::DWORD>{4}));
}

TEST_F(PacedSessionFixture, ScriptPacedSendWaitsOutAFullQueue) {
    session.Stream().blocked = true;
    // Fills the queue to its exact limit, so that not one more byte fits.
    std::string fill(SendPath::kSendQueueLimit, 'f');
    send.GetSendPath().SendBytes(fill.data(), static_cast<int>(fill.size()));
    // Runs inside the send's own wait and makes room there; the refused chunk is then tried again
    // and lands behind the fill.
    session.onWait = [this] {
        session.Stream().blocked = false;
        send.GetSendPath().FlushSendBuffer();
    };
    EXPECT_EQ(send.SendTextPaced(u"abc", false, false), 3);
    EXPECT_EQ(session.Stream().written, fill + "abc");
}

// When the wait ends the send, its answer (2) is returned in place of the character count; the 80
// characters already sent stay sent.
TEST_F(PacedSessionFixture, ScriptPacedSendStopsWhenTheWaitEnds) {
    session.waitAnswer = 2;
    EXPECT_EQ(send.SendTextPaced(std::u16string(200, u'x'), false, false), 2);
    EXPECT_EQ(session.Stream().written, std::string(80, 'x'));
}

}  // namespace
