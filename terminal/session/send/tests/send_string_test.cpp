// Send strings: the escape table, the pause and the paste.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/send/tests/fake_send_session.h"

namespace {

// One send string and the bytes it must produce. Backslashes are doubled for C++, so "\\r" in the
// source is a backslash and an "r" to the code under test.
struct EscapeTestCase {
    const char* name;
    std::u16string text;
    std::string sent;
};

// An octal code takes up to three digits: \101 is 65, "A", and in \1011 the last 1 is plain text.
// In \18 the 8 is not octal, so byte 1 and "8" come out; that literal is split because C++ would
// read "\x018" as one escape.
const EscapeTestCase kEscapeCases[] = {
    {"PlainTextAndCarriageReturn", u"ls\\r", "ls\r"},
    {"OctalCode", u"\\101", "A"},
    {"OctalStopsAfterThreeDigits", u"\\1011", "A1"},
    {"OctalStopsAtANonOctalDigit", u"\\18",
     "\x01"
     "8"},
    {"TrailingBackslashIsDropped", u"ab\\", "ab"},
    {"DoubledBackslash", u"a\\\\b", "a\\b"},
    {"UnknownEscapeIsTheCharacter", u"\\q\\\"", "q\""},
    {"ControlLetters", u"\\b\\e\\n\\t", "\x08\x1b\n\t"},
    {"UserAndComputer", u"\\l@\\c", "alice@host.example.org"},
    {"Addresses", u"\\i \\a", "192.0.2.7 2001:db8::7"},
    {"HardwareAddress", u"\\m", "00-1A-2B-3C-4D-5E"},
    {"SessionUser", u"\\u", "bob"},
};

class SendStringEscapes : public ::testing::TestWithParam<EscapeTestCase> {};

// No case uses the pause or the paste, so the whole result is written by the time SendString
// returns.
TEST_P(SendStringEscapes, Expand) {
    FakeSendSession session;
    FakeSendSources sources;
    SessionSend send(session, session.Roles(), &sources);
    send.Strings().SendString(GetParam().text);
    EXPECT_EQ(session.Stream().written, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Escapes, SendStringEscapes, ::testing::ValuesIn(kEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SendStringSources, MissingValuesInsertNothing) {
    FakeSendSession session;
    FakeSendSources sources;
    sources.ipv6.clear();
    sources.hardwareAddress.clear();
    SessionSend send(session, session.Roles(), &sources);
    // The brackets make the gap visible: a value that is empty adds no characters, and the text
    // around it is still sent.
    send.Strings().SendString(u"[\\a][\\m]");
    EXPECT_EQ(session.Stream().written, "[][]");
}

class SendStringFixture : public ::testing::Test {
protected:
    // Links the session back to the sender, so that a fired pause timer can reach it.
    SendStringFixture() { session.Attach(&send); }

    FakeSendSession session;
    FakeSendSources sources;
    SessionSend send{session, session.Roles(), &sources};
};

// The string is cut at the pause: "a" goes at once, and "b" is held for the 1000 ms timer. The
// later "c" joins behind "b" rather than overtaking it, and killing the timer makes it a single
// shot.
TEST_F(SendStringFixture, PauseWaitsForTheTimerAndKeepsOrder) {
    send.Strings().SendString(u"a\\pb");
    EXPECT_EQ(session.Stream().written, "a");
    EXPECT_TRUE(session.Called("pause-timer 1000"));
    // Text sent during the pause waits behind the paused rest.
    send.Strings().SendString(u"c");
    EXPECT_EQ(session.Stream().written, "a");
    session.FirePauseTimer();
    EXPECT_EQ(session.Stream().written, "abc");
    EXPECT_TRUE(session.Called("kill-pause-timer"));
    // A stray tick does nothing.
    session.FirePauseTimer();
    EXPECT_EQ(session.Stream().written, "abc");
}

TEST_F(SendStringFixture, ASecretStaysSecretAcrossItsPause) {
    // A hidden logon reply split by \p: the part sent after the pause is still a secret,
    // while plain text handed in during the pause is echoed and recorded as usual.
    session.settings.localEcho = true;
    SendPath& path = send.GetSendPath();
    path.SetSecret(true);
    send.Strings().SendString(u"se\\pcret\\r");
    // Switched off before the timer fires, so the held "cret\r" has to carry its own secrecy.
    path.SetSecret(false);
    send.Strings().SendString(u"ls");
    session.FirePauseTimer();
    EXPECT_EQ(session.Stream().written, "secret\rls");
    // Sending the held secret must not leave the flag on, or the "ls" behind it would be hidden
    // too.
    EXPECT_FALSE(path.IsSecret());
    EXPECT_EQ(session.recorded, u"ls");
    char echoed[64] = {};
    const int n = session.Stream().GetBuffer().Read(echoed, sizeof echoed);
    EXPECT_EQ(std::string(echoed, static_cast<std::size_t>(std::max(n, 0))), "ls");
}

// The rest of the string is held until the paste is over. The first 80 characters go at once; the
// step that sends the last 20 also releases the "y".
TEST_F(SendStringFixture, PasteEscapeWaitsForThePasteToEnd) {
    session.clipboardText = std::u16string(100, u'p');
    send.Strings().SendString(u"x\\vy");
    EXPECT_TRUE(send.IsPasting());
    EXPECT_EQ(session.Stream().written, "x" + std::string(80, 'p'));
    EXPECT_FALSE(send.AdvancePaste());
    EXPECT_EQ(session.Stream().written, "x" + std::string(100, 'p') + "y");
}

// With nothing to paste there is no paste end to wait for, so "y" must follow at once.
TEST_F(SendStringFixture, PasteOfNothingGoesOn) {
    send.Strings().SendString(u"x\\vy");
    EXPECT_TRUE(session.Called("paste"));
    EXPECT_EQ(session.Stream().written, "xy");
}

// Expansion returns the text instead of sending it, so \p and \v have nothing to act on and simply
// vanish, while \l and \r are replaced as usual.
TEST_F(SendStringFixture, AnswerbackExpansionIgnoresPauseAndPaste) {
    EXPECT_EQ(send.Strings().ExpandSendString("id\\p\\v \\l\\r"), "id alice\r");
    EXPECT_FALSE(session.Called("paste"));
    EXPECT_EQ(session.Stream().written, "");
}

}  // namespace
