// Operating-system commands: titles ended by BEL or ST, palette entries and their colour
// specifications, the palette reset, commands the terminal does not handle (collected to
// their terminator and never printed), and the caps. Every case runs whole and one byte
// per run, with the same result. Titles reach the document a host handle names now.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "terminal/emulation/term_emulator.h"
#include "terminal/emulation/testing/emulator_factory.h"
#include "terminal/emulation/testing/fake_session.h"
#include "terminal/emulation/testing/render_stream.h"

namespace {

// Feeds escape-sequence text to an emulator over a fake session and document, then compares the
// calls both recorded and the first screen row with the expected values. A case holds the input,
// the expected results and an optional setup. RunOsc plays it on fresh objects, and the
// parameterised test does so once whole and once byte by byte against the same expectations, so a
// command split between runs must not change the outcome. A separate test drives the emulator
// directly to switch documents between two titles.
struct OscCase {
    const char* name;
    std::string input;
    std::vector<std::string> sessionCalls;
    std::vector<std::string> documentCalls;
    // Compared exactly: leading blanks count, as in "  ok" after a cursor move of two columns, and
    // there is no padding on the right.
    std::string row0;
    std::function<void(FakeSession&, FakeDocument&)> setup = {};
    TestEncoding encoding = TestEncoding::Ansi;
};

struct OscResult {
    std::vector<std::string> sessionCalls;
    std::vector<std::string> documentCalls;
    std::string row0;
};

// Call lists are returned whole, so a call recorded while the emulator is created would also show
// up as a mismatch.
OscResult RunOsc(const OscCase& c, bool byteByByte) {
    FakeSessionSettings settings;
    settings.encoding = c.encoding;
    FakeSession session(settings);
    session.windowTitle = u"caption";
    FakeDocument document;
    // Most cases leave setup empty, and calling an empty std::function throws. It runs before the
    // emulator is created, so options and title templates are already in place then.
    if (c.setup) {
        c.setup(session, document);
    }
    std::unique_ptr<TermEmulator> emulator = CreateEmulator("Xterm", session, &document);
    if (byteByByte) {
        for (char byte : c.input) {
            // The view points at the loop variable, which lives only for this iteration, so the
            // run follows before the next byte is taken.
            session.Feed(std::string_view(&byte, 1));
            emulator->RunReceived(session);
        }
    } else {
        session.Feed(c.input);
        emulator->RunReceived(session);
    }
    return {session.calls, document.calls, RenderLine(session.GetScreen(), 0)};
}

// The document calls, in order, for an applied title while the frame shows the session; with
// activeSession false only the first is expected.
const std::vector<std::string> kTitled = {"title changed", "frame caption"};

// "Use Title Bar" on with a template that takes the title.
void UseTitleBarTemplate(FakeSession& s, FakeDocument& d) {
    // The same template is set on session and document. Title "t" gives "[t] - host", and title
    // "%x" gives "[%x] - host" because inserted text is not searched again.
    s.options.useTitleBar = true;
    s.titleBar = "[%X] - host";
    d.titleBar = u"[%X] - host";
}

// Palette calls print the colour blue first: 1234/8080/ffff scales to 12, 80, ff and is recorded
// as ff8012, while the single digits f and 8 become ff and 88. In the malformed case "fg" is not
// hexadecimal, 01/02 lacks a component and 12345 has too many digits, so only entry 4 is set. The
// over-long cases expect exactly "ok" on the row: resuming output too early would print filler,
// too late would lose letters.
const OscCase kCases[] = {
    {"a title ended by BEL", "\x1b]0;my title\aok", {"title my title"}, kTitled, "ok"},
    {"a title ended by ST", "\x1b]2;my title\x1b\\ok", {"title my title"}, kTitled, "ok"},
    {"a title without a number", "\x1b];bare\a", {"title bare"}, kTitled, ""},
    {"a title is decoded through the transformer",
     "\x1b]0;caf\xC3\xA9\a",
     {"title caf\xC3\xA9"},
     kTitled,
     "",
     {},
     TestEncoding::Utf8},
    {"CR abandons a title and acts", "\x1b]0;abc\rok", {}, {}, "ok"},
    {"ESC and another byte abandon a title and act as a sequence",
     "\x1b]0;abc\x1b[2Cok",
     {},
     {},
     "  ok"},
    {"CAN cancels a title", "\x1b]0;abc\x18ok", {}, {}, "ok"},
    {"Ignore Window Title Change Requests",
     "\x1b]0;t\a",
     {},
     {},
     "",
     [](FakeSession& s, FakeDocument&) { s.options.ignoreWindowTitleChangeRequests = true; }},
    {"the Title Bar template takes the title",
     "\x1b]0;t\a",
     {"title [t] - host"},
     kTitled,
     "",
     UseTitleBarTemplate},
    {"a title that holds %x is put in the template once",
     "\x1b]0;%x\a",
     {"title [%x] - host"},
     kTitled,
     "",
     UseTitleBarTemplate},
    {"a Title Bar text without %x leaves the title",
     "\x1b]0;t\a",
     {"title t"},
     kTitled,
     "",
     [](FakeSession& s, FakeDocument&) {
         // With no placeholder in the text there is nowhere to insert the title, so the plain
         // "title t" is expected rather than "title fixed".
         s.options.useTitleBar = true;
         s.titleBar = "fixed";
     }},
    {"a session the frame does not show keeps the frame's caption",
     "\x1b]0;t\a",
     {"title t"},
     {"title changed"},
     "",
     [](FakeSession&, FakeDocument& d) { d.activeSession = false; }},
    {"palette entry 1 red, ended by ST",
     "\x1b]4;1;rgb:ff/00/00\x1b\\ok",
     {"palette 1 0000ff"},
     {},
     "ok"},
    {"components are scaled by their digit count",
     "\x1b]4;2;rgb:1234/8080/ffff\a\x1b]4;3;rgb:f/fff/8\a",
     {"palette 2 ff8012", "palette 3 88ffff"},
     {},
     ""},
    {"several pairs; an index outside the palette sets nothing",
     "\x1b]4;1;rgb:ff/00/00;300;rgb:00/ff/00;3;rgb:00/00/ff\a",
     {"palette 1 0000ff", "palette 3 ff0000"},
     {},
     ""},
    {"a malformed colour sets nothing, the next pair still counts",
     "\x1b]4;1;rgb:fg/00/00;2;rgb:01/02;3;rgb:12345/0/0;4;rgb:1/2/3\a",
     {"palette 4 332211"},
     {},
     ""},
    {"a spec without ':' drops the rest (a query)", "\x1b]4;1;?;2;rgb:ff/ff/ff\aok", {}, {}, "ok"},
    {"a colour command applies at ESC and the sequence acts",
     "\x1b]4;5;rgb:00/00/01\x1b[1Cx",
     {"palette 5 010000"},
     {},
     " x"},
    {"OSC R resets the palette", "\x1b]Rok", {"reset palette"}, {}, "ok"},
    {"commands the terminal does not handle are never printed",
     "\x1b]10;?\a\x1b]11;rgb:0/0/0\x1b\\\x1b]52;c;aGVsbG8=\a\x1b]104\a\x1b]112\a"
     "\x1b]7;file://host/tmp\a\x1b]8;;http://x/\x1b\\link\x1b]8;;\x1b\\"
     "\x1b]133;A\a\x1b]33;A\a\x1b]3;x=y\a\x1b]0\a.",
     {},
     {},
     "link."},
    {"an unknown command ends at a line end", "\x1b]1337;File=x\rok", {}, {}, "ok"},
    {"an unknown command longer than the cap is dropped and output resumes",
     "\x1b]52;" + std::string(TermEmulator::kMaxStringLength, 'x') + "ok",
     {},
     {},
     "ok"},
    {"a colour command longer than the cap is dropped",
     "\x1b]4;" + std::string(TermEmulator::kMaxStringLength, '1') + "ok\a",
     {},
     {},
     "ok"},
    {"a title of the full cap still applies",
     "\x1b]0;" + std::string(TermEmulator::kMaxStringLength, 't') + "\aok",
     {"title " + std::string(TermEmulator::kMaxStringLength, 't')},
     kTitled,
     "ok"},
};

// Adds no state of its own; TEST_P needs a fixture class that carries the parameter type.
class OscTest : public ::testing::TestWithParam<OscCase> {};

TEST_P(OscTest, WholeAndByteByByte) {
    const OscCase& c = GetParam();
    // Both passes build their own session, document and emulator inside RunOsc, so nothing carries
    // over from the first to the second.
    for (bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "one byte per run" : "one run");
        const OscResult result = RunOsc(c, byteByByte);
        EXPECT_EQ(result.sessionCalls, c.sessionCalls);
        EXPECT_EQ(result.documentCalls, c.documentCalls);
        EXPECT_EQ(result.row0, c.row0);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique. The first case becomes "a_title_ended_by_BEL_0"; the index keeps names apart even if two
// descriptions reduce to the same text.
INSTANTIATE_TEST_SUITE_P(Cases, OscTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OscCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

// An interpreter made on a host handle reaches the document the handle names at each call:
// a session that moves to another window points the handle there, and the next title
// goes to the new window only.
TEST(OscHostHandle, TitlesReachTheDocumentTheHandleNamesNow) {
    FakeSession session;
    session.emulation = "Xterm";
    session.windowTitle = u"caption";
    FakeDocument first;
    FakeDocument second;
    // Built by hand instead of through CreateEmulator, so the test keeps the handle and can
    // repoint it. It is declared before the emulator and therefore outlives it.
    EmulationHost host{&first, nullptr};
    TermEmulator emulator(host, session.Services());
    session.Feed("\x1b]0;one\a");
    emulator.RunReceived(session);
    // Only the pointer in the handle changes; the emulator is neither rebuilt nor told, so a
    // document remembered from construction would fail the checks below.
    host.document = &second;
    session.Feed("\x1b]0;two\a");
    emulator.RunReceived(session);
    // Whole lists are compared, so a second title that also reached the first document would add
    // entries here and fail.
    EXPECT_EQ(first.calls, kTitled);
    EXPECT_EQ(second.calls, kTitled);
}

}  // namespace
